/*
 * Shows the pictures of the process's current folder one at a time in a window of its own, either
 * fitted into the view or at full size. FillList turns the folder into a sequence, and keys,
 * wheel, slide show and list clicks then lead to ShowPosition, which takes the picture from
 * ahead_, displays it and has the next one decoded in advance. The position counts from 1, with 0
 * for no place in the sequence, and has to move together with the main window's folderCursor,
 * because the file path is read from that cursor. An event filter on the whole application brings
 * in the keys and the wheel and lays the picture out again when the area changes size.
 */
#include "viewer/TPreview.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/FormMain.h"
#include "formats/bmp/BmpFile.h"
#include "platform/Captions.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/ErrorBox.h"
#include "platform/FolderTree.h"
#include "platform/ImageControl.h"
#include "platform/PropertiesDialog.h"
#include "platform/Trash.h"
#include "platform/Wallpaper.h"

namespace {
// ToggleSidePanel compares the panel's width with kPanelOpen to tell whether it is open, so the
// panel must have exactly one of these two widths.
constexpr int kPanelOpen = 313, kPanelClosed = 8;
}

TPreview::TPreview(TFormMain* owner) : QWidget(owner, Qt::Window), owner_(owner) {
  setWindowTitle(QStringLiteral("Просмотр"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  Panel1 = new QWidget(this);
  Panel1->setFixedWidth(kPanelOpen);
  auto* panelRow = new QHBoxLayout(Panel1);
  panelRow->setContentsMargins(0, 0, 0, 0);
  panelRow->setSpacing(0);
  auto* panelContent = new QWidget(Panel1);
  auto* column = new QVBoxLayout(panelContent);
  column->setContentsMargins(2, 2, 2, 6);
  DriveComboBox1 = new DriveComboBox(panelContent);
  DirectoryOutline1 = new FolderTree(panelContent);
  files = new QTreeWidget(panelContent);
  files->setHeaderLabels({QStringLiteral("Имя файла"), QStringLiteral("Размер")});
  files->setColumnWidth(0, 200);
  files->setColumnWidth(1, 60);
  files->setRootIsDecorated(false);
  files->setSelectionBehavior(QAbstractItemView::SelectRows);
  files->setEditTriggers(QAbstractItemView::NoEditTriggers);
  files->setToolTip(QStringLiteral("Список файлов и число значков в них"));
  files->setStyleSheet(QStringLiteral("QTreeWidget::item { border-bottom: 1px solid #d0d0d0; border-right: 1px solid #d0d0d0; }"));
  Button2 = new QPushButton(QStringLiteral("Свойства папки"), panelContent);
  Button1 = new QPushButton(QStringLiteral("Свойства файла"), panelContent);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button2);
  buttons->addWidget(Button1);
  column->addWidget(DriveComboBox1);
  column->addWidget(DirectoryOutline1, 1);
  column->addWidget(files, 1);
  column->addLayout(buttons);
  panelRow->addWidget(panelContent, 1);
  Label20 = new ClickLabel(QStringLiteral("<\n<\n<\n<\n<"), Panel1);
  // Sharing the constant keeps the strip no wider than the closed panel, from which a click opens
  // it again.
  Label20->setFixedWidth(kPanelClosed);
  Label20->setAlignment(Qt::AlignCenter);
  Label20->setToolTip(QStringLiteral("Проводник"));
  Label20->setAutoFillBackground(true);
  panelRow->addWidget(Label20);
  row->addWidget(Panel1);

  ScrollBox1 = new QScrollArea(this);
  // LayOutPicture sets the size of Panel2 itself; a resizable widget would get its size from the
  // scroll area instead.
  ScrollBox1->setWidgetResizable(false);
  ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Panel2 = new ClickPanel;
  // Two controls share the panel: Image1 carries the full-size picture and Image2 the fitted one.
  // Switching the view shows one and hides the other.
  Image1 = new ImageControl(Panel2);
  Image1->setCursor(Qt::SizeAllCursor);
  Image2 = new ImageControl(Panel2);
  Image2->hide();
  ScrollBox1->setWidget(Panel2);
  row->addWidget(ScrollBox1, 1);

  PopupMenu1 = new QMenu(this);
  N1 = PopupMenu1->addAction(QStringLiteral("Ctrl - Проводник"));
  Del1 = PopupMenu1->addAction(QStringLiteral("Del - Удалить файл"));
  W1 = PopupMenu1->addAction(QStringLiteral("W - На рабочий стол"));
  Enter1 = PopupMenu1->addAction(QStringLiteral("Enter - Редактировать"));
  N5 = PopupMenu1->addAction(QStringLiteral("Свойства файла"));
  N7 = PopupMenu1->addAction(QStringLiteral("Слайд-шоу"));
  N7->setCheckable(true);
  ScrollBox1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ScrollBox1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->popup(ScrollBox1->mapToGlobal(p)); });

  Timer1 = new QTimer(this);
  Timer1->setInterval(4000);

  connect(N1, &QAction::triggered, this, Safe([this] { ToggleSidePanel(); }));
  connect(Del1, &QAction::triggered, this, Safe([this] { DeleteCurrentFile(); }));
  connect(W1, &QAction::triggered, this, Safe([this] { WallpaperB(); }));
  connect(Enter1, &QAction::triggered, this, Safe([this] { EditCurrentFile(); }));
  connect(N5, &QAction::triggered, this, Safe([this] { FileProperties(); }));
  // The check mark is the slide show's state: while it is set, the timer steps forward every 4000
  // ms.
  connect(N7, &QAction::toggled, this, [this](bool on) { on ? Timer1->start() : Timer1->stop(); });
  connect(Timer1, &QTimer::timeout, this, Safe([this] { StepForward(); }));
  connect(Button1, &QPushButton::clicked, this, Safe([this] { FileProperties(); }));
  connect(Button2, &QPushButton::clicked, this, Safe([this] { FolderProperties(); }));
  connect(Label20, &ClickLabel::clicked, this, [this] { ToggleSidePanel(); });
  connect(Panel2, &ClickPanel::clicked, this, [this] { ToggleSidePanel(); });
  connect(Label20, &ClickLabel::entered, this,
          [this] { Label20->setStyleSheet(QStringLiteral("color: rgb(64,121,203); background: palette(light);")); });
  connect(Label20, &ClickLabel::left, this,
          [this] { Label20->setStyleSheet(QStringLiteral("color: palette(dark); background: palette(button);")); });
  Label20->setStyleSheet(QStringLiteral("color: palette(dark); background: palette(button);"));
  connect(DriveComboBox1, &DriveComboBox::driveChosen, this, [this](const QString& root) { DirectoryOutline1->SetDrive(root); });
  connect(DirectoryOutline1, &FolderTree::folderChosen, this, Safe([this](const QString& f) { ChooseFolder(f); }));
  // A row the user picks (the keys belong to the window, so by the pointer).
  connect(files, &QTreeWidget::itemClicked, this, Safe([this](QTreeWidgetItem* item) {
    // Rows count from 0 and positions from 1, hence the + 1. Clicks that arrive while the list is
    // being filled are ignored.
    if (filling_ || !item) return;
    ShowPosition(files->indexOfTopLevelItem(item) + 1);
  }));
  connect(Image1, &ImageControl::mouseDown, this, Safe([this](QMouseEvent* e) {
    // Any button sets the anchor for panning; the left one also returns to the fitted view.
    dragAnchor = e->position().toPoint();
    if (e->button() == Qt::LeftButton) SwitchToFitted();
  }));
  connect(Image1, &ImageControl::mouseMove, this, [this](QMouseEvent* e) {
    if (!(e->buttons() & (Qt::LeftButton | Qt::MiddleButton))) return;
    const QPoint p = e->position().toPoint();
    // The anchor stays as it is during the drag, because the picture moves under the pointer as it
    // scrolls. With the anchor at 200 and the pointer now at 190, the bar goes up by 10 and the
    // pointer is over 200 again, so the next event adds only new movement.
    ScrollBox1->horizontalScrollBar()->setValue(ScrollBox1->horizontalScrollBar()->value() + dragAnchor.x() - p.x());
    ScrollBox1->verticalScrollBar()->setValue(ScrollBox1->verticalScrollBar()->value() + dragAnchor.y() - p.y());
    ScrollBox1->viewport()->repaint();
  });
  connect(Image2, &ImageControl::mouseDown, this, Safe([this](QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) SwitchToFullSize();
  }));
  // Installed on the application because a key goes to whichever child has the focus; eventFilter
  // sorts out the events of other windows.
  qApp->installEventFilter(this);
}

