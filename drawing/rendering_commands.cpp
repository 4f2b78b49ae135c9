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
  if (p > 0 && !drag.kept.IsEmpty()) {
    MakeBlendTrueColour();
    BlendTowards(Picture(), Image4->Picture(), drag.kept, TransparencyWeight(p), QPoint(drag.kept.left, drag.kept.top));
    Image->RepaintRect(drag.kept);
  }
}

// Only the part a command can change is kept: a copy of the whole picture
// would double the memory of a large photograph at every stroke.
void TFormMain::KeepPictureBefore(const Rect& area) {
  const Rect part = area.Normalized().Intersected(Picture().Bounds());
  Bitmap copy(std::max(part.Width(), 0), std::max(part.Height(), 0));
  if (!part.IsEmpty()) Canvas(copy).CopyRect(copy.Bounds(), Picture(), part);
  Image4->SetPicture(copy);
  drag.kept = part.IsEmpty() ? Rect{} : part;
}

void TFormMain::KeepMoreOfPictureBefore(const Rect& area) {
  const Rect wanted = area.Normalized().Intersected(Picture().Bounds());
  const Rect old = drag.kept;
  if (wanted.IsEmpty() || (!old.IsEmpty() && old.Intersected(wanted) == wanted)) return;
  if (old.IsEmpty()) return KeepPictureBefore(wanted);
  // The part grows with room to spare, so that a long stroke copies a few
  // times rather than at every segment.
  const int room = std::max(64, std::max(old.Width(), old.Height()) / 4);
  const Rect grown = old.United(wanted.Inflated(room)).Intersected(Picture().Bounds());
  Bitmap copy(grown.Width(), grown.Height());
  Canvas canvas(copy);
  canvas.CopyRect(copy.Bounds(), Picture(), grown);
  // What was kept is older than the picture there: the stroke has drawn on it.
  canvas.CopyRect(old.Translated(-grown.left, -grown.top), Image4->Picture(), Image4->Picture().Bounds());
  Image4->SetPicture(copy);
  drag.kept = grown;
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
