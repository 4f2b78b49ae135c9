#pragma once
// What the undo history keeps of a snapshot in memory: a checksum of every
// tile of 16 x 16 pixels, with the size, pixel format and palette. Held
// against the checksums of the picture as it is later, it tells where the
// picture changed, for a few bytes a tile instead of a second picture.
#include <cstdint>
#include <optional>
#include <vector>

#include "picture/Bitmap.h"

namespace history {

constexpr int kTileSize = 16;

struct TileHashes {
  int width = 0;
  int height = 0;
  PixelFormat format = PixelFormat::pf24bit;
  std::vector<Colour> palette;
  std::vector<uint64_t> tiles;  // tile rows top to bottom, each left to right

  bool Empty() const { return tiles.empty(); }
  // Same size, pixel format and palette: the tiles can be compared.
  bool Comparable(const TileHashes& other) const {
    return width == other.width && height == other.height && format == other.format && palette == other.palette;
  }
  bool operator==(const TileHashes& other) const { return Comparable(other) && tiles == other.tiles; }
};

// The checksums of every tile (every stored byte of a pixel counts); on a
// large picture the tile rows are shared out to several threads.
TileHashes HashTiles(const Bitmap& picture);

// The smallest rectangle of whole tiles (cut at the picture's edges) that
// holds every tile whose checksum differs; empty when none does; nothing when
// the two cannot be compared.
std::optional<Rect> ChangedTiles(const TileHashes& before, const TileHashes& after);

}  // namespace history
