/*
 * Draws a figure from two points and works out which part of the target it can touch. Drawing and
 * measuring share the same dispatcher: a Drawer either paints or, when dry, only collects the box
 * of its points, so geometry changed in one place changes both. Simple kinds get their dirty
 * rectangle straight from the two points, while the others are measured by a dry run. For thin
 * outlines the region is split into small bands, and anything else falls back to the single
 * rectangle.
 */
#include "drawing/engine/FigureGeometry.h"

#include <algorithm>
#include <cstdlib>

#include "drawing/engine/FigureParts.h"
#include "drawing/engine/ToolOptions.h"

// brushDown wins over every family, and the other buttons count only in family 0: arcDown with
// family 2 still gives an ellipse.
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

namespace drawing_detail {

// The mark goes through the Drawer's own Ellipse, so it joins the bounds too. The brush is left as
// the figure set it.
void Drawer::CentreMark(QPoint s) {
  const Pen figurePen = c.pen;
  Pen mark;
  mark.style = PenStyle::psDashDot;
  mark.mode = PenMode::pmNot;
  c.pen = mark;
  Ellipse(s.x() - 1, s.y() - 1, s.x() + 1, s.y() + 1);
  c.pen = figurePen;
}

}  // namespace drawing_detail

using namespace drawing_detail;

namespace {

void DrawStraightLine(Drawer& d, const FigureOptions& o, QPoint e, QPoint s) {
  d.Line(s, e);
  // A drag of no length gets no dot.
  if (!o.endDot || e == s) return;
  // The end dot is filled with the pen's colour.
  if (!d.dry) d.c.brush = Brush::Solid(d.c.pen.colour);
  // The box runs from 2 before e to 3 after it, so e is the middle of five pixels. The changed
  // brush is put back by DrawFigureOn.
  d.Ellipse(e.x() - 2, e.y() - 2, e.x() + 3, e.y() + 3);
}

void DrawEllipseFigure(Drawer& d, const FigureOptions& o, QPoint e, QPoint s) {
  const int dx = e.x() - s.x(), dy = e.y() - s.y();
  if (!o.fromCentre) {
    d.Ellipse(s.x(), s.y(), e.x(), e.y());
    // The mark's box is three wide, so an ellipse of two pixels or less on either axis goes
    // without it.
    if (o.ellipseCentre && std::abs(dx) > 2 && std::abs(dy) > 2) {
      const int cx = (s.x() + e.x()) / 2, cy = (s.y() + e.y()) / 2;
      d.Ellipse(cx - 1, cy - 1, cx + 2, cy + 2);
    }
    return;
  }
  // The start point is the centre, so the opposite corner is the end mirrored through it: start
  // (50, 50) and end (70, 60) give the box (30, 40) to (70, 60).
  d.Ellipse(2 * s.x() - e.x(), 2 * s.y() - e.y(), e.x(), e.y());
  if (o.ellipseCentre) d.CentreMark(s);
}

void DrawRoundRect(Drawer& d, const FigureOptions& o, QPoint e, QPoint s) {
  // Both sizes keep the sign of the drag until the call below takes their absolute values. At 50
  // percent, a drag from (0, 0) to (100, 40) gives -50 and -20; rounding by a circle makes both
  // -20, so 20 and 20 are passed.
  int w = o.roundPercent * (s.x() - e.x()) / 100;
  int h = o.roundPercent * (s.y() - e.y()) / 100;
  if (o.roundByCircle) {
    // Round by a circle: both sizes from the shorter side.
    if (std::abs(s.y() - e.y()) <= std::abs(s.x() - e.x()))
      w = h;
    else
      h = w;
  }
  d.RoundRect(s.x(), s.y(), e.x(), e.y(), std::abs(w), std::abs(h));
}

// Kind None hands over no points, which leaves the bounds empty.
void Draw(Drawer& d, const FigureOptions& o, QPoint end, QPoint start) {
  switch (o.kind) {
    case FigureKind::None: break;
    case FigureKind::Line: DrawStraightLine(d, o, end, start); break;
    case FigureKind::Arrow: DrawArrow(d, o, end, start); break;
    case FigureKind::Arc: DrawArcFamily(d, o, end, start); break;
    case FigureKind::Polygon:
      if (o.polygonSet)
        d.Polygon(AssembledPolygon(start, end, o.b1, o.b3, o.b4));
      else
        DrawRegularPolygon(d, o, end, start);
      break;
    case FigureKind::Rectangle: DrawRectangleFigure(d, o, end, start); break;
    case FigureKind::Ellipse: DrawEllipseFigure(d, o, end, start); break;
    case FigureKind::RoundRect: DrawRoundRect(d, o, end, start); break;
  }
}

}  // namespace

FigureDrawn DrawFigureOn(Canvas& canvas, const FigureOptions& o, QPoint end, QPoint start) {
  // The figure code may change the pen and brush freely because both are put back here after the
  // drawing.
  const Pen pen = canvas.pen;
  const Brush brush = canvas.brush;
  Drawer d{canvas, false, o.origin, {}};
  Draw(d, o, end, start);
  canvas.pen = pen;
  canvas.brush = brush;
  return d.out;
}

FigureDrawn drawing_detail::FigureExtent(const FigureOptions& o, QPoint end, QPoint start) {
  Bitmap none;
  Canvas nowhere(none);
  // The origin can stay zero: the Drawer adds points to its box before subtracting the origin. Dry
  // must be true, as the canvas has only an empty bitmap behind it.
  Drawer d{nowhere, true, {}, {}};
  Draw(d, o, end, start);
  return d.out;
}

