#pragma once
// Internal figures of the canvas: outlines, the resolved pen, and the pixel
// walks and stroke outlines the figures are drawn with.
#include <QPainterPath>
#include <QPoint>
#include <QPointF>
#include <algorithm>
#include <vector>

#include "picture/Canvas.h"
#include "picture/Rect.h"

namespace canvas_detail {

constexpr double kPi = 3.14159265358979323846;

struct Outline {
  std::vector<QPointF> points;
  bool closed = false;
  bool curve = false;  // a sampled curve: its pixel steps are thinned
  double bend = 0;     // the curve's smallest radius of curvature (0: unknown)
  // The first `exactPoints` points are the centres of the very pixels to
  // paint, in order: the thinning keeps them.
  size_t exactPoints = 0;
};

// The smallest radius of curvature of an ellipse with radii a and b.
inline double EllipseBend(double a, double b) {
  const double hi = std::max(a, b), lo = std::min(a, b);
  return hi > 0 ? lo * lo / hi : 0;
}
using Shape = std::vector<Outline>;


// What a pen draws.
struct PenInfo {
  bool none = false;
  bool cosmetic = true;
  double width = 1;
  std::vector<int> pattern;   // cosmetic: on, off, on, ... in pixels; empty = solid
  std::vector<qreal> dashes;  // wide: on, off, ... in pen widths; empty = solid
  Qt::PenCapStyle cap = Qt::RoundCap;
  Qt::PenJoinStyle join = Qt::RoundJoin;
};

// The pen a figure is drawn with: cosmetic or wide, its pattern, caps and joins.
PenInfo Resolve(const Pen& pen);

inline QPointF Centre(int x, int y) { return {x + 0.5, y + 0.5}; }

// The pixels a cosmetic pen paints along a shape inside `clip`; with
// `sortedOnce` each pixel once, sorted by row and column (copying a pixel
// twice needs neither).
std::vector<QPoint> CosmeticPixels(const Shape& shape, const std::vector<int>& pattern, const Rect& clip,
                                   bool sortedOnce);

// The one-pixel outline of the ellipse in the box r, counter-clockwise from the right.
std::vector<QPoint> EllipseRing(const Rect& r);

// The outline a wide pen paints along a shape, as one filled path.
QPainterPath StrokeOf(const Shape& shape, const PenInfo& pen);

// The pixels that hold every point of the shape, widened by `margin`.
Rect BoundsOf(const Shape& shape, double margin);

}  // namespace canvas_detail
