#pragma once
// The main window of the editor. One class owns the picture document, the
// controls and every command; its member functions are defined in the folder
// of the subsystem they belong to (history/history_commands.cpp defines UNDO,
// drawing/*.cpp the pointer handlers, ...). The declaration is grouped by
// subsystem, one commented block each; each block is edited by the owner of
// that subsystem only.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPoint>
#include <QScrollArea>
#include <QSpinBox>
#include <QString>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "picture/Bitmap.h"
#include "picture/Canvas.h"
#include "picture/Coordinates.h"

class ImageControl;
class ShapeControl;
class UpDownControl;
class StatusBar;
class WorkArea;
class TForm3;
class TAbout;
class QKeyEvent;
class QMouseEvent;
class QLockFile;
class QActionGroup;
class TOpenDialog;
class TSaveDialog;

class TFormMain : public QMainWindow {
 public:
  explicit TFormMain(QWidget* parent = nullptr);
  ~TFormMain() override;

  // ---- Shell: creation, layout, start-up, keys, close (app/) ----
  // Layout: the control bar (ToolBar1, ToolBar3) on top, the tool panel
  // Panel11 (or the strip Panel15) on the left, the work area ScrollBox1 in
  // the centre, the history panel Panel13 on the right, the attribute bar
  // PenBar and StatusBar1 at the bottom.
  QToolBar* ToolBar1 = nullptr;   // new, open, save, undo, redo
  QToolBar* ToolBar3 = nullptr;   // the text toolbar with Memo1
  QWidget* Panel11 = nullptr;     // the tool panel
  QWidget* ToolBar2 = nullptr;    // tool buttons: a QGridLayout of two columns, filled by the tools
  QTabWidget* Tab = nullptr;      // tool option pages (top at 142 in the panel)
  QCheckBox* Grid = nullptr;      // "Сетка"
  QCheckBox* Snap = nullptr;      // "Привязка"
  QLabel* Label12 = nullptr;      // "< < < < <": hides the tool panel
  QWidget* Panel15 = nullptr;     // ">": shows the tool panel again
  QWidget* PenBar = nullptr;      // the attribute bar: a QHBoxLayout
  QSpinBox* PenWidth = nullptr;   // the line width, 1 at start
  ShapeControl* Shape6 = nullptr; // the sample swatch (hint "Образец"): current pen and fill brush;
                                  // its press is connected by SetUpDrawing
  StatusBar* StatusBar1 = nullptr;  // six panels: 155, 130, 75, 150, 80, 50
  QPlainTextEdit* Memo1 = nullptr;  // the text tool's text field
  QToolButton* ToolButton2 = nullptr;  // open ("Открыть файл")
  QToolButton* ToolButton4 = nullptr;  // save ("Сохранить как")
  QMenu* FileMenu = nullptr;
  QMenu* EditMenu = nullptr;
  QMenu* PictureMenu = nullptr;
  QMenu* HelpMenu = nullptr;
  QAction* Open1 = nullptr;    // "Открыть..." Ctrl+O
  QAction* Save1 = nullptr;    // "Сохранить" Ctrl+S
  QAction* Exit1 = nullptr;    // "Выход"
  QAction* N7 = nullptr;       // "О программе"
  TForm3* Form3 = nullptr;     // the splash
  TAbout* About = nullptr;     // the about box

  // The first program argument: the picture opened at start-up.
  QString commandLineFile;
  QString iconsFolder;   // appFolder + "/ICONS_XP"
  QString linksFolder;   // appFolder + "/Ссылки", the picture catalog
  // The main windows of this process (another instance is one of them, or a
  // process holding the lock of its undo folder).
  static QList<TFormMain*>& Instances();
  bool AnotherInstanceRunning() const;

