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
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

#include "picture/CanvasRaster.h"
#include "picture/CanvasSurface.h"

using namespace canvas_detail;

namespace {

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
double EllipseBend(double a, double b) {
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

// The style codes of a style word.
enum : int { kSolid = 0, kDash = 1, kDot = 2, kDashDot = 3, kDashDotDot = 4, kNull = 5, kInsideFrame = 6,
             kUserStyle = 7, kAlternate = 8 };

int StyleCode(PenStyle s) {
  switch (s) {
    case PenStyle::psSolid: return kSolid;
    case PenStyle::psDash: return kDash;
    case PenStyle::psDot: return kDot;
    case PenStyle::psDashDot: return kDashDot;
    case PenStyle::psDashDotDot: return kDashDotDot;
    case PenStyle::psClear: return kNull;
    case PenStyle::psInsideFrame: return kInsideFrame;
    case PenStyle::psAlternate: return kAlternate;
  }
  return kSolid;
}

std::vector<int> CosmeticPattern(int code) {
  switch (code) {
    case kDash: return {18, 6};
    case kDot: return {3, 3};
    case kDashDot: return {9, 6, 3, 6};
    case kDashDotDot: return {9, 3, 3, 3, 3, 3};
    case kAlternate: return {1, 1};
    default: return {};
  }
}

std::vector<qreal> WidePattern(int code, bool flatCaps) {
  // Caps reach half a width beyond each dash: widen the gaps by as much.
  const qreal gap = flatCaps ? 1 : 2;
  switch (code) {
    case kDash: return {3, gap};
    case kDot: return {1, gap};
    case kDashDot: return {3, gap, 1, gap};
    case kDashDotDot: return {3, gap, 1, gap, 1, gap};
    default: return {};
  }
}

PenInfo Resolve(const Pen& pen) {
  PenInfo info;
  int code;
  bool geometric;
  if (pen.extended) {
    code = int(pen.styleWord & PS_STYLE_MASK);
    geometric = (pen.styleWord & PS_GEOMETRIC) != 0;
    if (!pen.extendedBrushSolid) info.none = true;
    switch (pen.styleWord & PS_ENDCAP_MASK) {
      case PS_ENDCAP_FLAT: info.cap = Qt::FlatCap; break;
      case PS_ENDCAP_SQUARE: info.cap = Qt::SquareCap; break;
      default: info.cap = Qt::RoundCap; break;
    }
    switch (pen.styleWord & PS_JOIN_MASK) {
      case PS_JOIN_BEVEL: info.join = Qt::BevelJoin; break;
      case PS_JOIN_MITER: info.join = Qt::MiterJoin; break;
      default: info.join = Qt::RoundJoin; break;
    }
  } else {
    code = StyleCode(pen.style);
    geometric = pen.width > 1;
  }
  if (code == kNull) info.none = true;
  // The alternate style exists only as a one-pixel pen; so does any pen one
  // pixel wide. A cosmetic pen asked for a larger width draws one pixel wide.
  info.cosmetic = !geometric || code == kAlternate || pen.width <= 1;
  if (info.cosmetic) {
    info.width = 1;
    info.pattern = CosmeticPattern(code);
  } else {
    info.width = pen.width;
    info.dashes = WidePattern(code, info.cap == Qt::FlatCap);
  }
  return info;
}

QPointF Centre(int x, int y) { return {x + 0.5, y + 0.5}; }

// --- one-pixel outlines --------------------------------------------------


// Appends the pixels from a (exclusive) to b (inclusive).
void StepLine(QPoint a, QPoint b, std::vector<QPoint>& out) {
  int x = a.x(), y = a.y();
  const int dx = std::abs(b.x() - x), dy = std::abs(b.y() - y);
  const int sx = b.x() >= x ? 1 : -1, sy = b.y() >= y ? 1 : -1;
  if (dx >= dy) {
    int err = dx / 2;
    for (int i = 0; i < dx; ++i) {
      x += sx;
      err -= dy;
      if (err < 0) {
        y += sy;
        err += dx;
      }
      out.push_back({x, y});
    }
  } else {
    int err = dy / 2;
    for (int i = 0; i < dy; ++i) {
      y += sy;
      err -= dx;
      if (err < 0) {
        x += sx;
        err += dy;
      }
      out.push_back({x, y});
    }
  }
}

inline bool Touching(QPoint a, QPoint b) { return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1; }

// Walks a cosmetic dash pattern one pixel step at a time.
class StyleWalker {
 public:
  explicit StyleWalker(const std::vector<int>& pattern) {
    for (size_t i = 0; i < pattern.size(); ++i)
      for (int k = 0; k < pattern[i]; ++k) on_.push_back(i % 2 == 0);
  }
  // Whether the current step paints; moves on by one.
  bool Step() {
    if (on_.empty()) return true;
    const bool on = on_[pos_];
    pos_ = (pos_ + 1) % on_.size();
    return on;
  }
  void Skip(int64_t steps) {
    if (!on_.empty() && steps > 0) pos_ = size_t((int64_t(pos_) + steps % int64_t(on_.size())) % int64_t(on_.size()));
  }

 private:
  std::vector<bool> on_;
  size_t pos_ = 0;
};

// The pixels a cosmetic pen paints along a sampled curve, inside `clip`:
// the pixel walk through the samples with the dash pattern applied step by
// step, then thinned (the corner pixel of every L-shaped step dropped) so
// that the curve is one pixel thin. Stretches of the walk far outside the
// clip only move the pattern on.
void CurvePixels(const Outline& o, const Rect& clip, StyleWalker& style, std::vector<QPoint>& out) {
  if (o.points.empty()) return;
  struct Entry {
    QPoint p;
    int state;  // 0 off, 1 on, 2 a skipped stretch
    bool fixed = false;  // an exact point of the outline
  };
  std::vector<Entry> seq;
  const Rect nearby = clip.Inflated(2);
  auto pixelOf = [](const QPointF& p) {
    return QPoint(int(std::clamp(std::floor(p.x()), -1e9, 1e9)), int(std::clamp(std::floor(p.y()), -1e9, 1e9)));
  };
  std::vector<QPoint> walk;
  auto segment = [&](QPoint a, QPoint b) {
    const Rect box = Rect{a.x(), a.y(), b.x(), b.y()}.Normalized();
    if (Rect{box.left, box.top, box.right + 1, box.bottom + 1}.Intersected(nearby).IsEmpty()) {
      style.Skip(std::max(std::abs(int64_t(b.x()) - a.x()), std::abs(int64_t(b.y()) - a.y())));
      if (seq.empty() || seq.back().state != 2) seq.push_back({b, 2});
      return;
    }
    walk.clear();
    StepLine(a, b, walk);
    for (const QPoint& p : walk) seq.push_back({p, style.Step() ? 1 : 0});
  };
  const QPoint first = pixelOf(o.points.front());
  seq.push_back({first, style.Step() ? 1 : 0, o.exactPoints > 0});
  QPoint last = first;
  for (size_t i = 1; i < o.points.size(); ++i) {
    const QPoint next = pixelOf(o.points[i]);
    if (next != last) {
      segment(last, next);
      if (i < o.exactPoints && seq.back().state != 2) seq.back().fixed = true;
    }
    last = next;
  }
  if (o.closed) {
    if (last != first) segment(last, first);
    // Back at the first pixel: not twice.
    if (seq.size() > 1 && seq.back().state != 2 && seq.back().p == first) seq.pop_back();
  } else if (seq.back().state != 2) {
    seq.pop_back();  // the end point is left out
  }
  std::vector<Entry> thin;
  thin.reserve(seq.size());
  for (size_t i = 0; i < seq.size(); ++i) {
    const Entry& e = seq[i];
    if (e.state != 2 && !e.fixed && !thin.empty() && thin.back().state != 2 && seq.size() > 2) {
      const bool hasNext = i + 1 < seq.size() || o.closed;
      const Entry* next = i + 1 < seq.size() ? &seq[i + 1] : &thin.front();
      if (hasNext && next->state != 2 && Touching(thin.back().p, next->p) && thin.back().p != next->p) continue;
    }
    thin.push_back(e);
  }
  for (const Entry& e : thin)
    if (e.state == 1 && clip.Contains(e.p.x(), e.p.y())) out.push_back(e.p);
}

// The pixels of the straight line from a (drawn) to b (left out), within
// `clip`; the steps outside it only move the dash pattern on. Pixel i of the
// line is the i-th step of the usual error-term walk, computed directly, so
// a clipped line has the same pixels as the whole line.
void StepSegment(QPoint a, QPoint b, const Rect& clip, StyleWalker& style, std::vector<QPoint>& out) {
  const int64_t dx = std::abs(int64_t(b.x()) - a.x()), dy = std::abs(int64_t(b.y()) - a.y());
  const int sx = b.x() >= a.x() ? 1 : -1, sy = b.y() >= a.y() ? 1 : -1;
  const bool xMajor = dx >= dy;
  const int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  if (major == 0) return;
  const int64_t e0 = major / 2;
  // The step range in which the major coordinate lies inside the clip.
  const int majorStart = xMajor ? a.x() : a.y(), majorSign = xMajor ? sx : sy;
  const int lo = xMajor ? clip.left : clip.top, hi = (xMajor ? clip.right : clip.bottom) - 1;
  int64_t i0 = 0, i1 = major - 1;
  const int64_t first = majorSign > 0 ? int64_t(lo) - majorStart : int64_t(majorStart) - hi;
  const int64_t last = majorSign > 0 ? int64_t(hi) - majorStart : int64_t(majorStart) - lo;
  i0 = std::max(i0, first);
  i1 = std::min(i1, last);
  // The same for the minor coordinate, from the inverse of the walk (one
  // step of slack on each side; each pixel is checked below anyway).
  if (minor > 0) {
    const int minorStart = xMajor ? a.y() : a.x(), minorSign = xMajor ? sy : sx;
    const int mlo = xMajor ? clip.top : clip.left, mhi = (xMajor ? clip.bottom : clip.right) - 1;
    const int64_t kFirst = minorSign > 0 ? int64_t(mlo) - minorStart : int64_t(minorStart) - mhi;
    const int64_t kLast = minorSign > 0 ? int64_t(mhi) - minorStart : int64_t(minorStart) - mlo;
    if (kLast < 0) i1 = -1;
    // Exact in 128 bits: coordinates a whole int range apart overflow 64.
    if (kFirst > 0) i0 = std::max(i0, int64_t((__int128(kFirst - 1) * major) / minor) - 1);
    if (kLast >= 0) i1 = std::min(i1, int64_t(std::min<__int128>(__int128(kLast + 1) * major / minor + 1, major)));
  } else {
    const int m = xMajor ? a.y() : a.x();
    if (m < (xMajor ? clip.top : clip.left) || m >= (xMajor ? clip.bottom : clip.right)) i1 = -1;
  }
  if (i1 < i0) {
    style.Skip(major);
    return;
  }
  style.Skip(i0);
  // The walk's state at step i0: k minor steps taken, the error term err.
  const __int128 num = __int128(i0) * minor - e0 + major - 1;
  int64_t k = num > 0 ? int64_t(num / major) : 0;
  int64_t err = int64_t(__int128(e0) - __int128(i0) * minor + __int128(k) * major);
  for (int64_t i = i0; i <= i1; ++i) {
    const int64_t x = xMajor ? a.x() + sx * i : a.x() + sx * k;
    const int64_t y = xMajor ? a.y() + sy * k : a.y() + sy * i;
    if (style.Step() && x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom)
      out.push_back({int(x), int(y)});
    err -= minor;
    if (err < 0) {
      ++k;
      err += major;
    }
  }
  style.Skip(major - 1 - i1);
}

// The pixels a cosmetic pen paints along a shape inside `clip`; with
// `sortedOnce` each pixel once, sorted by row and column (copying a pixel
// twice needs neither).
std::vector<QPoint> CosmeticPixels(const Shape& shape, const std::vector<int>& pattern, const Rect& clip,
                                   bool sortedOnce) {
  std::vector<QPoint> out;
  StyleWalker style(pattern);
  auto pixelOf = [](const QPointF& p) {
    return QPoint(int(std::clamp(std::floor(p.x()), -1e9, 1e9)), int(std::clamp(std::floor(p.y()), -1e9, 1e9)));
  };
  for (const Outline& o : shape) {
    if (o.curve) {
      CurvePixels(o, clip, style, out);
      continue;
    }
    const size_t n = o.points.size();
    if (n == 0) continue;
    std::vector<QPoint> corners;
    corners.reserve(n + 1);
    for (const QPointF& p : o.points) corners.push_back(pixelOf(p));
    if (o.closed) corners.push_back(corners.front());
    const size_t before = out.size();
    for (size_t i = 0; i + 1 < corners.size(); ++i) StepSegment(corners[i], corners[i + 1], clip, style, out);
    // A closed outline that never leaves its first pixel is that pixel.
    if (o.closed && out.size() == before && clip.Contains(corners[0].x(), corners[0].y())) out.push_back(corners[0]);
  }
  if (!sortedOnce) return out;
  // Row by row, each pixel once: sorted as 64-bit keys.
  std::vector<uint64_t> keys(out.size());
  for (size_t i = 0; i < out.size(); ++i)
    keys[i] = (uint64_t(uint32_t(out[i].y()) ^ 0x80000000u) << 32) | (uint32_t(out[i].x()) ^ 0x80000000u);
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  out.resize(keys.size());
  for (size_t i = 0; i < keys.size(); ++i)
    out[i] = {int(uint32_t(keys[i]) ^ 0x80000000u), int(uint32_t(keys[i] >> 32) ^ 0x80000000u)};
  return out;
}

// --- wide outlines --------------------------------------------------------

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
  for (int y = a.top; y < a.bottom; ++y) {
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

namespace {
std::vector<QPoint> EllipseRing(const Rect& r);
}  // namespace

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

namespace {

// The one-pixel outline of the ellipse in the box r, counter-clockwise from
// the right: one quarter is found and mirrored, so the outline is as
// symmetric as its box and reaches all four sides of it. In the flat part
// of the quarter every column takes the row whose centre lies nearest the
// curve, in the steep part every row the nearest column. Coordinates are
// doubled and taken from the box's centre, so that pixel centres are whole
// numbers for odd and even sizes alike.
std::vector<QPoint> EllipseRing(const Rect& r) {
  const int64_t a = int64_t(r.right) - r.left - 1, b = int64_t(r.bottom) - r.top - 1;  // doubled radii
  const double diagonal = std::sqrt(double(a) * a + double(b) * b);
  auto nearest = [](double v, int64_t parity) {  // the whole number of that parity nearest v >= 0
    return parity + 2 * std::max<int64_t>(0, std::llround((v - parity) / 2));
  };
  std::vector<std::pair<int64_t, int64_t>> quarter;  // (u, v), v upwards
  const double uTurn = double(a) * a / diagonal, vTurn = double(b) * b / diagonal;  // where the slope is 1
  for (int64_t v = b % 2; v <= b && (v == b % 2 || v <= vTurn); v += 2)
    quarter.emplace_back(nearest(a * std::sqrt(std::max(0.0, 1 - double(v) * v / (double(b) * b))), a % 2), v);
  std::vector<std::pair<int64_t, int64_t>> flat;
  for (int64_t u = a % 2; u <= a && (u == a % 2 || u <= uTurn); u += 2)
    flat.emplace_back(u, nearest(b * std::sqrt(std::max(0.0, 1 - double(u) * u / (double(a) * a))), b % 2));
  quarter.insert(quarter.end(), flat.rbegin(), flat.rend());
  // The side and the top of the box are always reached, by thin boxes too.
  quarter.emplace_back(a, b % 2);
  quarter.emplace_back(a % 2, b);
  // In the order of the angle on the curve, where the two parts meet as well.
  std::stable_sort(quarter.begin(), quarter.end(),
                   [](const auto& p, const auto& q) { return p.first * q.second > p.second * q.first; });
  // Where the two parts leave a gap, steps towards the curve close it.
  auto off = [&](int64_t u, int64_t v) {
    return std::abs(double(u) * u / (double(a) * a) + double(v) * v / (double(b) * b) - 1);
  };
  std::vector<std::pair<int64_t, int64_t>> joined;
  joined.reserve(quarter.size() + 8);
  for (const auto& q : quarter) {
    while (!joined.empty()) {
      auto [u, v] = joined.back();
      if (std::abs(q.first - u) <= 2 && std::abs(q.second - v) <= 2) break;
      const int64_t du = q.first < u ? -2 : q.first > u ? 2 : 0, dv = q.second < v ? -2 : q.second > v ? 2 : 0;
      std::pair<int64_t, int64_t> step{u + du, v + dv};
      if (du != 0 && off(u + du, v) < off(step.first, step.second)) step = {u + du, v};
      if (dv != 0 && off(u, v + dv) < off(step.first, step.second)) step = {u, v + dv};
      joined.push_back(step);
    }
    if (joined.empty() || joined.back() != q) joined.push_back(q);
  }
  // One pixel thin: the corner of a step whose neighbours touch goes; the
  // first and the last pixel, on the box's side and top, stay.
  quarter.clear();
  for (size_t i = 0; i < joined.size(); ++i) {
    if (!quarter.empty() && i + 1 < joined.size() && std::abs(joined[i + 1].first - quarter.back().first) <= 2 &&
        std::abs(joined[i + 1].second - quarter.back().second) <= 2)
      continue;
    quarter.push_back(joined[i]);
  }
  std::vector<QPoint> ring;
  ring.reserve(quarter.size() * 4);
  auto put = [&](int64_t u, int64_t v) {
    const QPoint p(int((u + r.left + int64_t(r.right) - 1) / 2), int((r.top + int64_t(r.bottom) - 1 - v) / 2));
    if (ring.empty() || ring.back() != p) ring.push_back(p);
  };
  for (auto it = quarter.begin(); it != quarter.end(); ++it) put(it->first, it->second);
  for (auto it = quarter.rbegin(); it != quarter.rend(); ++it) put(-it->first, it->second);
  for (auto it = quarter.begin(); it != quarter.end(); ++it) put(-it->first, -it->second);
  for (auto it = quarter.rbegin(); it != quarter.rend(); ++it) put(it->first, -it->second);
  if (ring.size() > 1 && ring.back() == ring.front()) ring.pop_back();
  return ring;
}

}  // namespace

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
