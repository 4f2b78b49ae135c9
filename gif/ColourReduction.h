#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "picture/Bitmap.h"
#include "picture/Colour.h"
#include "picture/Palette.h"

// Colour reduction for GIF output: the octree quantiser, the nearest-colour
// lookup with its 5-5-5 inverse table, and the error-diffusion ditherers.

// Ten reductions are numbered 0 … 9; the program uses only rmQuantize.
// rmWebSafe (the initial default) maps to the fixed 6 × 6 × 6 cube.
enum TColourReduction : int {
  rmWebSafe = 6,
  rmQuantize = 7,
};

// Seven modes are numbered 0 … 6; 4 and 5 are two further error-diffusion
// modes the program does not offer.
enum TDitherMode : int {
  dmNearest = 0,
  dmFloydSteinberg = 1,
  dmStucki = 2,
  dmSierra = 3,
  dmBurkes = 6,
};

// An octree node. A leaf holds the pixel count and the channel sums of the
// colours that reached it.
struct TOctreeNode {
  bool leaf = false;
  // 64-bit so that a leaf covering a whole large picture cannot overflow
  // (255 × 20 megapixels passes 2^32).
  uint64_t pixelCount = 0;
  uint64_t redSum = 0;
  uint64_t greenSum = 0;
  uint64_t blueSum = 0;
  std::array<TOctreeNode*, 8> child{};
  TOctreeNode* nextReducible = nullptr;
};

// The octree quantiser: at most `maxColours` leaves at any time, reducing
// after every pixel.
class TOctreeQuantizer {
 public:
  static constexpr int colourBits = 8;

  explicit TOctreeQuantizer(int maxColours);
  ~TOctreeQuantizer();
  TOctreeQuantizer(const TOctreeQuantizer&) = delete;
  TOctreeQuantizer& operator=(const TOctreeQuantizer&) = delete;

  // One pixel: insert it, then reduce while there are too many leaves.
  void AddColour(int r, int g, int b) {
    TOctreeNode* leaf = (r == lastR_ && g == lastG_ && b == lastB_ && lastLeaf_) ? lastLeaf_ : Insert(r, g, b);
    ++leaf->pixelCount;
    leaf->redSum += unsigned(r);
    leaf->greenSum += unsigned(g);
    leaf->blueSum += unsigned(b);
    if (leafCount_ > maxColours_) {
      while (leafCount_ > maxColours_ && Reduce()) {
      }
      lastLeaf_ = nullptr;
    } else {
      lastLeaf_ = leaf;
      lastR_ = r;
      lastG_ = g;
      lastB_ = b;
    }
  }
  // Every pixel of a 24-bit scan line (0xFFRRGGBB words), left to right.
  void AddRow(const uint32_t* row, int width);
  // Every pixel of a bitmap, rows from the top.
  void AddBitmap(const Bitmap& bitmap);

  int LeafCount() const { return leafCount_; }
  // How many nodes have been folded into leaves so far.
  int64_t Reductions() const { return reductions_; }
  int MaxColours() const { return maxColours_; }
  // The leaves' colours in a depth-first walk, children 0 … 7.
  std::vector<Colour> Palette() const;

 private:
  TOctreeNode* NewNode(int level);
  void FreeNode(TOctreeNode* node);
  TOctreeNode* Insert(int r, int g, int b);
  bool Reduce();  // false when nothing is left to fold
  void CollectLeaves(const TOctreeNode* node, std::vector<Colour>& out) const;

  TOctreeNode* root_ = nullptr;
  int leafCount_ = 0;
  int64_t reductions_ = 0;
  int maxColours_;
  std::array<TOctreeNode*, colourBits> reducible_{};
  // Nodes are recycled through a free list, so the tree's memory stays at
  // the peak number of live nodes.
  TOctreeNode* freeNodes_ = nullptr;
  std::vector<std::unique_ptr<TOctreeNode[]>> blocks_;
  int blockUsed_ = 0;
  // For each top-4-bit colour prefix, the node its path reaches at level 4
  // (or the leaf that ends it sooner); forgotten when a node above level 4
  // is reduced, since that deletes the nodes below it.
  static constexpr int kShortcutLevel = 4;
  std::vector<TOctreeNode*> shortcut_;
  // The leaf the previous pixel reached, while the tree has not been reduced.
  TOctreeNode* lastLeaf_ = nullptr;
  int lastR_ = -1, lastG_ = -1, lastB_ = -1;
};

// Nearest palette colour with a cache of one index per 5-5-5 cell,
// (B ÷ 8)·1024 + (G ÷ 8)·32 + (R ÷ 8). A cell is seeded by the first palette
// colour lying in it; an empty cell takes the entry nearest (by the sum of
// channel differences, the first one on a tie) to the first colour looked up
// in it, so every colour of one cell maps to the same index.
//
// The fine lookup (for the refined palette) has cells of 6 bits per channel
// instead, each answered with the entry nearest by squared distance to the
// middle of the cell (the first one on a tie), whatever was looked up before.
class TColourLookup {
 public:
  explicit TColourLookup(const std::vector<Colour>& palette, bool fine = false);

