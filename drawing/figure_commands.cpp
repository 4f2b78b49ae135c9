// The figure renderer's entry, the commit of a figure, its re-render with the
// attributes now in force, and the nudge/copy panel.
#include "app/FormMain.h"
#include "drawing/engine/FigureGeometry.h"
#include "drawing/engine/FigureMove.h"
#include "drawing/engine/LiveFigure.h"
#include "drawing/engine/Supersampling.h"
#include "drawing/ToolIcons.h"
#include "platform/Controls.h"
#include "platform/Cursors.h"
#include "platform/ImageControl.h"
#include "platform/OptionControls.h"
#include <QComboBox>
#include <cmath>
#include <QSpinBox>

namespace {

bool Ticked(const QCheckBox* box) { return box && box->isChecked(); }
// The null checks let SelectedFigure run while an option control does not exist; `design` is the
// value used then.
int ValueOf(const QSpinBox* spin, int design) { return spin ? spin->value() : design; }
int ItemOf(const RadioGroup* group) { return group ? group->ItemIndex() : 0; }

}  // namespace

// Gathers the options from the controls alone. The size of the target is not known here, so
// DrawFigure and ShowLiveFigure fill in o.target themselves.
FigureOptions TFormMain::SelectedFigure() const {
  FigureOptions o;
  o.kind = ChooseFigure(figureFamily, ToolDown(Txt), ToolDown(Arc), ToolDown(Arrow), ToolDown(poly));
  o.lineColour = Shape6 ? Shape6->GetPen().colour : lineColour;
  o.fillColour = Shape6 ? Shape6->GetBrush().colour : fillColour;
  o.endDot = Ticked(Pnt);
  o.arrowLength = ValueOf(arr, 10);
  o.arrowAngle = ValueOf(ang, 30);
  // A combo box without a selection reports -1, which becomes 0, the open arrow head.
  o.arrowKind = atype ? std::max(0, atype->currentIndex()) : 0;
  o.arrowColoured = Ticked(Acol);
  o.arcKind = ArcKind(ItemOf(Radio));
  o.arcOpening = ValueOf(R1, 90);
  o.arcCentre = Ticked(Cen2);
  o.divide = Ticked(Div);
  o.sectors = ValueOf(sex, 8);
  o.roundPercent = ValueOf(ROUND, 50);
  o.roundByCircle = Ticked(eq);
  o.stripe = Ticked(stri);
  o.checkered = Ticked(Check);
  // Unlike the other check boxes, a missing X or Y box counts as ticked, so both directions are
  // divided by default.
  o.cellsX = !X || X->isChecked();
  o.cellsY = !Y || Y->isChecked();
  o.cellDX = ValueOf(DX, 10);
  o.cellDY = ValueOf(DY, 10);
  o.d3 = Ticked(D3);
  o.d3Depth = ValueOf(D3h, 2);
  o.d3Round = Ticked(D3r);
  o.lightBottomRight = ItemOf(IO) == 1;
  o.fromCentre = ItemOf(Begin) == 1;
  o.ellipseCentre = Ticked(Cen);
  o.polygonSet = ItemOf(type) == 1;
  o.b1 = ToolDown(b1);
  o.b3 = ToolDown(b3);
  o.b4 = ToolDown(b4);
  o.corners = ValueOf(num, 5);
  o.star = Ticked(Star);
  o.starShape = ValueOf(StarR, 50);
  o.starRegular = Ticked(CheckBox4);
  o.polygonCentre = Ticked(Cen1);
  return o;
}

// Draws with the pen and brush already set on the target's canvas, so callers set them first. Only
// the pen mode is changed, and it stays changed afterwards.
void TFormMain::DrawFigure(PenMode mode, ImageControl* target, QPoint end, QPoint start) {
  Canvas& canvas = target->GetCanvas();
  canvas.pen.mode = mode;
  const Bitmap& picture = target->Picture();
  const QSize size(picture.Width(), picture.Height());
  FigureOptions o = SelectedFigure();
  o.target = size;
  const FigureDrawn drawn = DrawFigureOn(canvas, o, end, start);
  // A figure without a status text leaves the field as it was.
  if (!drawn.status.isEmpty()) StatusBar1->SetText(2, drawn.status);
  if (drawn.cells) ShowCellLabel(drawn.cellOrigin, drawn.cellText);
  const bool filled = canvas.brush.style != BrushStyle::bsClear;
  const bool mitred = canvas.pen.extended && (canvas.pen.styleWord & PS_JOIN_MASK) == PS_JOIN_MITER;
  // Lines and rectangles are repainted through a list of rectangles worked out from the points;
  // the other kinds repaint one rectangle, taken from the bounds the drawing reported.
  if (o.kind == FigureKind::Line || o.kind == FigureKind::Rectangle) {
    for (const Rect& r : FigureDirtyRegion(o, end, start, canvas.pen.width, filled, size, mitred))
      target->RepaintRect(r);
  } else {
    target->RepaintRect(DrawnDirtyRect(drawn.bounds, canvas.pen.width, size));
  }
}

