/*
 * Turns the pen settings into one flag word, either the bare style or a geometric pen's combined
 * bits.
 */
#include "attributes/engine/PenStyleWord.h"

#include "picture/Canvas.h"

namespace attributes {

uint32_t PenStyleWord(int penStyle, uint32_t penEndCap, uint32_t penJoin, int width, bool lineNone) {
  const uint32_t style = uint32_t(penStyle);
  if (!lineNone && (width == 1 || penStyle == 8)) return style;
  return style | PS_GEOMETRIC | penEndCap | penJoin;
}

}  // namespace attributes
