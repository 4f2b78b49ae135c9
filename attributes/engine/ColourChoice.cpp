/*
 * Draws the palette and swatch strips into bitmaps and does the arithmetic on colours: mixing,
 * averaging and conversion to and from HTML text. The functions keep no state; a swatch strip
 * belongs to the caller, who makes it once with the "none" swatch and then has colours drawn into
 * it by number. The palette strip is painted from the same table that PaletteColour reads.
 */
#include "attributes/engine/ColourChoice.h"

#include <algorithm>
#include <cmath>

#include "picture/Canvas.h"

namespace attributes {

namespace {

// The palette as RRGGBB, row by row from the left.
constexpr uint32_t kPalette[kPaletteRows][kPaletteColumns] = {
    {0xFFFFFF, 0xE0DBCF, 0xC0B79F, 0xC0A06F, 0xD9AF71, 0xF0C880, 0xFEE683, 0xFFF79F, 0xE6F29D,
     0xC0DF9F, 0xA0D09F, 0x80C89F, 0x8BC8B9, 0x8FCAD1, 0x8FCFF0, 0x8FBBE0, 0x90A8D0, 0x9090C0,
     0x907FB0, 0xAF87B0, 0xC08FB0, 0xD897B7, 0xF09FBF, 0xF09F90, 0xEF9F70},
    {0xC0C0C0, 0xAFA498, 0x9F8870, 0xA0804F, 0xCC9644, 0xF0B750, 0xFDD94A, 0xFFF760, 0xD6E86C,
     0xA0D06F, 0x70C06F, 0x2FB06F, 0x3BB5A2, 0x54BECD, 0x62C4F2, 0x4FA0D7, 0x5F88C0, 0x606FAF,
     0x604F90, 0x8F5790, 0xAF589F, 0xCF609F, 0xEF689F, 0xEF6870, 0xE37753},
    {0x808080, 0x787068, 0x706050, 0x8F6730, 0xBF7B31, 0xEF9800, 0xF2BC00, 0xF0F000, 0xC0DD20,
     0x7FC71F, 0x00AF30, 0x009F5F, 0x009D8D, 0x00A5B7, 0x00A7D7, 0x008BC7, 0x0067AF, 0x2F4090,
     0x3F0F70, 0x600770, 0x8F0070, 0xB70077, 0xDF007F, 0xDF0050, 0xDF0020},
    {0x444444, 0x494241, 0x4F403F, 0x6F481F, 0x855521, 0x9F6700, 0xAE8C02, 0xA0A000, 0x7A9414,
     0x4F800F, 0x007020, 0x00673F, 0x006759, 0x006D77, 0x00779F, 0x005B87, 0x004070, 0x1F285F,
     0x20074F, 0x3F004F, 0x5F004F, 0x77004F, 0x90004F, 0x900030, 0x900010},
    {0x000000, 0x181410, 0x2F2820, 0x503710, 0x5E3D17, 0x704800, 0x786101, 0x707700, 0x586B0E,
     0x305F00, 0x005010, 0x00482F, 0x004D3C, 0x004F51, 0x00506F, 0x003F5F, 0x002F50, 0x0F1840,
     0x100030, 0x2F0030, 0x400030, 0x570030, 0x6F0030, 0x6F0020, 0x6F000F},
};

constexpr int kCell = 10;

// The conversion to int drops the fraction first, so 254.9 gives 254; only then are values outside
// the byte range pulled in.
int ClampByte(double v) { return std::clamp(int(v), 0, 255); }

}  // namespace

// Row and column aren't checked and must lie within the table. Row 0, column 1 is E0DBCF, which
// gives red 224, green 219, blue 207.
Colour PaletteColour(int row, int column) {
  const uint32_t rgb = kPalette[row][column];
  return RGB(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

Bitmap MakePaletteStrip() {
  Bitmap strip(kPaletteColumns * (kCell + 1) + 1, kPaletteRows * (kCell + 1) + 1);
  strip.Fill(kPaletteSeparator);
  for (int row = 0; row < kPaletteRows; ++row)
    for (int col = 0; col < kPaletteColumns; ++col) {
      const uint32_t pixel = ColourToPixel32(PaletteColour(row, col));
      // A step is the cell plus one separator line: column 2 starts at 1 + 2 * 11 = 23 and covers
      // 23 to 32, leaving 33 in the separator colour from the Fill above.
      const int x0 = 1 + col * (kCell + 1), y0 = 1 + row * (kCell + 1);
      for (int y = y0; y < y0 + kCell; ++y) std::fill_n(strip.Row32(y) + x0, kCell, pixel);
    }
  return strip;
}

Bitmap MakeSwatchStrip() {
  Bitmap strip(kSwatchStripWidth, kSwatchSize);
  DrawNoneSwatch(strip);
  return strip;
}

void DrawNoneSwatch(Bitmap& strip) {
  // A white square crossed out in red.
  Canvas c(strip);
  c.pen = Pen{};
  c.pen.colour = 0x808080;
  c.brush = Brush::Solid(0xFFFFFF);
  c.Rectangle(0, 0, kSwatchSize, kSwatchSize);
  c.pen.colour = RGB(220, 0, 0);
  c.pen.width = 2;
  c.MoveTo(3, 3);
  c.LineTo(kSwatchSize - 3, kSwatchSize - 3);
  c.MoveTo(kSwatchSize - 3, 3);
  c.LineTo(3, kSwatchSize - 3);
}

void DrawColourSwatch(Bitmap& strip, int n, Colour colour) {
  // Swatch 41 ends at 672 and fits into 681 pixels; swatch 42 would end at 688 and is skipped.
  if (n < 0 || (n + 1) * kSwatchSize > strip.Width()) return;
  Canvas c(strip);
  c.pen = Pen{};
  c.brush = Brush::Solid(colour);
  c.Rectangle(n * kSwatchSize, 0, (n + 1) * kSwatchSize, kSwatchSize);
}

// With w = 0.75, a line byte of 200 and a fill byte of 100 give 50 + 75 = 125. A w outside 0 to 1
// is allowed: 1.5 gives -100 + 150 = 50.
Colour MixColours(Colour fill, Colour line, double w) {
  const auto mix = [w](int l, int f) { return ClampByte(l * (1 - w) + f * w); };
  return RGB(mix(RedOf(line), RedOf(fill)), mix(GreenOf(line), GreenOf(fill)), mix(BlueOf(line), BlueOf(fill)));
}

Colour AverageColours(Colour a, Colour b) {
  return RGB((RedOf(a) + RedOf(b)) / 2, (GreenOf(a) + GreenOf(b)) / 2, (BlueOf(a) + BlueOf(b)) / 2);
}

QString ColourToHtml(Colour c) {
  return QStringLiteral("%1%2%3")
      .arg(RedOf(c), 2, 16, QLatin1Char('0'))
      .arg(GreenOf(c), 2, 16, QLatin1Char('0'))
      .arg(BlueOf(c), 2, 16, QLatin1Char('0'))
      .toUpper();
}

Colour HtmlToColour(const QString& text) {
  const QString red = text.mid(0, 2), green = text.mid(2, 2), blue = text.mid(4, 2);
  // A Colour has red in its lowest byte, so the pairs are joined in reverse: "FF8000" becomes
  // "0080FF". Characters after the sixth are ignored.
  const QString digits = blue + green + red;
  const QString number = QStringLiteral("0x00") + digits;
  bool ok = true;
  // Each character is checked here because toUInt would return 0 for bad text, which is a valid
  // black. Empty text passes the loop and gives 0 as well.
  for (QChar ch : digits) {
    const char a = ch.toLatin1();
    ok = ok && ((a >= '0' && a <= '9') || (a >= 'a' && a <= 'f') || (a >= 'A' && a <= 'F'));
  }
  if (!ok) throw ColourTextError(("'" + number + "' - недопустимое целое значение").toStdString());
  return digits.isEmpty() ? 0 : Colour(digits.toUInt(nullptr, 16));
}

}  // namespace attributes