// Half a thick pen reaches out of the outline; a mitred join of a flat
// figure reaches out by up to five widths (a miter limit of ten half-widths).
// Two pixels of slack for the rasteriser; a one-pixel pen has no joins.
static int PenMargin(int penWidth, bool mitred = true) {
  if (penWidth <= 1) return 2;
  // A pen of width 4 gives 22 when mitred and 6 otherwise.
  return (mitred ? 5 : 1) * penWidth + 2;
}

static Rect ClipToTarget(const Rect& r, QSize target) {
  Rect clipped = r.Intersected(Rect{0, 0, target.width(), target.height()});
  // Every empty result becomes the same default Rect, whatever coordinates the intersection left.
  if (clipped.IsEmpty()) return Rect{};
  return clipped;
}

Rect SegmentDirtyRect(QPoint from, QPoint to, int penWidth, QSize target) {
  const Rect box = Rect{from.x(), from.y(), to.x(), to.y()}.Normalized();
  // The end points are pixels to be covered while right and bottom are exclusive, hence the + 1;
  // without it a horizontal segment would have no height. It must follow the sorting, or a drag to
  // the left would lose a column. From (10, 20) to (4, 20) with a one-pixel pen the result is 2 to
  // 13 by 18 to 23, before clipping.
  return ClipToTarget(Rect{box.left, box.top, box.right + 1, box.bottom + 1}.Inflated(PenMargin(penWidth)), target);
}

Rect DrawnDirtyRect(const Rect& bounds, int penWidth, QSize target) {
  if (bounds.IsEmpty()) return Rect{};
  // The bounds already have exclusive edges, so 1 is taken off here and SegmentDirtyRect adds it
  // back.
  return SegmentDirtyRect(QPoint(bounds.left, bounds.top), QPoint(bounds.right - 1, bounds.bottom - 1), penWidth,
                          target);
}

// A plain rectangle: no stripe, no bevel, no cells.
static bool PlainRectangle(const FigureOptions& o) { return !o.stripe && !o.d3 && !o.checkered; }

Rect FigureDirtyRect(const FigureOptions& o, QPoint end, QPoint start, int penWidth, QSize target) {
  switch (o.kind) {
    case FigureKind::None:
      return Rect{};
    case FigureKind::Line:
      // The dot sticks out past the end point, so a line with one is measured instead.
      if (!o.endDot) return SegmentDirtyRect(start, end, penWidth, target);
      break;
    case FigureKind::Rectangle:
      if (PlainRectangle(o)) return SegmentDirtyRect(start, end, penWidth, target);
      break;
    case FigureKind::Ellipse:
      // A centre mark lies inside this box and needs no test. Drawn from the centre, the ellipse
      // reaches beyond the two points.
      if (!o.fromCentre) return SegmentDirtyRect(start, end, penWidth, target);
      break;
    case FigureKind::RoundRect:
      return SegmentDirtyRect(start, end, penWidth, target);
    default:
      break;
  }
  // The other figures find their extent by drawing on an empty picture.
  FigureOptions sized = o;
  // A target already set in the options is kept; only an empty one is filled in.
  if (sized.target.isEmpty()) sized.target = target;
  return DrawnDirtyRect(FigureExtent(sized, end, start).bounds, penWidth, target);
}

// Bands of at most this many pixels along a segment's longer axis.
static constexpr int kBand = 32;

static void AddSegmentBands(std::vector<Rect>& out, QPoint a, QPoint b, int margin, QSize target) {
  const int dx = b.x() - a.x(), dy = b.y() - a.y();
  const int length = std::max(std::abs(dx), std::abs(dy));
  // Rounds up: a length of 100 gives 4 pieces. A segment of no length still gives one, so a single
  // point is covered.
  const int pieces = std::max(1, (length + kBand - 1) / kBand);
  for (int i = 0; i < pieces; ++i) {
    // The piece from parameter i/pieces to (i+1)/pieces, widened by a pixel
    // on each side for the rounding of the rasteriser.
    const int x0 = a.x() + int((long long)dx * i / pieces), y0 = a.y() + int((long long)dy * i / pieces);
    // The same formula gives the next piece its start, so neighbours share a point and leave no
    // gap. The 64-bit product avoids overflow on long segments.
    const int x1 = a.x() + int((long long)dx * (i + 1) / pieces), y1 = a.y() + int((long long)dy * (i + 1) / pieces);
    const Rect box = Rect{x0, y0, x1, y1}.Normalized();
    const Rect piece = ClipToTarget(Rect{box.left, box.top, box.right + 1, box.bottom + 1}.Inflated(margin + 1), target);
    // Pieces wholly off the target are dropped, so the region can end up empty.
    if (!piece.IsEmpty()) out.push_back(piece);
  }
}

std::vector<Rect> FigureDirtyRegion(const FigureOptions& o, QPoint end, QPoint start, int penWidth, bool filled,
                                    QSize target, bool mitred) {
  std::vector<Rect> out;
  const int margin = PenMargin(penWidth, mitred);
  switch (o.kind) {
    case FigureKind::None:
      return out;
    case FigureKind::Line:
      if (o.endDot) break;
      AddSegmentBands(out, start, end, margin, target);
      return out;
    case FigureKind::Rectangle:
      // A filled rectangle also changes its inside, which bands along the edges would miss.
      if (!filled && PlainRectangle(o)) {
        // The outline runs on the pixels just inside [left, right) x [top, bottom).
        const Rect r = Rect{start.x(), start.y(), end.x(), end.y()}.Normalized();
        const QPoint tl(r.left, r.top), tr(r.right - 1, r.top), bl(r.left, r.bottom - 1), br(r.right - 1, r.bottom - 1);
        // The edges meet in the corner pixels, so their bands overlap there.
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
