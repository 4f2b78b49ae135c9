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
#include <memory>
#include <optional>

#include "drawing/engine/FigureGeometry.h"
#include "drawing/engine/ToolOptions.h"
#include "picture/Bitmap.h"
#include "picture/Canvas.h"
#include "picture/Coordinates.h"
#include "view/engine/EdgeHandles.h"
#include "drawing/DragState.h"
#include "objects/ObjectDrag.h"
#include "objects/engine/TextLayout.h"
#include "fileio/engine/FolderCursor.h"
#include "fileio/engine/SavePicture.h"
#include "history/engine/HistorySteps.h"
#include "platform/LazyDialog.h"

class ImageControl;
class ShapeControl;
class UpDownControl;
class StatusBar;
class WorkArea;
class TForm3;
class TAbout;
class TWait;
class TFormR;
class THV;
class TForm11;
class QKeyEvent;
class QMouseEvent;
class SnapshotStore;
class QActionGroup;
class TOpenDialog;
class TSaveDialog;
class TFormJPG;
class TOSDialog;
class TFormIco;
class TFormWMF;
class QComboBox;
class EdgeHandleControl;
class TNewBMPForm;
class QAbstractButton;
class QHBoxLayout;
class TColorDialog;
class THTMLColor;
class ClickLabel;
class QLineEdit;
class QSlider;
class QComboBox;
class RadioGroup;
class QTableWidget;
class PieControl;
class SelectionFrame;
class FaceComboBox;
class SymbolComboBox;
namespace formats { class Icon; }
class Metafile;
class TGifPicture;
namespace formats { struct GifPicture; }
namespace fileio { struct InsertedObject; class PictureReadAhead; }
class TPreview;
class TFormShell;
class TG;

class TFormMain : public QMainWindow {
 public:
  explicit TFormMain(QWidget* parent = nullptr);
  ~TFormMain() override;

  // ---- Shell: creation, layout, start-up, keys, close (app/) ----
  // Layout (app/shell_layout.cpp): the control bar (ToolBar1, ToolBar3) on
  // top, the tool panel Panel11 (or the strip Panel15) on the left, the work
  // area ScrollBox1 in the centre, the right-hand panels (Panel13), the
  // attribute bar PenBar and StatusBar1 at the bottom. Subsystems put their
  // panels into these places from their SetUpX.
  QToolBar* ToolBar1 = nullptr;   // new, open, save, cut, copy, paste, undo, redo; the zoom box goes last
  QToolBar* ToolBar3 = nullptr;   // the text toolbar, filled by SetUpObjects
  QWidget* Panel11 = nullptr;     // the tool panel
  QWidget* ToolBar2 = nullptr;    // tool buttons: a QGridLayout, filled by the tools
  QTabWidget* Tab = nullptr;      // tool option pages (top at 142 in the panel)
  QCheckBox* Grid = nullptr;      // "Сетка"
  QCheckBox* Snap = nullptr;      // "Привязка"
  QLabel* Label12 = nullptr;      // "< < < < <": hides the tool panel
  QWidget* Panel15 = nullptr;     // ">": shows the tool panel again
  QHBoxLayout* workRow = nullptr; // Panel11 | Panel15 | ScrollBox1 | the right-hand panels (added by their owners)
  QWidget* PenBar = nullptr;      // the attribute bar: a wrapping row, filled by SetUpAttributes
  StatusBar* StatusBar1 = nullptr;  // six panels: 155, 130, 75, 150, 80, 50 (CreateStatusBar)
  // The standard toolbar's buttons, in their order. Each is disabled until
  // its subsystem connects it (ConnectCommand) and enables it.
  QToolButton* ToolButton1 = nullptr;  // new / resize ("Создать/Изменить размер")
  QToolButton* ToolButton2 = nullptr;  // open ("Открыть файл")
  QToolButton* ToolButton4 = nullptr;  // save ("Сохранить как"), drop-down SaveMenu
  QToolButton* ToolButton6 = nullptr;  // cut
  QToolButton* ToolButton7 = nullptr;  // copy
  QToolButton* ToolButton8 = nullptr;  // paste, drop-down PopupMenu16
  QToolButton* ToolButton14 = nullptr; // undo, hint "Отмена (n)"
  QToolButton* ToolButton9 = nullptr;  // redo
  TForm3* Form3 = nullptr;     // the splash
  LazyDialog<TAbout> About;    // the about box
  TWait* Wait = nullptr;       // "Подождите пожалуйста", a progress bar from 0 to 100