TPreview::~TPreview() { qApp->removeEventFilter(this); }

QSize TPreview::Area() const { return ScrollBox1->viewport()->size(); }

// The path is built from the cursor's name and the current directory at the time of the call. It
// is empty when the cursor stands on no file, which callers test for.
QString TPreview::CurrentFilePath() const {
  const QString name = owner_->folderCursor.Name();
  return name.isEmpty() ? QString() : QDir::current().filePath(name);
}

// Reads the current folder into the cursor, the sequence and the list, the rows in the order of
// the sequence. The position is left alone and may not suit the new sequence, so the caller has to
// set it next.
void TPreview::FillList() {
  owner_->folderCursor.Restart(QDir::currentPath());
  sequence = viewer::PictureSequence(owner_->folderCursor.Entries());
  count = int(sequence.size());
  filling_ = true;
  files->clear();
  QList<QTreeWidgetItem*> rows;
  rows.reserve(sequence.size());
  const QDir folder = QDir::current();
  for (const QString& name : sequence) {
    // Whole kilobytes, rounded down: 1500 bytes show as 1 Kb, and a file under 1024 bytes as 0 Kb.
    const qint64 size = QFileInfo(folder.filePath(name)).size();
    rows << new QTreeWidgetItem({name, QString::number(size / 1024) + QStringLiteral(" Kb")});
  }
  files->addTopLevelItems(rows);
  filling_ = false;
  // A picture decoded ahead was chosen by the old sequence.
  ahead_.Forget();
}

