#pragma once
// Internal helpers of the canvas: the pixel surface a figure is drawn on and
// the brush sampler. Not part of the public drawing interface.
#include <QImage>
#include <cstdint>
#include <optional>
#include <vector>

#include "picture/Bitmap.h"
#include "picture/Canvas.h"
#include "picture/Palette.h"

namespace canvas_detail {

// The pixels one drawing operation works on, as 32-bit words a QPainter can
// paint. A 24-bit bitmap is painted directly. An indexed bitmap is copied,
// for the affected rectangle only, into words that hold the palette index
// in their low byte (0xFF0000ii); every colour drawn is first turned into
// its nearest palette index (Src), so that the raster operations work on
// indices the way they do on a palette device and drawing twice in the
// inverting mode gives back the same indices. Finish() writes the indices
// back.
class Surface {
 public:
  Surface(Bitmap& target, const Rect& wanted);
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  bool Empty() const { return area_.IsEmpty(); }
  const Rect& Area() const { return area_; }
  // The surface's image; picture point (x, y) is pixel (x - Origin().x(), y - Origin().y()).
  QImage& Image() { return *image_; }
  QPoint Origin() const { return origin_; }
  bool Indexed() const { return indexed_; }

  // The word for picture point (x, y); the point must lie inside Area().
  uint32_t& At(int x, int y) { return reinterpret_cast<uint32_t*>(bits_ + (y - origin_.y()) * stride_)[x - origin_.x()]; }
  // Row y, starting at Area().left.
  uint32_t* Row(int y) { return &At(area_.left, y); }

  // The word that stands for colour c on this surface.
  uint32_t Src(Colour c);
  // The same for any surface of `target`.
  static uint32_t WordFor(const Bitmap& target, Colour c);
  void Finish();

 private:
  Bitmap& target_;
  Rect area_;
  bool indexed_ = false;
  QImage temp_;
  QImage* image_ = nullptr;
  QPoint origin_{0, 0};
  uchar* bits_ = nullptr;
  qsizetype stride_ = 0;
  std::vector<Colour> palette_;
  Colour lastColour_ = kNoPixel;
  uint32_t lastWord_ = 0;
  bool finished_ = false;

 public:
  ~Surface() { Finish(); }
  const std::vector<Colour>& Palette() const { return palette_; }
};

inline uint32_t NotXor(uint32_t src, uint32_t dst) { return ~(src ^ dst) | 0xFF000000u; }
inline void Plot(uint32_t& dst, uint32_t src, PenMode mode) {
  if (mode == PenMode::pmCopy)
    dst = src;
  else if (mode == PenMode::pmNot)
    dst = ~dst | 0xFF000000u;
  else
    dst = NotXor(src, dst);
}

// Whether the hatch `style` paints picture point (x, y); 8 x 8 cells from the origin.
bool HatchOn(BrushStyle style, int x, int y);

// The brush as surface words at each picture point.
class BrushSampler {
 public:
  // Words for a surface of `target` (palette indices when it is indexed).
  BrushSampler(const Brush& brush, const Bitmap& target);
  bool Paints() const { return kind_ != Kind::None; }
  // False where the brush leaves the pixel alone (the gaps of a hatch).
  bool Sample(int x, int y, uint32_t& out) const {
    switch (kind_) {
      case Kind::Solid: out = solid_; return true;
      case Kind::Hatch:
        if (!HatchOn(style_, x, y)) return false;
        out = solid_;
        return true;
      case Kind::Pattern: {
        const int px = x % pw_, py = y % ph_;
        out = pattern_[size_t(py) * size_t(pw_) + size_t(px)];
        return true;
      }
      default: return false;
    }
  }
  bool IsSolid() const { return kind_ == Kind::Solid; }
  uint32_t SolidWord() const { return solid_; }

 private:
  enum class Kind { None, Solid, Hatch, Pattern } kind_ = Kind::None;
  BrushStyle style_ = BrushStyle::bsSolid;
  uint32_t solid_ = 0;
  std::vector<uint32_t> pattern_;
  int pw_ = 1, ph_ = 1;
};

}  // namespace canvas_detail
