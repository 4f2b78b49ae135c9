/*
 * Draws the inverted drag figure into one small mask per visible dirty rectangle. The caller gets
 * the masks with their places, and the picture itself is not painted.
 */
#include "drawing/engine/LiveFigure.h"

#include <QRegion>

#include "drawing/engine/FigureParts.h"

LiveFigure DrawLiveFigure(FigureOptions o, QPoint end, QPoint start, Pen pen, const Brush& brush, const Rect& shown) {
  pen.mode = PenMode::pmNotXor;
  const QSize size = o.target;
  const bool filled = brush.style != BrushStyle::bsClear;
  const bool mitred = pen.extended && (pen.styleWord & PS_JOIN_MASK) == PS_JOIN_MITER;
  const Rect visible = shown.Intersected({0, 0, size.width(), size.height()});
  QRegion region;
  for (const Rect& r : FigureDirtyRegion(o, end, start, pen.width, filled, size, mitred)) {
    const Rect part = r.Normalized().Intersected(visible);
    if (!part.IsEmpty()) region += QRect(part.left, part.top, part.Width(), part.Height());
  }
  LiveFigure live;
  bool first = true;
  // A QRegion iterates as rectangles that do not overlap, so no pixel ends up in two masks and is
  // inverted twice.
  for (const QRect& q : region) {
    const Rect area{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
    Bitmap mask(area.Width(), area.Height());
    mask.Fill(0x000000);
    Canvas canvas(mask);
    canvas.pen = pen;
    canvas.brush = brush;
    o.origin = QPoint(area.left, area.top);
    const FigureDrawn drawn = DrawFigureOn(canvas, o, end, start);
    if (first) live.drawn = drawn;
    first = false;
    live.areas.push_back({area, std::move(mask)});
  }
  // With no visible part nothing was drawn, so the status and label are computed from the points
  // alone.
  if (first) live.drawn = drawing_detail::FigureExtent(o, end, start);
  return live;
}
