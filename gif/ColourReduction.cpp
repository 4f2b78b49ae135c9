/*
 * Turns a picture into an 8-bit one with a palette of at most 256 colours. ReduceColors first gets
 * the palette, either from an octree that has taken in every pixel or from a fixed colour cube.
 * MapToPalette then allocates the target, builds a colour lookup over the same palette and lets a
 * ditherer write one index per pixel. The ditherers share that lookup and scan even rows left to
 * right and odd rows right to left, so results depend on the order of pixels. The error-diffusing
 * ones also carry each pixel's colour error over to neighbours not yet visited.
 */
#include "gif/ColourReduction.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "formats/files/Messages.h"
#include "gif/RefinePalette.h"

// ---------------------------------------------------------------------------
// Octree quantiser

namespace {
constexpr int kNodesPerBlock = 512;
}

// The shortcut table has one cell for each combination of the top kShortcutLevel bits of red,
// green and blue. A limit below 1 is raised to 1.
TOctreeQuantizer::TOctreeQuantizer(int maxColours)
    : maxColours_(std::max(1, maxColours)), shortcut_(size_t(1) << (3 * kShortcutLevel), nullptr) {
  root_ = NewNode(0);
}

TOctreeQuantizer::~TOctreeQuantizer() = default;  // the blocks own every node

// Takes a node from the free list if there is one, else from the newest block. A node at
// colourBits depth starts as a leaf and is counted; the others go to the head of their level's
// reducible list, where Reduce looks for them.
TOctreeNode* TOctreeQuantizer::NewNode(int level) {
  TOctreeNode* node;
  if (freeNodes_) {
    node = freeNodes_;
    // The link must be read before the node is reset, since the reset clears it.
    freeNodes_ = node->nextReducible;
    *node = TOctreeNode{};
  } else {
    if (blocks_.empty() || blockUsed_ == kNodesPerBlock) {
      // Blocks are separate arrays, so growing the vector moves no node, and pointers to nodes and
      // references to child slots stay good.
      blocks_.push_back(std::make_unique<TOctreeNode[]>(kNodesPerBlock));
      blockUsed_ = 0;
    }
    node = &blocks_.back()[blockUsed_++];
  }
  if (level == colourBits) {
    node->leaf = true;
    ++leafCount_;
  } else {
    node->nextReducible = reducible_[level];
    reducible_[level] = node;
  }
  return node;
}

// Reuses nextReducible as the free list's link, so the node must not be on a reducible list any
// more. Leaves never are, and Reduce frees only leaves.
void TOctreeQuantizer::FreeNode(TOctreeNode* node) {
  node->nextReducible = freeNodes_;
  freeNodes_ = node;
}

// Walks from the root, or from a remembered node, to the leaf for this colour, creating missing
// nodes on the way. The walk ends early at a node that Reduce has made a leaf, so the result may
// stand for many colours.
TOctreeNode* TOctreeQuantizer::Insert(int r, int g, int b) {
  auto step = [this](TOctreeNode* node, int level, int r, int g, int b) {
    const int shift = 7 - level;
    // One bit of each channel, highest first, picks the child. For (200, 100, 50) the top bits 1,
    // 0, 0 give child 4 at level 0, and the next bits 1, 1, 0 give child 6 at level 1.
    const int index = (((r >> shift) & 1) << 2) | (((g >> shift) & 1) << 1) | ((b >> shift) & 1);
    TOctreeNode*& next = node->child[index];
    if (!next) next = NewNode(level + 1);
    return next;
  };
  constexpr int drop = 8 - kShortcutLevel;
  TOctreeNode*& shortcut = shortcut_[size_t(((r >> drop) << (2 * kShortcutLevel)) | ((g >> drop) << kShortcutLevel) | (b >> drop))];
  TOctreeNode* node = shortcut;
  if (!node) {
    node = root_;
    // If a leaf turns up above kShortcutLevel, the cell remembers that leaf, and several cells may
    // then point to the same node.
    for (int level = 0; level < kShortcutLevel && !node->leaf; ++level) node = step(node, level, r, g, b);
    shortcut = node;
  }
  // A node on the shortcut that is not a leaf lies at level 4.
  for (int level = kShortcutLevel; !node->leaf; ++level) node = step(node, level, r, g, b);
  return node;
}

