// The fill and gradient tools: their option pages, the flood fill at a
// press, the border colour picked from the picture, and the gradient drawn
// at a release.
#include <QBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

#include "app/FormMain.h"
#include "drawing/OptionNote.h"
#include "drawing/engine/Gradient.h"
#include "platform/Controls.h"
#include "platform/Cursors.h"
#include "platform/ErrorBox.h"
#include "platform/ImageControl.h"
#include "platform/OptionControls.h"

// Builds pages 8 and 9 of Tab and carries out what they set. Clicks there adjust the controls or
// arm the border pick, while the fill and the gradient read the controls at the moment they run. A
// border pick takes two steps: Shape4MouseUp raises borderPickPending, and PickBorderColour later
// takes the colour under a point and lowers the flag again. FloodFillAt and GradientBetween paint
// on the picture's canvas and end by invalidating Image. The pages must be built before
// GradientBetween runs, as it reads their controls directly.
void TFormMain::BuildFillAndGradientPages() {
  // 8 gradient.
  QWidget* gradient = Tab->widget(8);
  auto* g = new QVBoxLayout(gradient);
  g->setContentsMargins(4, 4, 4, 4);
  g->setSpacing(3);
  GradT = new RadioGroup(QStringLiteral("Число углов"), {QStringLiteral("4"), QStringLiteral("3")}, gradient);
  GradT->SetItemIndex(0);
  GRadio = new RadioGroup(QStringLiteral("Направление"), {QStringLiteral("Вправо"), QStringLiteral("Вниз")}, gradient);
  GRadio->SetItemIndex(1);
  auto* shapeLabel = new QLabel(QStringLiteral("Форма"), gradient);
  center = new QSlider(Qt::Horizontal, gradient);
  center->setObjectName(QStringLiteral("center"));
  center->setRange(0, 50);
  center->setTickInterval(10);
  center->setTickPosition(QSlider::TicksBelow);
  st = new QCheckBox(QStringLiteral("Число цветов"), gradient);
  sts = new QSpinBox(gradient);
  sts->setRange(2, 50);
  sts->setValue(10);
  sts->setVisible(false);
  g->addWidget(GradT);
  g->addWidget(GRadio);
  g->addWidget(shapeLabel);
  g->addWidget(center);
  g->addWidget(st);
  g->addWidget(sts);
  g->addStretch(1);
  connect(GradT, &RadioGroup::clicked, this, Safe([this] { GradTClick(); }));
  connect(st, &QCheckBox::clicked, this, Safe([this] { stClick(); }));

  // 9 fill.
  QWidget* fill = Tab->widget(9);
  auto* f = new QVBoxLayout(fill);
  f->setContentsMargins(4, 4, 4, 4);
  f->setSpacing(3);
  fill1 = new QCheckBox(QStringLiteral("До цвета"), fill);
  Memo7 = OptionNote(fill, {QStringLiteral("Поставьте "), QStringLiteral("галочку, "), QStringLiteral("если "),
                      QStringLiteral("хотите "), QStringLiteral("заполнить "), QStringLiteral("область, "),
                      QStringLiteral("ограниченн"), QStringLiteral("ую "), QStringLiteral("требуемы"),
                      QStringLiteral("м цветом.")});
  Shape4 = new ShapeControl(fill);
  Shape4->setObjectName(QStringLiteral("Shape4"));
  Shape4->setFixedSize(28, 28);
  // Until a colour is picked, a fill up to a border stops at colour 0.
  Shape4->SetBrush(Brush::Solid(0));
  Shape4->setCursor(Qt::PointingHandCursor);
  Memo3 = OptionNote(fill, {QStringLiteral("Щёлкните "), QStringLiteral("левой "), QStringLiteral("кнопкой по "),
                      QStringLiteral("этому "), QStringLiteral("квадрату и "), QStringLiteral("выберите "),
                      QStringLiteral("из рисунка "), QStringLiteral("цвет для "), QStringLiteral("границы "),
                      QStringLiteral("заполнения")});
  f->addWidget(fill1);
  f->addWidget(Memo7);
  f->addWidget(Shape4);
  f->addWidget(Memo3);
  f->addStretch(1);
  // The starting visibility comes from the same handler as later clicks: with fill1 unticked,
  // Memo7 shows while Shape4 and Memo3 stay hidden.
  fill1Click();
  connect(fill1, &QCheckBox::clicked, this, Safe([this] { fill1Click(); }));
  connect(Shape4, &ShapeControl::mouseUp, this, Safe([this](QMouseEvent*) { Shape4MouseUp(); }));
}