namespace {

// The picture pixels the work area shows of the picture control.
Rect ShownPart(const ImageControl& image, float zoom) {
  // The visible region is in view pixels, and QRect's right and bottom are inclusive, hence the +
  // 1. Rounding outward keeps partly shown pixels: at zoom 2, view columns 3 to 10 give left 1
  // (from 1.5) and right 6 (from 11 / 2 = 5.5), with the right side exclusive.
  const QRect v = image.visibleRegion().boundingRect();
  if (v.isEmpty()) return {};
  return {int(std::floor(v.left() / zoom)), int(std::floor(v.top() / zoom)), int(std::ceil((v.right() + 1) / zoom)),
          int(std::ceil((v.bottom() + 1) / zoom))};
}

}  // namespace

// Takes the pen and brush from the picture's canvas but hands the result to the control as an
// overlay. It reads the current startPoint and endPoint, so they must be up to date before the
// call.
void TFormMain::ShowLiveFigure() {
  const Canvas& canvas = PictureCanvas();
  FigureOptions o = SelectedFigure();
  o.target = QSize(Picture().Width(), Picture().Height());
  LiveFigure live = DrawLiveFigure(o, endPoint, startPoint, canvas.pen, canvas.brush, ShownPart(*Image, zoomFactor));
  if (!live.drawn.status.isEmpty()) StatusBar1->SetText(2, live.drawn.status);
  if (live.drawn.cells) ShowCellLabel(live.drawn.cellOrigin, live.drawn.cellText);
  Image->SetLiveFigure(std::move(live.areas));
}

void TFormMain::HideLiveFigure() { Image->ClearLiveFigure(); }

void TFormMain::ShowCellLabel(QPoint picturePoint, const QString& text) {
  if (!Label18) return;
  // The label is placed only when it appears; during a drag just its text changes. CommitFigure
  // hides it, so the next figure places it anew.
  if (Label18->isHidden()) {
    Label18->move(Image->pos() + QPoint(PictureToView(picturePoint.x()), PictureToView(picturePoint.y())));
  }
  Label18->setText(text);
  Label18->adjustSize();
  Label18->show();
  Label18->raise();
}

// Finishes a drag or, called from RenderLastFigure, repeats the last figure. releasePoint is in
// picture pixels and releaseView is the same point in view pixels. The start comes from
// startPoint, and releasePoint becomes endPoint, which later re-renders and nudges rely on.
void TFormMain::CommitFigure(QObject* sender, QPoint releasePoint, QPoint releaseView) {
  const bool curve = ToolDown(Curve);
  const bool closed = curve && closeCurve && closeCurve->isChecked();
  Canvas& canvas = PictureCanvas();

  if (Image->CursorIndex() == crDrag) Image->SetCursorIndex(crFigure);
  if (closed) {
    // This part has to be kept before the closing segment is painted. The wider pen counts because
    // the segment is drawn here with the canvas pen and again by DrawFigure with currentPen.
    if (TransparencyPercent() > 0)
      KeepMoreOfPictureBefore(SegmentDirtyRect(startPoint, releasePoint, std::max(canvas.pen.width, currentPen.width),
                                               QSize(Picture().Width(), Picture().Height())));
    canvas.pen.mode = PenMode::pmNotXor;
    canvas.MoveTo(startPoint.x(), startPoint.y());
    canvas.LineTo(releasePoint.x(), releasePoint.y());
  }
  HideLiveFigure();
  figureReopened = false;
  endPoint = releasePoint;
  // A curve is never smoothed, even with rendering ticked.
  const bool rendering = RenderingTicked() && !curve;

  canvas.brush = Shape6->GetBrush();
  canvas.pen = currentPen;
  const bool degenerate = releasePoint == startPoint && !curve;
  if (degenerate) Undo1Click(sender);

  // A figure is blended toward the picture under it, which is still the
  // picture as it was: the live figure was never drawn into it. The brush's
  // marks are in the picture already: their part was kept as they came.
  if (!curve && !ToolDown(Txt) && !rendering && TransparencyWhileDrawing() && TransparencyPercent() > 0) {
    // Must come before DrawFigure, which overwrites these pixels.
    FigureOptions o = SelectedFigure();
    const QSize size(Picture().Width(), Picture().Height());
    KeepPictureBefore(FigureDirtyRect(o, releasePoint, startPoint, canvas.pen.width, size));
  }
  // The gradient tool draws no figure here; it is handled further down, from the press and release
  // points.
  if (!ToolDown(Grad)) {
    if (rendering) {
      RenderFigureSmoothed(releaseView);
    } else {
      if (!curve || closed) DrawFigure(PenMode::pmCopy, Image, releasePoint, startPoint);
      // A curve ends here, without the nudge panel. The early return skips the last line of the
      // method, so drawingActive has to be cleared here as well.
      if (curve) {
        if (TransparencyPercent() > 0) ApplyTransparency();
        drawingActive = false;
        return;
      }
    }
  }
  StatusBar1->SetText(2, QString());
  if (Label18) Label18->hide();
  if (ToolDown(Grad)) GradientBetween(pressPoint, releasePoint, releaseView);
  if (releasePoint != startPoint) {
    if (!RenderingTicked() && TransparencyWhileDrawing()) ApplyTransparency();
    if (!GridMarksShown()) ShowNudgePanel(QStringLiteral("fig"));
  }
  drawingActive = false;
}

