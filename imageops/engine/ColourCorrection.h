#pragma once
// The four colour corrections of one slider, 0 ... 60 with 30 neutral.
#include "picture/Bitmap.h"
#include "picture/Colour.h"

namespace imageops {

enum class CorrectionMode : int { Brightness = 0, Saturation = 1, Contrast = 2, Colourize = 3 };

struct Correction {
  CorrectionMode mode = CorrectionMode::Brightness;
  int position = 30;
  bool red = true, green = true, blue = true;  // the channels brightness changes
  bool everyOtherRow = false;                  // rows 0, 2, 4, ... only
  Colour fill = 0xFFFFFF;                      // the colour colourize tints toward
};

// One channel c of the source becomes, with clamp to 0 ... 255 and integer
// division toward zero:
//   brightness  c + pos - 30 (unticked channels keep what the target holds)
//   saturation  (c pos + (30 - pos) avg) / 30, avg = (R + G + B) / 3
//   contrast    (127 (30 - pos) + c pos) / 30
//   colourize   (f (30 - pos) + c pos) / 30, f the fill colour's channel
int CorrectedChannel(const Correction& k, int channel, int average, int fillChannel);

// Writes the corrected source into the target (both 24-bit, the same size);
// rows skipped by everyOtherRow keep what the target shows.
void ApplyCorrection(const Bitmap& source, Bitmap& target, const Correction& k);

}  // namespace imageops
