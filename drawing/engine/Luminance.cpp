/*
 * Converts a colour to integer hue, luminance and saturation, moves the luminance and converts
 * back. ShiftLuminance runs ToHls, changes only `l`, and hands the result to FromHls, which asks
 * HueToRgb for each channel. The integer steps round, so even a shift of 0 can alter a colour:
 * grey 128 gets luminance 120 and returns as 127.
 */
#include "drawing/engine/Luminance.h"

#include <algorithm>

namespace {

constexpr int kHlsMax = 240, kRgbMax = 255;

struct Hls {
  int h, l, s;
};

Hls ToHls(Colour c) {
  const int r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
  const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
  Hls out{kHlsMax * 2 / 3, ((hi + lo) * kHlsMax + kRgbMax) / (2 * kRgbMax), 0};
  // Greys keep hue 160 and saturation 0; going on would divide by a range of zero.
  if (hi == lo) return out;
  const int range = hi - lo;
  out.s = out.l <= kHlsMax / 2 ? (range * kHlsMax + (hi + lo) / 2) / (hi + lo)
                               : (range * kHlsMax + (2 * kRgbMax - hi - lo) / 2) / (2 * kRgbMax - hi - lo);
  const int rd = ((hi - r) * (kHlsMax / 6) + range / 2) / range;
  const int gd = ((hi - g) * (kHlsMax / 6) + range / 2) / range;
  const int bd = ((hi - b) * (kHlsMax / 6) + range / 2) / range;
  if (r == hi)
    out.h = bd - gd;
  else if (g == hi)
    out.h = kHlsMax / 3 + rd - bd;
  else
    out.h = 2 * kHlsMax / 3 + gd - rd;
  // Only a red maximum goes below zero: (255, 0, 128) gives 20 - 40 = -20, stored as 220.
  if (out.h < 0) out.h += kHlsMax;
  if (out.h >= kHlsMax) out.h -= kHlsMax;
  return out;
}

int HueToRgb(int n1, int n2, int hue) {
  // One wrap is enough, since FromHls passes a hue of 0 to 239 shifted by at most 80.
  if (hue < 0) hue += kHlsMax;
  if (hue >= kHlsMax) hue -= kHlsMax;
  if (hue < kHlsMax / 6) return n1 + ((n2 - n1) * hue + kHlsMax / 12) / (kHlsMax / 6);
  if (hue < kHlsMax / 2) return n2;
  if (hue < kHlsMax * 2 / 3) return n1 + ((n2 - n1) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6);
  return n1;
}

Colour FromHls(const Hls& c) {
  if (c.s == 0) {
    const int v = c.l * kRgbMax / kHlsMax;
    return RGB(v, v, v);
  }
  const int m2 = c.l <= kHlsMax / 2 ? (c.l * (kHlsMax + c.s) + kHlsMax / 2) / kHlsMax
                                    : c.l + c.s - (c.l * c.s + kHlsMax / 2) / kHlsMax;
  const int m1 = 2 * c.l - m2;
  auto channel = [&](int hue) {
    return std::clamp((HueToRgb(m1, m2, hue) * kRgbMax + kHlsMax / 2) / kHlsMax, 0, 255);
  };
  return RGB(channel(c.h + kHlsMax / 3), channel(c.h), channel(c.h - kHlsMax / 3));
}

}  // namespace

Colour ShiftLuminance(Colour c, int shift) {
  Hls h = ToHls(c);
  h.l = std::clamp(h.l + shift, 0, kHlsMax);
  return FromHls(h);
}
