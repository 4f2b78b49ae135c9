#include "gif/RefinePalette.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>

#include "picture/RowThreads.h"

namespace {

constexpr int kCellBits = 6;
constexpr int kCells = 1 << (3 * kCellBits);
constexpr size_t kNeighbours = 24;  // entries listed as each entry's nearest
constexpr float kOverstep = 1.8f;

struct Cell {
  uint32_t count = 0;
  uint64_t r = 0, g = 0, b = 0;
};

// A point of the passes: the mean colour of one histogram cell, weighted by
// the cell's pixel count.
struct Point {
  float r, g, b;
  uint32_t cell;
};

struct Centre {
  float r, g, b;
};

float Distance(const Point& p, const Centre& c) {
  const float dr = p.r - c.r, dg = p.g - c.g, db = p.b - c.b;
  return std::sqrt(dr * dr + dg * dg + db * db);
}

// One band a megapixel, on up to 8 threads.
int Bands(int64_t pixels) { return int(std::clamp<int64_t>(pixels >> 20, 1, std::min(UsableCores(), 8))); }

// Every row, on a few threads, each filling a histogram of its own band;
// integer sums, so the order the bands are added in does not matter.
std::vector<Cell> Histogram(const Bitmap& rgb) {
  constexpr int shift = 8 - kCellBits;
  const int bands = Bands(int64_t(rgb.Width()) * rgb.Height());
  std::vector<Cell> total(kCells);
  std::mutex adding;
  ForEachRowBand(rgb.Height(), bands, [&](int y0, int y1) {
    std::vector<Cell> cells(kCells);
    for (int y = y0; y < y1; ++y) {
      const uint32_t* row = rgb.Row32(y);
      for (int x = 0; x < rgb.Width(); ++x) {
        const uint32_t p = row[x];
        const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        Cell& c = cells[((r >> shift) << (2 * kCellBits)) | ((g >> shift) << kCellBits) | (b >> shift)];
        ++c.count;
        c.r += r;
        c.g += g;
        c.b += b;
      }
    }
    const std::lock_guard<std::mutex> lock(adding);
    for (size_t i = 0; i < cells.size(); ++i) {
      total[i].count += cells[i].count;
      total[i].r += cells[i].r;
      total[i].g += cells[i].g;
      total[i].b += cells[i].b;
    }
  });
  return total;
}

}  // namespace

