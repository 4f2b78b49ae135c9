/*
 * Lends a rectangle of a bitmap to one drawing operation as 32-bit words, and works out the words
 * that colours and brushes paint there. The constructor points straight at the pixels of a 24-bit
 * bitmap, or unpacks palette indices into a temporary image that Finish packs back. Src and
 * WordFor encode a colour alike, so a BrushSampler, which needs no surface, yields words that fit
 * one on the same target.
 */
#include "picture/CanvasSurface.h"

#include "picture/Hatches.h"

namespace canvas_detail {

Surface::Surface(Bitmap& target, const Rect& wanted) : target_(target) {
  area_ = wanted.Normalized().Intersected(target.Bounds());
  // With finished_ set, the destructor's Finish touches nothing. image_ stays null, so callers
  // test Empty() before Image().
  if (area_.IsEmpty()) {
    area_ = {};
    finished_ = true;
    return;
  }
  indexed_ = target.Format() != PixelFormat::pf24bit;
  if (!indexed_) {
    image_ = &target.Image();
    bits_ = image_->bits();  // detaches a shared picture once, here
    stride_ = image_->bytesPerLine();
    origin_ = {0, 0};
    return;
  }
  palette_ = target.Palette();
  temp_ = QImage(area_.Width(), area_.Height(), QImage::Format_RGB32);
  if (temp_.isNull()) {
    area_ = {};
    finished_ = true;
    return;
  }
  image_ = &temp_;
  bits_ = temp_.bits();
  stride_ = temp_.bytesPerLine();
  // The copy starts at the area's corner: with an area from (10, 20), point (12, 20) is word 2 of
  // its first row.
  origin_ = {area_.left, area_.top};
  for (int y = area_.top; y < area_.bottom; ++y) {
    const uint8_t* src = target.ScanLine(y) + area_.left;
    uint32_t* dst = Row(y);
    for (int i = 0; i < area_.Width(); ++i) dst[i] = 0xFF000000u | src[i];
  }
}

uint32_t Surface::Src(Colour c) {
  c &= 0xFFFFFF;
  if (!indexed_) return ColourToPixel32(c);
  if (c != lastColour_) {
    lastColour_ = c;
    lastWord_ = 0xFF000000u | uint32_t(NearestPaletteIndex(palette_, c));
  }
  return lastWord_;
}

void Surface::Finish() {
  if (finished_) return;
  finished_ = true;
  if (!indexed_) return;
  // Inverting flips the high bits too, so they are masked off: index 3 becomes 0xFFFFFFFC, which
  // is 12 in a 4-bit bitmap.
  const uint32_t mask = target_.Format() == PixelFormat::pf4bit ? 0xF : 0xFF;
  const uint32_t count = uint32_t(palette_.size());
  for (int y = area_.top; y < area_.bottom; ++y) {
    const uint32_t* src = Row(y);
    uint8_t* dst = target_.ScanLine(y) + area_.left;
    for (int i = 0; i < area_.Width(); ++i) {
      const uint32_t index = src[i] & mask;
      // An index the palette does not hold (an inverted index of a short
      // palette) leaves the pixel as it was.
      if (index < count) dst[i] = uint8_t(index);
    }
  }
}

bool HatchOn(BrushStyle style, int x, int y) {
  // Relies on the hatch styles being consecutive from bsHorizontal; styles before it turn negative
  // and paint nothing.
  const int hatch = int(style) - int(BrushStyle::bsHorizontal);
  return hatch >= 0 && hatch < kHatchCount && HatchPaints(hatch, x, y);
}

uint32_t Surface::WordFor(const Bitmap& target, Colour c) {
  c &= 0xFFFFFF;
  if (target.Format() == PixelFormat::pf24bit) return ColourToPixel32(c);
  return 0xFF000000u | uint32_t(NearestPaletteIndex(target.Palette(), c));
}

BrushSampler::BrushSampler(const Brush& brush, const Bitmap& target) : style_(brush.style) {
  const bool indexed = target.Format() != PixelFormat::pf24bit;
  switch (brush.style) {
    case BrushStyle::bsClear: kind_ = Kind::None; break;
    case BrushStyle::bsSolid:
      kind_ = Kind::Solid;
      solid_ = Surface::WordFor(target, brush.colour);
      break;
    case BrushStyle::bsPattern: {
      if (!brush.pattern || brush.pattern->IsEmpty()) {
        kind_ = Kind::None;
        break;
      }
      kind_ = Kind::Pattern;
      const Bitmap& p = *brush.pattern;
      pw_ = p.Width();
      ph_ = p.Height();
      // Converted once, rows packed without padding, because Sample finds a word at y * pw_ + x.
      pattern_.resize(size_t(pw_) * size_t(ph_));
      const QImage rgb = p.ToRgb32();
      std::optional<NearestColourCache> nearest;
      if (indexed) nearest.emplace(target.Palette());
      for (int y = 0; y < ph_; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(rgb.constScanLine(y));
        uint32_t* out = &pattern_[size_t(y) * size_t(pw_)];
        for (int x = 0; x < pw_; ++x)
          out[x] = nearest ? 0xFF000000u | uint32_t(nearest->Index(Pixel32ToColour(row[x]))) : (row[x] | 0xFF000000u);
      }
      break;
    }
    // Any remaining style counts as a hatch, so Paints() is true even where HatchOn rejects every
    // point.
    default:
      kind_ = Kind::Hatch;
      solid_ = Surface::WordFor(target, brush.colour);
      break;
  }
}

}  // namespace canvas_detail
