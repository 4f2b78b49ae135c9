// The main window's life: the constructor builds the menus and the layout
// and lets each subsystem set itself up; FormShow runs the start-up
// sequence; FormCloseQuery the close sequence. Each list below calls one
// function per subsystem, in this order; a new subsystem adds its line.
#include "app/FormMain.h"

#include <QLockFile>
#include <QMetaObject>
#include <QShowEvent>

#include "app/ShellWindows.h"
#include "fileio/TOSDialog.h"
#include "formats/bmp/BmpFile.h"
#include "formats/files/Messages.h"
#include "platform/AppFolder.h"
#include "platform/Captions.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/ErrorBox.h"
#include "platform/ImageControl.h"
#include "platform/OnScreen.h"
#include "platform/StartupTrace.h"
#include "platform/WindowFit.h"

TFormMain::TFormMain(QWidget* parent) : QMainWindow(parent) {
  formats::SetMessageLanguage(formats::Language::kRussian);  // the readers' and writers' messages, like ours
  Instances().append(this);
  setWindowTitle(kWindowCaption);
  setAcceptDrops(true);
  // Smaller where the screen is (a small one, or one that doubles every size).
  setMinimumSize(MinimumWithinScreen(this, QSize(790, 555)));
  CreateMenus();
  StartupPhase("menus");
  CreateLayout();
  StartupPhase("layout");
  Image->SetPicture(Bitmap(225, 217));
  Image->GetCanvas().MoveTo(0, 0);
  Image->FitToPicture();
  UpdateWorkAreaSize();

  // The subsystems build their panels and connect their commands.
  SetUpShell();
  SetUpFileIO();
  SetUpSaving();
  SetUpInserting();
  SetUpHistory();
  SetUpAttributes();
  SetUpDrawing();
  SetUpImageOps();
  SetUpView();
  SetUpObjects();
  SetUpViewer();
  SetUpIconBrowser();
  SetUpStencils();
  StartupPhase("subsystems");
  CreateStatusBar();  // last: it measures its face (see there)

  qApp->installEventFilter(this);
  // The windows that live as long as the program, in their order after the
  // main window (the splash joins them once the window is on the screen;
  // the size dialog, the viewer, the rotate and HTML colour dialogs on
  // their first use).
  Wait = new TWait;
}

TFormMain::~TFormMain() {
  qApp->removeEventFilter(this);
  Instances().removeAll(this);
  delete undoFolderLock;
  delete OpenDialog1;
  delete OpenDialog2;
  delete SaveDialog1;
  delete OSDialog1;
  delete Form3;
  delete Wait;
}

void TFormMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shown_) {
    shown_ = true;
    StartupPhase("polish and layout");
    Guarded([this] { FormShow(); });
    StartupPhase("FormShow");
    WhenOnScreen(this, [this] { Guarded([this] { FormShown(); }); });
  }
}

// What the window needs to come up complete; the steps that need nothing
// on the screen follow in FormShown.
void TFormMain::FormShow() {
  // The editor state (each subsystem resets its own below).
  zoomFactor = 1.0f;
  // The working folder.
  appFolder = ResolveAppFolder();
  // The picture goes through the scratch file.
  const QString scratch = AppPath(QStringLiteral("temp.bmp"));
  WriteBmpFile(Picture(), scratch.toStdString(), formats::Flush::kToSystem);
  Image->SetPicture(ReadBmpFile(scratch.toStdString()));
  // The icons folder and the picture catalog, where they were installed.
  iconsFolder = FindCollection(QStringLiteral("ICONS_XP"), appFolder);
  catalogFolder = FindCollection(QStringLiteral("Ссылки"), appFolder);
  // The picture has the focus,
  // so that the picture's keys (Ctrl+V, Ctrl+X, Delete) act at once, which
  // they do not while the text field edits with them; a typed letter still
  // starts a text in the field (FormKeyPress). The field's text is cleared
  // once the window is on the screen.
  ScrollBox1->setFocus();
  // The picture's size.
  FitPictureControl();
  PlaceEdgeHandles();
  // Cursors.
  SetCursorSlot(crFill, LoadCursorResource(QStringLiteral("FILL")));
  SetCursorSlot(crPipette, LoadCursorResource(QStringLiteral("DROP")));
  SetCursorSlot(crFigure, LoadCursorResource(QStringLiteral("CROSS")));
  Image->SetCursorIndex(crFigure);
  // The dialogs of the main window, each built on its first use.
  About.BuildWith([this] { return new TAbout(this); });

  // The start-up steps of the subsystems, in this order.
  StartAttributes();  // the unconverted copy of the palette strip
  StartHistory();     // no steps yet; this instance's undo folder
}

// The rest of the start-up, right after the window's first paint, so that
// what it costs (the splash picture, the text preview's face, the
// clipboard's question to the X server, a big picture) does not keep the
// window off the screen.
void TFormMain::FormShown() {
  StartupPhase("first paint");
  // The splash.
  if (!Form3) Form3 = new TForm3;
  Form3->ShowSplash();

  // The start-up steps of the subsystems that wait for the screen.
  StartObjects();   // the text field has no text; the paste button follows the clipboard
  StartDrawing();   // the option pages of the other tools
  StartStencils();  // the brush and stencil pages

  startedUp = true;
  StartupPhase("FormShown");
  // The picture named on the command line, read once the splash is
  // painted: with a big picture the editor shows at once, the picture (and
  // its name in the title) a moment later.
  if (!commandLineFile.isEmpty())
    QMetaObject::invokeMethod(this, [this] { Guarded([this] { OpenGivenFile(commandLineFile); }); },
                              Qt::QueuedConnection);
}

void TFormMain::FormCloseQuery(QObject* sender, bool& canClose) {
  // A close during a drag (a key of the window manager) first gives the
  // drag up: the live figure lying inverted over the picture would
  // otherwise be saved with it, or stay in it when closing is cancelled.
  CloseDrawing();
  // 1 and 2: the caption, the question, the save.
  const bool wasUnchanged = pictureUnchanged;
  canClose = AskToSaveBeforeClose();
  if (!canClose) return;

  // The closing steps of the subsystems, in this order.
  CloseHistory(wasUnchanged);  // 3 and 4: snapshots, scratch file, undo folders
  CloseStencils();             // the stencil faces leave the font table
}

// ---- the shell's own commands ----

void TFormMain::SetUpShell() {
  connect(Exit1, &QAction::triggered, this, Safe([this] { Exit1Click(); }));
  Exit1->setEnabled(true);
  EnableCommand(N7, [this] { N7Click(); });
}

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
