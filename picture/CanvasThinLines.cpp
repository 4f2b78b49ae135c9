// One-pixel outlines of the canvas: the pixel walks of a cosmetic pen.
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "picture/CanvasFigures.h"

namespace canvas_detail {

namespace {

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

}  // namespace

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

}  // namespace canvas_detail
