#pragma once
#include <QString>
#include <stdexcept>

#include "picture/Bitmap.h"
#include "picture/Colour.h"

namespace attributes {

// The colours of the attribute bar: the palette strip, the swatches of the
// recently used colours, mixing and the HTML form of a colour.

// The palette strip: 25 columns by 5 rows of 10 x 10 swatches, framed and
// separated by one-pixel lines of kPaletteSeparator; 276 x 56 pixels.
constexpr Colour kPaletteSeparator = 0x010101;
constexpr int kPaletteColumns = 25, kPaletteRows = 5;
Colour PaletteColour(int row, int column);
Bitmap MakePaletteStrip();

// The strip of recent-colour swatches: 16 x 16 swatches side by side.
// Swatch 0 is the picture meaning "none"; swatch n, a rectangle of colour n
// with a one-pixel black outline at x = 16 n. The strip is 681 pixels long,
// room for swatches 0 to 41; a swatch beyond it is not drawn.
constexpr int kSwatchSize = 16, kSwatchStripWidth = 681;
constexpr int SwatchCapacity() { return kSwatchStripWidth / kSwatchSize; }
Bitmap MakeSwatchStrip();  // with the "none" swatch at 0, the rest white
void DrawNoneSwatch(Bitmap& strip);
void DrawColourSwatch(Bitmap& strip, int n, Colour c);

// Mixing the fill and the line colour: each byte line * (1 - w) + fill * w,
// truncated and kept within 0...255. w = 1 gives the fill colour, 0 the line.
Colour MixColours(Colour fill, Colour line, double w);
// The byte-wise average (a + b) / 2, truncated.
Colour AverageColours(Colour a, Colour b);

// RRGGBB, red first, upper-case.
QString ColourToHtml(Colour c);
// Reads RRGGBB as three pairs (1-2 red, 3-4 green, 5-6 blue); a pair missing
// from a shorter text is empty, so the number is made of the pairs present,
// blue first: "FF80" is red FF, green 80. Text that is not hexadecimal
// throws ColourTextError.
class ColourTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
Colour HtmlToColour(const QString& text);

}  // namespace attributes
