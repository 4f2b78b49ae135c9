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
// (5 bits per channel), exact for every colour (the same answer as
// NearestPaletteIndex): cells hold the answer for the colour that filled
// them; on a miss only the entries that can be nearest to some colour of
// the cell are searched, so a photograph converts at once.
class NearestColourCache {
 public:
  explicit NearestColourCache(const std::vector<Colour>& palette);
  int Index(Colour c);

 private:
  void FindCandidates(int cell);

  // One cell of 5-5-5 bits: the colour last looked up in it and its answer,
  // and where the cell's candidate entries are (count 1: the answer is the
  // same for the whole cell and `value` holds it).
  struct Cell {
    Colour key = kNoPixel;
    int32_t at = -1;  // into candidates_, -1 before the cell's first miss
    uint16_t count = 0;
    int16_t value = 0;
  };

  const std::vector<Colour>& palette_;
  std::vector<Cell> cells_;
  std::vector<uint16_t> candidates_;
  std::vector<int> nearDistance_;
};