  // The menus and their actions (app/shell_menus.cpp creates them all, in
  // menu order, from one table: designer name, caption, shortcut). An item
  // starts disabled, its key beeping, until the SetUpX of the subsystem that
  // builds its command connects and enables it:
  //   EnableCommand(N24, [this] { N24Click(); });
  // Menus of a subsystem's own panel (the grid's, the line types', the
  // colour menus, the text and stencil menus) are made by that subsystem.
  QMenu* FileMenu = nullptr;       // "Файл"
  QAction* New1 = nullptr;         // "Создать/Изменить размер..." Ctrl+N
  QAction* Open1 = nullptr;        // "Открыть..." Ctrl+O
  QAction* N68 = nullptr;          // "Импорт..."
  QAction* N43 = nullptr;          // "Каталог картинок..." F2
  QAction* Next = nullptr;         // "Следующий" Ins
  QAction* Save1 = nullptr;        // "Сохранить" Ctrl+S
  QAction* Saveas1 = nullptr;      // "Сохранить как..."
  QAction* N69 = nullptr;          // "Экспорт..."
  QAction* Print1 = nullptr;       // "Печать..." Ctrl+P
  QAction* N20 = nullptr;          // "На рабочий стол" Ctrl+D
  QAction* Exit1 = nullptr;        // "Выход"
  QMenu* EditMenu = nullptr;       // "Правка"
  QAction* Undo1 = nullptr;        // "Отмена" Ctrl+Z
  QAction* Redo = nullptr;         // "Повтор" Ctrl+Alt+Z
  QAction* Undo2 = nullptr;        // "Панель \"История\"" Ctrl+U, checked
  QAction* Cut1 = nullptr;         // "Вырезать" Ctrl+Del
  QAction* Copy1 = nullptr;        // "Копировать" Ctrl+C
  QAction* Paste1 = nullptr;       // "Вставить" Ctrl+V
  QAction* N34 = nullptr;          // "Вставить из файла..." Ctrl+F
  QAction* Del = nullptr;          // "Удалить" Shift+Del
  QAction* N19 = nullptr;          // "Выделить всё" Ctrl+A
  QAction* N84 = nullptr;          // "Показать выделение"
  QMenu* TransformMenu = nullptr;  // "Трансформация"
  QAction* MenuItem1 = nullptr;    // "Отразить по горизонтали" Ctrl+X (PVerClick)
  QAction* MenuItem2 = nullptr;    // "Отразить по вертикали" Ctrl+Y (PHorClick)
  QAction* MenuItem3 = nullptr;    // "Повернуть по часовой стрелке на 90 градусов" Ctrl+R
  QAction* N901 = nullptr;         // "Повернуть против часовой стрелки на 90 градусов" Ctrl+L
  QAction* N24 = nullptr;          // "Повернуть..."
  QAction* N10 = nullptr;          // "Наклонить..."
  QMenu* ColourMenu = nullptr;     // "Работа с цветом"
  QAction* N51 = nullptr;          // "Яркость и баланс..."
  QAction* N50 = nullptr;          // "Цветность..."
  QAction* N55 = nullptr;          // "Контраст..."
  QAction* N64 = nullptr;          // "Колоризация..."
  QAction* N41 = nullptr;          // "Инвертировать"
  QMenu* FormatMenu = nullptr;     // "Формат рисунка"
  QActionGroup* formatMarks = nullptr;
  QAction* N4bit1 = nullptr;       // "4 bit (16 цветов)"
  QAction* N8bit1 = nullptr;       // "8 bit (256 цветов)"
  QAction* N24bit1 = nullptr;      // "24 bit", checked
  QAction* N111 = nullptr;         // "Замена цвета"
  QAction* N67 = nullptr;          // "Сглаживание"
  QMenu* OptionsMenu = nullptr;    // "Опции"
  QAction* N14 = nullptr;          // "Возможность клонирования", checked
  QActionGroup* insertModes = nullptr;
  QAction* N12 = nullptr;          // "Вставка двойным щелчком", checked
  QAction* N13 = nullptr;          // "Вставка по отпусканию клавиши"
  QAction* N16 = nullptr;          // "Привязка объектов к сетке"
  QAction* N11 = nullptr;          // "Просмотр", an item of the menu bar itself
  QMenu* HelpMenu = nullptr;       // "Справка"
  QAction* N7 = nullptr;           // "О программе"
  // The save button's drop-down.
  QMenu* SaveMenu = nullptr;
  QAction* BMP1 = nullptr;         // "Сохранить в BMP"
  QAction* JPEG2 = nullptr;        // "Сжать в JPEG..."
  QAction* JPEG1 = nullptr;        // "Сжать в JPEG (макс. качество)"
  QAction* SGif = nullptr;         // "Сжать в GIF..."
  QAction* GIF1 = nullptr;         // "Сжать в GIF"
  // The paste button's drop-down.
  QMenu* PopupMenu16 = nullptr;
  QAction* N5 = nullptr;           // "Вставить из файла"
  QAction* N93 = nullptr;          // "Вставить иконку"
  QAction* N95 = nullptr;          // "Заместить рисунок"
  // The selection's menu (Image1's context menu).
  QMenu* PopupMenu1 = nullptr;
  QAction* N70 = nullptr;          // "Вставить выделение в рисунок"
  QAction* N2 = nullptr;           // "Обрезать до выделенного"
  QAction* PCut = nullptr;         // "Вырезать" Ctrl+Del
  QAction* PCopy = nullptr;        // "Копировать" Ctrl+C
  QAction* PDel = nullptr;         // "Удалить" Del
  QAction* PSaveS = nullptr;       // "Сохранить выделение"
  QMenu* SelectionTurnMenu = nullptr;  // "Отразить/Повернуть"
  QAction* PHor = nullptr;         // "По горизонтали" (PVerClick)
  QAction* PVer = nullptr;         // "По вертикали" (PHorClick)
  QAction* PRot = nullptr;         // "Повернуть по часовой стрелке на 90 градусов"
  QAction* N902 = nullptr;         // "Повернуть против часовой стрелки на 90 градусов"
  // The transformation context menu.
  QMenu* PopupMenu2 = nullptr;
  QAction* MenuItem7 = nullptr;    // "Отразить по горизонтали" (PVerClick)
  QAction* MenuItem8 = nullptr;    // "Отразить по вертикали" (PHorClick)
  QAction* MenuItem9 = nullptr;    // "Повернуть на 90 градусов" (counter-clockwise)
  // The picture's context menu.
  QMenu* PopupMenu6 = nullptr;
  QAction* N74 = nullptr;          // "Цвет заливки"
  QAction* N75 = nullptr;          // "Цвет линии"
  QAction* N76 = nullptr;          // "Оба цвета"
  QAction* N78 = nullptr;          // "Заливка"
  QAction* N91 = nullptr;          // "Вычитание" (the fill type menu): enabled by every step, disabled by undo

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

  // The first program argument: the picture opened at start-up.
  QString commandLineFile;
  QString iconsFolder;    // the collection "ICONS_XP"
  QString catalogFolder;  // the collection "Ссылки", the picture catalog
  // The main windows of this process (another instance is one of them, or a
  // process holding the lock of its undo folder).
  static QList<TFormMain*>& Instances();
  bool AnotherInstanceRunning() const;

  void FormShow();   // the start-up sequence (runs once, at the first show)
  void FormShown();  // its steps that wait until the window is on the screen
  bool startedUp = false;  // FormShown has run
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
  Bitmap temp, temp1;               // work bitmaps of the text and stencil objects
  int pictureWidth = 225;
  int pictureHeight = 217;
  float zoomFactor = 1.0f;
  QString pictureFileName;
  QString appFolder;                // no trailing separator; tails are joined with AppPath()
  bool pictureUnchanged = true;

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

