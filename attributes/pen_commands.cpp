// The pen and the fill brush: line type, width, joins and caps, fill type,
// transparency.
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>

#include "app/FormMain.h"
#include "attributes/FillType.h"
#include "attributes/engine/PenStyleWord.h"
#include "platform/Controls.h"
#include "platform/ImageControl.h"

namespace {

// The brush styles of the fill type items q1 to q7, by picture index.
constexpr BrushStyle kFillStyles[] = {BrushStyle::bsDiagCross, BrushStyle::bsCross,    BrushStyle::bsBDiagonal,
                                      BrushStyle::bsFDiagonal, BrushStyle::bsVertical, BrushStyle::bsHorizontal,
                                      BrushStyle::bsSolid};
// The line types of w1 to w6, by picture index.
constexpr int kLineStyles[] = {4, 3, 1, 2, 8, 0};

}  // namespace

// A null item counts as index 6, solid. The clamp keeps an out-of-range index inside the table: 9
// also gives solid, -1 gives bsDiagCross.
BrushStyle FillTypeStyle(const QAction* item) {
  const int picture = item ? item->data().toInt() : 6;
  return kFillStyles[std::clamp(picture, 0, 6)];
}

// Builds the pen anew from penStyle, penEndCap, penJoin, penBrush and the width control, so
// callers change those fields first and then call this. Without a width control the width is 1.
void TFormMain::RebuildPen() {
  const int width = PenWidth ? PenWidth->value() : 1;
  // A line colour of "none" is read from the brush style that NoColor2Click sets, not from
  // lineNone.
  const bool solid = penBrush.style != BrushStyle::bsClear;
  penFlags = attributes::PenStyleWord(penStyle, penEndCap, penJoin, width, !solid);
  currentPen = Pen::Extended(penFlags, width, penBrush.colour, solid);
  if (Shape6) Shape6->SetPen(currentPen);
}

void TFormMain::SetPenStyle(QAction* item) {
  const int picture = item->data().toInt();
  // The index is a position in kLineStyles, not the style itself: picture 2 gives style 1, dash.
  // It must lie within 0 to 5.
  penStyle = kLineStyles[picture];
  RebuildPen();
  chosenLineType = item;
  ToolButton12->setIcon(item->icon());
  if (picture != 4) penBrush.colour = lineColour;
}

void TFormMain::PenSizeChange() { RebuildPen(); }

void TFormMain::Image6MouseDown(Qt::MouseButton button, int y) {
  // y grows downward, so it is negated here and in the move: going from y 40 to 30 passes -40,
  // then -30, a rise of 10.
  widthDrag.Start(PenWidth->value(), -y);
  if (button == Qt::LeftButton) widthClick.Press(y, PenWidth->value());
}

void TFormMain::Image6MouseMove(Qt::MouseButtons buttons, int y) {
  if (!(buttons & Qt::LeftButton)) return;
  PenWidth->setValue(widthDrag.Move(-y, 0.25, PenWidth->minimum(), PenWidth->maximum()));
}

void TFormMain::Image6MouseUp(Qt::MouseButton button, int y) {
  if (button != Qt::LeftButton) return;
  // An empty result leaves the width as it is.
  if (const std::optional<int> stepped = widthClick.Release(y, Image6->height())) PenWidth->setValue(*stepped);
}

void TFormMain::Image6DblClick() {
  widthClick.Cancel();  // its release is no click on an arrow
  PenWidth->setValue(1);
}

void TFormMain::N87Click() {
  penJoin = PS_JOIN_ROUND;
  RebuildPen();
}
void TFormMain::N88Click() {
  penJoin = PS_JOIN_BEVEL;
  RebuildPen();
}
void TFormMain::N89Click() {
  penJoin = PS_JOIN_MITER;
  RebuildPen();
}
void TFormMain::N36Click() {
  penEndCap = N36->isChecked() ? PS_ENDCAP_ROUND : PS_ENDCAP_FLAT;
  RebuildPen();
}

// Reads fillColour, so colormenuClick stores the entry's colour before calling. The item must not
// be null, although FillTypeStyle accepts that.
void TFormMain::SetBrushStyle(QAction* item) {
  const Brush brush = Brush::Hatch(FillTypeStyle(item), fillColour);
  PictureCanvas().brush.style = brush.style;
  Shape6->SetBrush(brush);
  fillNone = false;
  // SetFillColour falls back on this type when the fill was "none".
  chosenFillType = item;
  fillTypeIndex = item->data().toInt();
  item->setChecked(true);
  ToolButton11->setIcon(item->icon());
  ShowRecentColour(ToolButton16, fillColour);
}

void TFormMain::TrackBar1Change() {
  Label21->setText(QStringLiteral("Прозрачность %1%").arg(TrackBar1->value()));
}

// What the figure code reads when it commits.
bool TFormMain::RenderingTicked() const { return CheckBox3 && CheckBox3->isChecked(); }
int TFormMain::TransparencyPercent() const { return TrackBar1 ? TrackBar1->value() : 0; }
// A missing check box counts as ticked here, but as unticked in RenderingTicked.
bool TFormMain::TransparencyWhileDrawing() const { return !CheckBox1 || CheckBox1->isChecked(); }
