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
