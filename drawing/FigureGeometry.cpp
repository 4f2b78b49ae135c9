/*
 * Turns tool state into a figure kind, draws that kind between two points, and bounds the pixels a
 * drawing can touch. The kind travels in FigureOptions, so drawing and bounding switch on the same
 * value. Nothing is kept between calls: pen and brush are those the canvas already holds.
 */
#include "drawing/FigureGeometry.h"

#include <algorithm>

// The brush overrides every family. The three flags count only in family 0, arc before arrow
// before polygon; an unknown family gives a line.
FigureKind ChooseFigure(int figureFamily, bool brushDown, bool arcDown, bool arrowDown, bool polyDown) {
  if (brushDown) return FigureKind::None;
  switch (figureFamily) {
    case 0:
      if (arcDown) return FigureKind::Arc;
      if (arrowDown) return FigureKind::Arrow;
      if (polyDown) return FigureKind::Polygon;
      return FigureKind::Line;
    case 1: return FigureKind::Rectangle;
    case 2: return FigureKind::Ellipse;
    case 3: return FigureKind::RoundRect;
    default: return FigureKind::Line;
  }
}

static void DrawStraightLine(Canvas& c, QPoint end, QPoint start) {
  c.MoveTo(start.x(), start.y());
  c.LineTo(end.x(), end.y());
}

// The end point precedes the start, unlike in SegmentDirtyRect.
void DrawFigureOn(Canvas& canvas, const FigureOptions& o, QPoint end, QPoint start) {
  switch (o.kind) {
    case FigureKind::None:
      return;
    case FigureKind::Line:
      DrawStraightLine(canvas, end, start);
      return;
    case FigureKind::Rectangle:
      canvas.Rectangle(start.x(), start.y(), end.x(), end.y());
      return;
    case FigureKind::Ellipse:
      canvas.Ellipse(start.x(), start.y(), end.x(), end.y());
      return;
    case FigureKind::Arrow:
    case FigureKind::Arc:
    case FigureKind::Polygon:
    case FigureKind::RoundRect:
      return;  // their geometry comes with the full figure set
  }
}

// Half a thick pen reaches out of the outline, a mitred corner by up to
// half the width times the square root of two: a whole width plus two
// pixels of rasterisation slack covers both.
static int PenMargin(int penWidth) { return std::max(penWidth, 1) + 2; }

static Rect ClipToTarget(const Rect& r, QSize target) {
  Rect clipped = r.Intersected(Rect{0, 0, target.width(), target.height()});
  if (clipped.IsEmpty()) return Rect{};
  return clipped;
}

// The right and bottom edges are exclusive, hence the added 1. From (10,20) to (4,8) with pen
// width 3, the box 4,8,11,21 grows by 5 to -1,3,16,26 and is clipped to 0,3,16,26.
Rect SegmentDirtyRect(QPoint from, QPoint to, int penWidth, QSize target) {
  const Rect box = Rect{from.x(), from.y(), to.x(), to.y()}.Normalized();
  return ClipToTarget(Rect{box.left, box.top, box.right + 1, box.bottom + 1}.Inflated(PenMargin(penWidth)), target);
}

Rect FigureDirtyRect(const FigureOptions& o, QPoint end, QPoint start, int penWidth, QSize target) {
  switch (o.kind) {
    case FigureKind::None:
      return Rect{};
    case FigureKind::Line:
    case FigureKind::Rectangle:
    case FigureKind::Ellipse:
    case FigureKind::RoundRect:
      return SegmentDirtyRect(start, end, penWidth, target);
    case FigureKind::Arrow:
    case FigureKind::Arc:
    case FigureKind::Polygon:
      break;
  }
  // These kinds are not bounded by their two points, so the whole target counts as dirty.
  return ClipToTarget(Rect{0, 0, target.width(), target.height()}, target);
}