  // ---- File output: saving, exporting, stepping, printing, wallpaper (fileio/) ----
  // Every file is written around the grid dots (taken out, put back, once
  // each); a cancelled dialog or question leaves the picture as it was.
  TSaveDialog* SaveDialog1 = nullptr;  // "BMP|*.bmp|JPEG|*.jpg|GIF|*.gif"
  LazyDialog<TFormJPG> FormJPG;        // "Настройки JPEG/GIF сжатия"
  void SetUpSaving();                  // the save dialog, the settings window and the commands below
  void Save1Click(QObject* sender);
  void SaveAs1Click(QObject* sender);
  void BMP1Click(QObject* sender);
  void JPEG1Click(QObject* sender);    // both JPEG items; JPEG1 writes quality 100
  void SGifClick(QObject* sender);
  void GIF1Click(QObject* sender);
  void NextClick(QObject* sender);
  void N43Click(QObject* sender);
  void Print1Click(QObject* sender);
  void N20Click(QObject* sender);
  // The picture as BMP data to `path` (pictureUnchanged becomes true).
  void WritePictureFile(const QString& path);
  // Where a plain Save writes BMP data: pictureFileName, or its .bmp
  // counterpart when the name is that of a picture of another kind.
  QString BmpSaveName() const;
  // What Save as writes JPEG and GIF with: what TFormJPG showed when it last closed.
  fileio::SaveSettings saveSettings;
  // TFormJPG on the page of `fileType` (TFormJPG::kJpeg, kGif); its modal result.
  int EditSaveSettings(int fileType);
  // Runs the save dialog until a file is settled: the one that will be
  // written, in its format, asked about when it exists (No asks for another
  // name). Nothing when cancelled. Saving the picture and the selection both use it.
  std::optional<fileio::SaveTarget> AskSaveTarget(TSaveDialog& dialog);
  void ExportPicture();                // "Экспорт...": the picture dialog writes the file
  // ---- end of File output ----

  // ---- File input: opening and importing pictures (fileio/) ----
  // Every way a picture enters the document goes through Open1Click; the
  // sender tells where the name comes from: N68 the picture dialog
  // (OSDialog1), Next the entry of folderCursor, the window itself
  // pictureFileName (the command line, a dropped file), anything else the
  // open dialog OpenDialog1.
  TOpenDialog* OpenDialog1 = nullptr;  // "Открыть файл"
  TOSDialog* OSDialog1 = nullptr;      // the picture dialog of "Импорт..."
  LazyDialog<TFormIco> FormIco;        // "Иконка": the size an .ico opens at
  LazyDialog<TFormWMF> FormWMF;        // "Изменение размера WMF"
  fileio::FolderCursor folderCursor;   // plain files of the current folder, restarted by every open but Next's
  QString dialogSourceFile;            // the file TFormIco and TFormWMF show
  QString jpegSourceName;              // the last JPEG opened, before its name became .bmp
  QString iconSourceFile;              // the program file whose icons are counted and taken
  void SetUpFileIO();                  // the open dialog, the small windows, the open and import commands
  void Open1Click(QObject* sender);
  // Opens a file as the document, with the completion steps; the sender as
  // for Open1Click. False when nothing was opened (an unknown kind of file,
  // a program file without icons, the question about the changed picture
  // answered with Cancel); a file a reader refuses throws. Either way the
  // picture, its name and its history stay as they were.
  bool OpenPictureFile(const QString& path, QObject* sender = nullptr);
  // Asks to save a changed picture before another takes its place: false
  // when the user cancels (or the save did not happen).
  bool AskToSaveBeforeOpening();
  // The completion steps after a picture took the document's place.
  void CompleteOpening(QObject* sender, const QString& newFileName);
  bool saveQuestionAnswered = false;   // the question was answered in this opening already
  // The command line's picture, decoded while the window was built; the
  // first opening takes it (main owns it).
  fileio::PictureReadAhead* commandLineReadAhead = nullptr;
  // ---- end of File input ----

  // ---- File input: inserting pictures and icons from files (fileio/) ----
  // The file's picture becomes the floating selection, held as what it is
  // (objectSource with objectIcon, objectMetafile or objectGif); the
  // selection's insertion draws it and records the step.
  TOpenDialog* OpenDialog2 = nullptr;  // "Вставить иконку", opened in iconsFolder
  void SetUpInserting();               // OpenDialog2 and the commands below
  void N34Click();                     // "Вставить из файла...": any kind OpenDialog1 offers
  void N35Click();                     // "Вставить иконку": an .ico at the size TFormIco gives
  // The object floating with its top-left corner at `viewPoint`, shown at the zoom.
  void ShowInsertedObject(const fileio::InsertedObject& object, QPoint viewPoint);
  // ---- end of File input: inserting ----

  // ---- Picture viewer and icon chooser (viewer/, iconbrowser/) ----
  LazyDialog<TPreview> Preview;        // "Просмотр": created once, not modal
  LazyDialog<TFormShell> FormShell;    // the icon chooser, created once, modal
  void SetUpViewer();
  void N11Click();                     // the menu bar's "Просмотр"
  void SetUpIconBrowser();
  // Lets the user pick one icon of a program file: iconSourceFile becomes the
  // file, the chooser shows its folder and icons; the result is the index of
  // the icon chosen in iconSourceFile (which the user may have changed to
  // another file of that or another folder), -1 when none was chosen.
  int ChooseIcon(const QString& file);
  // ---- end of Picture viewer and icon chooser ----

  // ---- History: undo and redo (history/) ----
  int currentStep = 0;                // mirror historySteps, as the commands read them
  int topStep = 0;
  HistorySteps historySteps;          // the step numbers and the step of each line
  QString undoFolderNumber = QStringLiteral("0");
  QWidget* Panel13 = nullptr;         // the history panel, 148 wide open, 8 collapsed
  QWidget* Panel13Body = nullptr;     // what the collapsed panel hides
  QLabel* Label20 = nullptr;          // the column of "<" of the collapsed panel
  QListWidget* undobox = nullptr;     // line 0 empty; each line "n. description" holds its step n (Qt::UserRole)
  UpDownControl* UpDown12 = nullptr;  // upper arrow undo, lower arrow redo
  QObject* undoFolderLock = nullptr;  // an UndoFolderLock: marks the undo folder as in use by this instance
  std::shared_ptr<SnapshotStore> undoStore;  // the snapshots of the undo folder

