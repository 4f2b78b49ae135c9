// The metafile player: figures, regions and paths.
#include "formats/metafile/MetaPlayer.h"

#include <QPainterPathStroker>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <vector>

#include "formats/metafile/PlayerShared.h"
#include "formats/metafile/SpanFill.h"

namespace metafile {

using namespace player;

namespace {

// Outlines of more dashes than this that reach past the picture are cut to
// the picture before dashing; fewer are dashed whole, as they always were.
constexpr double kCutDashesAbove = 2000;

// The parts of `logical` whose image under `t` lies in `box`, each with the
// dash offset (in logical units) at its start, so that dashing the parts
// puts every dash where dashing the whole path puts it. Each subpath's
// pattern starts anew, as the stroker starts it; curves are flattened.
struct DashRun {
  // The piece stays in logical units. Stroke maps it to pixels only after the stroker has widened
  // it.
  QPainterPath path;
  double offset;
};

// Walks each flattened subpath segment by segment, keeps the part inside the box and sums the
// logical length passed so far. With 50 units behind it, a segment 100 long that enters the box at
// lo = 0.3 starts a run at offset 50 + 0.3 * 100 = 80. The test against the box is made in pixels,
// but lengths stay logical, because the dash pattern is measured there.
std::vector<DashRun> CutToBox(const QPainterPath& logical, const QTransform& t, const QRectF& box) {
  std::vector<DashRun> runs;
  for (const QPolygonF& polygon : logical.toSubpathPolygons()) {
    double along = 0;
    bool open = false;  // the last run goes on from the last point
    for (qsizetype i = 1; i < polygon.size(); ++i) {
      const QPointF a = polygon[i - 1], b = polygon[i];
      const QPointF da = t.map(a), d = t.map(b) - da;
      const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
      // The part [lo, hi] of the segment inside the box (Liang and Barsky).
      double lo = 0, hi = 1;
      // Tests one edge of the box: p is how fast the segment moves outward across it and q how far
      // its start lies inside. A negative p means the segment is entering and raises lo, a
      // positive p means it is leaving and lowers hi. A segment parallel to the edge (p = 0)
      // passes or fails on its start alone.
      auto clip = [&](double p, double q) {
        if (p == 0) return q >= 0;
        const double r = q / p;
        if (p < 0) lo = std::max(lo, r);
        else hi = std::min(hi, r);
        return lo <= hi;
      };
      const bool inside = clip(-d.x(), da.x() - box.left()) && clip(d.x(), box.right() - da.x()) &&
                          clip(-d.y(), da.y() - box.top()) && clip(d.y(), box.bottom() - da.y());
      if (inside) {
        // A run continues only if the previous segment ended inside the box. An entry partway
        // along a segment needs a fresh run with its own dash offset.
        if (!open || lo > 0) {
          runs.push_back({QPainterPath(a + lo * (b - a)), along + lo * length});
        }
        // An uncut segment ends exactly at b rather than at a computed point, so the next segment
        // joins on without a rounding gap.
        runs.back().path.lineTo(hi < 1 ? a + hi * (b - a) : b);
        open = hi >= 1;
      } else {
        open = false;
      }
      // Segments outside the box count too; without their length, the dashes of later runs would
      // be out of phase.
      along += length;
    }
  }
  return runs;
}

}  // namespace

// --- drawing helpers ---

void MetaPlayer::Note(const QRectF& rIn) {
  // Set before the early returns, so that a figure without usable bounds still counts as drawn.
  drewAnything_ = true;
  if (rIn.isNull() && rIn.topLeft().isNull()) return;
  const QRectF n = rIn.normalized();
  // One infinite or NaN member makes the whole sum non-finite, so a single test covers all four.
  if (!std::isfinite(n.left() + n.top() + n.width() + n.height())) return;
  const QRectF r = n.intersected(QRectF(-kFar, -kFar, 2 * kFar, 2 * kFar));
  // The rectangle has an area but none of it lies within kFar, so it must not stretch the bounds.
  if (r.isEmpty() && !n.isEmpty()) return;
  drawn_ = drawn_.isNull() ? r.normalized() : drawn_.united(r.normalized());
  // A null drawn_ means that nothing has been noted yet, so bounds without any size are given a
  // tiny one to tell the two apart.
  if (drawn_.isNull()) drawn_ = QRectF(r.topLeft(), QSizeF(0.001, 0.001));
  Reaches(r.adjusted(-1, -1, 1, 1));
}

// Grows reach_, which takes in everything a figure might touch, including mitre tips, while drawn_
// holds the plainer bounds kept by Note. A null reach_ is replaced rather than united.
void MetaPlayer::Reaches(const QRectF& r) {
  reach_ = reach_.isNull() ? r.normalized() : reach_.united(r.normalized());
}

// Takes the bounds of the bare outline and adds the pen. With a one-pixel pen, an outline from 10
// to 20 is moved to 10.5 .. 20.5 and widened by 0.5 to 10 .. 21, which is pixels 10 to 20.
void MetaPlayer::NoteStroked(const QRectF& r) {
  // Outlines run through pixel centres and reach half the pen's width beyond.
  const double half = std::max(0.5, PenVisible() ? PenPixels() / 2 : 0.0);
  const QRectF centred = r.normalized().translated(0.5, 0.5);
  Note(centred.adjusted(-half, -half, half, half));
  if (!PenVisible()) return;
  // Mitred joins reach as far as the miter limit lets them, in pen widths,
  // and a pen stretched with the picture is wider one way.
  const double width = std::max({PenPixels(), MapWidth(s_.pen.width), MapHeight(s_.pen.width)});
  // A pen 4 pixels wide with a miter limit of 10 gives a pad of 41 pixels, against the 2 pixels
  // that drawn_ grows by.
  const double pad = std::min(width * std::clamp(s_.miterLimit, 1.0, 100.0), kFar) + 1;
  Reaches(centred.adjusted(-pad, -pad, pad, pad));
}

// Draws the outline of a path given in pixel coordinates. A stretched wide pen is widened in
// logical units and filled as a shape; if the transform has no inverse or there would be too many
// dashes, control falls through to the ordinary stroke at the end.
void MetaPlayer::Stroke(const QPainterPath& pixelPath) {
  if (!PenVisible()) return;
  if (!painter_) return;
  ApplyClip();
  ApplyRop(s_.rop2);
  if (WidePenStretched()) {
    const LogPen& lp = s_.pen;
    // A wide pen under unequal scaling is stretched with the picture: stroke
    // in logical units and map the outline, at least a pixel thick each way.
    const double small = std::min(MapWidth(lp.width), MapHeight(lp.width));
    bool ok = false;
    const QTransform inv = t_.inverted(&ok);
    QPen pen = MakePen();
    double w = lp.width;
    // A pen 10 units wide that maps to 0.5 pixels in its narrower direction is widened to 10 / 0.5
    // = 20 units, which is one pixel there.
    if (small < 1 && small > 0) w = std::min(w / small, kMaxPenWidth);
    const QPainterPath logical = ok ? inv.map(pixelPath) : QPainterPath();
    QPainterPathStroker stroker;
    stroker.setWidth(w);
    stroker.setCapStyle(pen.capStyle());
    stroker.setJoinStyle(pen.joinStyle());
    stroker.setMiterLimit(pen.miterLimit());
    std::vector<DashRun> runs;
    bool cut = false;
    if (ok && pen.style() == Qt::CustomDashLine) {
      stroker.setDashPattern(pen.dashPattern());
      double period = 0;
      for (const qreal d : pen.dashPattern()) period += d;
      period *= w;  // the pattern counts pen widths
      // A pattern of no length gives an infinite count, which fails the limit below and leads to
      // the ordinary stroke instead of a division by zero.
      double dashes = period > 0 ? logical.length() / period : HUGE_VAL;
      // Dashes far past the picture cost as much to build and fill as those
      // that show: only the part of the path that can reach the picture (by
      // the pen's reach beyond it) is dashed, each piece at its phase.
      const double stretch = std::fabs(t_.m11()) + std::fabs(t_.m12()) + std::fabs(t_.m21()) + std::fabs(t_.m22());
      const double reach = std::min(w * stretch * std::clamp(s_.miterLimit, 1.0, 100.0), kFar) + 2;
      const QRectF box = QRectF(picture_).adjusted(-reach, -reach, reach, reach);
      // A path whose control points all lie in the box would lose nothing by cutting, so it is
      // dashed whole however many dashes it has.
      if (std::isfinite(dashes) && dashes > kCutDashesAbove && !box.contains(pixelPath.controlPointRect())) {
        runs = CutToBox(logical, t_, box);
        cut = true;
        double length = 0;
        for (const DashRun& r : runs) length += r.path.length();
        // The limit is then applied to what is left after cutting, so a huge path that shows only
        // a short stretch can still be drawn with its stretched pen.
        dashes = length / period;
      }
      ok = std::isfinite(dashes) && dashes <= kMaxOutlineDashes;
    }
    if (ok) {
      QPainterPath outline;
      if (!cut) {
        outline = t_.map(stroker.createStroke(logical));
      } else {
        for (const DashRun& r : runs) {
          // The stroker counts the offset in pen widths, as it does the pattern, while runs carry
          // logical units: an offset of 160 with a width of 20 becomes 8.
          stroker.setDashOffset(r.offset / w);
          outline.addPath(t_.map(stroker.createStroke(r.path)));
        }
      }
      // The outline overlaps itself at joins and crossings. Under the odd-even rule those overlaps
      // would become holes.
      outline.setFillRule(Qt::WindingFill);
      painter_->fillPath(outline, pen.color());
      return;
    }
  }
  // The solid background line has to go down first, so that the dashes land on top of it.
  if (GapsOpaque()) painter_->strokePath(pixelPath, GapPen());
  painter_->strokePath(pixelPath, MakePen());
}

void MetaPlayer::Fill(const QPainterPath& pixelPath, const LogBrush& brush) {
  if (!BrushVisible(brush) || s_.rop2 == R2_NOP) return;
  if (!painter_) return;
  if (Tiled(brush)) {
    QPoint tileOrigin;
    const QImage tile = brush.style == LogBrush::Style::Pattern ? PatternTile(brush, &tileOrigin)
                                                                 : MakeBrush(brush).textureImage();
    FillWithTile(*surface_, rows_, pixelPath, tile, s_.rop2, s_.clipped, s_.clip, origin_, tileOrigin);
    return;
  }
  ApplyClip();
  ApplyRop(s_.rop2);
  // Filled at pixel centres too, so that fill and outline meet without a gap;
  // a pixel whose centre lies on a top or left edge is inside.
  painter_->fillPath(pixelPath, MakeBrush(brush));
}

void MetaPlayer::Figure(QPainterPath shape, bool fill, bool closed) {
  shape.setFillRule(s_.winding ? Qt::WindingFill : Qt::OddEvenFill);
  if (inPath_) {
    path_.addPath(shape);
    figureOpen_ = false;
    return;
  }
  NoteStroked(shape.boundingRect());
  const bool many = fill && closed && TooManyPointsToPaint(shape);
  if (many && !painter_)
    for (const QPolygonF& q : shape.toSubpathPolygons()) NoteManyPointFill(q);
  if (!painter_) return;
  if (many) {
    FillMany(shape, s_.brush);
    Stroke(shape);
    return;
  }
  if (!Prepare(fill && closed)) {
    if (fill && closed) Fill(shape, s_.brush);
    Stroke(shape);
    return;
  }
  painter_->drawPath(shape);
}

// True when the pen's mapped width differs clearly between the two directions. A pen of 20 by 10
// pixels qualifies, since the difference of 10 exceeds a quarter of 20; one of 12 by 10 does not,
// since 2 is below 3. Thin pens and those at the width limit are left to the ordinary stroke.
bool MetaPlayer::WidePenStretched() const {
  const LogPen& lp = s_.pen;
  if (lp.cosmetic || lp.width <= 0 || (Aligned(t_) && std::fabs(std::fabs(t_.m11()) - std::fabs(t_.m22())) < 1e-9)) return false;
  const double wx = MapWidth(lp.width), wy = MapHeight(lp.width);
  const double big = std::max(wx, wy), small = std::min(wx, wy);
  return big > 1.5 && big - small > 0.25 * big && big < kMaxPenWidth;
}

// Sets the painter's pen and brush for a figure drawn in one call; false
// when the outline must be drawn on its own (a stretched wide pen).
bool MetaPlayer::Prepare(bool fill) {
  // The caller must already have tested painter_. All refusals come before the painter is touched,
  // so a false return leaves its state as it was.
  if (WidePenStretched() && PenVisible()) return false;
  if (fill && Tiled(s_.brush)) return false;
  if (GapsOpaque()) return false;  // the gaps are stroked first
  ApplyClip();
  ApplyRop(s_.rop2);
  const bool brush = fill && BrushVisible(s_.brush) && s_.rop2 != R2_NOP;
  painter_->setBrush(brush ? MakeBrush(s_.brush) : QBrush());
  painter_->setPen(PenVisible() ? MakePen() : QPen(Qt::NoPen));
  return true;
}

// The box of a rectangle-based figure as a transform of the unit square
// into pixel coordinates: [l, r) x [t, b) covers pixels L .. R-1, so the
// outline runs through the centres of L and R-1.
QTransform MetaPlayer::BoxTransform(double l, double t, double r, double b, bool insideFrame) const {
  // Edges mapped to 10 and 20 give L = 10 and R = 19, so the unit square is scaled by 9 and moved
  // to 10. Taking the minimum and maximum undoes mirroring, so an aligned box never has a negative
  // size.
  if (Aligned(t_)) {
    const QPoint a = MapRound(l, t), c = MapRound(r, b);
    double L = std::min(a.x(), c.x()), T = std::min(a.y(), c.y());
    double R = std::max(a.x(), c.x()) - 1, B = std::max(a.y(), c.y()) - 1;
    // An empty box, where both edges map to 10, would give R = 9; it collapses onto one line
    // instead of turning inside out.
    if (R < L) R = L;
    if (B < T) B = T;
    // The outline moves inwards by half of what the pen has beyond one pixel: a 5-pixel pen on 10
    // .. 19 runs at 12 .. 17. A pen too wide for the box stops at the middle, so the sides cannot
    // cross.
    if (insideFrame) {
      const double in = std::max(0.0, (PenPixels() - 1) / 2);
      L = std::min(L + in, (L + R) / 2);
      R = std::max(R - in, L);
      T = std::min(T + in, (T + B) / 2);
      B = std::max(B - in, T);
    }
    return QTransform(R - L, 0, 0, B - T, L, T);
  }
  // Qt applies the left factor first: from the unit square to logical units, then to pixels. The
  // order cannot be swapped.
  const QTransform unitToLogical(r - l, 0, 0, b - t, l, t);
  return unitToLogical * t_;
}

void MetaPlayer::Rectangle(double l, double t, double r, double b) {
  const QTransform box = BoxTransform(l, t, r, b, s_.pen.style == PS_INSIDEFRAME);
  const LogPen& pen = s_.pen;
  // An open path bracket, a rotated picture, a wide pen or a dashed one needs the general route
  // through Figure.
  if (!inPath_ && Aligned(t_) && PenPixels() <= 1 &&
      (pen.null || !IsDashedStyle(pen.style))) {
    // The common case, without building a path: pixels L .. R of the box.
    const QRect px(int(box.dx()), int(box.dy()), int(box.m11()), int(box.m22()));
    NoteStroked(QRectF(px));
    if (!painter_) return;
    ApplyClip();
    ApplyRop(s_.rop2);
    // The fill leaves the last column and row to the outline. For edges at 10 and 20 it covers
    // pixels 10 to 18 and the outline 10 to 19, so with an invisible pen the figure is one pixel
    // smaller.
    if (BrushVisible(s_.brush) && s_.rop2 != R2_NOP && px.width() > 0 && px.height() > 0) {
      if (Tiled(s_.brush)) {
        QPainterPath p;
        p.addRect(QRectF(px));
        Fill(p, s_.brush);
      } else {
        painter_->fillRect(px, MakeBrush(s_.brush));
      }
    }
    if (PenVisible()) {
      painter_->setPen(MakePen());
      painter_->setBrush(Qt::NoBrush);
      painter_->drawRect(px);
    }
    return;
  }
  QPainterPath p;
  p.addPolygon(box.map(QPolygonF(QRectF(0, 0, 1, 1))));
  p.closeSubpath();
  Figure(p, true, true);
}

// cw and ch are the full width and height of the corner ellipse. With a box 200 wide and cw = 50
// the ratio is 0.25, and 25 percent of the half box of 100 is a radius of 25, half of cw. Larger
// corners are held at the whole half box.
void MetaPlayer::RoundRect(double l, double t, double r, double b, double cw, double ch) {
  const QTransform box = BoxTransform(l, t, r, b, s_.pen.style == PS_INSIDEFRAME);
  const double w = std::fabs(r - l), h = std::fabs(b - t);
  const double rx = w > 0 ? std::clamp(std::fabs(cw) / w, 0.0, 1.0) : 0;
  const double ry = h > 0 ? std::clamp(std::fabs(ch) / h, 0.0, 1.0) : 0;
  QPainterPath unit;
  unit.addRoundedRect(QRectF(0, 0, 1, 1), rx * 100, ry * 100, Qt::RelativeSize);  // percent of the half box
  Figure(box.map(unit), true, true);
}

void MetaPlayer::Ellipse(double l, double t, double r, double b) {
  const QTransform box = BoxTransform(l, t, r, b, s_.pen.style == PS_INSIDEFRAME);
  if (!inPath_ && Aligned(t_)) {
    const QRectF rect(box.dx(), box.dy(), box.m11(), box.m22());
    NoteStroked(rect);
    if (!painter_) return;
    // When Prepare refuses, the ellipse goes on to Figure as a path. The bounds are then noted a
    // second time, which changes nothing, as they are only united.
    if (Prepare(true)) {
      painter_->drawEllipse(rect);
      return;
    }
  }
  QPainterPath unit;
  unit.addEllipse(QRectF(0, 0, 1, 1));
  Figure(box.map(unit), true, true);
}

// Builds the arc in the unit square, where the ellipse is a circle and angles are plain, and maps
// it out through the box transform. This makes rotated and sheared pictures work with the same
// code. The ends of the curve are returned in pixels when asked for.
QPainterPath MetaPlayer::ArcPath(ArcKind kind, double l, double t, double r, double b, double xs, double ys, double xe,
                                 double ye, QPointF* startPx, QPointF* endPx) const {
  const QTransform box = BoxTransform(l, t, r, b, s_.pen.style == PS_INSIDEFRAME && kind != ArcKind::Arc &&
                                                      kind != ArcKind::ArcTo);
  bool invertible = false;
  // A box without width or height has no inverse. Both angles then stay 0, which the code below
  // reads as a full turn.
  const QTransform inv = box.inverted(&invertible);
  // The radials' points, in pixel coordinates and then in the unit square.
  const QPointF sp = QPointF(MapRound(xs, ys)), ep = QPointF(MapRound(xe, ye));
  double as = 0, ae = 0;
  if (invertible) {
    // Device y grows downwards while Qt's arc angles grow counter-clockwise, hence the minus sign
    // on y.
    const QPointF us = inv.map(sp), ue = inv.map(ep);
    as = std::atan2(-(us.y() - 0.5), us.x() - 0.5) * 180 / M_PI;
    ae = std::atan2(-(ue.y() - 0.5), ue.x() - 0.5) * 180 / M_PI;
  }
  // Counter-clockwise as seen on the device, unless the direction is clockwise.
  const bool deviceCcw = !s_.clockwise;
  // A box transform with a negative determinant mirrors the figure, so the turn in the unit square
  // must be reversed to look right on the device.
  const bool unitCcw = (Det(box) >= 0) == deviceCcw;
  double sweep;
  if (unitCcw) {
    // Adding 720 keeps the argument of fmod positive. From 90 to 0 degrees the sweep is 630 mod
    // 360 = 270 counter-clockwise, and in the branch below 810 mod 360 = 90, taken as -90. Equal
    // angles mean the whole ellipse, not an empty arc.
    sweep = std::fmod(ae - as + 720, 360);
    if (sweep <= 1e-9) sweep = 360;
  } else {
    sweep = -std::fmod(as - ae + 720, 360);
    if (sweep >= -1e-9) sweep = -360;
  }
  const QRectF unitRect(0, 0, 1, 1);
  QPainterPath unit;
  if (kind == ArcKind::Pie) {
    unit.moveTo(0.5, 0.5);
    unit.arcTo(unitRect, as, sweep);
    unit.closeSubpath();
  } else {
    unit.arcMoveTo(unitRect, as);
    unit.arcTo(unitRect, as, sweep);
    if (kind == ArcKind::Chord) unit.closeSubpath();
  }
  if (startPx || endPx) {
    QPainterPath s, e;
    s.arcMoveTo(unitRect, as);
    e.arcMoveTo(unitRect, as + sweep);
    if (startPx) *startPx = box.map(s.currentPosition());
    if (endPx) *endPx = box.map(e.currentPosition());
  }
  return box.map(unit);
}

void MetaPlayer::ArcFigure(ArcKind kind, double l, double t, double r, double b, double xs, double ys, double xe,
                           double ye) {
  QPointF startPx, endPx;
  QPainterPath p = ArcPath(kind, l, t, r, b, xs, ys, xe, ye, &startPx, &endPx);
  if (kind == ArcKind::ArcTo) {
    QPainterPath q;
    q.moveTo(QPointF(MapRound(s_.position.x(), s_.position.y())));
    q.lineTo(startPx);
    q.connectPath(p);
    SetPositionFromPixel(endPx);
    if (inPath_) {
      AddFromPosition(q);
      return;
    }
    Figure(q, false, false);
    return;
  }
  Figure(p, kind != ArcKind::Arc, kind != ArcKind::Arc);
}

void MetaPlayer::AngleArc(double x, double y, double radius, double start, double sweep) {
  if (!std::isfinite(start) || !std::isfinite(sweep)) return;
  sweep = std::clamp(sweep, -3600.0, 3600.0);
  radius = std::min(radius, kFar);
  start = std::fmod(start, 360.0);
  QPainterPath logical;
  const QRectF rect(x - radius, y - radius, 2 * radius, 2 * radius);
  logical.moveTo(s_.position);
  QPainterPath arc;
  arc.arcMoveTo(rect, start);
  logical.lineTo(arc.currentPosition());
  logical.arcTo(rect, start, sweep);
  const QPointF endLogical = logical.currentPosition();
  QPainterPath px = t_.map(logical);
  s_.position = QPoint(int(std::lround(std::clamp(endLogical.x(), -kFar, kFar))),
                       int(std::lround(std::clamp(endLogical.y(), -kFar, kFar))));
  if (inPath_) {
    AddFromPosition(px);
    return;
  }
  Figure(px, false, false);
}

// Turns a pixel back into whole logical units for the current position. The clamp keeps the value
// within the range of int, and a transform without an inverse leaves the position alone.
void MetaPlayer::SetPositionFromPixel(QPointF px) {
  bool ok = false;
  const QPointF l = t_.inverted(&ok).map(px);
  if (ok)
    s_.position = QPoint(int(std::lround(std::clamp(l.x(), -kFar, kFar))), int(std::lround(std::clamp(l.y(), -kFar, kFar))));
}

void MetaPlayer::LineTo(double x, double y) {
  const QPoint a = MapRound(s_.position.x(), s_.position.y()), b = MapRound(x, y);
  s_.position = QPoint(int(std::clamp(x, -kFar, kFar)), int(std::clamp(y, -kFar, kFar)));
  if (inPath_) {
    QPainterPath p(a);
    p.lineTo(b);
    AddFromPosition(p);
    return;
  }
  NoteStroked(QRectF(a, b));
  if (!painter_ || !PenVisible()) return;
  ApplyClip();
  ApplyRop(s_.rop2);
  // The end point is left out, as the recording device does, for thin pens.
  if (WidePenStretched()) {
    QPainterPath p;
    p.moveTo(a);
    p.lineTo(b);
    Stroke(p);
    return;
  }
  if (GapsOpaque()) {
    painter_->setPen(GapPen());
    painter_->drawLine(QLineF(a, b));
  }
  painter_->setPen(MakePen());
  painter_->drawLine(QLineF(a, b));
}

// Unlike MapRound, this does not round to pixels; results are passed through Clamp to bound wild
// coordinates.
QPolygonF MetaPlayer::MapPoints(const std::vector<QPointF>& pts) const {
  QPolygonF poly;
  poly.reserve(qsizetype(pts.size()));
  // Points keep their fractions: a finely drawn curve stays smooth at any size.
  for (const QPointF& p : pts) poly.push_back(Clamp(t_.map(p)));
  return poly;
}

// Outside a path the points go straight to the painter. A pen that Prepare refuses, or an open
// path bracket, takes the longer way through Figure.
void MetaPlayer::Polyline(const std::vector<QPointF>& pts) {
  if (pts.empty()) return;
  if (!inPath_) {
    const QPolygonF q = MapPoints(pts);
    NoteStroked(q.boundingRect());
    if (!painter_ || !PenVisible()) return;
    if (Prepare(false)) {
      painter_->drawPolyline(q);
      return;
    }
  }
  QPainterPath p;
  p.addPolygon(MapPoints(pts));
  Figure(p, false, false);
}

// A figure drawn on from the current position: the position moves to its
// last point (in logical units), and the figure joins an open path or is
// drawn.
void MetaPlayer::EndOpenFigure(const QPainterPath& p, QPointF last) {
  s_.position = QPoint(int(std::clamp(last.x(), -kFar, kFar)), int(std::clamp(last.y(), -kFar, kFar)));
  if (inPath_) {
    AddFromPosition(p);
    return;
  }
  Figure(p, false, false);
}

// `p` starts at the current position. It goes on with the path's open
// figure, or starts a figure of its own there: joining it to the figure
// before (which the painter's connectPath does, dropping the move between)
// would make several figures one polygon.
void MetaPlayer::AddFromPosition(const QPainterPath& p) {
  if (figureOpen_)
    path_.connectPath(p);
  else
    path_.addPath(p);
  figureOpen_ = true;
}

void MetaPlayer::PolylineTo(const std::vector<QPointF>& pts) {
  if (pts.empty()) return;
  QPainterPath p;
  p.moveTo(QPointF(MapRound(s_.position.x(), s_.position.y())));
  for (const QPointF& q : MapPoints(pts)) p.lineTo(q);
  EndOpenFigure(p, pts.back());
}

void MetaPlayer::Polygon(const std::vector<QPointF>& pts) {
  if (pts.size() < 2) return;
  if (!inPath_) {
    const QPolygonF q = MapPoints(pts);
    NoteStroked(q.boundingRect());
    if (q.size() > kPaintedPoints) NoteManyPointFill(q);
    if (!painter_) return;
    if (q.size() <= kPaintedPoints && Prepare(true)) {
      painter_->drawPolygon(q, s_.winding ? Qt::WindingFill : Qt::OddEvenFill);
      return;
    }
  }
  QPainterPath p;
  p.addPolygon(MapPoints(pts));
  p.closeSubpath();
  Figure(p, true, true);
}

// All polygons go into one path, so the fill rule works across them: under the odd-even rule, a
// polygon inside another cuts a hole. Drawing them one by one would fill it.
void MetaPlayer::PolyPolygon(const std::vector<std::vector<QPointF>>& polys) {
  QPainterPath p;
  for (const auto& poly : polys) {
    if (poly.size() < 2) continue;
    p.addPolygon(MapPoints(poly));
    p.closeSubpath();
  }
  if (p.isEmpty()) return;
  Figure(p, true, true);
}

// Each line is its own subpath with no connection to the next. Empty ones are skipped, and nothing
// is drawn if none remain.
void MetaPlayer::PolyPolyline(const std::vector<std::vector<QPointF>>& polys) {
  QPainterPath p;
  for (const auto& poly : polys)
    if (!poly.empty()) p.addPolygon(MapPoints(poly));
  if (p.isEmpty()) return;
  Figure(p, false, false);
}

// Takes three points for each curve, from index first on. With 8 points and first = 1 it adds
// curves at 1 and 4 and ignores the last point, as no full triple is left.
static void AddBeziers(QPainterPath& p, const QPolygonF& q, int first) {
  for (int i = first; i + 2 < q.size(); i += 3) p.cubicTo(q[i], q[i + 1], q[i + 2]);
}

void MetaPlayer::PolyBezier(const std::vector<QPointF>& pts) {
  if (pts.size() < 4) return;
  const QPolygonF q = MapPoints(pts);
  QPainterPath p;
  p.moveTo(q[0]);
  AddBeziers(p, q, 1);
  Figure(p, false, false);
}

void MetaPlayer::PolyBezierTo(const std::vector<QPointF>& pts) {
  if (pts.size() < 3) return;
  const QPolygonF q = MapPoints(pts);
  QPainterPath p;
  p.moveTo(QPointF(MapRound(s_.position.x(), s_.position.y())));
  AddBeziers(p, q, 0);
  // The position must go to the end of the last curve drawn, not to a leftover point: of 7 points
  // 6 are used, and it moves to pts[5].
  const size_t used = pts.size() / 3 * 3;
  EndOpenFigure(p, pts[used - 1]);
}

void MetaPlayer::PolyDraw(const std::vector<QPointF>& pts, const std::vector<uint8_t>& types) {
  const QPolygonF q = MapPoints(pts);
  QPainterPath p;
  QPointF figureStart = QPointF(MapRound(s_.position.x(), s_.position.y()));
  p.moveTo(figureStart);
  for (size_t i = 0; i < pts.size() && i < types.size(); ++i) {
    const uint8_t ty = types[i] & 0x06;
    if (ty == 0x06) {  // PT_MOVETO
      p.moveTo(q[int(i)]);
      figureStart = q[int(i)];
    } else if (ty == 0x02) {  // PT_LINETO
      p.lineTo(q[int(i)]);
    } else if (ty == 0x04 && i + 2 < pts.size()) {  // PT_BEZIERTO
      p.cubicTo(q[int(i)], q[int(i + 1)], q[int(i + 2)]);
      i += 2;
    }
    if (types[std::min(i, types.size() - 1)] & 0x01) p.closeSubpath();  // PT_CLOSEFIGURE
  }
  if (!pts.empty()) {
    const QPointF last = pts.back();
    s_.position = QPoint(int(std::clamp(last.x(), -kFar, kFar)), int(std::clamp(last.y(), -kFar, kFar)));
  }
  if (inPath_) {
    // Points from a move on start a figure of their own; lines and curves
    // before the first move go on from the current position.
    if (pts.empty() || types.empty()) return;
    if ((types[0] & 0x06) != 0x06)
      AddFromPosition(p);
    else
      path_.addPath(p);
    figureOpen_ = !(types[std::min(pts.size(), types.size()) - 1] & 0x01);
    return;
  }
  Figure(p, false, false);
}

void MetaPlayer::SetPixel(double x, double y, Colour c) {
  const QPoint p = MapRound(x, y);
  Note(QRectF(p, QSizeF(1, 1)));
  if (!painter_) return;
  ApplyClip();
  // A single pixel is set whatever the current mix mode is. ApplyRop remembers this change, so the
  // next figure switches back by itself.
  ApplyRop(R2_COPYPEN);
  painter_->fillRect(QRect(p, QSize(1, 1)), ToQColor(c));
}

void MetaPlayer::FloodFill(double x, double y, Colour c, bool border) {
  const QPoint p = MapRound(x, y);
  metFloodFill_ = drewAnything_ = true;
  if (!painter_ || !target_ || banded_) return;
  if (s_.brush.style == LogBrush::Style::Null) return;
  painter_->end();
  {
    Canvas canvas(*target_);
    if (s_.brush.style == LogBrush::Style::Solid)
      canvas.brush = Brush::Solid(s_.brush.colour);
    else if (s_.brush.style == LogBrush::Style::Pattern && s_.brush.HasPattern()) {
      QPoint tileOrigin;  // the whole picture: the tile starts at its origin
      canvas.brush = Brush::Pattern(Bitmap::FromQImage(PatternTile(s_.brush, &tileOrigin)));
    }
    else
      canvas.brush = Brush::Solid(s_.brush.colour);
    canvas.FloodFill(p.x(), p.y(), c, border ? FillStyle::fsBorder : FillStyle::fsSurface);
  }
  BeginPainting();
}

// QRect takes its second corner as inclusive, hence the minus one: edges at 10 and 20 give pixels
// 10 to 19, a width of 10. Equal edges give an empty rectangle.
QRect MetaPlayer::DeviceRect(double l, double t, double r, double b) const {
  const QPoint a = MapRound(l, t), c = MapRound(r, b);
  return QRect(QPoint(std::min(a.x(), c.x()), std::min(a.y(), c.y())),
               QPoint(std::max(a.x(), c.x()) - 1, std::max(a.y(), c.y()) - 1));
}

void MetaPlayer::FillRectWith(double l, double t, double r, double b, const LogBrush& brush) {
  QPainterPath p;
  if (Aligned(t_)) {
    p.addRect(QRectF(DeviceRect(l, t, r, b)).adjusted(0, 0, 1, 1));
  } else {
    QPainterPath q;
    q.addRect(QRectF(QPointF(l, t), QPointF(r, b)));
    p = t_.map(q);
  }
  NotePath(p);
  if (!painter_) return;
  const int rop = s_.rop2;
  // Fill takes its mode from the state, so the state is changed for this one call and restored
  // right after.
  s_.rop2 = R2_COPYPEN;
  Fill(p, brush);
  s_.rop2 = rop;
}

void MetaPlayer::PatBlt(double l, double t, double w, double h, uint32_t rop) {
  QPainterPath p;
  if (Aligned(t_)) {
    p.addRect(QRectF(DeviceRect(l, t, l + w, t + h)).adjusted(0, 0, 1, 1));
  } else {
    QPainterPath q;
    q.addRect(QRectF(l, t, w, h));
    p = t_.map(q);
  }
  NotePath(p);
  if (!painter_) return;
  LogBrush b = s_.brush;
  int rop2 = R2_COPYPEN;
  // The upper 16 bits hold the operation's code: 0x5A0049 >> 16 is 0x5A, which XORs the brush into
  // the picture. Codes without a case of their own paint the brush plainly.
  switch (rop >> 16) {
    case 0xF0: break;                                    // PATCOPY
    case 0x5A: rop2 = R2_XORPEN; break;                  // PATINVERT
    case 0x55: rop2 = R2_NOT; b = LogBrush(); break;     // DSTINVERT
    case 0x00: b = LogBrush(); b.colour = 0; break;      // BLACKNESS
    case 0xFF: b = LogBrush(); b.colour = 0xFFFFFF; break;  // WHITENESS
    case 0xAA: return;                                   // D: nothing
    default: break;
  }
  const int saved = s_.rop2;
  s_.rop2 = rop2;
  Fill(p, b);
  s_.rop2 = saved;
}

void MetaPlayer::FillRegion(const QRegion& devRgn, const LogBrush& brush) {
  Note(devRgn.boundingRect());
  if (!painter_) return;
  QPainterPath p;
  p.addRegion(devRgn);
  Fill(p, brush);
}

// A point is inner when the points w to its left and right and h above and below are in the region
// too; the rest is the frame. For columns 0 to 9 and w = 2, the shifted copies leave 2 to 7, so
// two columns frame each side. A region too narrow for that is filled whole.
void MetaPlayer::FrameRegion(const QRegion& devRgn, const LogBrush& brush, int w, int h) {
  Note(devRgn.boundingRect());
  if (!painter_) return;
  w = std::clamp(w, 1, 1000);
  h = std::clamp(h, 1, 1000);
  QRegion inner = devRgn;
  inner = inner.intersected(devRgn.translated(w, 0)).intersected(devRgn.translated(-w, 0));
  inner = inner.intersected(devRgn.translated(0, h)).intersected(devRgn.translated(0, -h));
  QPainterPath p;
  p.addRegion(devRgn.subtracted(inner));
  Fill(p, brush);
}

void MetaPlayer::InvertRegion(const QRegion& devRgn) {
  Note(devRgn.boundingRect());
  if (!painter_) return;
  QPainterPath p;
  p.addRegion(devRgn);
  const int saved = s_.rop2;
  // Inverting ignores the source colour, so a default brush serves here.
  s_.rop2 = R2_NOT;
  Fill(p, LogBrush());
  s_.rop2 = saved;
}

// --- paths ---

void MetaPlayer::BeginPath() {
  inPath_ = true;
  havePath_ = true;
  figureOpen_ = false;
  path_ = QPainterPath();
}

void MetaPlayer::FillPath() {
  if (inPath_ || !havePath_) return;
  // The fill rule is the one in force now, not the one when the path was begun.
  path_.setFillRule(s_.winding ? Qt::WindingFill : Qt::OddEvenFill);
  NotePath(path_);
  Fill(path_, s_.brush);
  AbortPath();
}

void MetaPlayer::StrokePath() {
  if (inPath_ || !havePath_) return;
  NoteStroked(path_.boundingRect());
  Stroke(path_);
  AbortPath();
}

void MetaPlayer::StrokeAndFillPath() {
  if (inPath_ || !havePath_) return;
  path_.setFillRule(s_.winding ? Qt::WindingFill : Qt::OddEvenFill);
  // The stroked bounds take in the filled area as well, so one note covers both steps.
  NoteStroked(path_.boundingRect());
  Fill(path_, s_.brush);
  Stroke(path_);
  AbortPath();
}

void MetaPlayer::SelectClipPath(int mode) {
  if (inPath_ || !havePath_) return;
  QRegion rgn;
  const Qt::FillRule rule = s_.winding ? Qt::WindingFill : Qt::OddEvenFill;
  // Without a target the region stays empty but is still passed on, so that the clip state and the
  // path are handled the same way.
  if (target_) {
    // Only the part over the picture matters; a region far larger would cost a rectangle per row.
    path_.setFillRule(rule);
    QPainterPath box;
    box.addRect(QRectF(picture_).adjusted(-2, -2, 2, 2));
    const QPainterPath near = path_.intersected(box);
    for (const QPolygonF& poly : near.toFillPolygons()) rgn += QRegion(poly.toPolygon(), rule);
  }
  SetClipRegionDevice(rgn, mode);
  AbortPath();
}

// Replaces curves by straight lines. Like WidenPath it keeps the path, so that a later fill,
// stroke or clip can use it.
void MetaPlayer::FlattenPath() {
  if (inPath_ || !havePath_) return;
  QPainterPath flat;
  for (const QPolygonF& poly : path_.toSubpathPolygons()) flat.addPolygon(poly);
  path_ = flat;
}

void MetaPlayer::WidenPath() {
  if (inPath_ || !havePath_) return;
  // The path and the pen's width are both in pixels here, so no mapping is needed. The path
  // becomes the shape that the pen would cover.
  QPainterPathStroker stroker(MakePen());
  path_ = stroker.createStroke(path_);
}

}  // namespace metafile
