// Figures of the canvas: pens, brushes, lines, polygons and the box figures.
//
// Geometry is built in continuous picture coordinates, where pixel (x, y)
// is the unit square from (x, y) to (x + 1, y + 1) and its centre is
// (x + 0.5, y + 0.5). A one-pixel (cosmetic) pen walks the outline pixel by
// pixel with its own line stepping, so that LineTo leaves its end point out
// and the dash pattern is exact; a wide pen is turned into one stroke outline
// and filled once. Either way every pixel of a figure's pen is touched once,
// and so is every pixel of its brush, which never lies under the pen: in
// the inverting mode a figure drawn twice gives the picture back exactly.
#include "picture/Canvas.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "picture/CanvasFigures.h"
#include "picture/CanvasRaster.h"
#include "picture/CanvasSurface.h"
#include "picture/RowThreads.h"

using namespace canvas_detail;

namespace {

// --- curve sampling -------------------------------------------------------

// Appends points of the ellipse arc about (cx, cy) with radii rx, ry from the
// parameter t0 over `sweep` radians, counter-clockwise on the screen.
void AppendArc(std::vector<QPointF>& pts, double cx, double cy, double rx, double ry, double t0, double sweep) {
  const double r = std::max(rx, ry);
  // About one point per pixel along the curve; the pixel walk joins them.
  const int n = int(std::clamp(std::ceil(std::abs(sweep) * r) + 4, 2.0, double(1 << 17)));
  for (int i = 0; i <= n; ++i) {
    const double t = t0 + sweep * i / n;
    pts.emplace_back(cx + rx * std::cos(t), cy - ry * std::sin(t));
  }
}

struct Box {
  double l, t, r, b;
};

// The box [left, right) x [top, bottom) moved inwards by d on every side.
Box Inset(int left, int top, int right, int bottom, double d) {
  Box box{left + d, top + d, right - d, bottom - d};
  if (box.r < box.l) box.l = box.r = (double(left) + right) / 2.0;
  if (box.b < box.t) box.t = box.b = (double(top) + bottom) / 2.0;
  return box;
}

double PenInset(const PenInfo& pen) { return pen.none ? 0.0 : pen.width / 2.0; }

// The parameter at which the radial through (x, y) meets the ellipse.
double RadialParameter(double cx, double cy, double rx, double ry, int x, int y) {
  const double dx = x + 0.5 - cx, dy = cy - (y + 0.5);
  if (rx <= 0 || ry <= 0) return std::atan2(dy, dx);
  return std::atan2(dy / ry, dx / rx);
}

}  // namespace

// --- drawing a shape -------------------------------------------------------

