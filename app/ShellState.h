#pragma once
// The shell's part of the main window: the places of the layout, the standard
// toolbar's buttons, the windows that live as long as the program and the
// paths found at start-up. TFormMain inherits it, so that the subsystems, the
// tests and the scripts reach each field by its name (form->ToolBar1).
#include <QString>

#include "platform/LazyDialog.h"

class QHBoxLayout;
class QLabel;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;
class StatusBar;
class TAbout;
class TForm3;
class TWait;

struct ShellState {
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

  // The first program argument: the picture opened at start-up.
  QString commandLineFile;
  QString iconsFolder;    // the collection "ICONS_XP"
  QString catalogFolder;  // the collection "Ссылки", the picture catalog

  bool startedUp = false;  // FormShown has run
};