// Folds the children of one node on the deepest reducible level into it. Those children are all
// leaves, because an inner child would be on the list of a deeper level and that level would have
// been picked instead. Returns false when nothing is left to fold.
bool TOctreeQuantizer::Reduce() {
  int level = colourBits - 1;
  while (level > 0 && !reducible_[level]) --level;
  TOctreeNode* node = reducible_[level];
  if (!node) return false;  // only the root was left and it is a leaf already
  reducible_[level] = node->nextReducible;
  node->nextReducible = nullptr;
  int children = 0;
  for (TOctreeNode*& c : node->child) {
    if (!c) continue;
    node->pixelCount += c->pixelCount;
    node->redSum += c->redSum;
    node->greenSum += c->greenSum;
    node->blueSum += c->blueSum;
    FreeNode(c);
    c = nullptr;
    ++children;
  }
  node->leaf = true;
  // The children go and the node itself becomes a leaf: three children lower the count by 2. A
  // single child leaves it unchanged, so one call need not bring the count down.
  leafCount_ -= children - 1;
  ++reductions_;
  // The freed children lie at level + 1 and can be in the shortcut table only if that is no deeper
  // than kShortcutLevel. Keeping such entries would lead Insert to recycled nodes. A node folded
  // deeper down stays valid in its cell, now as a leaf.
  if (level < kShortcutLevel) std::fill(shortcut_.begin(), shortcut_.end(), nullptr);
  return true;
}

void TOctreeQuantizer::AddRow(const uint32_t* row, int width) {
  for (int x = 0; x < width; ++x) {
    const uint32_t p = row[x];
    AddColour(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF));
  }
}

void TOctreeQuantizer::AddBitmap(const Bitmap& bitmap) {
  if (bitmap.IsEmpty()) return;
  // AddRow needs 32-bit pixels with red in bits 16 to 23, so other formats are converted first.
  const Bitmap rgb = bitmap.Format() == PixelFormat::pf24bit ? bitmap : Bitmap::FromQImage(bitmap.ToRgb32());
  for (int y = 0; y < rgb.Height(); ++y) AddRow(rgb.Row32(y), rgb.Width());
}

// Visits the children in index order, which fixes the order of the palette. Each colour is the
// mean of its pixels, rounded down: a red sum of 301 over 2 pixels gives 150.
void TOctreeQuantizer::CollectLeaves(const TOctreeNode* node, std::vector<Colour>& out) const {
  if (node->leaf) {
    if (node->pixelCount == 0) {
      out.push_back(RGB(0, 0, 0));
    } else {
      const uint64_t n = node->pixelCount;
      out.push_back(RGB(int(node->redSum / n), int(node->greenSum / n), int(node->blueSum / n)));
    }
    return;
  }
  for (const TOctreeNode* c : node->child)
    if (c) CollectLeaves(c, out);
}

std::vector<Colour> TOctreeQuantizer::Palette() const {
  std::vector<Colour> out;
  out.reserve(size_t(leafCount_));
  CollectLeaves(root_, out);
  return out;
}

// ---------------------------------------------------------------------------
// Nearest-colour lookup

TColourLookup::TColourLookup(const std::vector<Colour>& palette, bool fine) : table_(32768, int16_t(-1)) {
  // Indices are written to 8-bit pixels, so entries past the first 256 are left out.
  const size_t n = std::min<size_t>(palette.size(), 256);
  for (size_t i = 0; i < n; ++i) {
    red_.push_back(RedOf(palette[i]));
    green_.push_back(GreenOf(palette[i]));
    blue_.push_back(BlueOf(palette[i]));
    int16_t& cell = table_[Cell(red_.back(), green_.back(), blue_.back())];
    // When several entries fall into one cell, the lowest index keeps it.
    if (cell < 0) cell = int16_t(i);
  }
  if (red_.empty()) {  // nothing to choose from: everything maps to black, index 0
    red_.push_back(0);
    green_.push_back(0);
    blue_.push_back(0);
  }
  if (fine) {
    std::vector<Colour> entries;
    for (size_t i = 0; i < red_.size(); ++i) entries.push_back(RGB(red_[i], green_[i], blue_[i]));
    fine_ = std::make_unique<Fine>(entries);
  }
}

