#pragma once
// "Просмотр": the picture viewer. A side panel with the folder tree, the
// drive box and the file list; the picture area shows the current picture
// fitted to the window (Image2) or at full size (Image1). Keys, the wheel,
// the list and the slide show step through the folder's BMP and JPEG files.
#include <QPoint>
#include <QStringList>
#include <QWidget>

#include "viewer/engine/ViewerPicture.h"

class TFormMain;
class ImageControl;
class ClickLabel;
class ClickPanel;
class FolderTree;
class DriveComboBox;
class QAction;
class QMenu;
class QPushButton;
class QScrollArea;
class QTimer;
class QTreeWidget;

class TPreview : public QWidget {
 public:
  explicit TPreview(TFormMain* owner);
  ~TPreview() override;

  QWidget* Panel1;               // the side panel: 313 open, 8 closed
  DriveComboBox* DriveComboBox1;
  FolderTree* DirectoryOutline1;
  QTreeWidget* files;            // "Имя файла", "Размер"
  ClickLabel* Label20;           // "<" strip, "Проводник"
  QPushButton* Button2;          // "Свойства папки"
  QPushButton* Button1;          // "Свойства файла"
  QScrollArea* ScrollBox1;
  ClickPanel* Panel2;            // the picture area's content
  ImageControl* Image1;          // full size
  ImageControl* Image2;          // fitted
  QMenu* PopupMenu1;
  QAction *N1, *Del1, *W1, *Enter1, *N5, *N7;
  QTimer* Timer1;                // the slide show, 4000 ms

  QStringList sequence;          // the folder's pictures
  int count = 0;
  int position = 0;              // 1-based; 0: none
  int zoomPercent = 100;
  bool fullSizeView = false;
  QPoint dragAnchor;

  // The main window's N11Click: shows the document's picture and the
  // folder of the document, maximized, fitted.
  void OpenViewer();
  // A key of the window (before its controls see it).
  void FormKeyDown(int key);
  void StepForward();
  void StepBack();
  void ShowPosition(int k);
  void ChooseFolder(const QString& folder);
  void DeleteCurrentFile();     // Del1
  void WallpaperA();            // D
  void WallpaperB();            // W, W1
  void EditCurrentFile();       // Enter, Enter1
  void ToggleSidePanel();
  void FileProperties();
  void FolderProperties();
  void SwitchToFullSize();
  void SwitchToFitted();
  // The path of the current entry (folderCursor), empty when none.
  QString CurrentFilePath() const;
  // The picture's own size and the file shown (for the title and tests).
  const viewer::ViewerPicture& Shown() const { return shown_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillList();
  void RenderFitted();
  void SetTitle(const QString& zoomPart);
  void DecodeNextAhead();
  void WriteWallpaper();
  QSize Area() const;
  void LayOutPicture();

  TFormMain* owner_;
  viewer::ViewerPicture shown_;
  QString shownName_;
  qint64 shownSize_ = 0;
  viewer::DecodeAhead ahead_;
  bool filling_ = false;
};
