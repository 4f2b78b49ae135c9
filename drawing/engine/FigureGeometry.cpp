#include "drawing/engine/FigureGeometry.h"

#include <algorithm>
#include <cstdlib>

#include "drawing/engine/ToolOptions.h"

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

// The kind that is drawn: the plain figure of the family where a kind has
// no geometry of its own yet.
static FigureKind DrawnKind(const FigureOptions& o) {
  switch (o.kind) {
    case FigureKind::Arrow:
    case FigureKind::Arc: return FigureKind::Line;
    case FigureKind::Polygon: return o.polygonSet ? FigureKind::Polygon : FigureKind::Line;
    case FigureKind::RoundRect: return FigureKind::Rectangle;
    default: return o.kind;
  }
}

void DrawFigureOn(Canvas& canvas, const FigureOptions& o, QPoint end, QPoint start) {
  switch (DrawnKind(o)) {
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
    case FigureKind::Polygon:
      canvas.Polygon(AssembledPolygon(start, end, o.b1, o.b3, o.b4));
      return;
    case FigureKind::Arrow:
    case FigureKind::Arc:
    case FigureKind::RoundRect:
      return;  // drawn as the plain figure of their family (DrawnKind)
  }
}

// Half a thick pen reaches out of the outline; a mitred join of a flat
// figure reaches out by up to five widths (a miter limit of ten half-widths).
// Two pixels of slack for the rasteriser; a one-pixel pen has no joins.
static int PenMargin(int penWidth, bool mitred = true) {
  if (penWidth <= 1) return 2;
  return (mitred ? 5 : 1) * penWidth + 2;
}

static Rect ClipToTarget(const Rect& r, QSize target) {
  Rect clipped = r.Intersected(Rect{0, 0, target.width(), target.height()});
  if (clipped.IsEmpty()) return Rect{};
  return clipped;
}

Rect SegmentDirtyRect(QPoint from, QPoint to, int penWidth, QSize target) {
  const Rect box = Rect{from.x(), from.y(), to.x(), to.y()}.Normalized();
  return ClipToTarget(Rect{box.left, box.top, box.right + 1, box.bottom + 1}.Inflated(PenMargin(penWidth)), target);
}

Rect FigureDirtyRect(const FigureOptions& o, QPoint end, QPoint start, int penWidth, QSize target) {
  const FigureKind kind = DrawnKind(o);
  if (kind == FigureKind::Polygon) {
    const std::vector<QPoint> points = AssembledPolygon(start, end, o.b1, o.b3, o.b4);
    QPoint low = points.front(), high = points.front();
    for (QPoint p : points) {
      low = QPoint(std::min(low.x(), p.x()), std::min(low.y(), p.y()));
      high = QPoint(std::max(high.x(), p.x()), std::max(high.y(), p.y()));
    }
    return SegmentDirtyRect(low, high, penWidth, target);
  }
  switch (kind) {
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
  return ClipToTarget(Rect{0, 0, target.width(), target.height()}, target);
}

// Bands of at most this many pixels along a segment's longer axis.
static constexpr int kBand = 32;

static void AddSegmentBands(std::vector<Rect>& out, QPoint a, QPoint b, int margin, QSize target) {
  const int dx = b.x() - a.x(), dy = b.y() - a.y();
  const int length = std::max(std::abs(dx), std::abs(dy));
  const int pieces = std::max(1, (length + kBand - 1) / kBand);
  for (int i = 0; i < pieces; ++i) {
    // The piece from parameter i/pieces to (i+1)/pieces, widened by a pixel
    // on each side for the rounding of the rasteriser.
    const int x0 = a.x() + int((long long)dx * i / pieces), y0 = a.y() + int((long long)dy * i / pieces);
    const int x1 = a.x() + int((long long)dx * (i + 1) / pieces), y1 = a.y() + int((long long)dy * (i + 1) / pieces);
    const Rect box = Rect{x0, y0, x1, y1}.Normalized();
    const Rect piece = ClipToTarget(Rect{box.left, box.top, box.right + 1, box.bottom + 1}.Inflated(margin + 1), target);
    if (!piece.IsEmpty()) out.push_back(piece);
  }
}

std::vector<Rect> FigureDirtyRegion(const FigureOptions& o, QPoint end, QPoint start, int penWidth, bool filled,
                                    QSize target, bool mitred) {
  std::vector<Rect> out;
  const int margin = PenMargin(penWidth, mitred);
  switch (DrawnKind(o)) {
    case FigureKind::None:
      return out;
    case FigureKind::Line:
      AddSegmentBands(out, start, end, margin, target);
      return out;
    case FigureKind::Rectangle:
      if (!filled) {
        // The outline runs on the pixels just inside [left, right) x [top, bottom).
        const Rect r = Rect{start.x(), start.y(), end.x(), end.y()}.Normalized();
        const QPoint tl(r.left, r.top), tr(r.right - 1, r.top), bl(r.left, r.bottom - 1), br(r.right - 1, r.bottom - 1);
        AddSegmentBands(out, tl, tr, margin, target);
        AddSegmentBands(out, bl, br, margin, target);
        AddSegmentBands(out, tl, bl, margin, target);
        AddSegmentBands(out, tr, br, margin, target);
        return out;
      }
      break;
    default:
      break;
  }
  const Rect whole = FigureDirtyRect(o, end, start, penWidth, target);
  if (!whole.IsEmpty()) out.push_back(whole);
  return out;
}