  void SetUpHistory();               // Panel13 and the undo, redo and panel commands
  void StartHistory();               // start-up: no steps; this instance's undo folder
  void CloseHistory(bool pictureWasUnchanged);  // close: snapshots, scratch file, undo folders
  // Start-up: the folders of editors that did not close; asks once whether
  // the picture last shown in them comes back (as an unsaved picture), then
  // removes them.
  void RecoverStaleUndoFolders();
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
  void KeepPresentPicture(QObject* sender);  // before undo or a jump: the picture on screen as the top step
  void StepRecorded(QObject* sender, int step);  // what every recorded step does, snapshot `step` written last
  void ShowHistoryState();           // the list's selection, counter, hint, undo and redo follow historySteps
  Bitmap SnapshotBitmap(int n);      // snapshot n as a bitmap (throws when it is missing)
  void SaveShownPicture();           // the picture as shown into the undo folder, for the recovery after a crash
  static bool UndoFolderHeldHere(int n);  // a main window of this process uses folder n

  // ---- Attributes: pen, fill brush and colours (attributes/) ----
  // SetUpAttributes fills the attribute bar PenBar (before SetUpDrawing,
  // which adds the angle locks and the nudge panel after it). The swatch
  // Shape6 carries the pen and the fill brush every figure is committed with.
  void SetUpAttributes();
  ShapeControl* Shape6 = nullptr;   // the sample swatch (hint "Образец"); its press is connected by SetUpDrawing
  int penStyle = 0;                 // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 8 alternate
  uint32_t penEndCap = 0;           // 0 round, 0x200 flat
  uint32_t penJoin = 0x2000;        // 0 round, 0x1000 bevel, 0x2000 miter
  uint32_t penFlags = 0;            // the style word of the last pen made
  Brush penBrush = Brush::Solid(0); // the pen's brush: solid in the line colour, or clear for none
  Pen currentPen;
  void RebuildPen();

  // Line type, width, joins and caps, fill type.
  QToolButton* ToolButton12 = nullptr;  // "Тип линии", drops PopupMenu13
  QMenu* PopupMenu13 = nullptr;
  QAction *w1 = nullptr, *w2 = nullptr, *w3 = nullptr, *w4 = nullptr, *w6 = nullptr, *w5 = nullptr;
  QAction* chosenLineType = nullptr;
  QSpinBox* PenWidth = nullptr;     // the width's up-down, 1 to 25
  QLineEdit* PenSize = nullptr;     // its edit (hint "Толщина линии")
  ImageControl* Image6 = nullptr;   // the drag handle of the width
  ValueDrag widthDrag;              // a drag on Image6: a quarter of a width per pixel upward
  HandleClick widthClick;           // a click on Image6's arrows: a step of one
  QToolButton* ToolButton13 = nullptr;  // "Параметры", drops PopupMenu15
  QMenu* PopupMenu15 = nullptr;
  QAction *N87 = nullptr, *N88 = nullptr, *N89 = nullptr, *N36 = nullptr;
  QActionGroup* joinMarks = nullptr;    // N87, N88, N89
  QToolButton* ToolButton11 = nullptr;  // "Тип заливки", drops PopupMenu12
  QMenu* PopupMenu12 = nullptr;
  QAction *N99 = nullptr, *q8 = nullptr, *q9 = nullptr, *q10 = nullptr, *N90 = nullptr;  // pattern fills
  QAction *q1 = nullptr, *q2 = nullptr, *q3 = nullptr, *q4 = nullptr, *q5 = nullptr, *q6 = nullptr, *q7 = nullptr;
  QAction* chosenFillType = nullptr;
  QSlider* TrackBar1 = nullptr;     // the transparency, 0 to 100
  QLabel* Label21 = nullptr;        // "Прозрачность, %"
  QCheckBox* CheckBox1 = nullptr;   // "При рисовании"
  QCheckBox* CheckBox2 = nullptr;   // "При вставке"
  QCheckBox* CheckBox3 = nullptr;   // "Рендеринг"
  void SetPenStyle(QAction* item);
  void PenSizeChange();
  void Image6MouseDown(Qt::MouseButton button, int y);
  void Image6MouseMove(Qt::MouseButtons buttons, int y);
  void Image6MouseUp(Qt::MouseButton button, int y);
  void Image6DblClick();
  void N87Click();
  void N88Click();
  void N89Click();
  void N36Click();
  void SetBrushStyle(QAction* item);
  void PopupMenu12Popup();
  void TrackBar1Change();

  // Colours.
  Colour fillColour = 0xFFFFFF;
  Colour lineColour = 0x000000;
  bool fillNone = false;            // the fill brush is clear
  bool lineNone = false;            // penBrush is null
  QList<Colour> recentColours;      // entry n is recentColours[n - 1]
  int swatchCount = 1;              // swatches so far, the "none" swatch 0 included
  int fillSwatch = 1, lineSwatch = 2;   // the swatch each colour button shows
  ImageControl* ImageCol = nullptr; // hidden: the strip of 16 x 16 swatches
  QList<QIcon> ImageList10;         // the strip cut into swatches
  ImageControl* Image2 = nullptr;   // the palette strip, in the picture's pixel format
  ImageControl* ImPal = nullptr;    // hidden: the unconverted palette strip
  ClickLabel* Label9 = nullptr;     // "Заливка"
  ClickLabel* Label10 = nullptr;    // "Линия"
  QToolButton* ToolButton16 = nullptr;  // "Цвет заливки", drops PopupMenu9
  QToolButton* ToolButton17 = nullptr;  // "Цвет линии", drops PopupMenu11
  QMenu* PopupMenu9 = nullptr;
  QMenu* PopupMenu11 = nullptr;
  QAction* NoColor = nullptr;       // "Нет" of the fill menu
  QAction* NoColor2 = nullptr;      // "Нет" of the line menu
  QToolButton* SpeedButton1 = nullptr;  // "Поменять цвета"
  QToolButton* down = nullptr;      // fill colour to the line
  QToolButton* up = nullptr;        // line colour to the fill
  QToolButton* SpeedButton2 = nullptr;  // "Смешать цвета"
  int mixY = 0;                     // the pointer's height at the last press or move on the mixer
  int mixRise = 0;                  // pixels moved upward since the press
  double mixWeight = 0.5;           // 0.5 + 0.01 per pixel upward: 1 the fill colour, 0 the line colour
  Colour mixFill = 0, mixLine = 0;  // the two colours at the press
  QToolButton* drop = nullptr;      // "Выбор цвета из рисунка": the picking mode
  ShapeControl* Shape5 = nullptr;   // the colour under the pointer while choosing
  LazyDialog<THTMLColor> HTMLColor;
  LazyDialog<TColorDialog> ColorDialog1;

