/*
 * Checks and computes picture sizes and builds the resized bitmaps. Both builders get their target
 * from WhitePicture, which throws on a refused size, so callers check with PictureSizeAllowed
 * first to show a message instead.
 */
#include "view/engine/PictureSize.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "picture/Canvas.h"

bool PictureSizeAllowed(int64_t width, int64_t height) {
  // The sides are tested before the product, which therefore stays within 2^56 and cannot
  // overflow.
  return width > 0 && height > 0 && width <= kMaxPicturePixels && height <= kMaxPicturePixels &&
         width * height <= kMaxPicturePixels;
}

QString PictureSizeRefusal(int64_t width, int64_t height) {
  return QStringLiteral("Рисунок %1 X %2 создать нельзя: ширина и высота должны быть не меньше 1, "
                        "а число точек не больше %3.")
      .arg(width)
      .arg(height)
      .arg(kMaxPicturePixels);
}

int ProportionalSide(int otherSide, int newSide, int oldSide) {
  if (oldSide == 0) return otherSide;
  // 100 x 50 / 30 gives 166. The quotient can still exceed int, hence the clamp.
  const int64_t v = int64_t(otherSide) * newSide / oldSide;
  return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

int SideAtPercent(int side, int percent) {
  const int64_t v = int64_t(side) * percent / 100;
  return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

namespace {
Bitmap WhitePicture(int width, int height) {
  if (!PictureSizeAllowed(width, height)) throw std::runtime_error(PictureSizeRefusal(width, height).toStdString());
  return Bitmap(width, height);
}
}  // namespace

Bitmap StretchedPicture(const Bitmap& old, int width, int height) {
  Bitmap b = WhitePicture(width, height);
  Canvas c(b);
  c.stretchMode = StretchMode::smHalftone;
  c.StretchDraw(b.Bounds(), old);
  return b;
}

Bitmap ResizedPicture(const Bitmap& old, int width, int height, int dx, int dy) {
  Bitmap b = WhitePicture(width, height);
  Canvas c(b);
  // Negative offsets cut off the left or top of the old picture.
  c.Draw(dx, dy, old);
  return b;
}
