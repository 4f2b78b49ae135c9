#pragma once
#include <cstdint>

namespace attributes {

// The style word of the pen the figures are drawn with, made from the line
// type (0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 8 alternate),
// the end cap and join bits and the width. A one-pixel line and the
// alternate type are cosmetic pens: the style alone, caps and joins play no
// part. Wider lines are geometric pens with their caps and joins. A line
// colour of "none" always gives a geometric pen, whose empty brush draws
// nothing whatever the width.
uint32_t PenStyleWord(int penStyle, uint32_t penEndCap, uint32_t penJoin, int width, bool lineNone);

}  // namespace attributes