void TFormMain::fill1Click() {
  const bool border = fill1->isChecked();
  Memo7->setVisible(!border);
  Shape4->setVisible(border);
  Memo3->setVisible(border);
}

void TFormMain::GradTClick() {
  // A triangle has no peak.
  if (GradT->ItemIndex() == 1) center->setValue(0);
  // Back at four corners the slider is enabled again but stays at 0, since its earlier value is
  // not kept.
  center->setEnabled(GradT->ItemIndex() == 0);
}

void TFormMain::stClick() { sts->setVisible(st->isChecked()); }

void TFormMain::Shape4MouseUp() { borderPickPending = true; }

bool TFormMain::BorderPickPending() const { return borderPickPending; }

void TFormMain::PickBorderColour(int x, int y) {
  const Colour c = Picture().Pixel(ViewToPicture(x), ViewToPicture(y));
  // With kNoPixel there is no colour to take and both swatches keep theirs. The pick still ends
  // below, so a miss cancels it.
  if (c != kNoPixel) {
    Shape5->SetBrush(Brush::Solid(c));
    Shape4->SetBrush(Brush::Solid(c));
  }
  borderPickPending = false;
  EndColourPicking();
}

void TFormMain::FloodFillAt(QPoint p) {
  Canvas& canvas = PictureCanvas();
  canvas.brush = Shape6->GetBrush();
  // Ticked, the fill spreads until it meets Shape4's colour. Otherwise it covers the connected
  // area that has the pressed pixel's colour, read before painting starts.
  if (fill1 && fill1->isChecked())
    canvas.FloodFill(p.x(), p.y(), Shape4->GetBrush().colour, FillStyle::fsBorder);
  else
    canvas.FloodFill(p.x(), p.y(), canvas.Pixel(p.x(), p.y()), FillStyle::fsSurface);
  Image->Invalidate();
}

void TFormMain::GradientBetween(QPoint from, QPoint to, QPoint toView) {
  // The release point is divided by the zoom without rounding: view x 101 at zoom 2 gives 50.5, a
  // half that a QPoint could not hold.
  const QPointF exact(double(float(toView.x()) / zoomFactor), double(float(toView.y()) / zoomFactor));
  const GradientPlan plan = PlanGradient(Shape6->GetBrush().colour, fillNone, penBrush.colour, lineNone, from, to,
                                         exact, center->value(), GRadio->ItemIndex() == 1);
  GradientShape shape;
  shape.down = GRadio->ItemIndex() == 1;
  shape.triangle = GradT->ItemIndex() == 1;
  // Unticked gives 256 bands; ticked gives the spin edit's 2 to 50, starting at 10.
  shape.bands = st->isChecked() ? sts->value() : 256;
  if (plan.blend) {
    // The bands fade into the picture under them, kept before they are laid.
    Rect covered;
    for (const GradientRun& run : plan.runs) covered = covered.United(Rect{run.x1, run.y1, run.x2, run.y2}.Normalized());
    // Keeping comes before the conversion: KeepPictureBefore puts a new bitmap into Image4, and
    // MakeBlendTrueColour has to bring that one to 24 bits along with the picture.
    KeepPictureBefore(covered);
    MakeBlendTrueColour();
  }
  Canvas& canvas = PictureCanvas();
  // Image4 holds just the kept part, so the bands need its top left corner in picture coordinates.
  // Keeping clips to the picture: an area from x = -5 to 40 is kept from 0.
  const QPoint origin(drag.kept.left, drag.kept.top);
  for (const GradientRun& run : plan.runs)
    GradientBands(canvas, plan.blend ? &Image4->Picture() : nullptr, run, shape, origin);
  Image->Invalidate();
}
