#pragma once
// The menus of the main window and their items, as app/shell_menus.cpp makes
// them. TFormMain inherits them (form->N24, form->Undo1).
#include "picture/Colour.h"

class QAction;
class QActionGroup;
class QMenu;

struct MenuState {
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
};
