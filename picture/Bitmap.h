#pragma once
#include <QImage>
#include <cstdint>
#include <vector>

#include "picture/Colour.h"
#include "picture/Rect.h"

enum class PixelFormat : int { pf4bit = 4, pf8bit = 8, pf24bit = 24 };

// A raster picture in one of three formats:
//  - 24 bits: pixels held as QImage::Format_RGB32 (bytes B, G, R, 0xFF), so a
//    scan line is a row pointer that QPainter draws on directly;
//  - 8 and 4 bits: one palette index per byte, the palette beside it
//    (at most 256 or 16 entries).
// Copies share pixels until one of them is written (QImage implicit sharing).
class Bitmap {
 public:
  Bitmap();  // 0 x 0, 24 bits
  Bitmap(int width, int height, PixelFormat format = PixelFormat::pf24bit);  // white
  // An indexed bitmap with the given palette, every pixel index 0.
  Bitmap(int width, int height, PixelFormat format, const std::vector<Colour>& palette);
  // Adopts a QImage (any format; converted to RGB32 as a 24-bit bitmap).
  static Bitmap FromQImage(const QImage& image);

  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }
  PixelFormat Format() const { return format_; }
  bool IsEmpty() const { return image_.isNull() || image_.width() == 0 || image_.height() == 0; }
  Rect Bounds() const { return {0, 0, Width(), Height()}; }

  // Size changes keep the pixels at the top-left; the new area gets `fill`.
  void SetSize(int width, int height, Colour fill = 0xFFFFFF);
  void SetWidth(int width, Colour fill = 0xFFFFFF) { SetSize(width, Height(), fill); }
  void SetHeight(int height, Colour fill = 0xFFFFFF) { SetSize(Width(), height, fill); }

  // Conversion by nearest palette colour, no dithering. Converting to 4 or 8
  // bits gives the system 16-colour or the halftone palette.
  void SetFormat(PixelFormat format);
  Bitmap Converted(PixelFormat format) const;

  // The resolution, in pixels per metre (as BMP files hold it): what the
  // file it was read from said, 3780 (96 dots per inch) where none is known.
  // Kept by copies, size changes and conversions.
  static constexpr int kDefaultPixelsPerMetre = 3780;
  int PixelsPerMetreX() const { return image_.dotsPerMeterX(); }
  int PixelsPerMetreY() const { return image_.dotsPerMeterY(); }
  // Values of 0 or less are not a resolution and leave it as it is.
  void SetPixelsPerMetre(int x, int y);

  const std::vector<Colour>& Palette() const { return palette_; }
  // Replaces the palette of an indexed bitmap, keeping the indices.
  void SetPalette(const std::vector<Colour>& palette);

  Colour Pixel(int x, int y) const;         // 0xFFFFFFFF outside
  void SetPixel(int x, int y, Colour c);    // ignored outside
  int Index(int x, int y) const;            // indexed formats: the palette index
  void SetIndex(int x, int y, int index);

  // 24 bits: 4 bytes a pixel (B, G, R, 0xFF); indexed: 1 byte a pixel.
  uint8_t* ScanLine(int y) { return image_.scanLine(y); }
  const uint8_t* ScanLine(int y) const { return image_.constScanLine(y); }
  uint32_t* Row32(int y) { return reinterpret_cast<uint32_t*>(image_.scanLine(y)); }
  const uint32_t* Row32(int y) const { return reinterpret_cast<const uint32_t*>(image_.constScanLine(y)); }
  qsizetype BytesPerLine() const { return image_.bytesPerLine(); }

  void Fill(Colour c);

  // The storage. For 24 bits it is Format_RGB32 and may be painted on
  // directly; indexed bitmaps are Format_Indexed8 with the palette as the
  // colour table (displayable, not paintable).
  QImage& Image() { return image_; }
  const QImage& Image() const { return image_; }
  // A 24-bit QImage of the picture (shares pixels for 24-bit bitmaps).
  QImage ToRgb32() const;

  bool operator==(const Bitmap& o) const;

 private:
  void SyncColourTable();

  QImage image_;
  PixelFormat format_ = PixelFormat::pf24bit;
  std::vector<Colour> palette_;
};

// The palette a format gets when a bitmap is converted to it.
const std::vector<Colour>& DefaultPalette(PixelFormat format);
