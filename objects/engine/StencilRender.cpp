/*
 * Draws one symbol as text. DrawSymbol works on a canvas it is given and returns the area to
 * repaint; RenderSymbolBitmap measures the symbol first and then calls it on a bitmap of that
 * size.
 */
#include "objects/engine/StencilRender.h"

#include <algorithm>

#include "objects/engine/StencilThemes.h"
#include "picture/Coordinates.h"

namespace objects {

Font SymbolFont(const SymbolLook& look) {
  Font f;
  f.face = look.face;
  f.height = FontHeightForSize(look.size);
  f.weight = look.bold ? 700 : 400;
  f.colour = look.colour;
  return f;
}

Bitmap RenderSymbolBitmap(const QString& symbol, const SymbolLook& look, Colour background) {
  // This one-pixel bitmap just lends its canvas for measuring.
  Bitmap measure(1, 1);
  Canvas m(measure);
  m.font = SymbolFont(look);
  const int w = std::max(1, m.TextWidth(symbol));
  const int h = std::max(1, m.TextHeight(symbol));
  Bitmap b(w, h);
  Canvas c(b);
  c.brush = Brush::Solid(background);
  c.FillRect({0, 0, w, h});
  DrawSymbol(c, 0, 0, symbol, look, background);
  return b;
}

Rect DrawSymbol(Canvas& canvas, int x, int y, const QString& symbol, const SymbolLook& look,
                std::optional<Colour> background) {
  // The caller's brush and font are put back after the text is drawn.
  const Brush keptBrush = canvas.brush;
  const Font keptFont = canvas.font;
  canvas.font = SymbolFont(look);
  canvas.brush = background ? Brush::Solid(*background) : Brush::Clear();
  const int w = canvas.TextWidth(symbol), h = canvas.TextHeight(symbol);
  canvas.TextOut(x, y, symbol);
  canvas.brush = keptBrush;
  canvas.font = keptFont;
  // Glyphs may reach a little beyond their cell.
  const Bitmap& t = canvas.Target();
  // One text height is added on each side: x 100, w 20 and h 30 give 70 to 150 before clamping.
  return {std::clamp(x - h, 0, t.Width()), std::clamp(y - h, 0, t.Height()), std::clamp(x + w + h, 0, t.Width()),
          std::clamp(y + 2 * h, 0, t.Height())};
}

int SnapToGridStep(int viewOffset, int step, float zoom) {
  if (step <= 0) return viewOffset;
  const int p = ViewToPicture(viewOffset, zoom);
  // Rounds down below zero too: p = -3 with step 10 gives -(12 / 10) = -1, so -10.
  const int snapped = (p >= 0 ? p / step : -((-p + step - 1) / step)) * step;
  return PictureToView(snapped, zoom);
}

}  // namespace objects
