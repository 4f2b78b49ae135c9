#pragma once
// The main window of the editor. One class owns the picture document, the
// controls and every command; its member functions are defined in the folder
// of the subsystem they belong to (history/history_commands.cpp defines UNDO,
// drawing/*.cpp the pointer handlers, ...). The declaration is grouped by
// subsystem, one commented block each; each block is edited by the owner of
// that subsystem only.
//
// Controls are connected to their handlers through Safe(...) of
// platform/ErrorBox.h: an error a handler throws (a file that cannot be
// read or written) then reaches the error box and the command stops, without
// the exception travelling through the toolkit's own frames.

#include <QAction>
#include <QCheckBox>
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

#include "picture/Bitmap.h"
#include "picture/Canvas.h"
#include "picture/Coordinates.h"
#include "view/engine/EdgeHandles.h"

class ImageControl;
class ShapeControl;
class UpDownControl;
class StatusBar;
class WorkArea;
class TForm3;
class TAbout;
class TWait;
class QKeyEvent;
class QMouseEvent;
class QLockFile;
class QActionGroup;
class TOpenDialog;
class QComboBox;
class EdgeHandleControl;
class TNewBMPForm;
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
  TWait* Wait = nullptr;       // "Подождите пожалуйста", a progress bar from 0 to 100

  // The first program argument: the picture opened at start-up.
  QString commandLineFile;
  QString iconsFolder;   // appFolder + "/ICONS_XP"
  QString linksFolder;   // appFolder + "/Ссылки", the picture catalog
  // The main windows of this process (another instance is one of them, or a
  // process holding the lock of its undo folder).
  static QList<TFormMain*>& Instances();
  bool AnotherInstanceRunning() const;

  void FormShow();  // the start-up sequence (runs once, at the first show)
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
  QAction* Saveas1 = nullptr;  // "Сохранить как..."
  QAction* BMP1 = nullptr;     // "Сохранить в BMP", in the save button's drop-down
  QMenu* SaveMenu = nullptr;   // the save button's drop-down
  void Open1Click(QObject* sender);
  void Save1Click(QObject* sender);
  void SaveAs1Click(QObject* sender);
  void BMP1Click(QObject* sender);
  void WritePictureFile();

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

  // Interaction state, picture pixels unless said otherwise.
  bool drawingActive = false;       // a drag that draws (or selects) is in progress
  QPoint pressPoint;                // the press point (a middle press: the raw view point)
  // The button whose press began the drag or panning now under way; another
  // button pressed meanwhile takes no part in it.
  Qt::MouseButton dragButton = Qt::NoButton;
  QPoint startPoint;                // the live figure's start
  QPoint startPointScaled;          // the start for the smoothed rendering (x 2.4)
  QPoint endPoint;                  // the live figure's end
  bool moveFigureMode = false;      // CTRL held: the whole figure follows the pointer
  QPoint moveOriginStart, moveOriginEnd;
  bool figureReopened = false;      // the last figure was taken back by CTRL+press
  bool pressStepRecorded = false;   // the press of this drag recorded a step (ESC takes it back)
  bool liveFigureDrawn = false;     // this drag shows a live figure (a left drag; ESC erases it, ENTER copies it)
  bool reopenedDrag = false;        // this drag moves the last figure, taken back by CTRL+press
  QPoint reopenedStart, reopenedEnd;  // where that figure stood (ESC puts it back there)
  QString activeObjectKind;         // "fig", "sel", "txt" or "pic": what the nudge panel moves
  QPoint insertPoint;               // where the last object was inserted
  int figureFamily = 0;             // 0 line-like, 1 rectangle, 2 ellipse, 3 rounded rectangle

  // The pen the figures are committed with, made from the line type, caps,
  // joins and PenWidth (the attribute bar refines these).
  int penStyle = 0;                 // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 8 alternate
  uint32_t penEndCap = 0;           // 0 round, 0x200 flat
  uint32_t penJoin = 0x2000;        // 0 round, 0x1000 bevel, 0x2000 miter
  uint32_t penFlags = 0;            // the style word of the last pen made
  Brush penBrush = Brush::Solid(0); // the pen's brush: solid in the line colour, or clear for none
  Pen currentPen;
  void RebuildPen();

  // Tool palette. Tools not built yet stay null and count as up.
  QToolButton* Curve = nullptr;            // "Кривая"
  QToolButton* LineButton = nullptr;       // "Прямая" (down at start)
  QToolButton* Arrow = nullptr;            // "Стрелка"
  QToolButton* Arc = nullptr;              // "Дуга/Сектор/Сегмент/Круг"
  QToolButton* RoundRectButton = nullptr;  // "Скруглённый прямоугольник"
  QToolButton* RectangleButton = nullptr;  // "Прямоугольник"
  QToolButton* EllipseButton = nullptr;    // "Эллипс"
  QToolButton* poly = nullptr;
  QToolButton* Grad = nullptr;             // "Градиент"
  QToolButton* Fill = nullptr;             // "Заливка"
  QToolButton* Txt = nullptr;              // "Кисть"
  QToolButton* Pic = nullptr;              // "Трафарет"
  QCheckBox* closeCurve = nullptr;         // the curve page's "Замкнуть" (close)
  QToolButton* ButtonXY = nullptr;         // "Привязка к осям XY"
  QToolButton* ButtonD = nullptr;          // "Привязка к диагоналям"
  void CurveClick();
  void LineButton1Click();
  void RectangleButton1Click();
  void EllipseButton1Click();
  void ButtonXYClick();
  void ButtonDClick();

  // The help panel and the nudge/copy panel.
  QPlainTextEdit* Memo10 = nullptr;
  UpDownControl* UpDown5 = nullptr;        // vertical: "Перидвинуть последнюю фигуру"
  UpDownControl* UpDown9 = nullptr;        // horizontal: "Передвинуть последнюю фигуру"
  QToolButton* ToolButton15 = nullptr;     // re-render; its picture shows the kind
  QToolButton* SpeedButton12 = nullptr;    // "Скопировать фигуру"
  int toolButton15ImageIndex = 6;          // 6 "fig", 8 "sel", 10 "txt", 9 "pic"
  void ShowNudgePanel(const QString& kind);
  void UpDown5Click(bool upper);
  void UpDown9Click(bool right);
  void SpeedButton7MouseDown();
  void SpeedButton12Click();
  void Memo10DblClick();
  void Shape6MouseDown(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  // Draws the last figure at its stored points with the swatch's pen and
  // brush, without taking a step back (the second half of the re-render).
  void RenderLastFigure();

  // The figure renderer: the selected tool's figure from `start` to `end`
  // (picture pixels of the target) in the given pen mode, with the target
  // canvas's pen and brush; repaints what it touched.
  void DrawFigure(PenMode mode, ImageControl* target, QPoint end, QPoint start);
  // The commit of a figure at the release point (picture pixels); the swatch
  // as sender is the re-render. releaseView is the adjusted view point.
  void CommitFigure(QObject* sender, QPoint releasePoint, QPoint releaseView);
  // The point adjustments of the pointer handlers (view pixels in and out).
  QPoint AdjustPointer(QPoint view, bool onePixel, bool axis, bool diagonal, bool clamp, Qt::KeyboardModifiers shift);
  bool ToolDown(const QToolButton* button) const { return button && button->isChecked(); }
  void SetLiveFigurePen();

  // Calls into subsystems built later; each does nothing (or gives the design
  // value) until its subsystem fills it in (drawing/drawing_seams.cpp).
  bool GridMarksShown() const;       // the grid dots are in the picture
  int GridStep() const;              // the grid dialog's step S
  bool GridUsesX() const;            // the grid dialog's axes
  bool GridUsesY() const;
  bool RenderingTicked() const;      // "Рендеринг"
  void RenderFigureSmoothed(QPoint releaseView);
  int TransparencyPercent() const;   // TrackBar1
  bool TransparencyWhileDrawing() const;  // "При рисовании"
  void ApplyTransparency();
  bool FloatingSelectionShown() const;
  void InsertFloatingSelection();    // ENTER with a floating selection
  void FloodFillAt(QPoint picturePoint);
  void GradientBetween(QPoint from, QPoint to);
  void StampBrushMark(int x, int y);
  void ReinsertObject(const QString& kind);  // "txt", "sel", "pic": insert again at insertPoint
  void DrawRubberBand(int x, int y);
  void MakeSelectionFromBand(int x, int y);
  // ---- end of Drawing ----

  // ---- View: zoom and picture size (view/) ----
  // SetUpView runs once in the constructor: it puts the zoom box, its spin
  // arrows and Edit2 on ToolBar1, creates the edge handles in the work area,
  // the anchor menu and the size dialog, connects the size and zoom actions
  // and takes the wheel over the whole window.
  QComboBox* ZBox = nullptr;           // "Масштаб": 50%, 100% ... 900%, FIT
  UpDownControl* UpDown13 = nullptr;   // one zoom step a click
  QWidget* Edit2 = nullptr;            // zero width: takes the focus after a choice in ZBox
  EdgeHandleControl* RIGHT = nullptr;  // 5 wide, as tall as the picture
  EdgeHandleControl* BOT = nullptr;    // 5 tall, as wide as the picture
  EdgeHandleControl* CORNER = nullptr; // 10 x 10, hint "Изменить размеры", right button: PopupMenu3
  QMenu* PopupMenu3 = nullptr;
  QAction* N44 = nullptr;              // "Привязка вниз"
  QAction* N45 = nullptr;              // "Привязка вправо"
  TNewBMPForm* NewBMPForm = nullptr;   // "Размеры"
  EdgeHandles edgeHandles;             // where the handles stand (view pixels of the work area)
  bool edgeDragActive = false;
  QPoint edgeGrabPoint;                // the press inside the handle, on whole picture pixels
  Qt::MouseButton edgeDragButton = Qt::NoButton;
  void SetUpView();
  void zoomClick();
  void unzoomClick();
  void ZBoxChange();
  void UpDown13ChangingEx(bool up);
  void FormMouseWheelUp(QObject* sender, Qt::KeyboardModifiers shift, Qt::MouseButtons buttons, bool& handled);
  void FormMouseWheelDown(QObject* sender, Qt::KeyboardModifiers shift, Qt::MouseButtons buttons, bool& handled);
  void RealClick();
  void ApplyZoom();
  void New1Click(QObject* sender);
  void RIGHTMouseDown(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void BOTMouseDown(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void CORNERMouseDown(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void RIGHTMouseMove(QObject* sender, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
  void BOTMouseMove(QObject* sender, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
  void CORNERMouseMove(QObject* sender, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
  void CORNERMouseUp(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void RIGHTDblClick();
  void BOTDblClick();
  void N44Click();
  // The handles and the work area at the given positions.
  void ShowEdgeHandles(const EdgeHandles& handles);
  // Calls of ApplyZoom into subsystems built later (view/view_seams.cpp):
  // the floating selection, the stencil and the text object follow the zoom;
  // the grid's marks are placed again.
  void PlaceFloatingObjects();
  void PlaceGridMarks();
  // ---- end of View ----

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Files dropped on the window: the first one is opened, whole path.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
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
  QPointer<QWidget> previewedReceiver_;
};
