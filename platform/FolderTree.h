#pragma once
// The folder tree and the drive box of the viewer and the icon chooser.
// Setting the tree's folder also makes it the process's current folder; a
// folder the user picks is reported by folderChosen (a folder set by the
// program is not).
#include <QComboBox>
#include <QTreeView>

class QFileSystemModel;

class FolderTree : public QTreeView {
  Q_OBJECT
 public:
  explicit FolderTree(QWidget* parent = nullptr);
  QString Directory() const { return directory_; }
  // Shows and selects the folder and makes it current; false when it is
  // not a folder that can be entered (the current folder then stays).
  bool SetDirectory(const QString& folder);
  // The tree starts at this root (a drive of the drive box).
  void SetDrive(const QString& root);

 signals:
  void folderChosen(const QString& folder);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The folder set is shown, selected and centred once the tree has its
  // size and has read the folders above it (in the background, each read
  // and sorted in turn moves the rows); the first thing the user does in
  // the tree ends the following.
  void FollowDirectory();
  void ShowDirectory();
  void StopFollowing() { following_ = false; }

  QFileSystemModel* model_;
  QString directory_;
  bool setting_ = false;
  bool following_ = false;
  bool showQueued_ = false;
};

// The mounted file systems a user keeps files on, by their root folder.
class DriveComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit DriveComboBox(QWidget* parent = nullptr);
  QString Drive() const { return currentData().toString(); }
  // The drive holding the folder (added when the list does not know it).
  void SetDriveOf(const QString& folder);
  // The root of the drive that holds the folder.
  static QString DriveOf(const QString& folder);

 signals:
  void driveChosen(const QString& root);
};
