#pragma once
// Drawing one symbol of a symbol face: the stencil object's bitmap, its
// insertion into the picture and the brush's mark.
#include <QString>
#include <optional>

#include "picture/Bitmap.h"
#include "picture/Canvas.h"

namespace objects {

// The colour around the stencil's symbol that the display leaves transparent.
inline constexpr Colour kStencilKey = 0xFFFFF2;

struct SymbolLook {
  QString face;
  int size = 22;  // points
  bool bold = false;
  Colour colour = 0;
};
Font SymbolFont(const SymbolLook& look);

// The symbol on a bitmap of its text cell, on `background`.
Bitmap RenderSymbolBitmap(const QString& symbol, const SymbolLook& look, Colour background);

// Draws the symbol with its cell's top-left corner at (x, y); with a
// background its cell is painted in that colour, otherwise only the glyph.
// Returns the picture rectangle that changed (clipped to the picture).
Rect DrawSymbol(Canvas& canvas, int x, int y, const QString& symbol, const SymbolLook& look,
                std::optional<Colour> background);

// An object's offset in view pixels from the picture's left (or top) edge
// held to the grid: whole grid steps of picture pixels, shown at the zoom.
int SnapToGridStep(int viewOffset, int step, float zoom);

}  // namespace objects