  void SetFillColour(Colour c);
  void SetLineColour(Colour c);
  void ShowRecentColour(QToolButton* button, Colour c);
  void AddRecentColour(Colour c);
  void Image2MouseDown(Qt::MouseButton button, int x, int y);
  void Image2MouseMove(int x, int y);
  void Image2MouseUp(Qt::MouseButton button, int x, int y);
  void PenBarMouseMove();
  void ToolButton16Click(QObject* sender);
  void ToolButton17Click(QObject* sender);
  void colormenuClick(QAction* entry);
  void colormenu2Click(QAction* entry);
  void NoColorClick();
  void NoColor2Click();
  void SpeedButton1Click();
  void downClick();
  void upClick();
  void SpeedButton2MouseDown(Qt::MouseButton button, int y);
  void SpeedButton2MouseMove(Qt::MouseButtons buttons, int y);
  void SpeedButton2MouseUp();
  void SpeedButton2Click();
  void Label9MouseEnter();
  void Label10MouseEnter();
  void Label9MouseLeave();
  void Label10MouseLeave();
  void ImageContextPopup(QPoint globalPos);
  void N74Click(QObject* sender);
  void N78Click();
  void dropClick();
  // The picking mode, for the pointer handlers of the picture.
  bool ColourPicking() const;
  void ShowColourUnder(int x, int y);            // view pixels of the picture
  void PickColour(Qt::MouseButton button, int x, int y);
  void EndColourPicking();
  // ---- end of Attributes ----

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
  void CloseDrawing();              // a drag under way is given up, as ESC does
  bool DrawingKeyDown(QKeyEvent* event);
  bool DrawingKeyUp(QKeyEvent* event);
  void FormMouseDown(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void FormMouseMove(QObject* sender, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
  void FormMouseUp(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

  // Interaction state, picture pixels unless said otherwise.
  bool drawingActive = false;       // a drag that draws (or selects) is in progress
  QPoint pressPoint;                // the press point (a middle press: the raw view point)
  QPoint startPoint;                // the live figure's start
  QPoint startPointScaled;          // the start for the smoothed rendering (x 2.4)
  QPoint endPoint;                  // the live figure's end
  bool moveFigureMode = false;      // CTRL held: the whole figure follows the pointer
  QPoint moveOriginStart, moveOriginEnd;
  bool figureReopened = false;      // the last figure was taken back by CTRL+press
  DragState drag;                   // our own bookkeeping of the drag under way
  QString activeObjectKind;         // "fig", "sel", "txt" or "pic": what the nudge panel moves
  QPoint insertPoint;               // where the last object was inserted
  int figureFamily = 0;             // 0 line-like, 1 rectangle, 2 ellipse, 3 rounded rectangle

  // Tool palette.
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
  void ArrowClick();
  void ArcClick();
  void RoundRectButton1Click();
  void RectangleButton1Click();
  void EllipseButton1Click();
  void polyClick();
  void GradClick();
  void FillClick();
  void ButtonXYClick();
  void ButtonDClick();

  // The tool palette's buttons and option pages (drawing/tool_palette_setup.cpp,
  // drawing/tool_options.cpp). The figure code reads the options when it draws.
  void SetUpToolPalette();
  void BuildToolPages();  // the option pages but the line's (once)
  bool toolPagesBuilt = false;
  void BuildHelpPanel();  // Panel12 with Memo10 (once)
  void StartDrawing();    // start-up, once on the screen: BuildToolPages, BuildHelpPanel
  QCheckBox* Pnt = nullptr;                // line: "С точкой"
  QSpinBox* arr = nullptr;                 // arrow: head length, 6 to 50 (its up-down UpDown6 steps 10)
  QSpinBox* ang = nullptr;                 // arrow: barb angle, 15 to 45 (UpDown7)
  QComboBox* atype = nullptr;              // arrow: "Вид стрелки", items "1", "2", "3"
  QCheckBox* Acol = nullptr;               // arrow: "Цветная"
  RadioGroup* Radio = nullptr;             // arc: "Дуга", "Сектор", "Сегмент", "Круг"
  QSpinBox* R1 = nullptr;                  // arc: opening angle, 0 to 360 (UpDown4)
  PieControl* Pie1 = nullptr;              // arc: the opening's preview
  QCheckBox* Cen2 = nullptr;               // arc: "Центр"
  QWidget* divPanel = nullptr;             // arc: "Разбить", only for "Круг"
  QCheckBox* Div = nullptr;
  QWidget* sexPanel = nullptr;             // arc: the sector count, only with Div
  QSpinBox* sex = nullptr;                 // 2 to 20
  QLabel* sexLabel = nullptr;              // "равных секторов" / "равных сектора"
  QSpinBox* ROUND = nullptr;               // rounded rectangle: corner percentage, 0 to 99 (UpDown3)
  QCheckBox* eq = nullptr;                 // rounded rectangle: round by a circle
  QCheckBox* stri = nullptr;               // rectangle: "Полоса"
  QCheckBox* Check = nullptr;              // rectangle: "Клетка"
  QWidget* cellPanel = nullptr;            // the cell options, while Check
  QCheckBox *X = nullptr, *Y = nullptr;
  QSpinBox *DX = nullptr, *DY = nullptr;   // 2 to 25
  QCheckBox* D3 = nullptr;                 // rectangle: "3D"
  QWidget* d3Panel = nullptr;              // D3h, D3r and IO, while D3
  QSpinBox* D3h = nullptr;                 // 1 to 6
  QCheckBox* D3r = nullptr;                // "Скруглить"
  RadioGroup* IO = nullptr;                // "Освещение": "Сверху-слева", "Снизу-справа"
  RadioGroup* Begin = nullptr;             // ellipse: "Начинать": "Из угла", "Из центра"
  QCheckBox* Cen = nullptr;                // ellipse: "Центр"
  RadioGroup* type = nullptr;              // polygon: "Правильные", "Набор"
  QWidget* cornerPanel = nullptr;          // the corner count and the star, for "Правильные"
  QSpinBox* num = nullptr;                 // 3 to 15
  QCheckBox* Star = nullptr;               // "Звезда"
  QWidget* starPanel = nullptr;            // the star options, while Star
  QSpinBox* StarR = nullptr;               // "Форма", 1 to 8 x num + 12 (UpDown8)
  QCheckBox* CheckBox4 = nullptr;          // "Правильная"
  QWidget* starCover = nullptr;            // covers StarR while CheckBox4 is ticked
  QCheckBox* Cen1 = nullptr;               // polygon: "Центр"
  QWidget* rhombusPanel = nullptr;         // b1 to b4 and their note, for "Набор"
  QToolButton *b1 = nullptr, *b2 = nullptr, *b3 = nullptr, *b4 = nullptr;  // b2 always down
  // Labels that change their value when dragged sideways.
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
  QLabel *Label6 = nullptr, *Label7 = nullptr, *Label13 = nullptr;
  ValueDrag labelDrag;                     // the drag under way on one of them
  QMenu* PopupMenu5 = nullptr;             // the figure presets
  QAction *N21 = nullptr, *N22 = nullptr, *N25 = nullptr, *N23 = nullptr, *N26 = nullptr, *N27 = nullptr;
  QAction *N28 = nullptr, *N29 = nullptr, *N30 = nullptr, *N33 = nullptr, *N32 = nullptr;
  void RadioClick();
  void DivClick();
  void sexChange();
  void R1Change();
  void StarClick();
  void CheckBox4Click();
  void numChange();
  void typeClick();
  void CheckClick();
  void D3Click();
  void OptionLabelMouseDown(QLabel* label, int x);
  void OptionLabelMouseMove(QLabel* label, Qt::MouseButtons buttons, int x);
  void PresetClick(QAction* item);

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
  // The live figure from startPoint to endPoint with the picture canvas's
  // pen and brush, shown by the picture control over the picture; or none.
  void ShowLiveFigure();
  void HideLiveFigure();
  // The figure of the selected tool with the options of its page now.
  FigureOptions SelectedFigure() const;
  // The checkered rectangle's label "columns X rows", placed at the picture
  // point when it was hidden.
  QLabel* Label18 = nullptr;
  void ShowCellLabel(QPoint picturePoint, const QString& text);
  // The commit of a figure at the release point (picture pixels); the swatch
  // as sender is the re-render. releaseView is the adjusted view point.
  void CommitFigure(QObject* sender, QPoint releasePoint, QPoint releaseView);
  // The point adjustments of the pointer handlers (view pixels in and out).
  QPoint AdjustPointer(QPoint view, bool onePixel, bool axis, bool diagonal, bool clamp, Qt::KeyboardModifiers shift);
  bool ToolDown(const QToolButton* button) const { return button && button->isChecked(); }
  void SetLiveFigurePen();

  // What the drawing asks of the grid, the pen attributes, the rendering and
  // the brush; each is defined in the folder that owns it.
  bool GridMarksShown() const;       // the grid dots are shown (drawing/grid_commands.cpp)
  int GridStep() const;              // the grid dialog's step S
  bool GridUsesX() const;            // the grid dialog's axes
  bool GridUsesY() const;
  bool RenderingTicked() const;      // "Рендеринг" (attributes/pen_commands.cpp)
  int TransparencyPercent() const;   // TrackBar1
  bool TransparencyWhileDrawing() const;  // "При рисовании"
  void RenderFigureSmoothed(QPoint releaseView);  // drawing/rendering_commands.cpp
  // Blends what changed in the part of the picture Image4 holds toward it.
  void ApplyTransparency();
  // Image4 holds the picture as it is now over `area` (clipped to it).
  void KeepPictureBefore(const Rect& area);
  // Image4 holds the picture as it was when first kept, now over `area` too
  // (a stroke drawn into the picture as the pointer goes).
  void KeepMoreOfPictureBefore(const Rect& area);
  void FloodFillAt(QPoint picturePoint);          // drawing/fill_commands.cpp
  void GradientBetween(QPoint from, QPoint to, QPoint toView);  // toView: the adjusted release, view pixels
  bool FloatingSelectionShown() const;            // objects/selection_commands.cpp
  void InsertFloatingSelection();    // ENTER with a floating selection
  void DrawRubberBand(int x, int y);
  void MakeSelectionFromBand(int x, int y);
  void StampBrushMark(int x, int y);              // objects/brush_commands.cpp
  void ReinsertObject(const QString& kind);  // "txt", "sel", "pic": insert again at insertPoint
  // The picture and Image4 become 24-bit before a blend; the format marks follow.
  void MakeBlendTrueColour();
  // The fill and gradient pages (drawing/fill_commands.cpp).
  void BuildFillAndGradientPages();
  RadioGroup* GradT = nullptr;      // "Число углов": "4", "3"
  RadioGroup* GRadio = nullptr;     // "Направление": "Вправо", "Вниз"
  QSlider* center = nullptr;        // "Форма": the peak, 0 to 50
  QCheckBox* st = nullptr;          // "Число цветов"
  QSpinBox* sts = nullptr;          // 2 to 50, while st
  QCheckBox* fill1 = nullptr;       // "До цвета"
  ShapeControl* Shape4 = nullptr;   // the border colour of "До цвета"
  QLabel* Memo3 = nullptr;          // the note beside Shape4
  QLabel* Memo7 = nullptr;          // the note while fill1 is unticked
  bool borderPickPending = false;   // a release on Shape4 asked for a colour from the picture
  void fill1Click();
  void GradTClick();
  void stClick();
  void Shape4MouseUp();
  bool BorderPickPending() const;
  void PickBorderColour(int x, int y);  // view pixels of the picture
  // The grid and snapping (drawing/grid_commands.cpp); the check boxes Grid
  // and Snap are the shell's.
  void SetUpGrid();
  LazyDialog<TG> G;                 // "Сетка и привязка": the step S and the axes XY
  bool gridMarksShown = false;      // the picture control shows the dots
  QMenu* PopupMenu4 = nullptr;      // the menu of Grid and Snap
  QAction* N92 = nullptr;           // "Отображать сетку", checked; enabled while Grid is ticked
  QAction* Grid1 = nullptr;         // "Настроить..."
  QAction* Y1 = nullptr;            // "Х и Y"
  QAction* N63 = nullptr;           // "Только Х"
  QAction* Y2 = nullptr;            // "Только Y"
  QAction* NGDef = nullptr;         // "По умолчанию"
  void GridClick();
  void N92Click();
  void Grid1Click();
  void NGDefClick();
  void Y1Click();
  void N63Click();
  void Y2Click();
  void SyncAxisMarks();
  // The picture control shows the dots of the step, or none.
  void ShowGridMarks();
  // ---- end of Drawing ----

  // ---- Image operations: flips, turns, rotation, skew, colours (imageops/) ----
  // SetUpImageOps runs once in the constructor: it creates the rotation,
  // skew and colour-correction dialogs and connects and enables the items of
  // "Трансформация", "Работа с цветом", the selection's "Отразить/Повернуть"
  // and PopupMenu2. Every operation works on the floating selection's bitmap
  // while one is shown (through the selection functions below) and on the
  // picture otherwise.
  LazyDialog<TFormR> FormR;         // "Поворот"
  LazyDialog<THV> HV;               // "Наклонить"
  LazyDialog<TForm11> Form11;       // the colour correction
  bool colourReplacePending = false;  // N111 chosen, waiting for the press on the picture
  void SetUpImageOps();
  void PVerClick(QObject* sender);       // mirror left to right
  void PHorClick(QObject* sender);       // mirror top to bottom
  void MenuItem9Click(QObject* sender);  // quarter turn: MenuItem3 and PRot clockwise, others counter-clockwise
  void N24Click(QObject* sender);        // rotation by an angle
  void N10Click(QObject* sender);        // skew
  void N51Click(QObject* sender);
  void N50Click(QObject* sender);
  void N55Click(QObject* sender);
  void N64Click(QObject* sender);
  void OpenColourCorrection(QObject* sender, int mode);
  void N41Click(QObject* sender);        // invert
  void N4bit1Click(QObject* sender);
  void N8bit1Click(QObject* sender);
  void N24bit1Click(QObject* sender);
  void N111Click(QObject* sender);       // colour replacement: arms the next press
  void ReplaceColourAt(QObject* sender, int viewX, int viewY);
  void CancelColourReplace();
  void N67Click(QObject* sender);        // smoothing
  // The wait window of long operations (shown above 60000 pixels): fades in,
  // shows the engine's progress in steps of 20 %, fades out.
  void ShowWaitWindow();
  void SetWaitProgress(int percent);
  void CloseWaitWindow();
  // The fill colour of the sample swatch Shape6.
  Colour SwatchFillColour() const;
  // What the operations use of the floating selection (objects/selection_commands.cpp).
  // SetSelectionBitmap replaces the selection's
  // bitmap, sizing Image1 and the frame Shape3 from it at the zoom and keeping
  // their top-left corner.
  enum class SelectionSource { bitmap, icon, metafile, gif };
  SelectionSource SelectionObjectSource() const;  // objectSource
  Bitmap SelectionBitmap() const;                 // Image1's bitmap
  void SetSelectionBitmap(const Bitmap& bitmap);
  void RepaintSelection();
  // ---- end of Image operations ----

  // ---- Objects: the floating selection, the clipboard, the text object (objects/) ----
  // SetUpObjects runs once in the constructor after the layout and the
  // drawing controls: it creates the selection Image1 with its frame Shape3,
  // the text preview Text and the text toolbar's controls on ToolBar3, and
  // connects the selection, clipboard and text commands.
  void SetUpObjects();
  QPlainTextEdit* Memo1 = nullptr;       // the text tool's text field, first on ToolBar3
  ImageControl* Image1 = nullptr;        // the floating selection (context menu PopupMenu1)
  SelectionFrame* Shape3 = nullptr;      // its dash-dot frame, also the rubber band of a right drag
  Rect selectionRect;                    // view pixels relative to Image
  QSize selectionSize;                   // picture pixels
  QPoint selectionOrigin;                // picture pixels
  QPoint grabPoint;                      // the press inside Image1 or Text
  SelectionSource objectSource = SelectionSource::bitmap;
  std::shared_ptr<formats::Icon> objectIcon;      // what an icon inserted from a file draws
  std::shared_ptr<Metafile> objectMetafile;
  std::shared_ptr<formats::GifPicture> objectGif;
  ObjectDrag objectDrag;                 // our own bookkeeping of a drag on Image1 or Text
  bool selectionFromPicture = false;     // Image1 was taken from selectionRect of the picture
  // The floating selection showing `bitmap` with its top-left corner at
  // `viewPoint` of the work area (paste, insertion from a file): Image1
  // stretched by the zoom, the frame one pixel outside, both in front.
  void ShowFloatingSelection(const Bitmap& bitmap, QPoint viewPoint);
  void Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void Image1MouseMove(Qt::MouseButtons buttons, int x, int y);
  void Image1MouseUp(Qt::MouseButton button, int x, int y);
  void Image1DblClick(QObject* sender);  // the insertion
  void Shape3MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
  void N70Click();
  void DelClick();
  void N2Click();
  void N19Click();
  void N84Click();
  void PSaveSClick();
  void ScrollBox1Click();
  TSaveDialog* SelectionSaveDialog = nullptr;  // "BMP|*.bmp|JPEG|*.jpg|GIF|*.gif"

  // The clipboard.
  void Copy1Click();
  void Cut1Click();
  void Paste1Click();
  void N95Click();
  void ToolButton8MouseMove();           // the paste button follows the clipboard
  void StartObjects();                   // start-up, once on the screen: the paste button's first state
  Bitmap ClipboardPicture() const;       // the clipboard's picture (empty when it holds none)

  // The text object.
  ImageControl* Text = nullptr;          // the preview (context menu TextMenu)
  QSpinBox* SIZE = nullptr;              // 0 to 99, 12
  UpDownControl* UpDown1 = nullptr;      // the size by tens
  int upDown1Position = 12;
  FaceComboBox* ComboBox1 = nullptr;     // the face, "Arial"
  QSpinBox* an = nullptr;                // the angle, -90 to 90 step 15
  QSpinBox* Kern = nullptr;              // the spacing, -5 to 19
  QToolButton* Bold = nullptr;
  QToolButton* Ital = nullptr;
  QToolButton* Under = nullptr;
  QToolButton* stretch = nullptr;
  UpDownControl* UpD = nullptr;          // the stretch factor, shown while stretch is down
  QAction* UpDAction = nullptr;          // UpD's place on ToolBar3
  int upDPosition = 10;                  // 1 to 19
  QToolButton* Memo1List = nullptr;      // drops the list of the texts inserted before
  QStringList memo1Items;                // that list, sorted
  QLabel *SizeLabel = nullptr, *AngleLabel = nullptr, *KernLabel = nullptr;  // "Размер", "Наклон", "Кернинг"
  QMenu* PopupMenu7 = nullptr;           // the boldness
  QAction *N46 = nullptr, *N47 = nullptr;
  QMenu* TextMenu = nullptr;
  QAction *N15 = nullptr, *N17 = nullptr, *N65 = nullptr, *N66 = nullptr, *N80 = nullptr;
  QAction *N61 = nullptr, *N54 = nullptr, *N122 = nullptr;
  objects::LogFont textLogFont;
  float stretchFactor = objects::kDefaultStretchFactor;
  QPoint textPosition;                   // the preview's left and top, picture pixels
  void RenderTextPreview();
  void PlaceTextPreview();               // at PictureToView of textPosition (the zoom)
  void TextMouseDown(Qt::MouseButton button, int x, int y);
  void TextMouseMove(Qt::MouseButtons buttons, int x, int y);
  void TextMouseUp(Qt::MouseButton button, int x, int y);
  void TextDblClick(QObject* sender);    // the insertion
  void UpDown1Click(bool up);
  void BoldClick();
  void ItalClick();
  void UnderClick();
  void stretchClick();
  void UpDClick(bool up);
  void N46Click(QObject* sender);        // N46 "Полужирный" or N47 "Жирный"
  void NClick();                         // "ВСЕ ЗАГЛАВНЫЕ"
  void N58Click();                       // "все прописные"
  void Slip();                           // horizontal
  void N45Click();                       // down
  void N133();                           // up
  void N61Click();
  void N54Click();
  void Memo1Complete();                  // the completion from the list while N61 is checked
  // ---- end of Objects ----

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
  LazyDialog<TNewBMPForm> NewBMPForm;  // "Размеры"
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
  // Calls of ApplyZoom into subsystems built later: the floating selection,
  // the stencil and the text object follow the zoom (objects/selection_commands.cpp).
  void PlaceFloatingObjects();
  // ---- end of View ----

  // ---- Stencils and the symbol brush (objects/stencil_*.cpp, objects/brush_commands.cpp) ----
  // SetUpStencils registers the platform's symbol faces, fills the option
  // pages A (brush) and B (stencil), makes the stencil object Image3 with its
  // menu PopupMenu14 and connects them; CloseStencils takes the stencil font
  // files out of the font table again.
  void SetUpStencils();
  void BuildStencilPages();  // the option pages A and B (once)
  bool stencilPagesBuilt = false;
  void StartStencils();      // start-up, once on the screen: BuildStencilPages
  void CloseStencils();
  RadioGroup* RadioGroup1 = nullptr;     // "Основные", "Дополнит."
  QComboBox* Theme = nullptr;            // the eleven basic themes
  SymbolComboBox* Box2 = nullptr;        // the symbols of the theme, in its face
  QListWidget* ListBox1 = nullptr;       // the seven additional faces
  QWidget* Panel10 = nullptr;            // the letter grid and the case choice
  QTableWidget* SGrid = nullptr;         // the letters a-l, n-y of the additional face, 6 to a row
  RadioGroup* Case = nullptr;            // "1" small, "2" capital letters
  QSpinBox* Size2 = nullptr;             // the symbol's size, 0 to 99, 22
  QLabel* Label25 = nullptr;             // "Размер" of the stencil page: dragging it changes Size2
  UpDownControl* UpDown2 = nullptr;      // the size by tens
  QCheckBox* Bold1 = nullptr;            // "Жирный"
  ImageControl* Image3 = nullptr;        // the stencil object (transparent key 0xFFFFF2)
  QMenu* PopupMenu14 = nullptr;          // the stencil's menu
  QAction* N52 = nullptr;                // "Непрозрачный фон"
  QAction* N49 = nullptr;                // "Создать шаблон заливки"
  SymbolComboBox* Box = nullptr;         // the brush shape ("Форма кисти"), Wingdings
  QSpinBox* Size1 = nullptr;             // the brush size, 22
  QLabel* Label14 = nullptr;             // "Размер" of the brush page: dragging it changes Size1 by ½ a pixel
  QList<int> stencilFontIds;             // the stencil files now in the font table
  QPoint stencilOrigin;                  // Image3's top-left corner, picture pixels from Image's
  void PlaceStencil();                   // at the zoom, from stencilOrigin (the zoom calls it)
  void Pic1Click(QObject* sender);       // RenderStencil; sender Pic places it at the work area's top-left
  void RenderStencil(QObject* sender, int upDownSize = -1);
  void ThemeChange();
  void RadioGroup1Click();
  void ListBox1Click();
  void CaseClick();
  void SetGridLetters(bool capitals);
  void SGridSelectCell(int row, int column);
  void Size2Change();
  // The text size and the brush size: a shown stencil is rendered again; the
  // text size also renders the text preview.
  void SIZEChange(QObject* sender);
  void UpDown2ChangingEx(bool up);
  void Bold1Click();
  void N52Click();
  void Image3MouseDown(Qt::MouseButton button, int x, int y);
  void Image3MouseMove(Qt::MouseButtons buttons, int x, int y);
  void Image3DblClick(QObject* sender);  // the insertion, "Трафарет"
  void Txt1Click();                      // the brush tool
  // The pattern fills of the fill type menu PopupMenu12 (objects/pattern_commands.cpp).
  void SetUpPatternFills();
  int fillTypeIndex = 6;                 // the picture of ToolButton11: 7 clipboard ... 13 subtraction
  Brush scaledPatternBrush;              // the tile 2.4 times enlarged, for the supersampled rendering
  // Makes `tile` the swatch's brush and the fill type `fillType`; `scaled`
  // makes scaledPatternBrush from it too. An empty tile changes nothing.
  void MakePatternFill(const Bitmap& tile, int fillType, bool scaled);
  void N100();                           // "Из буфера"
  void q8Click();                        // "Из выделения"
  void N49Click();                       // "Из трафарета"
  void N122Click();                      // "Из текста"
  void N90Click();                       // "Текстура"
  void N91Click();                       // "Вычитание"
  void ToolButton11Click();              // repeats the clipboard, selection or texture pattern
  // ---- end of Stencils ----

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