// None of the event arguments is read, so Nudge and the panel buttons can call this directly with
// placeholder values.
void TFormMain::Shape6MouseDown(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  // The last figure leaves the picture and is drawn again, at the stored
  // points, with the pen and brush now in force.
  Undo1Click(Shape6);
  UNDO(Shape6, QStringLiteral("Отмена"));
  RenderLastFigure();
}

void TFormMain::RenderLastFigure() {
  Canvas& canvas = PictureCanvas();
  canvas.brush = Shape6->GetBrush();
  canvas.pen = Shape6->GetPen();
  // Puts the form in the state of a drag in progress; CommitFigure clears the flag again on both
  // of its ways out.
  drawingActive = true;
  CommitFigure(Shape6, endPoint, QPoint(PictureToView(endPoint.x()), PictureToView(endPoint.y())));
  // Afterwards the canvas gets a clear brush and a default pen that keeps only the width, so the
  // figure's other attributes do not carry over into later drawing.
  canvas.brush = Brush::Clear();
  Pen plain;
  plain.width = Shape6->GetPen().width;
  canvas.pen = plain;
}

void TFormMain::ShowNudgePanel(const QString& kind) {
  Panel9->show();
  // The kind is remembered because the panel's buttons choose by it between re-rendering a figure
  // and inserting an object again. A kind not listed below keeps the previous icon.
  activeObjectKind = kind;
  if (kind == QLatin1String("fig")) toolButton15ImageIndex = 6;
  else if (kind == QLatin1String("sel")) toolButton15ImageIndex = 8;
  else if (kind == QLatin1String("txt")) toolButton15ImageIndex = 10;
  else if (kind == QLatin1String("pic")) toolButton15ImageIndex = 9;
  ToolButton15->setIcon(ReRenderButtonIcon(toolButton15ImageIndex));
}

// Moves the active object by (dx, dy): a figure by picture pixels and a
// re-render, an inserted object by zoomed pixels and a new insertion.
static void Nudge(TFormMain& f, int dx, int dy) {
  if (f.activeObjectKind == QLatin1String("fig")) {
    // Both points move by the same amount, so the figure keeps its size and shape.
    f.startPoint += QPoint(dx, dy);
    f.endPoint += QPoint(dx, dy);
    // The start on the enlarged picture has to follow the moved one. A coordinate of 11 becomes
    // 26, since 11 x 2.4 = 26.4 is truncated.
    f.startPointScaled = SupersampledPoint(f.startPoint);
    f.Shape6MouseDown(f.Shape6, Qt::LeftButton, Qt::NoModifier, 0, 0);
    return;
  }
  // The undo comes before the insertion at the new place, and the kind tells ReinsertObject what
  // to insert.
  f.Undo1Click(f.Shape6);
  f.insertPoint = NudgedInsertPoint(f.insertPoint, dx, dy, f.zoomFactor);
  f.ReinsertObject(f.activeObjectKind);
}

// Picture y grows downward, so the upper arrow moves by -1.
void TFormMain::UpDown5Click(bool upper) { Nudge(*this, 0, upper ? -1 : 1); }
void TFormMain::UpDown9Click(bool right) { Nudge(*this, right ? 1 : -1, 0); }

// Repeats the active object where it is: a figure from its stored points, another object at the
// unchanged insertPoint.
void TFormMain::SpeedButton7MouseDown() {
  if (activeObjectKind == QLatin1String("fig")) {
    Shape6MouseDown(Shape6, Qt::LeftButton, Qt::NoModifier, 0, 0);
    return;
  }
  Undo1Click(Shape6);
  ReinsertObject(activeObjectKind);
}

void TFormMain::SpeedButton12Click() {
  if (activeObjectKind == QLatin1String("fig")) {
    Shape6MouseDown(Shape6, Qt::LeftButton, Qt::NoModifier, 0, 0);
    return;
  }
  Undo1Click(Shape6);
  ReinsertObject(activeObjectKind);
  // The second insertion is the difference from SpeedButton7MouseDown: one undo is followed by two
  // insertions.
  ReinsertObject(activeObjectKind);
}