namespace {

// The polygons of a shape's interior.
std::vector<canvas_detail::Polygon> PolygonsOf(const Shape& shape) {
  std::vector<canvas_detail::Polygon> out;
  for (const Outline& o : shape)
    if (o.points.size() >= 3) out.push_back(o.points);
  return out;
}

std::vector<canvas_detail::Polygon> PolygonsOf(const QPainterPath& path) {
  std::vector<canvas_detail::Polygon> out;
  for (const QPolygonF& p : path.toSubpathPolygons()) out.emplace_back(p.begin(), p.end());
  return out;
}

struct Run {
  int x0, x1;
};

// Draws the outline `stroke` with the pen and the interior `fill` with the
// brush (fill may be empty). The brush covers only what the pen leaves.
// Nothing is drawn outside `within` when it is given.
void DrawShape(Bitmap& target, const Pen& pen, const Brush& brush, const Shape& stroke, const Shape& fill,
               bool windingFill, const Rect* within = nullptr) {
  const PenInfo info = Resolve(pen);
  const bool penOn = !info.none && !stroke.empty();
  const bool brushOn = !fill.empty() && brush.style != BrushStyle::bsClear &&
                       !(brush.style == BrushStyle::bsPattern && (!brush.pattern || brush.pattern->IsEmpty()));
  if (!penOn && !brushOn) return;

  double margin = 1;
  if (penOn && !info.cosmetic) margin = info.width * (info.join == Qt::MiterJoin ? 5.0 : 1.0) + 2;
  Rect bounds;
  if (penOn) bounds = BoundsOf(stroke, margin);
  if (brushOn) bounds = bounds.United(BoundsOf(fill, 1));
  if (within) bounds = bounds.Intersected(*within);
  Surface surface(target, bounds);
  if (surface.Empty()) return;
  const Rect area = surface.Area();
  const uint32_t penWord = surface.Src(pen.colour);
  const PenMode mode = pen.mode;
  auto penRun = [&](int y, int x0, int x1) {
    uint32_t* row = &surface.At(x0, y);
    if (mode == PenMode::pmCopy)
      std::fill(row, row + (x1 - x0), penWord);
    else
      for (int i = 0; i < x1 - x0; ++i) Plot(row[i], penWord, mode);
  };

  std::vector<QPoint> penPixels;
  std::vector<canvas_detail::Polygon> penPolygons;
  if (penOn) {
    if (info.cosmetic)
      penPixels = CosmeticPixels(stroke, info.pattern, area, brushOn || mode != PenMode::pmCopy);
    else
      penPolygons = PolygonsOf(StrokeOf(stroke, info));
  }

  if (!brushOn) {
    if (info.cosmetic) {
      for (const QPoint& p : penPixels)
        if (area.Contains(p.x(), p.y())) Plot(surface.At(p.x(), p.y()), penWord, mode);
    } else {
      ScanPolygons(penPolygons, true, area, penRun);
    }
    surface.Finish();
    return;
  }

  // The pen's runs row by row, so that the brush can leave them out.
  std::vector<std::vector<Run>> penRows(size_t(area.Height()));
  if (info.cosmetic) {
    for (const QPoint& p : penPixels) {  // sorted by row, then column
      if (!area.Contains(p.x(), p.y())) continue;
      std::vector<Run>& row = penRows[size_t(p.y() - area.top)];
      if (!row.empty() && row.back().x1 == p.x())
        ++row.back().x1;
      else
        row.push_back({p.x(), p.x() + 1});
    }
  } else {
    ScanPolygons(penPolygons, true, area,
                 [&](int y, int x0, int x1) { penRows[size_t(y - area.top)].push_back({x0, x1}); });
  }

  const BrushSampler sampler(brush, target);
  auto brushRun = [&](int y, int x0, int x1) {
    uint32_t* row = surface.Row(y);
    for (int x = x0; x < x1; ++x) {
      uint32_t word;
      if (sampler.Sample(x, y, word)) Plot(row[x - area.left], word, mode);
    }
  };
  ScanPolygons(PolygonsOf(fill), windingFill, area, [&](int y, int x0, int x1) {
    // The parts of [x0, x1) that no pen run covers.
    int x = x0;
    for (const Run& r : penRows[size_t(y - area.top)]) {
      if (r.x1 <= x) continue;
      if (r.x0 >= x1) break;
      if (r.x0 > x) brushRun(y, x, r.x0);
      x = std::max(x, r.x1);
      if (x >= x1) break;
    }
    if (x < x1) brushRun(y, x, x1);
  });
  for (int y = area.top; y < area.bottom; ++y)
    for (const Run& r : penRows[size_t(y - area.top)]) penRun(y, r.x0, r.x1);
  surface.Finish();
}

Shape PolylineShape(const std::vector<QPoint>& points, bool closed) {
  Outline o;
  o.closed = closed;
  o.points.reserve(points.size());
  for (const QPoint& p : points) o.points.push_back(Centre(p.x(), p.y()));
  return {o};
}

}  // namespace

void Canvas::LineTo(int x, int y) {
  const QPoint from = penPos_;
  penPos_ = {x, y};
  DrawShape(*target_, pen, brush, PolylineShape({from, {x, y}}, false), {}, false);
}

void Canvas::Polyline(const std::vector<QPoint>& points) {
  if (points.size() < 2) return;
  DrawShape(*target_, pen, brush, PolylineShape(points, false), {}, false);
}

