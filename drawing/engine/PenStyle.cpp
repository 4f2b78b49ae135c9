/*
 * Combines style bits only: the committed pen is either the bare line type or exactly the word of
 * the live pen.
 */
#include "drawing/engine/PenStyle.h"

#include "picture/Canvas.h"

uint32_t FigurePenStyleWord(int penStyle, uint32_t endCap, uint32_t join, int width, bool clearBrush) {
  if (!clearBrush && (width == 1 || penStyle == 8)) return uint32_t(penStyle);
  return LiveFigurePenStyleWord(penStyle, endCap, join);
}

uint32_t LiveFigurePenStyleWord(int penStyle, uint32_t endCap, uint32_t join) {
  return PS_GEOMETRIC | uint32_t(penStyle) | endCap | join;
}
