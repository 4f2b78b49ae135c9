// The figure renderer's entry, the commit of a figure, its re-render with the
// attributes now in force, and the nudge/copy panel.
#include "app/FormMain.h"
#include "drawing/engine/FigureGeometry.h"
#include "drawing/engine/FigureMove.h"
#include "drawing/engine/Supersampling.h"
#include "drawing/ToolIcons.h"
#include "platform/Controls.h"
#include "platform/Cursors.h"
#include "platform/ImageControl.h"
#include "platform/OptionControls.h"

namespace {

FigureOptions SelectedFigure(const TFormMain& f) {
  FigureOptions o;
  o.kind = ChooseFigure(f.figureFamily, f.ToolDown(f.Txt), f.ToolDown(f.Arc), f.ToolDown(f.Arrow), f.ToolDown(f.poly));
  o.polygonSet = f.type && f.type->ItemIndex() == 1;
  o.b1 = f.ToolDown(f.b1);
  o.b3 = f.ToolDown(f.b3);
  o.b4 = f.ToolDown(f.b4);
  return o;
}

}  // namespace

void TFormMain::DrawFigure(PenMode mode, ImageControl* target, QPoint end, QPoint start) {
  Canvas& canvas = target->GetCanvas();
  canvas.pen.mode = mode;
  const FigureOptions o = SelectedFigure(*this);
  DrawFigureOn(canvas, o, end, start);
  const bool filled = canvas.brush.style != BrushStyle::bsClear;
  const Bitmap& picture = target->Picture();
  const bool mitred = canvas.pen.extended && (canvas.pen.styleWord & PS_JOIN_MASK) == PS_JOIN_MITER;
  for (const Rect& r :
       FigureDirtyRegion(o, end, start, canvas.pen.width, filled, QSize(picture.Width(), picture.Height()), mitred))
    target->RepaintRect(r);
}

void TFormMain::CommitFigure(QObject* sender, QPoint releasePoint, QPoint releaseView) {
  const bool reRender = sender == Shape6;
  const bool curve = ToolDown(Curve);
  const bool closed = curve && closeCurve && closeCurve->isChecked();
  Canvas& canvas = PictureCanvas();

  if (Image->CursorIndex() == crDrag) Image->SetCursorIndex(crFigure);
  if (closed) {
    canvas.pen.mode = PenMode::pmNotXor;
    canvas.MoveTo(startPoint.x(), startPoint.y());
    canvas.LineTo(releasePoint.x(), releasePoint.y());
  }
  // The live figure leaves the picture. It stands where the last move drew
  // it, which is not always the release point; a figure just re-opened by
  // CTRL+press has not been drawn yet.
  if (!reRender && !curve && !figureReopened) DrawFigure(PenMode::pmNotXor, Image, endPoint, startPoint);
  figureReopened = false;
  endPoint = releasePoint;
  Image->Invalidate();
  ToggleGridMarks();
  const bool rendering = RenderingTicked() && !curve;
  if (rendering) Image4->SetPicture(Picture());

  canvas.brush = Shape6->GetBrush();
  canvas.pen = currentPen;
  const bool degenerate = releasePoint == startPoint && !curve;
  if (degenerate) Undo1Click(sender);

  if (!ToolDown(Grad)) {
    if (rendering) {
      RenderFigureSmoothed(releaseView);
    } else {
      if (!curve || closed) DrawFigure(PenMode::pmCopy, Image, releasePoint, startPoint);
      if (curve) {
        if (TransparencyPercent() > 0) ApplyTransparency();
        ToggleGridMarks();
        drawingActive = false;
        return;
      }
    }
  }
  StatusBar1->SetText(2, QString());
  if (ToolDown(Grad)) GradientBetween(pressPoint, releasePoint);
  if (releasePoint != startPoint) {
    if (!RenderingTicked() && TransparencyWhileDrawing()) ApplyTransparency();
    if (!GridMarksShown()) ShowNudgePanel(QStringLiteral("fig"));
    ToggleGridMarks();
  }
  drawingActive = false;
}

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
  drawingActive = true;
  CommitFigure(Shape6, endPoint, QPoint(PictureToView(endPoint.x()), PictureToView(endPoint.y())));
  canvas.brush = Brush::Clear();
  Pen plain;
  plain.width = Shape6->GetPen().width;
  canvas.pen = plain;
}

void TFormMain::ShowNudgePanel(const QString& kind) {
  Panel9->show();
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
    f.startPoint += QPoint(dx, dy);
    f.endPoint += QPoint(dx, dy);
    f.startPointScaled = SupersampledPoint(f.startPoint);
    f.Shape6MouseDown(f.Shape6, Qt::LeftButton, Qt::NoModifier, 0, 0);
    return;
  }
  f.Undo1Click(f.Shape6);
  f.insertPoint = NudgedInsertPoint(f.insertPoint, dx, dy, f.zoomFactor);
  f.ReinsertObject(f.activeObjectKind);
}

void TFormMain::UpDown5Click(bool upper) { Nudge(*this, 0, upper ? -1 : 1); }
void TFormMain::UpDown9Click(bool right) { Nudge(*this, right ? 1 : -1, 0); }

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
  ReinsertObject(activeObjectKind);
}
