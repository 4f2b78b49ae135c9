#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "picture/Colour.h"

// The standard 16-colour system palette (the 4-bit format) and the 256-colour
// halftone palette (the 8-bit format).
const std::vector<Colour>& SystemPalette16();
const std::vector<Colour>& HalftonePalette256();

// Nearest palette entry by squared RGB distance; ties go to the lower index.
int NearestPaletteIndex(const std::vector<Colour>& palette, Colour c);

// A nearest-colour lookup over a fixed palette with a 32768-cell cache
// (5 bits per channel), exact for every colour: cells hold the answer for
// the colour that filled them and are recomputed on a miss.
class NearestColourCache {
 public:
  explicit NearestColourCache(const std::vector<Colour>& palette);
  int Index(Colour c);

 private:
  const std::vector<Colour>& palette_;
  std::vector<Colour> key_;
  std::vector<int16_t> value_;
};
