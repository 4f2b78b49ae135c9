/*
 * Turns toolbar values into a logical font, that record into a canvas font, and a text's width,
 * height and angle into the box it needs when turned. Fractions are cut toward zero.
 */
#include "objects/engine/TextLayout.h"

#include <cmath>
#include <cstdlib>

namespace objects {

int TextCellHeight(int size) { return int(size * 1.5); }

// Computed wider than single precision, as the factor is read: 30 x 0.699999988 is 20.
int StretchedWidth(int height, float factor) { return int(double(height) * double(factor)); }

// Size 12 with spacing 3 gives 1.8, so 1; spacing -3 gives -1.
int CharacterSpacing(int size, int spacing) { return int(size * 0.05 * spacing); }

LogFont MakeLogFont(const QString& face, int size, bool stretch, float stretchFactor, int angle, int weight,
                    bool italic, bool underline) {
  LogFont f;
  f.faceName = face.left(31);
  f.height = TextCellHeight(size);
  f.width = stretch ? StretchedWidth(f.height, stretchFactor) : 0;
  f.escapement = angle * 10;
  f.charSet = 1;
  f.weight = weight;
  f.italic = italic;
  f.underline = underline;
  return f;
}

Font CanvasFont(const LogFont& f, Colour colour) {
  Font font;
  font.face = f.faceName;
  font.height = f.height;
  font.width = f.width;
  font.escapement = f.escapement;
  font.weight = f.weight;
  font.italic = f.italic;
  font.underline = f.underline;
  font.strikeOut = f.strikeOut;
  font.colour = colour;
  return font;
}

// W 100, H 20 and angle 30 give f -10, h -86, m 17 and t 50: a box of 96 by 67 with start (0, 50).
// At -30, f is 10 and the start is (10, 0).
TextBox LayOutText(int W, int H, int angle) {
  const double a = angle * 3.1416 / 180;
  TextBox b;
  b.f = int(-H * std::sin(a));
  b.h = int(-W * std::cos(a));
  b.m = int(H * std::cos(a));
  b.t = int(W * std::sin(a));
  b.size = QSize(std::abs(b.f) + std::abs(b.h), std::abs(b.m) + std::abs(b.t));
  b.start = angle < 0 ? QPoint(b.f, 0) : QPoint(0, b.t);
  return b;
}

}  // namespace objects
