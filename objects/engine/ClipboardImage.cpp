/*
 * Converts both ways between clipboard images and bitmaps; incoming alpha is blended over white
 * first.
 */
#include "objects/engine/ClipboardImage.h"

#include <QPainter>

namespace objects {

Bitmap PictureFromClipboardImage(const QImage& image) {
  if (image.isNull()) return Bitmap();
  if (!image.hasAlphaChannel()) return Bitmap::FromQImage(image);
  QImage flat(image.size(), QImage::Format_RGB32);
  // QImage reports a failed allocation by being null, so this test comes before filling and
  // painting.
  if (flat.isNull()) throw std::runtime_error("Not enough memory for a bitmap");
  flat.fill(Qt::white);
  QPainter painter(&flat);
  painter.drawImage(0, 0, image);
  painter.end();
  return Bitmap::FromQImage(flat);
}

QImage ClipboardImageOf(const Bitmap& bitmap) { return bitmap.ToRgb32(); }

}  // namespace objects
