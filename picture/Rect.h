/*
 * Integer rectangle arithmetic in which each operation returns a new value and leaves its operands
 * alone; edges may be crossed until Normalized sorts them.
 */
#pragma once
#include <algorithm>

// A rectangle as the drawing code uses it: it covers [left, right) x [top, bottom).
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;

  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
  constexpr bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  constexpr Rect Normalized() const {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  }
  // Rectangles that do not meet give crossed edges, not zeros: [0, 2) with [5, 9) gives left 5 and
  // right 2, empty but with a Width of -3.
  constexpr Rect Intersected(const Rect& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
  }
  // An empty operand is dropped, so its position cannot stretch the result.
  constexpr Rect United(const Rect& o) const {
    if (IsEmpty()) return o;
    if (o.IsEmpty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
  }
  constexpr Rect Inflated(int d) const { return {left - d, top - d, right + d, bottom + d}; }
  constexpr Rect Translated(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  constexpr bool operator==(const Rect&) const = default;
};
