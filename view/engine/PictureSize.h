#pragma once
// The numbers of the size dialog and the limits of a picture's size.
#include <QString>
#include <cstdint>

// A picture has at least one pixel a side and at most 2^28 pixels.
constexpr int64_t kMaxPicturePixels = int64_t(1) << 28;
bool PictureSizeAllowed(int64_t width, int64_t height);
// The message that refuses a size (caption "Предупреждение").
QString PictureSizeRefusal(int64_t width, int64_t height);

// Proportional sizing: the other side of the picture for a new length of
// one side, other x newSide / oldSide, truncated (the other side itself
// when the old side is 0).
int ProportionalSide(int otherSide, int newSide, int oldSide);
// A side at a percentage, side x percent / 100, truncated.
int SideAtPercent(int side, int percent);

#include "picture/Bitmap.h"

// "Сжать/Растянуть": the whole picture stretched over a new white 24-bit
// bitmap of the size with halftone (area-averaging) stretching.
Bitmap StretchedPicture(const Bitmap& old, int width, int height);
// Cropped or extended: a new white 24-bit bitmap of the size with the old
// picture copied unscaled to (dx, dy); what it does not cover stays white.
Bitmap ResizedPicture(const Bitmap& old, int width, int height, int dx = 0, int dy = 0);
