// The shell of the main window: its controls and layout, the start-up
// sequence, the keys and the close sequence.
#include "app/FormMain.h"

#include <QActionGroup>
#include <QApplication>
#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QTextEdit>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLockFile>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTextCursor>
#include <QVBoxLayout>

#include "app/ShellWindows.h"
#include "formats/bmp/BmpFile.h"
#include "history/UndoHistory.h"
#include "platform/AppFolder.h"
#include "platform/Controls.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/ErrorBox.h"
#include "platform/ImageControl.h"

namespace {
const QString kCaption = QStringLiteral("Vostrela's KORVELIN");

// The palette strip: 25 x 5 swatches of 10 x 10, lines of 0x010101 between.
const char* const kPaletteRows[5] = {
    "FFFFFF E0DBCF C0B79F C0A06F D9AF71 F0C880 FEE683 FFF79F E6F29D C0DF9F A0D09F 80C89F 8BC8B9 8FCAD1 8FCFF0 "
    "8FBBE0 90A8D0 9090C0 907FB0 AF87B0 C08FB0 D897B7 F09FBF F09F90 EF9F70",
    "C0C0C0 AFA498 9F8870 A0804F CC9644 F0B750 FDD94A FFF760 D6E86C A0D06F 70C06F 2FB06F 3BB5A2 54BECD 62C4F2 "
    "4FA0D7 5F88C0 606FAF 604F90 8F5790 AF589F CF609F EF689F EF6870 E37753",
    "808080 787068 706050 8F6730 BF7B31 EF9800 F2BC00 F0F000 C0DD20 7FC71F 00AF30 009F5F 009D8D 00A5B7 00A7D7 "
    "008BC7 0067AF 2F4090 3F0F70 600770 8F0070 B70077 DF007F DF0050 DF0020",
    "444444 494241 4F403F 6F481F 855521 9F6700 AE8C02 A0A000 7A9414 4F800F 007020 00673F 006759 006D77 00779F "
    "005B87 004070 1F285F 20074F 3F004F 5F004F 77004F 90004F 900030 900010",
    "000000 181410 2F2820 503710 5E3D17 704800 786101 707700 586B0E 305F00 005010 00482F 004D3C 004F51 00506F "
    "003F5F 002F50 0F1840 100030 2F0030 400030 570030 6F0030 6F0020 6F000F",
};

Bitmap MakePaletteStrip() {
  Bitmap strip(276, 56);
  strip.Fill(0x010101);
  for (int row = 0; row < 5; ++row) {
    const QStringList colours = QString::fromLatin1(kPaletteRows[row]).split(QLatin1Char(' '));
    for (int col = 0; col < 25 && col < colours.size(); ++col) {
      const uint rgb = colours[col].toUInt(nullptr, 16);
      const Colour c = RGB(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
      const int x0 = 1 + col * 11, y0 = 1 + row * 11;
      for (int y = y0; y < y0 + 10; ++y)
        for (int x = x0; x < x0 + 10; ++x) strip.SetPixel(x, y, c);
    }
  }
  return strip;
}

QToolButton* ToolbarButton(QToolBar* bar, const QIcon& icon, const QString& hint) {
  auto* b = new QToolButton;
  b->setIcon(icon);
  b->setToolTip(hint);
  b->setAutoRaise(true);
  b->setIconSize(QSize(22, 22));
  bar->addWidget(b);
  return b;
}
}  // namespace

QList<TFormMain*>& TFormMain::Instances() {
  static QList<TFormMain*> instances;
  return instances;
}

bool TFormMain::UndoFolderHeldHere(int n) {
  for (TFormMain* f : Instances())
    if (f->undoFolderNumber.toInt() == n && f->undoFolderLock) return true;
  return false;
}

bool TFormMain::AnotherInstanceRunning() const {
  for (TFormMain* f : Instances())
    if (f != this && f->undoFolderLock) return true;
  const int own = undoFolderNumber.toInt();
  QDir temp(AppPath(QStringLiteral("temp")));
  for (const QString& name : temp.entryList({QStringLiteral("VK undo*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool ok = false;
    const int n = name.mid(7).toInt(&ok);
    if (ok && n != own && UndoFolderInUse(temp.filePath(name))) return true;
  }
  return false;
}

TFormMain::TFormMain(QWidget* parent) : QMainWindow(parent) {
  Instances().append(this);
  setWindowTitle(kCaption);
  setAcceptDrops(true);
  setMinimumSize(790, 555);
  OpenDialog1 = new TOpenDialog(false);
  OpenDialog1->Title = QStringLiteral("Открыть файл");
  OpenDialog1->DefaultExt = QStringLiteral("bmp");
  OpenDialog1->Filter = QStringLiteral("BMP|*.bmp|Все|*.*");
  SaveDialog1 = new TSaveDialog;
  SaveDialog1->DefaultExt = QStringLiteral("bmp");
  SaveDialog1->Filter = QStringLiteral("BMP|*.bmp");

  CreateMenus();
  CreateLayout();
  Image->SetPicture(Bitmap(225, 217));
  Image->GetCanvas().MoveTo(0, 0);
  Image->FitToPicture();
  UpdateWorkAreaSize();
  SetUpDrawing();
  SetUpView();
  qApp->installEventFilter(this);
  // The windows that live as long as the program, in their order after the
  // main window (the size dialog, the viewer, the rotate and HTML colour
  // dialogs join them here).
  Form3 = new TForm3;
  Wait = new TWait;
}

TFormMain::~TFormMain() {
  qApp->removeEventFilter(this);
  Instances().removeAll(this);
  delete undoFolderLock;
  delete OpenDialog1;
  delete SaveDialog1;
  delete Form3;
  delete Wait;
}

void TFormMain::CreateMenus() {
  FileMenu = menuBar()->addMenu(QStringLiteral("&Файл"));
  Open1 = FileMenu->addAction(QStringLiteral("Открыть..."));
  Open1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  Save1 = FileMenu->addAction(QStringLiteral("Сохранить"));
  Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  Saveas1 = FileMenu->addAction(QStringLiteral("Сохранить как..."));
  FileMenu->addSeparator();
  Exit1 = FileMenu->addAction(QStringLiteral("Выход"));
  // Opening and saving wait for the end of a drag: the picture holds the
  // live figure inverted until the release.
  connect(Open1, &QAction::triggered, this, Safe([this] {
    if (drawingActive) return Beep();
    Open1Click(Open1);
  }));
  connect(Save1, &QAction::triggered, this, Safe([this] {
    if (drawingActive) return Beep();
    Save1Click(Save1);
  }));
  connect(Saveas1, &QAction::triggered, this, Safe([this] { SaveAs1Click(Saveas1); }));
  SaveMenu = new QMenu(this);
  BMP1 = SaveMenu->addAction(QStringLiteral("Сохранить в BMP"));
  connect(BMP1, &QAction::triggered, this, Safe([this] { BMP1Click(BMP1); }));
  connect(Exit1, &QAction::triggered, this, Safe([this] { Exit1Click(); }));

  EditMenu = menuBar()->addMenu(QStringLiteral("&Правка"));
  Undo1 = EditMenu->addAction(QStringLiteral("Отмена"));
  Undo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  Redo = EditMenu->addAction(QStringLiteral("Повтор"));
  Redo->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z));
  EditMenu->addSeparator();
  Undo2 = EditMenu->addAction(QStringLiteral("Панель \"История\""));
  Undo2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
  Undo2->setCheckable(true);
  Undo2->setChecked(true);
  Undo1->setEnabled(false);
  Redo->setEnabled(false);
  // Undo and redo wait for the end of a drag: the live figure lies inverted
  // over the picture and would be left behind in it.
  connect(Undo1, &QAction::triggered, this, Safe([this] {
    if (drawingActive) return Beep();
    Undo1Click(Undo1);
  }));
  connect(Redo, &QAction::triggered, this, Safe([this] {
    if (drawingActive) return Beep();
    RedoClick(Redo);
  }));
  connect(Undo2, &QAction::triggered, this, Safe([this] { Undo2Click(); }));

  PictureMenu = menuBar()->addMenu(QStringLiteral("&Рисунок"));
  QMenu* format = PictureMenu->addMenu(QStringLiteral("Формат рисунка"));
  formatMarks = new QActionGroup(this);
  N4bit1 = format->addAction(QStringLiteral("4 bit (16 цветов)"));
  N8bit1 = format->addAction(QStringLiteral("8 bit (256 цветов)"));
  N24bit1 = format->addAction(QStringLiteral("24 bit"));
  for (QAction* a : {N4bit1, N8bit1, N24bit1}) {
    a->setCheckable(true);
    a->setEnabled(false);  // the marks show the format; converting comes with the format commands
    formatMarks->addAction(a);
  }
  N24bit1->setChecked(true);
  N91 = new QAction(QStringLiteral("Вычитание"), this);
  N91->setEnabled(false);

  HelpMenu = menuBar()->addMenu(QStringLiteral("&Справка"));
  N7 = HelpMenu->addAction(QStringLiteral("О программе"));
  connect(N7, &QAction::triggered, this, Safe([this] { N7Click(); }));
}

void TFormMain::CreateLayout() {
  QStyle* st = style();
  ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
  ToolBar1->setMovable(false);
  ToolButton2 = ToolbarButton(ToolBar1, st->standardIcon(QStyle::SP_DialogOpenButton), QStringLiteral("Открыть файл"));
  ToolButton4 = ToolbarButton(ToolBar1, st->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Сохранить как"));
  ToolButton4->setMenu(SaveMenu);
  ToolButton4->setPopupMode(QToolButton::MenuButtonPopup);
  ToolBar1->addSeparator();
  ToolButton14 = ToolbarButton(ToolBar1, st->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Отменить"));
  ToolButton9 = ToolbarButton(ToolBar1, st->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Повторить"));
  ToolButton14->setEnabled(false);
  ToolButton9->setEnabled(false);
  connect(ToolButton2, &QToolButton::clicked, this, Safe([this] { Open1Click(ToolButton2); }));
  connect(ToolButton4, &QToolButton::clicked, this, Safe([this] { Save1Click(ToolButton4); }));
  connect(ToolButton14, &QToolButton::clicked, this, Safe([this] {
    if (drawingActive) return Beep();
    Undo1Click(ToolButton14);
  }));
  connect(ToolButton9, &QToolButton::clicked, this, Safe([this] {
    if (drawingActive) return Beep();
    RedoClick(ToolButton9);
  }));

  ToolBar3 = addToolBar(QStringLiteral("ToolBar3"));
  ToolBar3->setMovable(false);
  ToolBar3->addWidget(new QLabel(QStringLiteral(" Текст: ")));
  Memo1 = new QPlainTextEdit;
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setFixedSize(240, 26);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  ToolBar3->addWidget(Memo1);

  auto* central = new QWidget;
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  column->addLayout(row, 1);

  // The tool panel.
  auto* toolPanel = new ClickPanel;
  Panel11 = toolPanel;
  Panel11->setObjectName(QStringLiteral("Panel11"));
  Panel11->setFixedWidth(156);
  auto* tools = new QVBoxLayout(Panel11);
  tools->setContentsMargins(3, 3, 3, 3);
  tools->setSpacing(4);
  ToolBar2 = new QWidget;
  auto* grid = new QGridLayout(ToolBar2);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(2);
  grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  ToolBar2->setMinimumHeight(135);  // the option pages start 142 pixels down the panel
  tools->addWidget(ToolBar2);
  Tab = new QTabWidget;
  Tab->setDocumentMode(true);
  tools->addWidget(Tab, 1);
  Grid = new QCheckBox(QStringLiteral("Сетка"));
  Snap = new QCheckBox(QStringLiteral("Привязка"));
  tools->addWidget(Grid);
  tools->addWidget(Snap);
  auto* hide = new ClickLabel(QStringLiteral("< < < < <"));
  Label12 = hide;
  Label12->setToolTip(QStringLiteral("Скрыть панель\r\nинструментов"));
  Label12->setAlignment(Qt::AlignCenter);
  Label12->setStyleSheet(QStringLiteral("color: navy;"));
  tools->addWidget(Label12);
  connect(toolPanel, &ClickPanel::doubleClicked, this, Safe([this] { Panel11DblClick(); }));
  connect(hide, &ClickLabel::clicked, this, Safe([this] { Panel11DblClick(); }));
  connect(hide, &ClickLabel::entered, this, Safe([this] { Label12->setStyleSheet(QStringLiteral("color: blue;")); }));
  connect(hide, &ClickLabel::left, this, Safe([this] { Label12->setStyleSheet(QStringLiteral("color: navy;")); }));
  row->addWidget(Panel11);

  auto* strip = new ClickLabel(QStringLiteral(">"));
  Panel15 = strip;
  Panel15->setToolTip(QStringLiteral("Панель инструментов"));
  Panel15->setFixedWidth(10);
  strip->setAlignment(Qt::AlignCenter);
  strip->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel15->hide();
  connect(strip, &ClickLabel::clicked, this, Safe([this] { Panel15Click(); }));
  row->addWidget(Panel15);

  // The work area and the picture.
  ScrollBox1 = new QScrollArea;
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  ScrollBox1->setWidgetResizable(false);
  ScrollBox1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  workArea = new WorkArea;
  QPalette back = workArea->palette();
  back.setColor(QPalette::Window, QColor(171, 171, 171));
  workArea->setPalette(back);
  ScrollBox1->setWidget(workArea);
  ScrollBox1->viewport()->installEventFilter(this);
  Image = new ImageControl(workArea);
  Image->setObjectName(QStringLiteral("Image"));
  Image->move(0, 0);
  row->addWidget(ScrollBox1, 1);

  connect(Image, &ImageControl::mouseDown, this, Safe([this](QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    FormMouseDown(Image, e->button(), e->modifiers(), p.x(), p.y());
  }));
  connect(Image, &ImageControl::mouseMove, this, Safe([this](QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    FormMouseMove(Image, e->buttons(), e->modifiers(), p.x(), p.y());
  }));
  connect(Image, &ImageControl::mouseUp, this, Safe([this](QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    FormMouseUp(Image, e->button(), e->modifiers(), p.x(), p.y());
  }));
  connect(workArea, &WorkArea::mouseDown, this, Safe([this](QMouseEvent* e) {
    const QPoint p = e->position().toPoint() - Image->pos();
    FormMouseDown(ScrollBox1, e->button(), e->modifiers(), p.x(), p.y());
  }));
  connect(workArea, &WorkArea::mouseMove, this, Safe([this](QMouseEvent* e) {
    const QPoint p = e->position().toPoint() - Image->pos();
    FormMouseMove(ScrollBox1, e->buttons(), e->modifiers(), p.x(), p.y());
  }));
  connect(workArea, &WorkArea::mouseUp, this, Safe([this](QMouseEvent* e) {
    const QPoint p = e->position().toPoint() - Image->pos();
    FormMouseUp(ScrollBox1, e->button(), e->modifiers(), p.x(), p.y());
  }));

  for (ImageControl** hidden : {&Image4, &Image5, &ImPal}) {
    *hidden = new ImageControl(this);
    (*hidden)->hide();
  }

  CreateHistoryPanel();
  row->addWidget(Panel13);

  // The attribute bar.
  PenBar = new QFrame;
  static_cast<QFrame*>(PenBar)->setFrameStyle(QFrame::Panel | QFrame::Raised);
  PenBar->setObjectName(QStringLiteral("PenBar"));
  auto* attributes = new QHBoxLayout(PenBar);
  attributes->setContentsMargins(6, 3, 6, 3);
  attributes->setSpacing(8);
  Shape6 = new ShapeControl;
  Shape6->setToolTip(QStringLiteral("Образец"));
  Shape6->setFixedSize(56, 40);
  Shape6->SetBrush(Brush::Solid(0xFFFFFF));
  Pen sample;
  sample.colour = 0;
  sample.width = 1;
  Shape6->SetPen(sample);
  attributes->addWidget(Shape6);
  attributes->addWidget(new QLabel(QStringLiteral("Толщина:")));
  PenWidth = new QSpinBox;
  PenWidth->setRange(1, 100);
  PenWidth->setValue(1);
  PenWidth->setToolTip(QStringLiteral("Толщина линии"));
  attributes->addWidget(PenWidth);
  Image2 = new ImageControl;
  Image2->SetPicture(MakePaletteStrip());
  Image2->FitToPicture();
  Image2->setFixedSize(Image2->size());
  attributes->addWidget(Image2);
  attributes->addStretch(1);
  column->addWidget(PenBar);

  setCentralWidget(central);

  StatusBar1 = new StatusBar({155, 130, 75, 150, 80, 50});
  setStatusBar(StatusBar1);
  StatusBar1->SetText(4, QStringLiteral("Клонирование"));
  StatusBar1->SetText(5, HistoryCounterText(0, 0));
}

void TFormMain::UpdateWorkAreaSize() {
  if (!workArea || !ScrollBox1) return;
  const QSize view = ScrollBox1->viewport()->size();
  const QRect picture = Image->geometry();
  workArea->resize(std::max(view.width(), picture.right() + 1), std::max(view.height(), picture.bottom() + 1));
}

// ---- the picture document ----

Bitmap& TFormMain::Picture() { return Image->Picture(); }
Canvas& TFormMain::PictureCanvas() { return Image->GetCanvas(); }

QString TFormMain::AppPath(const QString& tail) const { return JoinAppPath(appFolder, tail); }

void TFormMain::FitPictureControl() {
  pictureWidth = Picture().Width();
  pictureHeight = Picture().Height();
  Image->SetZoom(zoomFactor);
  Image->resize(PictureToView(pictureWidth), PictureToView(pictureHeight));
  UpdateWorkAreaSize();
  Image->update();
}

void TFormMain::SyncFormatMarks() {
  const PixelFormat f = Picture().Format();
  if (f == PixelFormat::pf4bit) N4bit1->setChecked(true);
  if (f == PixelFormat::pf8bit) N8bit1->setChecked(true);
  if (f == PixelFormat::pf24bit) N24bit1->setChecked(true);
  if (Image2->Picture().Format() != f) {
    // The strip is converted from its start-up copy: a strip once reduced to
    // 16 colours would otherwise keep offering only those.
    Bitmap strip = ImPal->Picture().Width() > 0 ? ImPal->Picture() : Image2->Picture();
    strip.SetFormat(f);
    Image2->SetPicture(strip);
  }
}

void TFormMain::ToggleGridMarks() {}

void TFormMain::HideFloatingSelection() {}

// ---- start-up ----

void TFormMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shown_) {
    shown_ = true;
    Guarded([this] { FormShow(); });
  }
}

void TFormMain::FormShow() {
  // 1. The splash.
  Form3->ShowSplash();
  // 2. The editor state.
  zoomFactor = 1.0f;
  currentStep = 0;
  topStep = 0;
  // 3. The working folder.
  appFolder = ResolveAppFolder();
  undoFolderNumber = QStringLiteral("0");
  // 4. The picture goes through the scratch file.
  const QString scratch = AppPath(QStringLiteral("temp.bmp"));
  WriteBmpFile(Picture(), scratch.toStdString());
  Image->SetPicture(ReadBmpFile(scratch.toStdString()));
  // 5. This instance's undo folder.
  ChooseUndoFolder();
  // 6. The icons folder and the picture catalog.
  iconsFolder = AppPath(QStringLiteral("ICONS_XP"));
  linksFolder = AppPath(QStringLiteral("Ссылки"));
  // 7. The unconverted copy of the palette strip; the text field has the
  // focus and no text.
  ImPal->SetPicture(Image2->Picture());
  Memo1->setPlainText(QString());
  Memo1->setFocus();
  // 8. The picture's size.
  FitPictureControl();
  PlaceEdgeHandles();
  // 9. Cursors.
  SetCursorSlot(crFill, LoadCursorResource(QStringLiteral("FILL")));
  SetCursorSlot(crPipette, LoadCursorResource(QStringLiteral("DROP")));
  SetCursorSlot(crFigure, LoadCursorResource(QStringLiteral("CROSS")));
  Image->SetCursorIndex(crFigure);
  // 10. The dialogs of the main window.
  if (!About) About = new TAbout(this);
  // 11. The picture named on the command line.
  if (!commandLineFile.isEmpty()) {
    OpenGivenFile(commandLineFile);
  }
}

void TFormMain::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TFormMain::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  event->acceptProposedAction();
  const QString path = urls.first().toLocalFile();
  Guarded([&] { OpenGivenFile(path); });
}

void TFormMain::OpenGivenFile(const QString& path) {
  const QString previous = pictureFileName;
  pictureFileName = path;
  bool opened = false;
  try {
    opened = OpenPictureFile(QFileInfo(path).absoluteFilePath());
  } catch (...) {
    pictureFileName = previous;
    throw;
  }
  if (!opened) pictureFileName = previous;
}

// ---- the shell's commands ----

void TFormMain::Panel11DblClick() {
  Panel11->hide();
  Panel15->show();
  update();
}

void TFormMain::Panel15Click() {
  Panel15->hide();
  Panel11->show();
  update();
}

void TFormMain::N7Click() {
  About->SetPicture(ResourcePicture(QStringLiteral("SPLASH")));
  ShowModal(About);
}

void TFormMain::Exit1Click() { close(); }

// ---- close ----

void TFormMain::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->accept();
    return;
  }
  bool canClose = false;
  Guarded([&] {
    canClose = true;
    FormCloseQuery(this, canClose);
  });
  if (canClose) {
    closing_ = true;
    if (Form3) Form3->close();
    event->accept();
  } else {
    event->ignore();
  }
}