// Tries every entry and takes the smallest sum of channel differences. On a tie the lower index
// wins: (10, 0, 0) is 10 away from both (0, 0, 0) and (20, 0, 0), and the earlier of them is
// returned. The constructor leaves at least one entry, so index 0 is a valid start.
int TColourLookup::Search(int r, int g, int b) {
  ++searches_;
  int best = 0;
  int bestDistance = 1 << 30;
  const int n = Size();
  for (int i = 0; i < n; ++i) {
    const int d = std::abs(r - red_[i]) + std::abs(g - green_[i]) + std::abs(b - blue_[i]);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

// ---------------------------------------------------------------------------
// Ditherers

namespace {

// One neighbour's part of a pixel's error. In each kernel below the weights add up to the divisor,
// so the whole error is handed on. Rows must stay below the kernel's row count and offsets within
// 2 either way, or MapDiffused would write outside its error rows.
struct Share {
  int row;     // 0 = this row, 1 = the next, 2 = the one after
  int offset;  // in scan direction: +1 ahead, -1 behind
  int weight;
};

struct Stucki {
  static constexpr int rows = 3, divisor = 42;
  static constexpr Share shares[] = {{0, 1, 8},  {0, 2, 4},  {1, -2, 2}, {1, -1, 4}, {1, 0, 8}, {1, 1, 4},
                                     {1, 2, 2},  {2, -2, 1}, {2, -1, 2}, {2, 0, 4},  {2, 1, 2}, {2, 2, 1}};
};
struct Sierra {
  static constexpr int rows = 3, divisor = 32;
  static constexpr Share shares[] = {{0, 1, 5},  {0, 2, 3}, {1, -2, 2}, {1, -1, 4}, {1, 0, 5},
                                     {1, 1, 4},  {1, 2, 2}, {2, -1, 2}, {2, 0, 3},  {2, 1, 2}};
};
struct Burkes {
  static constexpr int rows = 2, divisor = 32;
  static constexpr Share shares[] = {{0, 1, 8}, {0, 2, 4}, {1, -2, 2}, {1, -1, 4}, {1, 0, 8}, {1, 1, 4}, {1, 2, 2}};
};

inline int Clamp255(int v) { return std::min(255, std::max(0, v)); }

void MapNearest(const Bitmap& src, TColourLookup& lookup, Bitmap& dst) {
  const int w = dst.Width();
  for (int y = 0; y < dst.Height(); ++y) {
    const uint32_t* in = src.Row32(y);
    uint8_t* out = dst.ScanLine(y);
    // The rows alternate here too: the first colour looked up in an empty
    // cell decides the cell, so the order matters even without diffusion.
    const int dir = (y & 1) ? -1 : 1;
    const int end = dir > 0 ? w : -1;
    for (int x = dir > 0 ? 0 : w - 1; x != end; x += dir) {
      const uint32_t p = in[x];
      out[x] = uint8_t(lookup.Lookup(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)));
    }
  }
}

// Error rows hold, per pixel, the weighted errors (weight × e, not yet
// divided) sent to it, three channels interleaved, with two spare pixels at
// either end that swallow the shares sent past the picture's edges.
template <class Kernel>
void MapDiffused(const Bitmap& src, TColourLookup& lookup, Bitmap& dst) {
  constexpr int kSpare = 2;
  // Half the divisor, added before dividing to round: with divisor 42 a sum of 63 gives 84 / 42 =
  // 2.
  constexpr int kRound = Kernel::divisor / 2;
  const int w = dst.Width();
  const size_t rowInts = size_t(w + 2 * kSpare) * 3;
  std::vector<int> storage(rowInts * Kernel::rows, 0);
  int* rows[3] = {storage.data(), storage.data() + rowInts,
                  Kernel::rows > 2 ? storage.data() + 2 * rowInts : nullptr};

  for (int y = 0; y < dst.Height(); ++y) {
    const uint32_t* in = src.Row32(y);
    uint8_t* out = dst.ScanLine(y);
    const int dir = (y & 1) ? -1 : 1;
    int x = dir > 0 ? 0 : w - 1;
    const int end = dir > 0 ? w : -1;
    int* const r0 = rows[0] + kSpare * 3;
    int* const r1 = rows[1] + kSpare * 3;
    // Null for a kernel of two rows, which has no share for row 2 and so never uses it.
    int* const r2 = Kernel::rows > 2 ? rows[2] + kSpare * 3 : nullptr;
    for (; x != end; x += dir) {
      const uint32_t p = in[x];
      int* acc = r0 + x * 3;
      const int vr = Clamp255(int((p >> 16) & 0xFF) + (acc[0] + kRound) / Kernel::divisor);
      const int vg = Clamp255(int((p >> 8) & 0xFF) + (acc[1] + kRound) / Kernel::divisor);
      const int vb = Clamp255(int(p & 0xFF) + (acc[2] + kRound) / Kernel::divisor);
      const int index = lookup.Lookup(vr, vg, vb);
      out[x] = uint8_t(index);
      // The error is taken from the clamped value, so what went beyond 0 or 255 is dropped instead
      // of piling up across flat areas.
      const int er = vr - lookup.Red(index);
      const int eg = vg - lookup.Green(index);
      const int eb = vb - lookup.Blue(index);
      if ((er | eg | eb) == 0) continue;
#pragma GCC unroll 16
      for (const Share& s : Kernel::shares) {
        int* row = s.row == 0 ? r0 : (s.row == 1 ? r1 : r2);
        // Multiplying by dir mirrors the kernel on rows scanned from the right: at x = 10 the
        // offset -2 means pixel 12, which has already been passed.
        int* cell = row + (x + s.offset * dir) * 3;
        cell[0] += s.weight * er;
        cell[1] += s.weight * eg;
        cell[2] += s.weight * eb;
      }
    }
    // The rows move up by one; the freed one is cleared for the last row.
    int* freed = rows[0];
    // Only the pointers rotate, so r0, r1 and r2 have to be taken afresh for each row.
    for (int i = 0; i + 1 < Kernel::rows; ++i) rows[i] = rows[i + 1];
    rows[Kernel::rows - 1] = freed;
    std::fill(freed, freed + rowInts, 0);
  }
}

// Floyd–Steinberg over one error row: for the pixels of this row not yet
// reached, err holds what the row above sent them; for the pixels passed,
// what they send to the next row. The shares for the next row build up in
// registers and are stored once a cell can receive nothing more.
void MapFloydSteinberg(const Bitmap& src, TColourLookup& lookup, Bitmap& dst) {
  const int w = dst.Width();
  std::vector<int> storage(size_t(w + 2) * 3, 0);
  int* const err = storage.data() + 3;  // one spare pixel either side
  for (int y = 0; y < dst.Height(); ++y) {
    const uint32_t* in = src.Row32(y);
    uint8_t* out = dst.ScanLine(y);
    const int dir = (y & 1) ? -1 : 1;
    const int first = dir > 0 ? 0 : w - 1;
    const int end = dir > 0 ? w : -1;
    int carryR = 0, carryG = 0, carryB = 0;  // 7·e for the pixel ahead
    int hereR = 0, hereG = 0, hereB = 0;     // the next row's cell below this pixel
    int aheadR = 0, aheadG = 0, aheadB = 0;  // the next row's cell ahead
    int x = first;
    for (; x != end; x += dir) {
      const uint32_t p = in[x];
      int* const cell = err + x * 3;
      // Division truncates towards zero; a right shift by 4 would give other results for negative
      // sums.
      const int vr = Clamp255(int((p >> 16) & 0xFF) + (carryR + cell[0] + 8) / 16);
      const int vg = Clamp255(int((p >> 8) & 0xFF) + (carryG + cell[1] + 8) / 16);
      const int vb = Clamp255(int(p & 0xFF) + (carryB + cell[2] + 8) / 16);
      const int index = lookup.Lookup(vr, vg, vb);
      out[x] = uint8_t(index);
      const int er = vr - lookup.Red(index);
      const int eg = vg - lookup.Green(index);
      const int eb = vb - lookup.Blue(index);
      // This cell's error from the row above was used one step earlier, so it can now be
      // overwritten for the next row. For the first pixel of a row it is a spare cell, which is
      // never read.
      int* const behind = cell - dir * 3;  // complete now: 1 + 5 + 3 shares
      behind[0] = hereR + 3 * er;
      behind[1] = hereG + 3 * eg;
      behind[2] = hereB + 3 * eb;
      // Moves the sums one pixel on. If the first pixel has error 16 and the second 0, the first
      // cell gets 80 and the second 16; the next row adds (80 + 8) / 16 = 5 and (16 + 8) / 16 = 1
      // to them.
      hereR = aheadR + 5 * er;
      hereG = aheadG + 5 * eg;
      hereB = aheadB + 5 * eb;
      aheadR = er;
      aheadG = eg;
      aheadB = eb;
      carryR = 7 * er;
      carryG = 7 * eg;
      carryB = 7 * eb;
    }
    // After the loop x is one past the row, so x - dir is its last pixel. No later pixel sends it
    // a share of 3, and the share still held in ahead falls outside the picture and is dropped.
    int* const last = err + (x - dir) * 3;
    last[0] = hereR;
    last[1] = hereG;
    last[2] = hereB;
  }
}

// The colour table always has 256 entries, cut or padded with black. Failed allocation, whether
// thrown or shown by a null or wrongly sized image, ends in the same std::runtime_error; a picture
// with no area passes.
Bitmap NewIndexedBitmap(int width, int height, const std::vector<Colour>& palette) {
  std::vector<Colour> table(palette.begin(), palette.begin() + std::min<size_t>(palette.size(), 256));
  table.resize(256, RGB(0, 0, 0));
  Bitmap dst;
  try {
    dst = Bitmap(width, height, PixelFormat::pf8bit, table);
  } catch (const std::exception&) {  // std::bad_alloc, or the bitmap's own out-of-memory error
    throw std::runtime_error(formats::Tr("Failed to allocate memory for GIF DIB"));
  }
  if ((width > 0 && height > 0) && (dst.Image().isNull() || dst.Width() != width || dst.Height() != height))
    throw std::runtime_error(formats::Tr("Failed to allocate memory for GIF DIB"));
  return dst;
}

// The 216 colours whose channels are multiples of 51. Entry 36r + 6g + b holds step r, g, b, so
// (51, 102, 255) is entry 36 + 12 + 5 = 53.
std::vector<Colour> WebSafePalette() {
  std::vector<Colour> p;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) p.push_back(RGB(r * 51, g * 51, b * 51));
  return p;
}

}  // namespace

