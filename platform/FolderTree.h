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

 private:
  QFileSystemModel* model_;
  QString directory_;
  bool setting_ = false;
  bool scrollPending_ = false;  // the folder set is not loaded into the tree yet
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