void Canvas::Polygon(const std::vector<QPoint>& points) {
  if (points.size() < 2) return;
  const Shape shape = PolylineShape(points, true);
  DrawShape(*target_, pen, brush, shape, points.size() >= 3 ? shape : Shape{}, false);
}

void Canvas::PolyBezier(const std::vector<QPoint>& points) {
  if (points.size() < 4) return;
  Outline o;
  o.curve = true;
  o.points.push_back(Centre(points[0].x(), points[0].y()));
  for (size_t i = 1; i + 2 < points.size(); i += 3) {
    const QPointF p0 = Centre(points[i - 1].x(), points[i - 1].y());
    const QPointF p1 = Centre(points[i].x(), points[i].y());
    const QPointF p2 = Centre(points[i + 1].x(), points[i + 1].y());
    const QPointF p3 = Centre(points[i + 2].x(), points[i + 2].y());
    auto len = [](QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); };
    const int n = int(std::clamp(std::ceil((len(p0, p1) + len(p1, p2) + len(p2, p3)) * 2), 2.0, double(1 << 16)));
    for (int k = 1; k <= n; ++k) {
      const double t = double(k) / n, u = 1 - t;
      const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
      o.points.emplace_back(a * p0.x() + b * p1.x() + c * p2.x() + d * p3.x(),
                            a * p0.y() + b * p1.y() + c * p2.y() + d * p3.y());
    }
  }
  DrawShape(*target_, pen, brush, {o}, {}, false);
}

void Canvas::Rectangle(int left, int top, int right, int bottom) {
  const Rect r = Rect{left, top, right, bottom}.Normalized();
  if (r.IsEmpty()) return;
  const PenInfo info = Resolve(pen);
  auto rectShape = [](const Box& b, bool curve) {
    Outline o;
    o.closed = true;
    o.curve = curve;
    o.points = {{b.l, b.t}, {b.r, b.t}, {b.r, b.b}, {b.l, b.b}};
    return Shape{o};
  };
  const double d = PenInset(info);
  const Box inner = Inset(r.left, r.top, r.right, r.bottom, d);
  DrawShape(*target_, pen, brush, rectShape(inner, false), rectShape(inner, false), false);
}

void Canvas::FillRect(const Rect& rect) {
  Surface surface(*target_, rect);
  if (surface.Empty()) return;
  const BrushSampler sampler(brush, *target_);
  if (!sampler.Paints()) return;
  const Rect a = surface.Area();
  // The rows are independent: a big rectangle is shared out over threads.
  ForEachRowBand(a.Height(), BandsForWork(int64_t(a.Width()) * a.Height()), [&](int from, int to) {
    for (int y = a.top + from; y < a.top + to; ++y) {
      uint32_t* row = surface.Row(y);
      if (sampler.IsSolid()) {
        std::fill(row, row + a.Width(), sampler.SolidWord());
        continue;
      }
      for (int i = 0; i < a.Width(); ++i) {
        uint32_t w;
        if (sampler.Sample(a.left + i, y, w)) row[i] = w;
      }
    }
  });
  surface.Finish();
}

void Canvas::FrameRect(const Rect& rect) {
  const Rect r = rect.Normalized();
  if (r.IsEmpty()) return;
  Surface surface(*target_, r);
  if (surface.Empty()) return;
  const BrushSampler sampler(brush, *target_);
  if (!sampler.Paints()) return;
  const Rect a = surface.Area();
  auto put = [&](int x, int y) {
    uint32_t w;
    if (a.Contains(x, y) && sampler.Sample(x, y, w)) surface.At(x, y) = w;
  };
  // Only the visible stretch of each side is walked.
  for (int x = a.left; x < a.right; ++x) {
    put(x, r.top);
    if (r.bottom - 1 != r.top) put(x, r.bottom - 1);
  }
  for (int y = std::max(a.top, r.top + 1); y < std::min(a.bottom, r.bottom - 1); ++y) {
    put(r.left, y);
    if (r.right - 1 != r.left) put(r.right - 1, y);
  }
  surface.Finish();
}