void TDitherBase::Dither(const Bitmap& source, TColourLookup& lookup, Bitmap& target) {
  MapNearest(source, lookup, target);
}
void TFloydSteinbergDitherer::Dither(const Bitmap& source, TColourLookup& lookup, Bitmap& target) {
  MapFloydSteinberg(source, lookup, target);
}
void TStuckiDitherer::Dither(const Bitmap& source, TColourLookup& lookup, Bitmap& target) {
  MapDiffused<Stucki>(source, lookup, target);
}
void TSierraDitherer::Dither(const Bitmap& source, TColourLookup& lookup, Bitmap& target) {
  MapDiffused<Sierra>(source, lookup, target);
}
void TBurkesDitherer::Dither(const Bitmap& source, TColourLookup& lookup, Bitmap& target) {
  MapDiffused<Burkes>(source, lookup, target);
}

// The base class itself serves as the ditherer without diffusion. A value outside the enumeration
// reaches the throw.
std::unique_ptr<TDitherBase> TDitherBase::Create(TDitherMode mode) {
  switch (mode) {
    case dmNearest: return std::make_unique<TDitherBase>();
    case dmFloydSteinberg: return std::make_unique<TFloydSteinbergDitherer>();
    case dmStucki: return std::make_unique<TStuckiDitherer>();
    case dmSierra: return std::make_unique<TSierraDitherer>();
    case dmBurkes: return std::make_unique<TBurkesDitherer>();
  }
  throw std::invalid_argument("Unsupported dither mode");
}