// Starts with the picture as it stands in the editor, not read from disk, so unsaved changes are
// visible. The folder's list is built around it, and decoding from files begins with the next
// picture.
void TPreview::OpenViewer() {
  Image1->SetPicture(owner_->Picture());
  Image1->FitToPicture();
  // A fresh value also drops the fitted bitmap of an earlier visit, which RenderFitted might
  // otherwise take for this picture's.
  shown_ = viewer::ViewerPicture{};
  shown_.decoded = owner_->Picture();
  shown_.width = shown_.decoded.Width();
  shown_.height = shown_.decoded.Height();
  DriveComboBox1->SetDriveOf(QDir::currentPath());
  DirectoryOutline1->SetDrive(DriveComboBox1->Drive());
  // The tree shows the folder of the document, or the current folder for a
  // picture without a file.
  const QFileInfo document(owner_->pictureFileName);
  const bool inFolder = !owner_->pictureFileName.isEmpty() && document.absoluteDir().exists();
  DirectoryOutline1->SetDirectory(inFolder ? document.absolutePath() : QDir::currentPath());
  FillList();
  // Without a place in the sequence the position is not above 0, and the cursor stays where
  // FillList left it.
  position = viewer::StartPosition(sequence, owner_->jpegSourceName, owner_->pictureFileName);
  if (position > 0) owner_->folderCursor.MoveTo(sequence.at(position - 1));
  shownName_ = owner_->folderCursor.Name();
  shownSize_ = owner_->folderCursor.Size();
  // Set before the window is shown, since the resize that follows picks its layout by this flag.
  fullSizeView = false;
  showMaximized();
  QApplication::processEvents();  // the area gets its maximized size
  RenderFitted();
  SetTitle(viewer::kNoZoomPart);
  files->setFocus();
  DecodeNextAhead();
}

// The name passed in is not used: FillList reads the current directory, which must already be the
// chosen folder when this is called. In a folder without pictures the last picture stays on screen
// at position 0.
void TPreview::ChooseFolder(const QString& folder) {
  Q_UNUSED(folder);
  FillList();
  position = 0;
  if (count == 0) return;
  filling_ = true;
  files->setCurrentItem(files->topLevelItem(0));
  filling_ = false;
  ShowPosition(1);
}

void TPreview::StepForward() {
  if (count > 0) ShowPosition(viewer::StepForward(position, count));
}

void TPreview::StepBack() {
  // There is no step back from the first picture.
  if (count > 0 && position > 1) ShowPosition(viewer::StepBack(position, count));
}

// Loads and shows picture k; a number outside 1 to count is ignored, so an empty sequence refuses
// every k. The cursor has to move before CurrentFilePath is called, as the path comes from it.
void TPreview::ShowPosition(int k) {
  if (k < 1 || k > count) return;
  position = k;
  owner_->folderCursor.MoveTo(sequence.at(k - 1));
  const QString path = CurrentFilePath();
  const QSize area = Area();
  viewer::ViewerPicture next = fullSizeView ? ahead_.Take(path, 0, 0) : ahead_.Take(path, area.width(), area.height());
  shown_ = std::move(next);
  shownName_ = owner_->folderCursor.Name();
  shownSize_ = QFileInfo(path).size();
  if (fullSizeView) {
    Image1->SetPicture(shown_.decoded);
    Image1->FitToPicture();
    zoomPercent = 100;
    LayOutPicture();
    SetTitle(viewer::ZoomPart(100));
  } else {
    RenderFitted();
    // RenderFitted has just set zoomPercent, so the title has to come after it.
    SetTitle(viewer::ZoomPart(zoomPercent));
  }
  DecodeNextAhead();
}