void Canvas::Frame3D(const Rect& rect, Colour topLeft, Colour bottomRight, int width) {
  const Rect r = rect.Normalized();
  if (r.IsEmpty() || width <= 0) return;
  Surface surface(*target_, r);
  if (surface.Empty()) return;
  const Rect a = surface.Area();
  const uint32_t tl = surface.Src(topLeft), br = surface.Src(bottomRight);
  const PenMode mode = pen.mode;
  // Ring k runs along the box inset by k: its top row and left column
  // (without the top-right and bottom-left corners) take the top-left
  // colour, its bottom row and right column the other; a ring one pixel
  // thin is a single line in the bottom-right colour. Each pixel belongs to
  // the ring of its distance to the nearest edge, so the rows of the visible
  // part are walked once, however far the box reaches beyond the picture.
  const int64_t w = width;
  const int64_t boxW = int64_t(r.right) - r.left, boxH = int64_t(r.bottom) - r.top;
  auto put = [&](int x, int y) {
    const int64_t left = int64_t(x) - r.left, right = int64_t(r.right) - 1 - x;
    const int64_t top = int64_t(y) - r.top, bottom = int64_t(r.bottom) - 1 - y;
    const int64_t k = std::min(std::min(left, right), std::min(top, bottom));
    if (k >= w) return;
    const bool thin = boxW - 1 - 2 * k == 0 || boxH - 1 - 2 * k == 0;
    const bool first = !thin && ((top == k && right > k) || (left == k && top > k && bottom > k));
    Plot(surface.At(x, y), first ? tl : br, mode);
  };
  for (int y = a.top; y < a.bottom; ++y) {
    const int64_t dy = std::min(int64_t(y) - r.top, int64_t(r.bottom) - 1 - y);
    if (dy < w) {
      for (int x = a.left; x < a.right; ++x) put(x, y);
      continue;
    }
    // Only the left and right bands, `width` deep.
    const int64_t leftEnd = std::min<int64_t>(a.right, int64_t(r.left) + w);
    for (int64_t x = a.left; x < leftEnd; ++x) put(int(x), y);
    const int64_t rightStart = std::max<int64_t>({int64_t(a.left), leftEnd, int64_t(r.right) - w});
    for (int64_t x = rightStart; x < a.right; ++x) put(int(x), y);
  }
  surface.Finish();
}

void Canvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  const Rect r = Rect{left, top, right, bottom}.Normalized();
  if (r.IsEmpty()) return;
  const PenInfo info = Resolve(pen);
  // A one-pixel pen: the corners are the quarters of the ellipse outline
  // in a box of the corner size (as Ellipse draws it), moved out to the
  // corners, and the brush fills what they enclose.
  const int64_t width = int64_t(r.right) - r.left, height = int64_t(r.bottom) - r.top;
  const int64_t cornerW = std::min<int64_t>(std::abs(int64_t(cornerWidth)), width);
  const int64_t cornerH = std::min<int64_t>(std::abs(int64_t(cornerHeight)), height);
  if (info.cosmetic && !info.none && cornerW > 1 && cornerH > 1 && width + height <= (int64_t(1) << 17)) {
    const Rect corner{r.left, r.top, int(r.left + cornerW), int(r.top + cornerH)};
    const int dx = int(width - cornerW), dy = int(height - cornerH);
    Outline ring;
    ring.closed = true;
    ring.curve = true;
    auto put = [&](QPoint p, int sx, int sy) {
      const QPointF c = Centre(p.x() + sx, p.y() + sy);
      if (ring.points.empty() || ring.points.back() != c) ring.points.push_back(c);
    };
    for (const QPoint& p : EllipseRing(corner)) {
      const int64_t u = 2 * int64_t(p.x()) + 1 - (int64_t(corner.left) + corner.right);  // > 0: the right half
      const int64_t v = int64_t(corner.top) + corner.bottom - 2 * int64_t(p.y()) - 1;    // > 0: the upper half
      // A pixel on the middle column or row of the corner box ends one
      // corner and starts the next.
      if (u == 0 && v > 0) {
        put(p, dx, 0), put(p, 0, 0);
      } else if (u == 0) {
        put(p, 0, dy), put(p, dx, dy);
      } else if (v == 0 && u < 0) {
        put(p, 0, 0), put(p, 0, dy);
      } else if (v == 0) {
        put(p, dx, dy), put(p, dx, 0);
      } else {
        put(p, u > 0 ? dx : 0, v < 0 ? dy : 0);
      }
    }
    if (ring.points.size() > 1 && ring.points.back() == ring.points.front()) ring.points.pop_back();
    ring.exactPoints = ring.points.size();
    DrawShape(*target_, pen, brush, {ring}, {ring}, false);
    return;
  }
  auto shapeAt = [&](double d) {
    const Box b = Inset(r.left, r.top, r.right, r.bottom, d);
    const double w = double(r.right) - r.left, h = double(r.bottom) - r.top;
    const double a = std::max(0.0, std::min(std::abs(double(cornerWidth)), w) / 2.0 - d);
    const double c = std::max(0.0, std::min(std::abs(double(cornerHeight)), h) / 2.0 - d);
    const double ax = std::min(a, (b.r - b.l) / 2), cy = std::min(c, (b.b - b.t) / 2);
    Outline o;
    o.closed = true;
    o.curve = ax > 0 && cy > 0;
    o.bend = EllipseBend(ax, cy);
    AppendArc(o.points, b.r - ax, b.t + cy, ax, cy, 0, kPi / 2);
    AppendArc(o.points, b.l + ax, b.t + cy, ax, cy, kPi / 2, kPi / 2);
    AppendArc(o.points, b.l + ax, b.b - cy, ax, cy, kPi, kPi / 2);
    AppendArc(o.points, b.r - ax, b.b - cy, ax, cy, 1.5 * kPi, kPi / 2);
    return Shape{o};
  };
  const Shape s = shapeAt(PenInset(info));
  DrawShape(*target_, pen, brush, s, s, false);
}
void Canvas::Ellipse(int left, int top, int right, int bottom) {
  const Rect r = Rect{left, top, right, bottom}.Normalized();
  if (r.IsEmpty()) return;
  const PenInfo info = Resolve(pen);
  const Box b = Inset(r.left, r.top, r.right, r.bottom, PenInset(info));
  // A one-pixel pen walks the mirrored outline wherever it is not too long
  // to be listed pixel by pixel; a line-thin box is its own outline.
  const int64_t w = int64_t(r.right) - r.left, h = int64_t(r.bottom) - r.top;
  const bool ringed = info.cosmetic && !info.none && w > 1 && h > 1 && w + h <= (int64_t(1) << 17);
  Outline o;
  o.closed = true;
  o.curve = true;
  o.bend = EllipseBend((b.r - b.l) / 2, (b.b - b.t) / 2);
  if (!ringed || brush.style != BrushStyle::bsClear)  // the curve itself: the brush's edge, a wide pen's path
    AppendArc(o.points, (b.l + b.r) / 2, (b.t + b.b) / 2, (b.r - b.l) / 2, (b.b - b.t) / 2, 0, 2 * kPi);
  if (ringed) {
    Outline ring;
    ring.closed = true;
    ring.curve = true;
    for (const QPoint& p : EllipseRing(r)) ring.points.push_back(Centre(p.x(), p.y()));
    ring.exactPoints = ring.points.size();
    DrawShape(*target_, pen, brush, {ring}, o.points.empty() ? Shape{} : Shape{o}, false);
    return;
  }
  DrawShape(*target_, pen, brush, {o}, {o}, false);
}

