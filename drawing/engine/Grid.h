#pragma once
// The grid's dots live in the picture itself: single pixels every `step`
// pixels, inverted. Inverting twice restores a pixel, so one pass puts the
// dots in and the same pass takes them out.
#include "picture/Bitmap.h"

// Complements the three colour bytes of every pixel (c, r) with c and r
// multiples of `step`, inside the picture. The picture must be 24-bit.
void InvertGridDots(Bitmap& picture, int step);