// Uses the same viewer::StepForward as a real step, so the file prepared is the one a step forward
// will ask for. With fewer than two pictures there is no other one to prepare.
void TPreview::DecodeNextAhead() {
  if (count < 2 || position < 1) return;
  const QString next = QDir::current().filePath(sequence.at(viewer::StepForward(position, count) - 1));
  const QSize area = fullSizeView ? QSize() : Area();
  ahead_.Start(next, area.width(), area.height());
}

void TPreview::RenderFitted() {
  const QSize area = Area();
  // The fitted bitmap is kept along with the area it was made for and is made again only when it
  // is missing or the area differs. Closing the side panel, for instance, frees 313 - 8 = 305
  // pixels, so an area 1200 wide becomes 1505 and the picture is fitted anew.
  if (shown_.fitted.Width() == 0 || shown_.areaWidth != area.width() || shown_.areaHeight != area.height()) {
    shown_.areaWidth = area.width();
    shown_.areaHeight = area.height();
    shown_.fit = viewer::FitIntoArea(shown_.width, shown_.height, area.width(), area.height());
    shown_.fitted = viewer::FittedBitmap(shown_.decoded, shown_.fit);
  }
  zoomPercent = shown_.fit.zoomPercent;
  Image2->SetPicture(shown_.fitted);
  Image2->FitToPicture();
  Image2->show();
  Image1->hide();
  LayOutPicture();
}

void TPreview::LayOutPicture() {
  const QSize area = Area();
  if (fullSizeView) {
    // The panel is at least as large as the area and grows with the picture, which makes the
    // scroll bars appear: an area of 1000 x 700 and a picture of 1600 x 500 give a panel of 1600 x
    // 700.
    Panel2->resize(std::max(area.width(), Image1->width()), std::max(area.height(), Image1->height()));
    Image1->move(0, 0);
  } else {
    Panel2->resize(area);
    // Centred by half the space left over: 600 pixels in an area of 1000 start at 200. The lower
    // limit of 0 keeps the top left corner in view if the picture is larger.
    Image2->move(std::max(0, (area.width() - Image2->width()) / 2), std::max(0, (area.height() - Image2->height()) / 2));
  }
}

void TPreview::SwitchToFullSize() {
  fullSizeView = true;
  // The fitted view can do with a picture decoded at a reduced size. The full one is fetched on
  // the first switch and kept in shown_, and clearing the flag saves fetching it again.
  if (shown_.reduced) {
    shown_.decoded = viewer::FullSizePicture(shown_);
    shown_.reduced = false;
  }
  Image1->SetPicture(shown_.decoded);
  Image1->FitToPicture();
  Image2->hide();
  Image1->show();
  Image1->raise();
  zoomPercent = 100;
  LayOutPicture();
  SetTitle(viewer::ZoomPart(100));
  // The picture prepared so far was meant for the fitted view; DecodeNextAhead starts over for the
  // full size.
  ahead_.Forget();
  DecodeNextAhead();
}

void TPreview::SwitchToFitted() {
  fullSizeView = false;
  // The scroll bars of the full-size view may still take room from the area here. Once they go,
  // the viewport's resize event has the picture fitted again.
  RenderFitted();
  SetTitle(viewer::ZoomPart(zoomPercent));
  DecodeNextAhead();
}

// Reads the name, sizes, position and count from the members, so these must be up to date before
// the call.
void TPreview::SetTitle(const QString& zoomPart) {
  setWindowTitle(viewer::ViewerTitle(shownName_, shown_.width, shown_.height, zoomPart, shownSize_, position, count));
}

void TPreview::DeleteCurrentFile() {
  const QString path = CurrentFilePath();
  bool deleted = false;
  if (!path.isEmpty() && QFileInfo(path).isFile()) {
    const QFile::Permissions before = QFile::permissions(path);
    // Write permission is added first so that a read-only file can be deleted as well; the old
    // permissions are kept in case the file stays.
    QFile::setPermissions(path, before | QFile::WriteOwner | QFile::WriteUser);
    // The desktop's trash, so that a deletion can be taken back; where none
    // can be used, the file goes for good only when the user says so.
    bool declined = false;
    if (MoveToTrash(path) == TrashResult::Trashed) {
      deleted = true;
    } else {
      const QString question = QStringLiteral("Корзина недоступна: файл «%1» будет удалён безвозвратно. Удалить?")
                                   .arg(QFileInfo(path).fileName());
      declined = MessageDlg(question, kMessageCaptionLong, MsgDlgType::mtConfirmation, mbYes | mbNo, this) != mrYes;
      deleted = !declined && QFile::remove(path);
    }
    // Covers both a refusal by the user and a failed removal: a file that stays gets its former
    // permissions back.
    if (!deleted) QFile::setPermissions(path, before);
    // The user's own no needs no message, whereas a failed deletion is reported below.
    if (declined) return;
  }
  if (!deleted) {
    MessageDlg(QStringLiteral("Невозможно удалить файл."), kMessageCaptionLong, MsgDlgType::mtInformation, mbOK, this);
    return;
  }
  ahead_.Forget();
  if (position > 0) sequence.removeAt(position - 1);
  if (count > 0) --count;
  // Going back by one makes the next step forward land on the picture that moved up. Of five
  // pictures with the third deleted, four remain and the position is 2, so the step leads to 3,
  // formerly the fourth.
  if (position > 0) --position;
  if (position > 0) owner_->folderCursor.MoveTo(sequence.at(position - 1));
  else owner_->folderCursor.MoveTo(QString());
}

