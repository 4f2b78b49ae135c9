#pragma once
// Internal scan conversion of the canvas: polygons to runs of pixels.
#include <QPointF>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "picture/Rect.h"

namespace canvas_detail {

using Polygon = std::vector<QPointF>;

// Calls out(y, x0, x1) for every run [x0, x1) of pixels whose centres lie
// inside the polygons (closed implicitly), rows from the top, runs of a row
// from the left and disjoint; only pixels inside `clip`. `winding`: the
// non-zero rule, else the even-odd rule. A pixel centre on a left edge is
// inside, on a right or bottom edge outside, so polygons sharing an edge
// never share a pixel.
template <typename Emit>
void ScanPolygons(const std::vector<Polygon>& polygons, bool winding, const Rect& clip, Emit&& out) {
  struct Edge {
    double yTop, yBottom, xAtTop, slope;  // x = xAtTop + (y - yTop) * slope
    int dir;
    int firstRow;
  };
  std::vector<Edge> edges;
  double yMin = 1e300, yMax = -1e300;
  for (const Polygon& poly : polygons) {
    const size_t n = poly.size();
    if (n < 3) continue;
    for (size_t i = 0; i < n; ++i) {
      const QPointF& a = poly[i];
      const QPointF& b = poly[(i + 1) % n];
      if (!(a.y() != b.y()) || !std::isfinite(a.x()) || !std::isfinite(b.x())) continue;
      const bool down = b.y() > a.y();
      const QPointF& top = down ? a : b;
      const QPointF& bottom = down ? b : a;
      Edge e;
      e.yTop = top.y();
      e.yBottom = bottom.y();
      e.xAtTop = top.x();
      e.slope = (bottom.x() - top.x()) / (bottom.y() - top.y());
      e.dir = down ? 1 : -1;
      e.firstRow = int(std::clamp(std::ceil(e.yTop - 0.5), -1e9, 1e9));
      yMin = std::min(yMin, e.yTop);
      yMax = std::max(yMax, e.yBottom);
      edges.push_back(e);
    }
  }
  if (edges.empty()) return;
  const int rowBegin = std::max(clip.top, int(std::clamp(std::ceil(yMin - 0.5), -1e9, 1e9)));
  const int rowEnd = std::min(clip.bottom, int(std::clamp(std::ceil(yMax - 0.5), -1e9, 1e9)));
  if (rowBegin >= rowEnd) return;
  // Edges ordered by their first row (a counting sort over the rows).
  std::vector<int> firstOf(size_t(rowEnd - rowBegin) + 1, 0);
  auto slot = [&](const Edge& e) { return size_t(std::clamp(e.firstRow, rowBegin, rowEnd) - rowBegin); };
  for (const Edge& e : edges) ++firstOf[slot(e)];
  for (size_t i = 0, sum = 0; i < firstOf.size(); ++i) {
    const int count = firstOf[i];
    firstOf[i] = int(sum);
    sum += size_t(count);
  }
  std::vector<Edge> sorted(edges.size());
  {
    std::vector<int> fill(firstOf);
    for (const Edge& e : edges) sorted[size_t(fill[slot(e)]++)] = e;
  }
  edges.swap(sorted);
  std::vector<const Edge*> active;
  std::vector<std::pair<double, int>> crossings;
  size_t next = 0;
  for (int y = rowBegin; y < rowEnd; ++y) {
    const double yc = y + 0.5;
    while (next < edges.size() && edges[next].firstRow <= y) active.push_back(&edges[next++]);
    active.erase(std::remove_if(active.begin(), active.end(), [yc](const Edge* e) { return e->yBottom <= yc; }),
                 active.end());
    crossings.clear();
    for (const Edge* e : active)
      if (e->yTop <= yc) crossings.emplace_back(e->xAtTop + (yc - e->yTop) * e->slope, e->dir);
    if (crossings.size() < 2) continue;
    std::sort(crossings.begin(), crossings.end(),
              [](const std::pair<double, int>& a, const std::pair<double, int>& b) { return a.first < b.first; });
    int count = 0;
    double start = 0;
    int runStart = 0, runEnd = 0;
    bool haveRun = false;
    for (const auto& [x, dir] : crossings) {
      const bool wasIn = winding ? count != 0 : (count & 1) != 0;
      count += winding ? dir : 1;
      const bool isIn = winding ? count != 0 : (count & 1) != 0;
      if (!wasIn && isIn) start = x;
      if (wasIn && !isIn) {
        int x0 = int(std::ceil(std::clamp(start, -1e9, 1e9) - 0.5));
        int x1 = int(std::ceil(std::clamp(x, -1e9, 1e9) - 0.5));
        x0 = std::max(x0, clip.left);
        x1 = std::min(x1, clip.right);
        if (x0 >= x1) continue;
        // Runs meeting at a pixel boundary are one run.
        if (haveRun && x0 <= runEnd) {
          runEnd = std::max(runEnd, x1);
        } else {
          if (haveRun) out(y, runStart, runEnd);
          runStart = x0;
          runEnd = x1;
          haveRun = true;
        }
      }
    }
    if (haveRun) out(y, runStart, runEnd);
  }
}

}  // namespace canvas_detail
