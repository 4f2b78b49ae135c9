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

  const std::vector<Colour>& palette_;
  std::vector<Colour> key_;
  std::vector<int16_t> value_;
  std::vector<int32_t> candidatesAt_;  // per cell: where its entries start in candidates_, -1 before the first miss
  std::vector<uint16_t> candidateCount_;
  std::vector<uint16_t> candidates_;
};