// Lloyd's passes with Hamerly's bounds: each point keeps an upper bound of
// the distance to its entry and a lower bound of the distance to every other
// entry; while the first stays below the second (or below half the distance
// from its entry to the nearest other entry) the point keeps its entry
// without a search. The bounds follow the entries' moves, and an entry put
// in anew lowers the lower bounds of the points nearer to it.
std::vector<Colour> RefinePalette(const Bitmap& source, const std::vector<Colour>& start, int maxColours, int passes) {
  if (source.IsEmpty() || maxColours < 1) return start;
  const Bitmap rgb = source.Format() == PixelFormat::pf24bit ? source : Bitmap::FromQImage(source.ToRgb32());
  const std::vector<Cell> cells = Histogram(rgb);
  std::vector<Point> points;
  for (uint32_t i = 0; i < uint32_t(kCells); ++i) {
    const Cell& c = cells[i];
    if (c.count == 0) continue;
    const float n = float(c.count);
    points.push_back({float(c.r) / n, float(c.g) / n, float(c.b) / n, i});
  }
  const size_t wanted = std::min(size_t(maxColours), points.size());
  std::vector<Centre> centres;
  for (size_t i = 0; i < start.size() && centres.size() < wanted; ++i)
    centres.push_back({float(RedOf(start[i])), float(GreenOf(start[i])), float(BlueOf(start[i]))});

  const size_t n = points.size();
  std::vector<int> owner(n, -1);  // -1: to be searched
  std::vector<float> upper(n, 0), lower(n, 0);
  struct Sums {
    uint64_t count = 0, r = 0, g = 0, b = 0;
  };
  // A band of points for every 32768, on up to 8 threads.
  const int pointBands = int(std::clamp<size_t>(n >> 15, 1, size_t(std::min(UsableCores(), 8))));
  for (int pass = 0; pass < passes; ++pass) {
    // Entries still missing (the octree ended with fewer leaves, or an entry
    // lost all its points) start at the worst served points; a new entry
    // may be nearer to a point than every other, so it lowers the bounds.
    if (centres.size() < wanted) {
      std::vector<float> cost(n);
      for (size_t i = 0; i < n; ++i)
        cost[i] = owner[i] < 0 ? float(cells[points[i].cell].count) * 1e6f
                               : upper[i] * upper[i] * float(cells[points[i].cell].count);
      while (centres.size() < wanted) {
        const size_t worst = size_t(std::max_element(cost.begin(), cost.end()) - cost.begin());
        if (cost[worst] <= 0 && !centres.empty()) break;  // every point sits on an entry
        const Centre added{points[worst].r, points[worst].g, points[worst].b};
        centres.push_back(added);
        for (size_t i = 0; i < n; ++i) lower[i] = std::min(lower[i], Distance(points[i], added));
        cost[worst] = 0;
      }
    }
    const size_t k = centres.size();
    // The distances between the entries: half of each one's nearest gives
    // the bound above; its nearest others are where a point that leaves it
    // goes first.
    std::vector<float> between(k * k);
    for (size_t a = 0; a < k; ++a)
      for (size_t b = 0; b < k; ++b) {
        const float dr = centres[a].r - centres[b].r, dg = centres[a].g - centres[b].g, db = centres[a].b - centres[b].b;
        between[a * k + b] = std::sqrt(dr * dr + dg * dg + db * db);
      }
    std::vector<float> half(k, 1e30f);
    const size_t listed = std::min(kNeighbours, k - 1);
    std::vector<int> neighbours(k * listed);
    std::vector<float> outside(k, 1e30f);  // distance to the nearest entry not listed
    std::vector<int> order(k);
    for (size_t a = 0; a < k; ++a) {
      const float* row = &between[a * k];
      order.clear();
      for (size_t b = 0; b < k; ++b)
        if (b != a) order.push_back(int(b));
      auto closer = [&](int x, int y) { return row[x] < row[y] || (row[x] == row[y] && x < y); };
      const size_t take = std::min(listed + 1, order.size());
      std::partial_sort(order.begin(), order.begin() + std::ptrdiff_t(take), order.end(), closer);
      if (!order.empty()) half[a] = 0.5f * row[order[0]];
      for (size_t j = 0; j < listed; ++j) neighbours[a * listed + j] = order[j];
      if (order.size() > listed) outside[a] = row[order[listed]];
    }
    // The entries channel by channel, for a search the compiler vectorises.
    std::vector<float> cr(k), cg(k), cb(k);
    for (size_t c = 0; c < k; ++c) {
      cr[c] = centres[c].r;
      cg[c] = centres[c].g;
      cb[c] = centres[c].b;
    }
    // The points in bands on a few threads; each point's bounds are its
    // own, and the integer sums add up the same in any order.
    std::vector<Sums> sums(k);
    std::mutex adding;
    ForEachRowBand(int(n), pointBands, [&](int i0, int i1) {
    std::vector<Sums> local(k);
    std::vector<float> d2(k);
    for (size_t i = size_t(i0); i < size_t(i1); ++i) {
      const Point& p = points[i];
      bool search = owner[i] < 0;
      bool nearFirst = false;
      if (!search) {
        const float limit = std::max(lower[i], half[size_t(owner[i])]);
        if (upper[i] > limit) {
          upper[i] = Distance(p, centres[size_t(owner[i])]);
          search = nearFirst = upper[i] > limit;
        }
      }
      if (nearFirst) {
        // Among the entry and its nearest others first: an entry not listed
        // lies at least outside - upper away, so a nearer one here is the
        // nearest of all.
        const int own = owner[i];
        float best = upper[i] * upper[i], second = 1e30f;
        int bestIndex = own;
        for (size_t j = 0; j < listed; ++j) {
          const int b = neighbours[size_t(own) * listed + j];
          const float dr = p.r - cr[size_t(b)], dg = p.g - cg[size_t(b)], db = p.b - cb[size_t(b)];
          const float d = dr * dr + dg * dg + db * db;
          if (d < best || (d == best && b < bestIndex)) {
            second = best;
            best = d;
            bestIndex = b;
          } else if (d < second) {
            second = d;
          }
        }
        const float bound = outside[size_t(own)] - upper[i];
        if (bound > 0 && best < bound * bound) {
          owner[i] = bestIndex;
          upper[i] = std::sqrt(best);
          lower[i] = std::min(std::sqrt(second), bound);
          search = false;
        }
      }
      if (search) {
        // The nearest entry (the first on a tie) and the second nearest distance.
        for (size_t c = 0; c < k; ++c) {
          const float dr = p.r - cr[c], dg = p.g - cg[c], db = p.b - cb[c];
          d2[c] = dr * dr + dg * dg + db * db;
        }
        float best = 1e30f, second = 1e30f;
        int bestIndex = 0;
        for (size_t c = 0; c < k; ++c) {
          const float d = d2[c];
          if (d < best) {
            second = best;
            best = d;
            bestIndex = int(c);
          } else if (d < second) {
            second = d;
          }
        }
        owner[i] = bestIndex;
        upper[i] = std::sqrt(best);
        lower[i] = std::sqrt(second);
      }
      const Cell& c = cells[p.cell];
      Sums& s = local[size_t(owner[i])];
      s.count += c.count;
      s.r += c.r;
      s.g += c.g;
      s.b += c.b;
    }
    const std::lock_guard<std::mutex> lock(adding);
    for (size_t c = 0; c < k; ++c) {
      sums[c].count += local[c].count;
      sums[c].r += local[c].r;
      sums[c].g += local[c].g;
      sums[c].b += local[c].b;
    }
    });
    // Each entry moves past the mean of the colours that chose it, by
    // kOverstep of the way there (within the colour cube): plain steps to
    // the mean crawl over the photograph's gentle slopes, where 40 of these
    // get further than 120 plain ones. An entry nobody chose is dropped (and
    // placed anew at the next pass). The bounds follow the moves.
    std::vector<Centre> next;
    std::vector<int> renumbered(k, -1);
    std::vector<float> moved(k, 0);
    next.reserve(k);
    float most = 0;
    for (size_t c = 0; c < k; ++c) {
      const Sums& s = sums[c];
      if (s.count == 0) continue;
      const double count = double(s.count);
      renumbered[c] = int(next.size());
      const float mr = float(double(s.r) / count), mg = float(double(s.g) / count), mb = float(double(s.b) / count);
      auto beyond = [&](float from, float to) { return std::clamp(from + kOverstep * (to - from), 0.0f, 255.0f); };
      next.push_back({beyond(centres[c].r, mr), beyond(centres[c].g, mg), beyond(centres[c].b, mb)});
      const Point at{centres[c].r, centres[c].g, centres[c].b, 0};
      moved[c] = Distance(at, next.back());
      most = std::max(most, moved[c]);
    }
    if (most == 0 && next.size() == k && k == wanted) break;  // settled
    for (size_t i = 0; i < n; ++i) {
      upper[i] += moved[size_t(owner[i])];
      lower[i] -= most;
      owner[i] = renumbered[size_t(owner[i])];
    }
    centres.swap(next);
  }
  std::vector<Colour> out;
  out.reserve(centres.size());
  auto level = [](float v) { return std::clamp(int(std::lround(v)), 0, 255); };
  for (const Centre& c : centres) out.push_back(RGB(level(c.r), level(c.g), level(c.b)));
  return out;
}
