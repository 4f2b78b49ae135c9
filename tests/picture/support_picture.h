#pragma once
// Small helpers shared by the picture tests.
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <random>

#include "picture/Bitmap.h"
#include "picture/Rect.h"

// The bounding box of the pixels that differ from `background` ({} when none).
inline Rect ChangedBox(const Bitmap& b, Colour background = 0xFFFFFF) {
  Rect box{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
  bool any = false;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) != background) {
        any = true;
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
  return any ? box : Rect{};
}

inline int CountPixels(const Bitmap& b, Colour c) {
  int n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) n += b.Pixel(x, y) == c;
  return n;
}

// A picture of random colours (the same for the same seed).
inline Bitmap NoisePicture(int w, int h, unsigned seed = 7) {
  Bitmap b(w, h);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, rng() & 0xFFFFFF);
  return b;
}

// The processor time this process has used since it was made, in
// milliseconds: the budget of "ends at once" is work done, which a busy
// machine does not stretch the way it stretches the wall clock.
class CpuTimer {
 public:
  CpuTimer() : start_(Now()) {}
  long elapsed() const { return Now() - start_; }

 private:
  static long Now() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return long(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
  }
  long start_;
};