// The bitmap's table and the lookup both keep the first 256 entries in the same order, so an index
// means the same colour in both. An unsupported mode throws before anything is allocated, and an
// empty source gives an empty bitmap.
Bitmap MapToPalette(const Bitmap& source, const std::vector<Colour>& palette, TDitherMode mode, bool fineLookup) {
  const std::unique_ptr<TDitherBase> ditherer = TDitherBase::Create(mode);
  Bitmap dst = NewIndexedBitmap(source.Width(), source.Height(), palette);
  if (source.IsEmpty()) return dst;
  // The source is read as 24-bit pixels.
  const Bitmap rgb = source.Format() == PixelFormat::pf24bit ? source : Bitmap::FromQImage(source.ToRgb32());
  TColourLookup lookup(palette, fineLookup);
  ditherer->Dither(rgb, lookup, dst);
  return dst;
}

Bitmap ReduceColors(const Bitmap& source, TColourReduction reduction, TDitherMode mode, int reductionBits,
                    bool refinePalette) {
  std::vector<Colour> palette;
  switch (reduction) {
    case rmQuantize: {
      // Checked before the shift: 1 to 8 bits ask for 2 to 256 colours, which fits 8-bit indices.
      if (reductionBits < 1 || reductionBits > 8) throw std::invalid_argument("Reduction bits must be 1 ... 8");
      TOctreeQuantizer quantizer(1 << reductionBits);
      quantizer.AddBitmap(source);
      palette = quantizer.Palette();
      // A refined palette is mapped with the fine lookup, hence the separate return.
      if (refinePalette) return MapToPalette(source, RefinePalette(source, palette, 1 << reductionBits), mode, true);
      break;
    }
    // The fixed palette ignores reductionBits and refinePalette, so neither is checked here.
    case rmWebSafe:
      palette = WebSafePalette();
      break;
    default:
      throw std::invalid_argument("Unsupported colour reduction");
  }
  return MapToPalette(source, palette, mode);
}