void TFormMain::FormCloseQuery(QObject* sender, bool& canClose) {
  // A close during a drag (a key of the window manager) first gives the
  // drag up as ESC does: the live figure lying inverted over the picture
  // would otherwise be saved with it, or stay in it when closing is cancelled.
  if (drawingActive) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    DrawingKeyDown(&escape);
  }
  setWindowTitle(kCaption + QStringLiteral(". Закрытие приложения..."));
  repaint();
  const bool wasUnchanged = pictureUnchanged;
  if (!pictureUnchanged) {
    const int answer = MessageDlg(QStringLiteral("Сохранить рисунок перед выходом ?"), QStringLiteral("VK Korvelin"),
                                  MsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel, this);
    if (answer == mrCancel) {
      setWindowTitle(kCaption);
      canClose = false;
      return;
    }
    if (answer == mrYes) {
      // A save that did not happen (the dialog cancelled, the file not
      // written) keeps the window open, so the picture is not lost.
      try {
        Save1Click(this);
      } catch (const std::exception& e) {
        ShowErrorBox(QString::fromUtf8(e.what()));
      }
      if (!pictureUnchanged) {
        setWindowTitle(kCaption);
        canClose = false;
        return;
      }
    }
  }
  const bool onlyOwn = wasUnchanged || AnotherInstanceRunning();
  RemoveUndoFolders(onlyOwn);
  canClose = true;
}

