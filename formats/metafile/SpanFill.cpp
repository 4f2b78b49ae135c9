/*
 * Turns a path into horizontal runs of pixels and paints them from a repeating tile. FillWithTile
 * flattens the path into edges, walks the picture's rows from top to bottom with a list of the
 * edges each row meets, sorts their crossings and fills between neighbours according to the path's
 * fill rule. Each run is cut to the limit, the image and the clip before its pixels are written,
 * through Rop2 unless the mode is a plain copy. Coordinates stay the picture's until a pixel is
 * addressed, when `origin` is subtracted.
 */
#include "formats/metafile/SpanFill.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace metafile {

namespace {

constexpr double kSample = 1.0 / 32;

// Stored with y0 < y1, so the slope's divisor is never zero; `dir` keeps the way the path ran, 1
// for increasing y and -1 for decreasing.
struct Edge {
  double x0, y0, x1, y1;
  int dir;
};

struct Crossing {
  double x;
  int dir;
  bool operator<(const Crossing& o) const { return x < o.x; }
};

}  // namespace

uint32_t Rop2(int rop2, uint32_t s, uint32_t d) {
  s &= 0xFFFFFF;
  d &= 0xFFFFFF;
  uint32_t r;
  switch (rop2) {
    case 1: r = 0; break;                 // black
    case 2: r = ~(s | d); break;          // not merge pen
    case 3: r = d & ~s; break;            // mask not pen
    case 4: r = ~s; break;                // not copy pen
    case 5: r = s & ~d; break;            // mask pen not
    case 6: r = ~d; break;                // not
    case 7: r = s ^ d; break;             // xor pen
    case 8: r = ~(s & d); break;          // not mask pen
    case 9: r = s & d; break;             // mask pen
    case 10: r = ~(s ^ d); break;         // not xor pen
    case 11: r = d; break;                // nop
    case 12: r = d | ~s; break;           // merge not pen
    case 14: r = s | ~d; break;           // merge pen not
    case 15: r = s | d; break;            // merge pen
    case 16: r = 0xFFFFFF; break;         // white
    default: r = s; break;                // copy pen
  }
  // The complements also set the top byte, which is cut off here: mode 4 with s = 0x0000FF gives
  // 0xFFFF00.
  return r & 0xFFFFFF;
}

void FillWithTile(QImage& image, const QRect& limit, const QPainterPath& path, const QImage& tileIn, int rop2,
                  bool clipped, const QRegion& clip, const QPoint& origin, const QPoint& tileOrigin) {
  if (image.isNull() || tileIn.isNull() || path.isEmpty()) return;
  const QImage tile = tileIn.format() == QImage::Format_ARGB32 ? tileIn : tileIn.convertToFormat(QImage::Format_ARGB32);
  const int tw = tile.width(), th = tile.height();
  std::vector<Edge> edges;
  double ymin = 1e18, ymax = -1e18;
  for (const QPolygonF& poly : path.toSubpathPolygons()) {
    const int n = int(poly.size());
    for (int i = 0; i < n; ++i) {
      // The last point joins the first, so an open subpath is filled as if closed.
      const QPointF a = poly[i], b = poly[(i + 1) % n];
      if (a.y() == b.y() || !std::isfinite(a.x() + a.y() + b.x() + b.y())) continue;
      Edge e = a.y() < b.y() ? Edge{a.x(), a.y(), b.x(), b.y(), 1} : Edge{b.x(), b.y(), a.x(), a.y(), -1};
      edges.push_back(e);
      ymin = std::min(ymin, e.y0);
      ymax = std::max(ymax, e.y1);
    }
  }
  if (edges.empty()) return;
  const QRect imageRect = image.rect().translated(origin);
  QRect bounds = imageRect & limit;
  if (clipped) bounds &= clip.boundingRect();
  // Rows whose sample lies in [ymin, ymax): for 2 to 5 these are rows 2, 3 and 4.
  const int rowFirst = std::max(bounds.top(), int(std::ceil(ymin - kSample)));
  const int rowLast = std::min(bounds.bottom(), int(std::ceil(ymax - kSample)) - 1);
  if (rowFirst > rowLast) return;
  // Sorted by top, so that `next` only moves forward as the rows go down.
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  const bool winding = path.fillRule() == Qt::WindingFill;
  std::vector<const Edge*> active;
  std::vector<Crossing> xs;
  size_t next = 0;
  const QRegion clipRegion = clipped ? clip.intersected(imageRect) : QRegion();
  for (int y = rowFirst; y <= rowLast; ++y) {
    const double sy = y + kSample;
    while (next < edges.size() && edges[next].y0 <= sy) active.push_back(&edges[next++]);
    // An edge covers y0 <= sy < y1, so a vertex where one edge ends and the next begins counts
    // once.
    active.erase(std::remove_if(active.begin(), active.end(), [&](const Edge* e) { return e->y1 <= sy; }), active.end());
    xs.clear();
    for (const Edge* e : active)
      if (e->y0 <= sy && sy < e->y1) xs.push_back({e->x0 + (sy - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0), e->dir});
    if (xs.size() < 2) continue;
    std::sort(xs.begin(), xs.end());
    uint32_t* row = reinterpret_cast<uint32_t*>(image.scanLine(y - origin.y()));
    const int ox = origin.x();  // row[x - ox] is the picture's pixel x
    // The second modulo keeps rows above the tile's origin in range: 3 rows above with th = 8
    // gives -3, then 5.
    const QRgb* trow = reinterpret_cast<const QRgb*>(tile.constScanLine(int(((int64_t(y) - tileOrigin.y()) % th + th) % th)));
    auto span = [&](int a, int b) {  // pixels [a, b)
      a = std::max(a, bounds.left());
      b = std::min(b, bounds.right() + 1);
      if (a >= b) return;
      int tx = int(((int64_t(a) - tileOrigin.x()) % tw + tw) % tw);
      if (rop2 == 13) {
        for (int x = a; x < b; ++x) {
          const QRgb t = trow[tx];
          if (qAlpha(t)) row[x - ox] = t | 0xFF000000u;
          if (++tx == tw) tx = 0;
        }
        return;
      }
      for (int x = a; x < b; ++x) {
        const QRgb t = trow[tx];
        if (qAlpha(t)) row[x - ox] = 0xFF000000u | Rop2(rop2, t, row[x - ox]);
        if (++tx == tw) tx = 0;
      }
    };
    auto fill = [&](int a, int b) {
      if (a >= b) return;
      if (!clipped) {
        span(a, b);
        return;
      }
      // The region's rectangles do not overlap, so no pixel is combined twice, which would undo an
      // xor.
      for (const QRect& r : clipRegion) {
        if (y < r.top() || y > r.bottom()) continue;
        span(std::max(a, r.left()), std::min(b, r.right() + 1));
      }
    };
    int count = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      count += winding ? xs[i].dir : 1;
      const bool inside = winding ? count != 0 : (count & 1) != 0;
      if (!inside) continue;
      // Clamped so that the conversion to int cannot overflow.
      const double xa = std::clamp(xs[i].x, -1e7, 1e7), xb = std::clamp(xs[i + 1].x, -1e7, 1e7);
      // Both ends round alike, so neighbouring runs meet without sharing a pixel: crossings at 2
      // and 5 fill pixels 2 to 4.
      fill(int(std::ceil(xa - kSample)), int(std::ceil(xb - kSample)));
    }
  }
}

}  // namespace metafile
