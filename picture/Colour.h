#pragma once
#include <cstdint>

// Colours cross every interface as 0x00BBGGRR.
using Colour = uint32_t;

constexpr Colour kNoPixel = 0xFFFFFFFFu;  // what reading outside a bitmap gives

constexpr Colour RGB(int r, int g, int b) {
  return Colour(r & 0xFF) | (Colour(g & 0xFF) << 8) | (Colour(b & 0xFF) << 16);
}
constexpr int RedOf(Colour c) { return int(c & 0xFF); }
constexpr int GreenOf(Colour c) { return int((c >> 8) & 0xFF); }
constexpr int BlueOf(Colour c) { return int((c >> 16) & 0xFF); }

// 0x00BBGGRR <-> the 0xFFRRGGBB words of a QImage::Format_RGB32 scan line.
constexpr uint32_t ColourToPixel32(Colour c) {
  return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr Colour Pixel32ToColour(uint32_t p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}
