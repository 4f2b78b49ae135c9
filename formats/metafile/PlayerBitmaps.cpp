// The metafile player: bitmaps, stretched and blended.
#include "formats/metafile/MetaPlayer.h"

#include <algorithm>
#include <cmath>

#include "formats/metafile/PlayerShared.h"

namespace metafile {

using namespace player;

// --- bitmaps ---

void MetaPlayer::StretchBits(double x, double y, double w, double h, const QImage& src, QRectF srcRect, uint32_t rop) {
  QRectF target;
  bool mirrorX = false, mirrorY = false;
  // When the mapping is aligned, both corners are rounded to whole pixels and sorted. Sorting
  // loses the direction, so the flags keep it: under an identity mapping x = 10 and w = -4 give 10
  // and 6, hence a target from 6 to 10 with mirrorX set.
  if (Aligned(t_)) {
    const QPoint a = MapRound(x, y), c = MapRound(x + w, y + h);
    mirrorX = c.x() < a.x();
    mirrorY = c.y() < a.y();
    target = QRectF(QPointF(std::min(a.x(), c.x()), std::min(a.y(), c.y())),
                    QPointF(std::max(a.x(), c.x()), std::max(a.y(), c.y())));
  } else {
    target = t_.mapRect(QRectF(x, y, w, h));
  }
  // Noted before the painter test, because loading plays the records with no bitmap just to learn
  // their extent.
  Note(target);
  if (!painter_ || target.isEmpty()) return;
  ApplyClip();
  // The operation is picked by bits 16 and up: 0x00CC0020 gives 0xCC, which takes the default case
  // below.
  const uint32_t r = rop >> 16;
  // Operations that ignore the source.
  if (r == 0x00 || r == 0xFF || r == 0x55 || r == 0xF0 || r == 0x5A || r == 0xAA) {
    QPainterPath p;
    p.addRect(target);
    LogBrush b = s_.brush;
    int rop2 = R2_COPYPEN;
    if (r == 0x00) { b = LogBrush(); b.colour = 0; }
    if (r == 0xFF) { b = LogBrush(); b.colour = 0xFFFFFF; }
    if (r == 0x55) { b = LogBrush(); rop2 = R2_NOT; }
    if (r == 0x5A) rop2 = R2_XORPEN;
    if (r == 0xAA) return;
    // The mix mode is swapped for this one Fill and put back, so later records still draw with the
    // mode the file set.
    const int saved = s_.rop2;
    s_.rop2 = rop2;
    Fill(p, b);
    s_.rop2 = saved;
    return;
  }
  // Tested only here, since the operations above need no bitmap.
  if (src.isNull()) return;
  srcRect = srcRect.intersected(QRectF(src.rect()));
  if (srcRect.isEmpty()) return;
  // A fractional rectangle grows to whole pixels: 1.5 to 3.2 copies columns 1 to 3.
  QImage part = src.copy(srcRect.toAlignedRect());
  if (mirrorX || mirrorY) part = part.mirrored(mirrorX, mirrorY);
  QPainter::CompositionMode m = QPainter::CompositionMode_SourceOver;
  switch (r) {
    case 0x33: m = QPainter::RasterOp_NotSource; break;                   // NOTSRCCOPY
    case 0x88: m = QPainter::RasterOp_SourceAndDestination; break;        // SRCAND
    case 0xEE: m = QPainter::RasterOp_SourceOrDestination; break;         // SRCPAINT
    case 0x66: m = QPainter::RasterOp_SourceXorDestination; break;        // SRCINVERT
    case 0x44: m = QPainter::RasterOp_SourceAndNotDestination; break;     // SRCERASE
    case 0x11: m = QPainter::RasterOp_NotSourceAndNotDestination; break;  // NOTSRCERASE
    case 0xBB: m = QPainter::RasterOp_NotSourceOrDestination; break;      // MERGEPAINT
    default: break;                                                       // SRCCOPY and the rest
  }
  if (m != QPainter::CompositionMode_SourceOver) usedRasterOps_ = true;
  // The mode below bypasses ApplyRop and outlives the restore, so the remembered one no longer
  // holds.
  appliedRop_ = -1;
  painter_->setCompositionMode(m);
  // With alpha dropped, SourceOver replaces the destination instead of blending with it.
  if (part.hasAlphaChannel()) part = part.convertToFormat(QImage::Format_RGB32);
  painter_->save();
  // The target is already mapped through t_, so only the step to the surface remains.
  painter_->setTransform(toSurface_);
  painter_->drawImage(target, part);
  painter_->restore();
}

// Blends by painter opacity rather than a raster operation, with the same early Note as
// StretchBits.
void MetaPlayer::AlphaBlend(double x, double y, double w, double h, const QImage& src, QRectF srcRect, int constantAlpha,
                            bool perPixel) {
  QRectF target = Aligned(t_) ? QRectF(QRectF(MapRound(x, y), MapRound(x + w, y + h))).normalized()
                              : t_.mapRect(QRectF(x, y, w, h));
  Note(target);
  if (!painter_ || target.isEmpty() || src.isNull()) return;
  srcRect = srcRect.intersected(QRectF(src.rect()));
  if (srcRect.isEmpty()) return;
  ApplyClip();
  // Clears any raster operation left by an earlier record, which would defeat the blending.
  ApplyRop(R2_COPYPEN);
  QImage part = src.copy(srcRect.toAlignedRect());
  part = part.convertToFormat(perPixel ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  painter_->save();
  painter_->setTransform(toSurface_);
  // Multiplies with the pixels' own alpha when perPixel is set; 128 gives about 0.5.
  painter_->setOpacity(std::clamp(constantAlpha, 0, 255) / 255.0);
  painter_->drawImage(target, part);
  painter_->restore();
  clipDirty_ = true;
  appliedRop_ = -1;
}

}  // namespace metafile
