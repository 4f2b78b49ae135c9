/*
 * Turns pointer drags and clicks into option values and lists the corners of the assembled
 * polygon.
 */
#include "drawing/engine/ToolOptions.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

int ValueDrag::Move(int pointer, double perPixel, int minimum, int maximum) {
  // With a maximum of 10 the fraction stops at 10.999, which still truncates to 10.
  value = std::clamp(value + (pointer - last) * perPixel, double(minimum), maximum + 0.999);
  last = pointer;
  return int(value);
}

std::optional<int> HandleClick::Release(int y, int height) {
  // The exchange ends the press even when the release counts as a drag, so one press steps once at
  // most.
  if (!std::exchange(pending, false) || std::abs(y - pressY) > 2) return std::nullopt;
  return pressValue + (pressY < height / 2 ? 1 : -1);
}

std::vector<QPoint> AssembledPolygon(QPoint s, QPoint e, bool b1, bool b3, bool b4) {
  const int px = (b1 || b3) ? s.x() - e.x() : 0;
  const int py = (b4 || b3) ? s.y() - e.y() : 0;
  const QPoint c(s.x(), e.y()), v(s.x(), e.y() - py), h(s.x() + px, e.y());
  if (b1 && b3 && b4) return {s, e, v, h};
  if (b1 && b3) return {s, e, c, v, h};
  if (b1 && b4) return {s, e, v, c, h};
  if (b3 && b4) return {s, e, v, h, c};
  if (b3) return {s, e, h, v};
  return {s, e, QPoint(s.x() + px, e.y() - py)};
}
