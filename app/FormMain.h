#pragma once
// The main window of the editor. One class owns the picture document, the
// controls and every command; its member functions are defined in the folder
// of the subsystem they belong to (history/history_commands.cpp defines UNDO,
// drawing/*.cpp the pointer handlers, ...).
//
// Each subsystem owns its part of the window in its own folder: its state is
// a struct of its <Name>State.h that TFormMain inherits, so that its fields
// are reached by name (form->Pnt, form->N28, form->undobox), and its member
// functions are declared in its <Folder>Members.inc, included inside the
// class below. A new subsystem adds one line to the list of bases and one
// to the list of members.
//
// Controls are connected to their handlers through Safe(...) of
// platform/ErrorBox.h: an error a handler throws (a file that cannot be
// read or written) then reaches the error box and the command stops, without
// the exception travelling through the toolkit's own frames.

#include <QAction>
#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPoint>
#include <QPointer>
#include <QScrollArea>
#include <QSpinBox>
#include <QString>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <optional>

#include "drawing/engine/FigureGeometry.h"
#include "picture/Bitmap.h"
#include "picture/Canvas.h"
#include "picture/Coordinates.h"

// The subsystems' state, in the order of the window's set-up.
#include "app/ShellState.h"
#include "app/MenuState.h"
#include "app/PictureState.h"
#include "fileio/SavingState.h"
#include "fileio/OpeningState.h"
#include "viewer/ViewerState.h"
#include "iconbrowser/IconBrowserState.h"
#include "history/HistoryState.h"
#include "attributes/PenState.h"
#include "attributes/ColourState.h"
#include "drawing/InteractionState.h"
#include "drawing/ToolPaletteState.h"
#include "drawing/ToolPageState.h"
#include "drawing/NudgePanelState.h"
#include "drawing/FillPageState.h"
#include "drawing/GridState.h"
#include "imageops/ImageOpsState.h"
#include "objects/SelectionState.h"
#include "objects/TextState.h"
#include "view/ViewState.h"
#include "objects/StencilState.h"
#include "objects/PatternFillState.h"

class ImageControl;
class QAbstractButton;
class QKeyEvent;
class TSaveDialog;
namespace fileio { struct InsertedObject; }

// The toolkit's window comes first: it is built before the subsystems' state
// and destroyed after it, with the controls it owns.
class TFormMain : public QMainWindow,
                  public ShellState,
                  public MenuState,
                  public PictureState,
                  public SavingState,
                  public OpeningState,
                  public InsertingState,
                  public ViewerState,
                  public IconBrowserState,
                  public HistoryState,
                  public PenState,
                  public ColourState,
                  public InteractionState,
                  public ToolPaletteState,
                  public ToolPageState,
                  public NudgePanelState,
                  public FillPageState,
                  public GridState,
                  public ImageOpsState,
                  public SelectionState,
                  public TextState,
                  public ViewState,
                  public StencilState,
                  public PatternFillState {
 public:
  explicit TFormMain(QWidget* parent = nullptr);
  ~TFormMain() override;

  // ---- Shell: creation, layout, start-up, keys, close (app/) ----
  // Connects a command to its menu item or button under the rule of the
  // window: while a drag is under way a command only beeps (the live figure
  // lies inverted over the picture and would be saved, turned or undone
  // with it). Errors go to the error box.
  void ConnectCommand(QAction* action, std::function<void()> command);
  void ConnectCommand(QAbstractButton* button, std::function<void()> command);
  // The same, and the item or button becomes enabled: for a command that is
  // always available once built.
  void EnableCommand(QAction* action, std::function<void()> command);
  void EnableCommand(QAbstractButton* button, std::function<void()> command);

  // The main windows of this process (another instance is one of them, or a
  // process holding the lock of its undo folder).
  static QList<TFormMain*>& Instances();
  bool AnotherInstanceRunning() const;

  void FormShow();   // the start-up sequence (runs once, at the first show)
  void FormShown();  // its steps that wait until the window is on the screen
  // Opens a path handed over by the command line or a drop (the old name
  // stays when it fails).
  void OpenGivenFile(const QString& path);
  void FormCloseQuery(QObject* sender, bool& canClose);
  // Keys: `key` may be set to 0 to stop the key going further.
  void FormKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift, QKeyEvent* event);
  void FormKeyUp(QObject* sender, int& key, Qt::KeyboardModifiers shift, QKeyEvent* event);
  void FormKeyPress(QObject* sender, QChar& key);
  void Panel11DblClick();
  void Panel15Click();
  void N7Click();
  void Exit1Click();

  // ---- Picture document and view (app/shell_document.cpp) ----
  Bitmap& Picture();                // the picture's bitmap (held by Image)
  Canvas& PictureCanvas();          // its canvas (pen, brush and font persist)
  int ViewToPicture(int v) const { return ::ViewToPicture(v, zoomFactor); }
  int PictureToView(int p) const { return ::PictureToView(p, zoomFactor); }
  QString AppPath(const QString& tail) const;  // appFolder joined with a tail
  // Sizes Image to PictureToView of the bitmap's size and takes
  // pictureWidth / pictureHeight from the bitmap.
  void FitPictureControl();
  // The pixel-format marks and the palette strip follow the picture.
  void SyncFormatMarks();
  // Edge handles and the size text (status panel 3; view/size_commands.cpp).
  void PlaceEdgeHandles();
  // Hides the rubber band and the floating selection (objects/selection_commands.cpp).
  void HideFloatingSelection();

  // ---- The subsystems' members, in the order of the window's set-up ----
#include "fileio/FileIOMembers.inc"
#include "viewer/ViewerMembers.inc"
#include "iconbrowser/IconBrowserMembers.inc"
#include "history/HistoryMembers.inc"
#include "attributes/AttributesMembers.inc"
#include "drawing/DrawingMembers.inc"
#include "imageops/ImageOpsMembers.inc"
#include "objects/ObjectsMembers.inc"
#include "view/ViewMembers.inc"
#include "objects/StencilMembers.inc"

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Files dropped on the window: the first one is opened, whole path.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateMenus();                // app/shell_menus.cpp
  void CreateLayout();               // app/shell_layout.cpp
  void CreateStatusBar();            // app/shell_layout.cpp, after the subsystems' set-up
  void SetUpShell();                 // the shell's own commands and panels
  void UpdateWorkAreaSize();
  // A key of a menu item that is not available: true when it beeped.
  bool BeepForUnavailableCommand(QObject* sender, const QKeyEvent* key);
  // The window's menu items whose shortcut is this key.
  QList<QAction*> MenuItemsWithKey(const QKeyEvent* key) const;
  void OpenMenuOnKey(const QKeyEvent* key);
  bool AskToSaveBeforeClose();       // steps 1 and 2 of closing: false when refused
  bool shown_ = false;
  bool closing_ = false;
  // The key event last offered to the key handlers, so that its way up
  // through the parents does not offer it again.
  const QEvent* previewedEvent_ = nullptr;
  int previewedType_ = 0;
  QPointer<QWidget> previewedReceiver_;
};
