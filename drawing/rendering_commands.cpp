// Transparency of committed figures and inserted objects, and the smoothed
// rendering of figures ("Рендеринг").
#include <QSpinBox>

#include "app/FormMain.h"
#include "attributes/engine/PenStyleWord.h"
#include "drawing/engine/Blend.h"
#include "drawing/engine/Supersampling.h"
#include "platform/Controls.h"
#include "platform/ImageControl.h"

namespace {

bool IsHatch(BrushStyle s) { return s != BrushStyle::bsSolid && s != BrushStyle::bsClear && s != BrushStyle::bsPattern; }

}  // namespace

void TFormMain::MakeBlendTrueColour() {
  const bool changed = Picture().Format() != PixelFormat::pf24bit;
  Picture().SetFormat(PixelFormat::pf24bit);
  Image4->Picture().SetFormat(PixelFormat::pf24bit);
  if (changed) SyncFormatMarks();
}

void TFormMain::ApplyTransparency() {
  const int p = TransparencyPercent();
  if (p > 0) {
    MakeBlendTrueColour();
    BlendTowards(Picture(), Image4->Picture(), Picture().Bounds(), TransparencyWeight(p));
  }
  Image->Invalidate();
}

void TFormMain::BlendRegion(int x1, int y1, int x2, int y2, int w) {
  MakeBlendTrueColour();
  BlendTowards(Picture(), Image4->Picture(), Rect{x1, y1, x2, y2}, Weight256(w));
}

void TFormMain::RenderFigureSmoothed(QPoint releaseView) {
  MakeBlendTrueColour();
  Canvas& canvas = PictureCanvas();
  const int width = PenWidth ? PenWidth->value() : 1;
  SmoothedFigure f;
  f.options = SelectedFigure();
  f.start = startPointScaled;
  f.end = SupersampledViewPoint(releaseView, zoomFactor);
  f.pen = currentPen;
  f.pen.width = int(float(width) * kSuperSample);
  f.pen.mode = PenMode::pmCopy;
  // The pen is made for the enlarged width: a one-pixel line is 2 pixels
  // wide there, a geometric pen, or it would come back a third as dark.
  f.pen.styleWord =
      attributes::PenStyleWord(penStyle, penEndCap, penJoin, f.pen.width, !currentPen.extendedBrushSolid);
  // A hatch is not enlarged: it is laid again at full size afterwards.
  const bool hatch = IsHatch(canvas.brush.style);
  // A pattern is laid at the enlarged size, so that it comes back to its own size.
  const bool pattern = canvas.brush.style == BrushStyle::bsPattern && scaledPatternBrush.pattern;
  f.brush = hatch ? Brush::Clear() : pattern ? scaledPatternBrush : canvas.brush;
  const Rect part = CommitSmoothed(Picture(), f, TransparencyWeight(TransparencyPercent()));
  if (!part.IsEmpty()) Image->RepaintRect(part);
  canvas.pen = currentPen;
  canvas.pen.width = width - 1;
  if (hatch) DrawFigure(PenMode::pmCopy, Image, QPoint(ViewToPicture(releaseView.x()), ViewToPicture(releaseView.y())),
                        startPoint);
}
