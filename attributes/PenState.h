#pragma once
// The pen and the fill brush of the attribute bar: the swatch every figure
// is committed with, the line type, width, joins and caps, the fill type and
// the transparency. TFormMain inherits it (form->PenWidth); the handlers are
// declared in attributes/AttributesMembers.inc.
#include <cstdint>

#include "drawing/engine/ToolOptions.h"
#include "picture/Canvas.h"

class ImageControl;
class QAction;
class QActionGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSlider;
class QSpinBox;
class QToolButton;
class ShapeControl;

struct PenState {
  ShapeControl* Shape6 = nullptr;   // the sample swatch (hint "Образец"); its press is connected by SetUpDrawing
  int penStyle = 0;                 // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 8 alternate
  uint32_t penEndCap = 0;           // 0 round, 0x200 flat
  uint32_t penJoin = 0x2000;        // 0 round, 0x1000 bevel, 0x2000 miter
  uint32_t penFlags = 0;            // the style word of the last pen made
  Brush penBrush = Brush::Solid(0); // the pen's brush: solid in the line colour, or clear for none
  Pen currentPen;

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
};
