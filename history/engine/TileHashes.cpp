#include "history/engine/TileHashes.h"

#include <algorithm>
#include <cstring>

#include "picture/RowThreads.h"

namespace history {
namespace {

constexpr uint64_t kEven = 0x9E3779B97F4A7C15ull;  // odd: each step below is a one-to-one map
constexpr uint64_t kOdd = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t kJoin = 0x165667B19E3779F9ull;
// More threads than this only wait for the memory.
constexpr int kMaxThreads = 8;

uint64_t Load(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// Folds `n` bytes into the two lanes of a tile. Each step maps the lane one
// to one for a given word, so a tile whose bytes differ in one word only
// always ends with another checksum.
void Fold(uint64_t& even, uint64_t& odd, const uint8_t* p, size_t n) {
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    even = (even ^ Load(p + i)) * kEven;
    odd = (odd ^ Load(p + i + 8)) * kOdd;
  }
  for (; i + 8 <= n; i += 8) even = (even ^ Load(p + i)) * kEven;
  if (i < n) {
    uint64_t rest = 0;
    std::memcpy(&rest, p + i, n - i);
    odd = (odd ^ rest) * kOdd;
  }
}

int TilesAcross(int width) { return (width + kTileSize - 1) / kTileSize; }

}  // namespace

TileHashes HashTiles(const Bitmap& picture) {
  TileHashes h;
  h.width = picture.Width();
  h.height = picture.Height();
  h.format = picture.Format();
  if (picture.Format() != PixelFormat::pf24bit) h.palette = picture.Palette();
  if (picture.IsEmpty()) return h;
  const int across = TilesAcross(h.width), down = TilesAcross(h.height);
  const size_t pixelBytes = picture.Format() == PixelFormat::pf24bit ? 4 : 1;
  const size_t segment = kTileSize * pixelBytes, rowBytes = size_t(h.width) * pixelBytes;
  h.tiles.resize(size_t(across) * size_t(down));
  const int threads = std::min(kMaxThreads, BandsForWork(int64_t(h.width) * h.height));
  ForEachRowBand(down, threads, [&](int t0, int t1) {
    std::vector<uint64_t> even(static_cast<size_t>(across)), odd(static_cast<size_t>(across));
    for (int ty = t0; ty < t1; ++ty) {
      std::fill(even.begin(), even.end(), 1);
      std::fill(odd.begin(), odd.end(), 2);
      const int y1 = std::min(h.height, (ty + 1) * kTileSize);
      for (int y = ty * kTileSize; y < y1; ++y) {
        const uint8_t* row = picture.ScanLine(y);
        for (int tx = 0; tx < across; ++tx) {
          const size_t at = size_t(tx) * segment;
          Fold(even[size_t(tx)], odd[size_t(tx)], row + at, std::min(segment, rowBytes - at));
        }
      }
      uint64_t* out = h.tiles.data() + size_t(ty) * size_t(across);
      for (int tx = 0; tx < across; ++tx) {
        const uint64_t o = odd[size_t(tx)];
        out[tx] = even[size_t(tx)] ^ ((o ^ (o >> 29)) * kJoin);
      }
    }
  });
  return h;
}

std::optional<Rect> ChangedTiles(const TileHashes& before, const TileHashes& after) {
  if (!before.Comparable(after) || before.tiles.size() != after.tiles.size()) return std::nullopt;
  const int across = TilesAcross(after.width);
  int left = across, right = -1, top = -1, bottom = -1;
  for (size_t i = 0; i < after.tiles.size(); ++i) {
    if (before.tiles[i] == after.tiles[i]) continue;
    const int tx = int(i % size_t(across)), ty = int(i / size_t(across));
    if (top < 0) top = ty;
    bottom = ty;
    left = std::min(left, tx);
    right = std::max(right, tx);
  }
  if (top < 0) return Rect{0, 0, 0, 0};
  return Rect{left * kTileSize, top * kTileSize, std::min(after.width, (right + 1) * kTileSize),
              std::min(after.height, (bottom + 1) * kTileSize)};
}

}  // namespace history