void TPreview::WriteWallpaper() {
  // One file for both keys, in the program's folder.
  const QString file = owner_->AppPath(QStringLiteral("wallpaper.bmp"));
  QFile::remove(file);
  // Taken through FullSizePicture because shown_ may hold only a reduced decoding.
  WriteBmpFile(viewer::FullSizePicture(shown_), file.toStdString());
  SetDesktopWallpaper(file);
  // Both windows get out of the way so that the new wallpaper can be seen.
  showMinimized();
  owner_->showMinimized();
}

void TPreview::WallpaperA() { WriteWallpaper(); }
void TPreview::WallpaperB() { WriteWallpaper(); }

void TPreview::EditCurrentFile() {
  close();
  // With no current file the viewer just closes and nothing is opened.
  if (CurrentFilePath().isEmpty()) return;
  owner_->Open1Click(owner_->Next);
}

// The change of width also resizes the picture area, and the event filter then lays the picture
// out for the new room.
void TPreview::ToggleSidePanel() {
  if (Panel1->width() == kPanelOpen) {
    Image1->move(0, 0);
    Panel1->setFixedWidth(kPanelClosed);
  } else {
    Panel1->setFixedWidth(kPanelOpen);
  }
}

void TPreview::FileProperties() {
  const QString path = CurrentFilePath();
  if (!path.isEmpty()) ShowProperties(path, this);
}

// Falls back to the current folder while the tree has none chosen.
void TPreview::FolderProperties() { ShowProperties(DirectoryOutline1->Directory().isEmpty() ? QDir::currentPath() : DirectoryOutline1->Directory(), this); }

void TPreview::FormKeyDown(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: EditCurrentFile(); break;
    case Qt::Key_Control: ToggleSidePanel(); break;
    case Qt::Key_D: WallpaperA(); break;
    case Qt::Key_W: WallpaperB(); break;
    case Qt::Key_Backspace:
    case Qt::Key_Left: StepBack(); break;
    case Qt::Key_Home:
      owner_->folderCursor.Restart(QDir::currentPath());
      StepForward();
      break;
    case Qt::Key_End: ShowPosition(viewer::EndPosition(count)); break;
    case Qt::Key_Delete:
      DeleteCurrentFile();
      StepForward();
      break;
    // Every key without a case of its own steps forward, the space bar and the right arrow among
    // them.
    default: StepForward(); break;
  }
}

// Sees the events of the whole application. Returning true keeps an event from its receiver; false
// lets it go on as usual.
bool TPreview::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Before the window is visible there is no final area to fit into. The event is passed on, as
  // the scroll area needs it too.
  if (type == QEvent::Resize && watched == ScrollBox1->viewport() && isVisible()) {
    Guarded([this] { fullSizeView ? LayOutPicture() : RenderFitted(); });
    return false;
  }
  if (type != QEvent::KeyPress && type != QEvent::Wheel) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this) return false;
  if (type == QEvent::KeyPress) {
    Guarded([&] { FormKeyDown(static_cast<QKeyEvent*>(event)->key()); });
    // Keys stop here, even those the window has no special use for, so the list and the folder
    // tree never act on them.
    return true;
  }
  // The wheel over the picture area steps; over the side panel it scrolls.
  if (!ScrollBox1->isAncestorOf(widget) && widget != ScrollBox1) return false;
  const int dy = static_cast<QWheelEvent*>(event)->angleDelta().y();
  // A purely sideways turn is swallowed without a step. Otherwise each wheel event makes one step,
  // however far it turned.
  if (dy == 0) return true;
  Guarded([&] { dy > 0 ? StepForward() : StepBack(); });
  return true;
}