// ---- keys ----

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ScrollBox1->viewport() && event->type() == QEvent::Resize) {
    UpdateWorkAreaSize();
    return false;
  }
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this || closing_) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (type == QEvent::ShortcutOverride) {
    // The window's menu shortcuts come before the text field's own keys.
    const QKeySequence pressed(key->keyCombination());
    for (QAction* a : findChildren<QAction*>())
      if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == pressed) return true;
    return false;
  }
  // A key that nobody took travels up through the parents: offer it once.
  if (event == previewedEvent_ && int(type) == previewedType_ && previewedReceiver_ && widget != previewedReceiver_ &&
      widget->isAncestorOf(previewedReceiver_))
    return false;
  previewedEvent_ = event;
  previewedType_ = int(type);
  previewedReceiver_ = widget;
  bool used = false;
  Guarded([&] {
    int code = key->key();
    if (type == QEvent::KeyPress) {
      FormKeyDown(widget, code, key->modifiers(), key);
      if (code == 0) {
        used = true;
        return;
      }
      const QString text = key->text();
      if (!text.isEmpty() && text[0].isPrint()) {
        QChar c = text[0];
        FormKeyPress(widget, c);
        used = c.isNull();
      }
    } else {
      FormKeyUp(widget, code, key->modifiers(), key);
      used = code == 0;
    }
  });
  return used;
}