namespace {

enum class ArcKind { Arc, Pie, Chord };

void DrawArcFigure(Bitmap& target, const Pen& pen, const Brush& brush, ArcKind kind, int left, int top, int right,
                   int bottom, int x1, int y1, int x2, int y2) {
  const Rect r = Rect{left, top, right, bottom}.Normalized();
  if (r.IsEmpty()) return;
  const PenInfo info = Resolve(pen);
  const Box b = Inset(r.left, r.top, r.right, r.bottom, PenInset(info));
  const double cx = (double(r.left) + r.right) / 2.0, cy = (double(r.top) + r.bottom) / 2.0;
  const double rx = (b.r - b.l) / 2, ry = (b.b - b.t) / 2;
  const double t1 = RadialParameter(cx, cy, rx, ry, x1, y1);
  const double t2 = RadialParameter(cx, cy, rx, ry, x2, y2);
  double sweep = std::fmod(t2 - t1, 2 * kPi);
  if (sweep <= 1e-9) sweep += 2 * kPi;
  if (sweep <= 1e-9) sweep = 2 * kPi;
  // A one-pixel pen takes its stretch of the ellipse's own outline (as
  // Ellipse draws it), from the pixel nearest the start radial to the one
  // nearest the end radial.
  const int64_t w = int64_t(r.right) - r.left, h = int64_t(r.bottom) - r.top;
  const bool ringed = info.cosmetic && !info.none && w > 1 && h > 1 && w + h <= (int64_t(1) << 17);
  Outline o;
  o.curve = true;
  o.bend = EllipseBend(rx, ry);
  if (!ringed) AppendArc(o.points, cx, cy, rx, ry, t1, sweep);
  Outline stroke = o;
  if (ringed) {
    const std::vector<QPoint> ring = EllipseRing(r);
    const double a = double(w - 1), bb = double(h - 1);
    // Nearest in angle: the largest cosine of the angle between the directions.
    const double c1 = std::cos(t1), s1 = std::sin(t1), c2 = std::cos(t1 + sweep), s2 = std::sin(t1 + sweep);
    size_t start = 0, end = 0;
    double startCos = -2, endCos = -2;
    for (size_t i = 0; i < ring.size(); ++i) {
      const double u = (2.0 * ring[i].x() + 1 - (double(r.left) + r.right)) / a;
      const double v = (double(r.top) + r.bottom - 2.0 * ring[i].y() - 1) / bb;
      const double length = std::sqrt(u * u + v * v);
      if (length <= 0) continue;
      const double toStart = (u * c1 + v * s1) / length, toEnd = (u * c2 + v * s2) / length;
      if (toStart > startCos) startCos = toStart, start = i;
      if (toEnd > endCos) endCos = toEnd, end = i;
    }
    size_t count = (end + ring.size() - start) % ring.size() + 1;
    if (count == 1 && sweep > kPi) count = ring.size() + 1;  // all the way round
    stroke.points.clear();
    for (size_t k = 0; k < count; ++k) {
      const QPoint& p = ring[(start + k) % ring.size()];
      stroke.points.push_back(Centre(p.x(), p.y()));
    }
    stroke.exactPoints = stroke.points.size();
  }
  if (kind == ArcKind::Arc) {
    DrawShape(target, pen, brush, {stroke}, {}, false, &r);
    return;
  }
  if (kind == ArcKind::Pie && !ringed) {
    o.points.emplace_back(cx, cy);
    stroke = o;
  } else if (kind == ArcKind::Pie) {  // the corner at the centre pixel stays too
    stroke.points.push_back(Centre(int(std::floor(cx)), int(std::floor(cy))));
    stroke.exactPoints = stroke.points.size();
  }
  o.closed = true;
  stroke.closed = true;
  // The brush fills what the pen's outline encloses; the sharp corners of a
  // wide pen's mitred joins end at the box.
  DrawShape(target, pen, brush, {stroke}, ringed ? Shape{stroke} : Shape{o}, false, &r);
}

}  // namespace

void Canvas::Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
  DrawArcFigure(*target_, pen, brush, ArcKind::Arc, left, top, right, bottom, x1, y1, x2, y2);
}

void Canvas::Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
  DrawArcFigure(*target_, pen, brush, ArcKind::Pie, left, top, right, bottom, x1, y1, x2, y2);
}

void Canvas::Chord(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
  DrawArcFigure(*target_, pen, brush, ArcKind::Chord, left, top, right, bottom, x1, y1, x2, y2);
}
