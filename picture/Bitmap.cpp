/*
 * Keeps a picture in a QImage, as 32-bit colour pixels or as one palette index per byte, and
 * converts between the two. For indexed pictures palette_ decides the colours, and SyncColourTable
 * copies it into the image, so it must run after palette_ changes or image_ is replaced. Colours
 * written to an indexed picture become the nearest palette entry. An index past the end of the
 * palette reads as black.
 */
#include "picture/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "picture/Palette.h"
#include "picture/RowThreads.h"

namespace {

// A new image at 96 dots per inch, or at the resolution of `like`. (Qt's
// own default follows the screen, which a file must not depend on.)
QImage Allocate(int width, int height, QImage::Format format, const QImage* like = nullptr) {
  // Zero is a valid size and gives a null QImage. That is why the check below treats a null image
  // as lack of memory only when both sides are positive.
  if (width < 0 || height < 0) throw std::runtime_error("Invalid bitmap size");
  QImage image(width, height, format);
  if (image.isNull() && width > 0 && height > 0)
    throw std::runtime_error("Not enough memory for a bitmap of " + std::to_string(width) + " x " +
                             std::to_string(height) + " pixels");
  image.setDotsPerMeterX(like ? like->dotsPerMeterX() : Bitmap::kDefaultPixelsPerMetre);
  image.setDotsPerMeterY(like ? like->dotsPerMeterY() : Bitmap::kDefaultPixelsPerMetre);
  return image;
}

// Both indexed formats use a full byte per pixel; 4 bits differs from 8 in the palette, not in the
// storage.
QImage::Format StorageFormat(PixelFormat f) {
  return f == PixelFormat::pf24bit ? QImage::Format_RGB32 : QImage::Format_Indexed8;
}

}  // namespace

// Returns references that outlive the call; 24 bits gets an empty list.
const std::vector<Colour>& DefaultPalette(PixelFormat format) {
  static const std::vector<Colour> none;
  switch (format) {
    case PixelFormat::pf4bit: return SystemPalette16();
    case PixelFormat::pf8bit: return HalftonePalette256();
    default: return none;
  }
}

Bitmap::Bitmap() : image_(Allocate(0, 0, QImage::Format_RGB32)) {}

// White in an indexed format means the palette entry nearest to it.
Bitmap::Bitmap(int width, int height, PixelFormat format)
    : image_(Allocate(width, height, StorageFormat(format))), format_(format), palette_(DefaultPalette(format)) {
  SyncColourTable();
  Fill(0xFFFFFF);
}

Bitmap::Bitmap(int width, int height, PixelFormat format, const std::vector<Colour>& palette)
    : image_(Allocate(width, height, StorageFormat(format))), format_(format) {
  // A 24-bit bitmap has no palette, so the given one is ignored and the picture starts white, not
  // at index 0.
  if (format == PixelFormat::pf24bit) {
    Fill(0xFFFFFF);
    return;
  }
  SetPalette(palette);
  if (!image_.isNull()) image_.fill(0);
}

// An RGB32 image is taken over without conversion and shares its pixels until one side writes. A
// null result from an image that was not null means the conversion failed.
Bitmap Bitmap::FromQImage(const QImage& image) {
  Bitmap b;
  b.image_ = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
  if (b.image_.isNull() && !image.isNull()) throw std::runtime_error("Not enough memory for a bitmap");
  return b;
}

void Bitmap::SyncColourTable() {
  if (format_ == PixelFormat::pf24bit) return;
  QList<QRgb> table;
  table.reserve(qsizetype(palette_.size()));
  for (Colour c : palette_) table.push_back(ColourToPixel32(c));
  image_.setColorTable(table);
}

// The axes are judged separately: (0, 3780) changes y and leaves x.
void Bitmap::SetPixelsPerMetre(int x, int y) {
  if (x > 0) image_.setDotsPerMeterX(x);
  if (y > 0) image_.setDotsPerMeterY(y);
}

// Entries past the format's limit are dropped, so 300 colours given to an 8-bit bitmap leave 256.
// Pixel indices are not touched, and the bits above the 24 of the colour are cleared.
void Bitmap::SetPalette(const std::vector<Colour>& palette) {
  if (format_ == PixelFormat::pf24bit) return;
  const size_t limit = format_ == PixelFormat::pf4bit ? 16 : 256;
  palette_.assign(palette.begin(), palette.begin() + std::min(palette.size(), limit));
  for (Colour& c : palette_) c &= 0xFFFFFF;
  // An indexed palette keeps at least one entry, black, so that a nearest-colour search has
  // something to find.
  if (palette_.empty()) palette_.push_back(0);
  SyncColourTable();
}

void Bitmap::Fill(Colour c) {
  if (image_.isNull() || IsEmpty()) return;
  if (format_ == PixelFormat::pf24bit)
    image_.fill(ColourToPixel32(c));
  else
    image_.fill(uint(NearestPaletteIndex(palette_, c)));
}

// Fills the new image first, then copies the part both sizes share over it. Going from 100 x 50 to
// 80 x 60 copies 80 pixels of 50 rows, and the last 10 rows keep the fill.
void Bitmap::SetSize(int width, int height, Colour fill) {
  if (width == Width() && height == Height()) return;
  QImage next = Allocate(width, height, StorageFormat(format_), &image_);
  if (width > 0 && height > 0) {
    if (format_ == PixelFormat::pf24bit)
      next.fill(ColourToPixel32(fill));
    else
      next.fill(uint(NearestPaletteIndex(palette_, fill)));
    const int w = std::min(width, Width()), h = std::min(height, Height());
    const size_t bytes = size_t(w) * (format_ == PixelFormat::pf24bit ? 4 : 1);
    // Copied row by row, because rows of different widths lie at different distances in memory.
    for (int y = 0; y < h; ++y) std::memcpy(next.scanLine(y), image_.constScanLine(y), bytes);
  }
  image_ = next;
  // The new image starts without the palette's colours, so they are set again.
  SyncColourTable();
}