  void FormShow();  // the start-up sequence (runs once, at the first show)
  void FormCloseQuery(QObject* sender, bool& canClose);
  // Keys: `key` may be set to 0 to stop the key going further.
  void FormKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift, QKeyEvent* event);
  void FormKeyUp(QObject* sender, int& key, Qt::KeyboardModifiers shift, QKeyEvent* event);
  void FormKeyPress(QObject* sender, QChar& key);
  void Panel11DblClick();
  void Panel15Click();
  void N7Click();
  void Exit1Click();

  // ---- Picture document and view (the fields every command relies on) ----
  ImageControl* Image = nullptr;    // the picture control at the top-left of the work area
  QScrollArea* ScrollBox1 = nullptr;
  WorkArea* workArea = nullptr;     // ScrollBox1's content; holds Image and its overlays
  ImageControl* Image4 = nullptr;   // hidden: the before-copy
  ImageControl* Image5 = nullptr;   // hidden: scratch of the smoothed rendering
  ImageControl* Image2 = nullptr;   // the palette strip on the attribute bar
  ImageControl* ImPal = nullptr;    // hidden: the unconverted palette strip
  Bitmap temp, temp1;               // work bitmaps of the text and stencil objects
  int pictureWidth = 225;
  int pictureHeight = 217;
  float zoomFactor = 1.0f;
  QString pictureFileName;
  QString appFolder;                // no trailing separator; tails are joined with AppPath()
  bool pictureUnchanged = true;
  QActionGroup* formatMarks = nullptr;
  QAction* N4bit1 = nullptr;        // "4 bit (16 цветов)"
  QAction* N8bit1 = nullptr;        // "8 bit (256 цветов)"
  QAction* N24bit1 = nullptr;       // "24 bit"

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
  // Edge handles and the size text (status panel 3).
  void PlaceEdgeHandles();
  // The grid dots: takes them out of the picture and puts them back; nothing
  // while there is no grid.
  void ToggleGridMarks();
  // Hides the rubber band and the floating selection (nothing yet).
  void HideFloatingSelection();

  // ---- File: opening and saving BMP ----
  // Opens a picture file as the document, with the completion steps (title,
  // pictureFileName, pictureUnchanged, size, zoom, format marks, size text).
  // A file that is not BMP is refused with the error message of opening
  // (false); a file the reader refuses throws and changes nothing.
  bool OpenPictureFile(const QString& path);
  // Open1Click with the window itself as sender opens pictureFileName (the
  // caller put the name there and puts the old one back when it fails).
  TOpenDialog* OpenDialog1 = nullptr;
  TSaveDialog* SaveDialog1 = nullptr;
  void Open1Click(QObject* sender);
  void Save1Click(QObject* sender);
  void SaveAs1Click(QObject* sender);

  // ---- History: undo and redo (history/) ----
  int currentStep = 0;
  int topStep = 0;
  QString undoFolderNumber = QStringLiteral("0");
  QWidget* Panel13 = nullptr;         // the history panel, 148 wide open, 8 collapsed
  QWidget* Panel13Body = nullptr;     // what the collapsed panel hides
  QLabel* Label20 = nullptr;          // the column of "<" of the collapsed panel
  QListWidget* undobox = nullptr;     // line 0 empty; line n: "n. description"
  UpDownControl* UpDown12 = nullptr;  // upper arrow undo, lower arrow redo
  QToolButton* ToolButton14 = nullptr;  // undo, hint "Отмена (n)"
  QToolButton* ToolButton9 = nullptr;   // redo
  QAction* Undo1 = nullptr;   // "Отмена" Ctrl+Z
  QAction* Redo = nullptr;    // "Повтор" Ctrl+Alt+Z
  QAction* Undo2 = nullptr;   // "Панель \"История\"" Ctrl+U, checked
  QAction* N91 = nullptr;     // "Вычитание": enabled by every step, disabled by undo
  QLockFile* undoFolderLock = nullptr;  // marks the undo folder as in use by this instance

  void CreateHistoryPanel();         // builds Panel13 (called by the layout)
  void ChooseUndoFolder();           // start-up: the first free "VK undo" + k
  void RemoveUndoFolders(bool onlyOwn);  // close: snapshots, scratch file, folders
  QString UndoFolder() const;        // appFolder + "/temp/VK undo" + undoFolderNumber
  void UNDO(QObject* sender, const QString& description);
  void Undo1Click(QObject* sender);
  void RedoClick(QObject* sender);
  void undoboxClick();
  void undoboxDblClick();
  void UpDown12ChangingEx(bool upper);
  void Undo2Click();
  void Label20Click();
  void Panel13Click();
  void Label20MouseEnter();
  void Label20MouseLeave();
  void LoadSnapshot(int n);          // the picture from snapshot n, when it exists
  static bool UndoFolderHeldHere(int n);  // a main window of this process uses folder n

  // ---- Drawing: pointer interaction and the live figure (drawing/) ----
  // Owned and filled by the drawing subsystem. The shell routes the mouse
  // events of Image (sender Image) and of the work area around it (sender
  // ScrollBox1, coordinates relative to Image's top-left corner) to the three
  // handlers below; do not connect them again. FormKeyDown first offers every
  // key to DrawingKeyDown (return true when the key was used), FormKeyUp to
  // DrawingKeyUp. SetUpDrawing runs once in the constructor after the layout
  // exists: it creates the drawing controls (tool buttons into ToolBar2, the
  // tool options into Tab, Panel9, Panel12, ...) and connects Shape6's press.
  QWidget* Panel9 = nullptr;        // the nudge/copy panel (hidden by UNDO unless the sender is Shape6)
  QWidget* Panel12 = nullptr;       // the help panel (hidden by Undo1Click)
  void SetUpDrawing();
  bool DrawingKeyDown(QKeyEvent* event);
  bool DrawingKeyUp(QKeyEvent* event);
  void FormMouseDown(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void FormMouseMove(QObject* sender, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
  void FormMouseUp(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  // ---- end of Drawing ----

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateMenus();
  void CreateLayout();
  void UpdateWorkAreaSize();
  bool shown_ = false;
  bool closing_ = false;
  // The key event last offered to the key handlers, so that its way up
  // through the parents does not offer it again.
  const QEvent* previewedEvent_ = nullptr;
  int previewedType_ = 0;
  QObject* previewedReceiver_ = nullptr;
};
