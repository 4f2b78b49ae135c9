#pragma once
// The option pages of the figure tools (drawing/tool_palette_setup.cpp,
// drawing/tool_options.cpp): the figure code reads them when it draws.
// TFormMain inherits them (form->Pnt, form->StarR, form->N28).
#include "drawing/engine/ToolOptions.h"

class PieControl;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QSpinBox;
class QToolButton;
class QWidget;
class RadioGroup;

struct ToolPageState {
  bool toolPagesBuilt = false;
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

  // The checkered rectangle's label "columns X rows", placed at the picture
  // point when it was hidden.
  QLabel* Label18 = nullptr;
};
