// The option handlers of the tool pages (which controls show, and the
// limits they set one another), the values dragged on the labels, and the
// figure presets.
#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

#include "app/FormMain.h"
#include "platform/OptionControls.h"

namespace {
// Keeps the controls of the tool pages consistent with one another, turns drags on labels into
// spin values, and applies the figure presets. The click handlers derive a panel's visibility from
// the control that governs it, so they can also be called directly after code has changed that
// control. A label drag runs from OptionLabelMouseDown to OptionLabelMouseMove through the shared
// labelDrag, and ValueOfLabel picks the spin for both. PresetClick first presses the tool, which
// builds the pages if needed, and only then touches their controls.
constexpr int kCircle = 3;        // Radio: "Круг"
constexpr int kRegular = 0;       // type: "Правильные"
constexpr int kRhombusSet = 1;    // type: "Набор"
}  // namespace

void TFormMain::RadioClick() { divPanel->setVisible(Radio->ItemIndex() == kCircle); }

void TFormMain::DivClick() { sexPanel->setVisible(Div->isChecked()); }

void TFormMain::sexChange() {
  // Russian takes one form for 2 to 4 and another from 5: 4 gives "сектора", 5 gives "секторов".
  // The spin stops at 20, so these two forms are enough.
  sexLabel->setText(sex->value() > 4 ? QStringLiteral("равных секторов") : QStringLiteral("равных сектора"));
}

void TFormMain::R1Change() { Pie1->SetEndAngle(R1->value()); }

void TFormMain::StarClick() { starPanel->setVisible(Star->isChecked()); }

void TFormMain::CheckBox4Click() {
  // A regular star joins the corners: its shape value is not used.
  starCover->setGeometry(StarR->geometry());
  // The cover is in no layout, so the geometry of StarR is copied at each click. Both are children
  // of the same widget, so the coordinates agree.
  starCover->setVisible(CheckBox4->isChecked());
  starCover->raise();
}

void TFormMain::numChange() {
  // The spin keeps its value within the new maximum.
  StarR->setMaximum(StarShapeMaximum(num->value()));
}

void TFormMain::typeClick() {
  const bool regular = type->ItemIndex() == kRegular;
  cornerPanel->setVisible(regular);
  rhombusPanel->setVisible(!regular);
}

void TFormMain::CheckClick() {
  cellPanel->setVisible(Check->isChecked());
  // setChecked does not emit clicked, so D3Click has to be called for d3Panel to close.
  D3->setChecked(false);
  D3Click();
}

void TFormMain::D3Click() { d3Panel->setVisible(D3->isChecked()); }

// ---- values dragged on the labels ----

namespace {
struct DraggedValue {
  QSpinBox* spin;
  double perPixel;
};
DraggedValue ValueOfLabel(const TFormMain& f, const QLabel* label) {
  // At 0.25 a pixel, four pixels are worth one corner.
  if (label == f.Label13) return {f.num, 0.25};
  if (label == f.Label1 || label == f.Label2) return {f.ROUND, 1};
  if (label == f.Label6 || label == f.Label7) return {f.ang, 1};
  if (label == f.Label4 || label == f.Label5) return {f.arr, 1};
  if (label == f.Label3) return {f.R1, 1};
  if (label == f.Label14) return {f.Size1, 0.5};
  if (label == f.Label25) return {f.Size2, 1};
  return {nullptr, 0};
}
}  // namespace

void TFormMain::OptionLabelMouseDown(QLabel* label, int x) {
  const DraggedValue v = ValueOfLabel(*this, label);
  // A label without a spin starts no drag.
  if (!v.spin) return;
  pressPoint.setX(x);
  labelDrag.Start(v.spin->value(), x);
}

void TFormMain::OptionLabelMouseMove(QLabel* label, Qt::MouseButtons buttons, int x) {
  const DraggedValue v = ValueOfLabel(*this, label);
  if (!v.spin || !(buttons & Qt::LeftButton)) return;
  // The limits are read afresh at each move, and setValue emits valueChanged, so numChange or
  // R1Change runs during the drag.
  v.spin->setValue(labelDrag.Move(x, v.perPixel, v.spin->minimum(), v.spin->maximum()));
  pressPoint.setX(x);
}

// ---- the figure presets ----

void TFormMain::PresetClick(QAction* item) {
  const auto arcPreset = [this](int figure) {
    ArcClick();
    Radio->SetItemIndex(figure);
    RadioClick();
  };
  const auto regularPolygon = [this](bool star) {
    polyClick();
    type->SetItemIndex(kRegular);
    typeClick();
    Star->setChecked(star);
    StarClick();
  };
  const auto rectangle = [this](bool cells) {
    RectangleButton1Click();
    Check->setChecked(cells);
    CheckClick();
  };
  if (item == N21) arcPreset(0);
  if (item == N30) arcPreset(1);
  if (item == N29) arcPreset(2);
  if (item == N23) arcPreset(kCircle);
  if (item == N22) regularPolygon(true);
  if (item == N26) regularPolygon(false);
  if (item == N33) {
    regularPolygon(false);
    // The triangle preset is the regular polygon with three corners.
    num->setValue(3);
  }
  if (item == N25) rectangle(true);
  if (item == N27) rectangle(false);
  if (item == N28) {
    polyClick();
    type->SetItemIndex(kRhombusSet);
    typeClick();
    for (QToolButton* b : {b1, b2, b3, b4}) b->setChecked(true);
  }
  if (item == N32) EllipseButton1Click();
}