  static int Cell(int r, int g, int b) { return ((b >> 3) << 10) | ((g >> 3) << 5) | (r >> 3); }

  // The palette index for (r, g, b); Red, Green and Blue give that entry's
  // colour, which the ditherers need for the error.
  int Lookup(int r, int g, int b) {
    if (fine_) {
      int16_t& cell = fine_->cells[size_t(((r >> 2) << 12) | ((g >> 2) << 6) | (b >> 2))];
      if (cell < 0) cell = int16_t(fine_->nearest.Index(RGB((r & ~3) + 2, (g & ~3) + 2, (b & ~3) + 2)));
      return cell;
    }
    int16_t& cell = table_[Cell(r, g, b)];
    if (cell < 0) cell = int16_t(Search(r, g, b));
    return cell;
  }
  int Red(int index) const { return red_[index]; }
  int Green(int index) const { return green_[index]; }
  int Blue(int index) const { return blue_[index]; }
  int Size() const { return int(red_.size()); }
  // How many full searches have run (at most one per cell).
  int Searches() const { return searches_; }

 private:
  int Search(int r, int g, int b);

  // The fine cells and the exact search that fills them, on the heap
  // together: the search refers to the palette, which must not move.
  struct Fine {
    explicit Fine(const std::vector<Colour>& p) : palette(p), nearest(palette), cells(size_t(1) << 18, int16_t(-1)) {}
    std::vector<Colour> palette;
    NearestColourCache nearest;
    std::vector<int16_t> cells;
  };

  std::vector<int> red_, green_, blue_;
  std::vector<int16_t> table_;
  int searches_ = 0;
  std::unique_ptr<Fine> fine_;  // null for the 5-5-5 lookup
};

// The ditherers: each maps every pixel of a 24-bit `source` to a palette
// index in the 8-bit `target` of the same size through the lookup, rows from
// the top, row 0 left to right and every following row the other way.
// Errors are integers per channel; each corrected value is clamped to
// 0 … 255 before the lookup; shares sent past the left or right edge are
// dropped. TDitherBase itself takes the nearest colour, no diffusion.
class TDitherBase {
 public:
  virtual ~TDitherBase() = default;
  virtual void Dither(const Bitmap& source, TColourLookup& lookup, Bitmap& target);
  // The ditherer of a mode; std::invalid_argument for one the program lacks.
  static std::unique_ptr<TDitherBase> Create(TDitherMode mode);
};
// 7 ahead; 3, 5, 1 to the next row behind, below and ahead; ÷ 16.
class TFloydSteinbergDitherer final : public TDitherBase {
 public:
  void Dither(const Bitmap& source, TColourLookup& lookup, Bitmap& target) override;
};
// Kernels over this row and the two below it.
class TThreeRowDitherer : public TDitherBase {};
// 8, 4 ahead; 2 4 8 4 2; 1 2 4 2 1; ÷ 42.
class TStuckiDitherer final : public TThreeRowDitherer {
 public:
  void Dither(const Bitmap& source, TColourLookup& lookup, Bitmap& target) override;
};
// 5, 3 ahead; 2 4 5 4 2; 2 3 2; ÷ 32.
class TSierraDitherer final : public TThreeRowDitherer {
 public:
  void Dither(const Bitmap& source, TColourLookup& lookup, Bitmap& target) override;
};
// 8, 4 ahead; 2 4 8 4 2; ÷ 32.
class TBurkesDitherer final : public TDitherBase {
 public:
  void Dither(const Bitmap& source, TColourLookup& lookup, Bitmap& target) override;
};

// Maps every pixel of `source` (read as 24 bits) to an index of `palette`
// through the lookup with the given dithering: rows from the top, row 0 left
// to right and every following row the other way. Returns an 8-bit bitmap
// whose colour table is `palette` padded with black to 256 entries.
// Throws std::runtime_error("Failed to allocate memory for GIF DIB") when the
// bitmap cannot be allocated, std::invalid_argument for an unknown mode.
// `fineLookup` takes the fine lookup in place of the 5-5-5 cells.
Bitmap MapToPalette(const Bitmap& source, const std::vector<Colour>& palette, TDitherMode mode,
                    bool fineLookup = false);

// A new 8-bit bitmap with an optimised palette of at most 2^bits colours
// (bits 3 … 8) made by the octree quantiser, dithered with `mode`; the colour
// table has 256 entries, the first 2^bits of them the quantised palette.
// With `refinePalette` the octree palette is refined by k-means passes over
// the picture's colours (RefinePalette) and the pixels are mapped through the
// fine lookup, with the same dithering; without it the result is the plain
// octree palette through the 5-5-5 lookup.
Bitmap ReduceColors(const Bitmap& source, TColourReduction reduction, TDitherMode mode, int reductionBits,
                    bool refinePalette = false);
