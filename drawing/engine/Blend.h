#pragma once
// Transparency: the pixels a drawing changed are pulled back toward the
// picture as it was before. Both bitmaps are 24-bit; `before` holds the
// picture's pixels from `beforeOrigin` on (the part a drawing can touch) or,
// by default, all of them.
#include <QPoint>
#include <vector>

#include "picture/Bitmap.h"
#include "picture/Rect.h"

// The weight of a transparency percentage (0 to 100), in single precision.
float TransparencyWeight(int percent);
// The weight of a blend given in 256ths (0 leaves the drawing, 256 restores).
float Weight256(int w);

// Every pixel of `area` (clipped to the picture and to `before`) whose
// colour differs from `before` gets each byte = trunc((1 - weight) * new +
// weight * old), kept within a byte. Pixels the drawing did not touch are
// not rewritten.
void BlendTowards(Bitmap& picture, const Bitmap& before, const Rect& area, float weight, QPoint beforeOrigin = {});

// Several rectangles that do not overlap, each blended the same way by its
// own weight in 256ths (kept within 0 to 256), side by side on threads.
struct WeightedRect {
  Rect area;
  int w256 = 0;
};
void BlendTowards256(Bitmap& picture, const Bitmap& before, const std::vector<WeightedRect>& parts,
                     QPoint beforeOrigin = {});