void TFormMain::FormKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift, QKeyEvent* event) {
  if (event && DrawingKeyDown(event)) {
    key = 0;
    return;
  }
  if ((shift & Qt::ControlModifier) && (key == Qt::Key_Up || key == Qt::Key_Down) && focusWidget() == Memo1) {
    const QString text = Memo1->toPlainText();
    Memo1->setPlainText(key == Qt::Key_Up ? text.toUpper() : text.toLower());
    Memo1->moveCursor(QTextCursor::End);
    key = 0;
  }
}

void TFormMain::FormKeyUp(QObject* sender, int& key, Qt::KeyboardModifiers shift, QKeyEvent* event) {
  if (event && DrawingKeyUp(event)) key = 0;
}

void TFormMain::FormKeyPress(QObject* sender, QChar& key) {
  if (focusWidget() == Memo1 || sender == Memo1) return;
  // Other fields that take typing (the line width, an edit) keep their keys.
  if (qobject_cast<QAbstractSpinBox*>(sender) || qobject_cast<QLineEdit*>(sender) ||
      qobject_cast<QPlainTextEdit*>(sender) || qobject_cast<QTextEdit*>(sender))
    return;
  if (key >= QLatin1Char('1') && key <= QLatin1Char('9')) return;
  Memo1->setFocus();
  Memo1->setPlainText(QString(key));
  Memo1->moveCursor(QTextCursor::End);
  key = QChar();
}