Colour Bitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return kNoPixel;
  if (format_ == PixelFormat::pf24bit) return Pixel32ToColour(Row32(y)[x]);
  const uint8_t i = ScanLine(y)[x];
  return i < palette_.size() ? palette_[i] : 0;
}

void Bitmap::SetPixel(int x, int y, Colour c) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
  if (format_ == PixelFormat::pf24bit)
    Row32(y)[x] = ColourToPixel32(c);
  else
    ScanLine(y)[x] = uint8_t(NearestPaletteIndex(palette_, c));
}

// The result -1 stands for both a point outside and a 24-bit bitmap, which has no indices.
int Bitmap::Index(int x, int y) const {
  if (format_ == PixelFormat::pf24bit || x < 0 || y < 0 || x >= Width() || y >= Height()) return -1;
  return ScanLine(y)[x];
}

// The index is cut to a byte and not compared with the palette size.
void Bitmap::SetIndex(int x, int y, int index) {
  if (format_ == PixelFormat::pf24bit || x < 0 || y < 0 || x >= Width() || y >= Height()) return;
  ScanLine(y)[x] = uint8_t(index);
}

QImage Bitmap::ToRgb32() const {
  if (format_ == PixelFormat::pf24bit) return image_;
  QImage out = Allocate(Width(), Height(), QImage::Format_RGB32, &image_);
  uint32_t lut[256];
  // The table covers every value a byte can hold, so the pixel loop needs no check against the
  // palette size.
  for (int i = 0; i < 256; ++i) lut[i] = ColourToPixel32(size_t(i) < palette_.size() ? palette_[i] : 0);
  for (int y = 0; y < Height(); ++y) {
    const uint8_t* src = image_.constScanLine(y);
    auto* dst = reinterpret_cast<uint32_t*>(out.scanLine(y));
    for (int x = 0; x < Width(); ++x) dst[x] = lut[src[x]];
  }
  return out;
}

void Bitmap::SetFormat(PixelFormat format) {
  if (format == format_) return;
  *this = Converted(format);
}

// The same format returns a copy with its own palette, even a custom one. Another indexed format
// gets that format's default palette, and colours missing from it move to the nearest entry.
Bitmap Bitmap::Converted(PixelFormat format) const {
  if (format == format_) return *this;
  if (format == PixelFormat::pf24bit) return FromQImage(ToRgb32());
  Bitmap out;
  out.format_ = format;
  out.palette_ = DefaultPalette(format);
  out.image_ = Allocate(Width(), Height(), QImage::Format_Indexed8, &image_);
  out.SyncColourTable();
  if (format_ == PixelFormat::pf24bit) {
    // The nearest entry of each pixel does not depend on the others, so the
    // rows go to threads, each with a lookup cache of its own. The row
    // pointers come from one bits() call: scanLine() would touch the
    // image's shared bookkeeping from every thread.
    uint8_t* const base = out.image_.bits();
    const qsizetype stride = out.image_.bytesPerLine();
    // Below 262144 pixels one band is used: 500 x 500 has 250000 and stays whole, while 512 x 512
    // may be split into up to 8. The product is taken in 64 bits so that large sizes do not
    // overflow.
    const int bands = int64_t(Width()) * Height() < (int64_t(1) << 18) ? 1 : std::min(UsableCores(), 8);
    ForEachRowBand(Height(), bands, [&](int top, int bottom) {
      NearestColourCache nearest(out.palette_);
      for (int y = top; y < bottom; ++y) {
        const uint32_t* src = Row32(y);
        uint8_t* dst = base + stride * y;
        for (int x = 0; x < Width(); ++x) dst[x] = uint8_t(nearest.Index(Pixel32ToColour(src[x])));
      }
    });
  } else {
    // Between indexed formats the search runs once per possible index, at most 256 times, and the
    // pixels are then only looked up.
    NearestColourCache nearest(out.palette_);
    uint8_t lut[256];
    for (int i = 0; i < 256; ++i) lut[i] = uint8_t(nearest.Index(size_t(i) < palette_.size() ? palette_[i] : 0));
    for (int y = 0; y < Height(); ++y) {
      const uint8_t* src = ScanLine(y);
      uint8_t* dst = out.ScanLine(y);
      for (int x = 0; x < Width(); ++x) dst[x] = lut[src[x]];
    }
  }
  return out;
}

// Indexed bitmaps with different palettes are unequal even if they look the same. Resolution is
// not compared, and the row length leaves out the padding bytes, whose content means nothing.
bool Bitmap::operator==(const Bitmap& o) const {
  if (Width() != o.Width() || Height() != o.Height() || format_ != o.format_) return false;
  if (format_ != PixelFormat::pf24bit && palette_ != o.palette_) return false;
  const size_t bytes = size_t(Width()) * (format_ == PixelFormat::pf24bit ? 4 : 1);
  for (int y = 0; y < Height(); ++y)
    if (std::memcmp(ScanLine(y), o.ScanLine(y), bytes) != 0) return false;
  return true;
}
