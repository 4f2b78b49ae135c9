// Wide figures of the canvas: the outline a wide pen paints, as one filled path.
#include <QPainterPath>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

#include "picture/CanvasFigures.h"

namespace canvas_detail {

namespace {

QPainterPath PathOf(const Shape& shape) {
  QPainterPath path;
  for (const Outline& o : shape) {
    if (o.points.empty()) continue;
    path.moveTo(o.points.front());
    for (size_t i = 1; i < o.points.size(); ++i) path.lineTo(o.points[i]);
    if (o.closed) path.closeSubpath();
  }
  return path;
}

// A sampled curve with points further apart (the first and the last kept):
// a wide pen needs far fewer points than the pixel walk of a thin one. The
// step keeps each chord within a sixteenth of a pixel of the curve.
Outline Thinned(const Outline& o) {
  if (!o.curve || o.points.size() < 4) return o;
  const double step = o.bend > 0 ? std::clamp(std::sqrt(0.5 * o.bend), 2.0, 48.0) : 2.0;
  Outline t;
  t.closed = o.closed;
  t.curve = true;
  t.points.push_back(o.points.front());
  for (size_t i = 1; i + 1 < o.points.size(); ++i) {
    const QPointF d = o.points[i] - t.points.back();
    if (d.x() * d.x() + d.y() * d.y() >= step * step) t.points.push_back(o.points[i]);
  }
  t.points.push_back(o.points.back());
  return t;
}

}  // namespace

QPainterPath StrokeOf(const Shape& shapeIn, const PenInfo& pen) {
  Shape shape;
  for (const Outline& o : shapeIn) shape.push_back(Thinned(o));
  QPainterPathStroker stroker;
  stroker.setWidth(pen.width);
  stroker.setCapStyle(pen.cap);
  stroker.setJoinStyle(pen.join);
  stroker.setMiterLimit(10);
  if (!pen.dashes.empty()) stroker.setDashPattern(QList<qreal>(pen.dashes.begin(), pen.dashes.end()));
  QPainterPath stroke = stroker.createStroke(PathOf(shape));
  stroke.setFillRule(Qt::WindingFill);
  return stroke;
}

Rect BoundsOf(const Shape& shape, double margin) {
  double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
  for (const Outline& o : shape)
    for (const QPointF& p : o.points) {
      x0 = std::min(x0, p.x());
      y0 = std::min(y0, p.y());
      x1 = std::max(x1, p.x());
      y1 = std::max(y1, p.y());
    }
  if (x0 > x1) return {};
  auto clampInt = [](double v) { return int(std::clamp(v, -1e9, 1e9)); };
  return {clampInt(std::floor(x0 - margin)), clampInt(std::floor(y0 - margin)), clampInt(std::ceil(x1 + margin)) + 1,
          clampInt(std::ceil(y1 + margin)) + 1};
}

}  // namespace canvas_detail
