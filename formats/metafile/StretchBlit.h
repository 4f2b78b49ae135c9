#pragma once
// Drawing a bitmap stretched over a rectangle of whole pixels, under a
// source raster operation, by our own scan lines: the painter's stretch
// under a raster operation costs tens of nanoseconds a pixel, and the
// small masks that drawings stretch over half the picture at five times
// its size made it the whole cost of playing them.
#include <QImage>
#include <QRect>
#include <QRegion>

namespace metafile {

// What a bitmap does with the pixels under it (the alpha byte of the
// result is always 0xFF).
enum class SourceOp {
  Copy,             // SRCCOPY and the operations drawn as it
  NotCopy,          // NOTSRCCOPY: ~source
  And,              // SRCAND
  Or,               // SRCPAINT
  Xor,              // SRCINVERT
  AndNotDest,       // SRCERASE: source & ~dest
  NotOr,            // NOTSRCERASE: ~source & ~dest
  NotSourceOrDest,  // MERGEPAINT: ~source | dest
};

// Draws `source` (Format_RGB32) stretched over `to` (picture pixels) on the
// Format_RGB32 `image`, whose first pixel is picture pixel `origin`: picture
// pixel (x, y) takes the source pixel under its centre, column
// floor((x - to.left + 1/2) * source width / to width), and likewise for the
// row, so that which pixel it takes depends on nothing but where it lies.
// Only the pixels inside `clip` (picture pixels) and the image are touched.
void StretchOnto(QImage& image, const QPoint& origin, const QImage& source, const QRect& to, SourceOp op,
                 const QRegion& clip);

}  // namespace metafile
