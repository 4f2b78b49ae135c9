#pragma once
// The style words of the pens that draw figures.
#include <cstdint>

// The pen the figures are committed with: a one-pixel pen and the
// alternate style (8) are cosmetic and keep the line type only; wider
// pens, and every pen without a brush of its own (line colour "none"), are
// geometric with the caps and joins chosen.
uint32_t FigurePenStyleWord(int penStyle, uint32_t endCap, uint32_t join, int width, bool clearBrush);

// The pen of the live figure: always geometric, with the caps and joins
// chosen, so that the inverted outline covers what the committed pen will.
uint32_t LiveFigurePenStyleWord(int penStyle, uint32_t endCap, uint32_t join);
