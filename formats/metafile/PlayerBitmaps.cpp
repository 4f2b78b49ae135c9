// The metafile player: bitmaps, stretched and blended.
#include "formats/metafile/MetaPlayer.h"

#include <algorithm>
#include <cmath>

#include "formats/metafile/PlayerShared.h"
#include "formats/metafile/Records.h"
#include "formats/metafile/StretchBlit.h"

namespace metafile {

using namespace player;

// --- bitmaps ---

namespace {

// The source operation of the high word of a ternary raster operation
// that uses the source: any other than these copies.
SourceOp SourceOpOf(uint32_t r) {
  // `r` is the third byte of the raster operation: 0x008800C6 shifted down by 16 gives 0x88 and so
  // And.
  switch (r) {
    case 0x33: return SourceOp::NotCopy;          // NOTSRCCOPY
    case 0x88: return SourceOp::And;              // SRCAND
    case 0xEE: return SourceOp::Or;               // SRCPAINT
    case 0x66: return SourceOp::Xor;              // SRCINVERT
    case 0x44: return SourceOp::AndNotDest;       // SRCERASE
    case 0x11: return SourceOp::NotOr;            // NOTSRCERASE
    case 0xBB: return SourceOp::NotSourceOrDest;  // MERGEPAINT
    // An operation that mixes the brush with the source also ends here, and its brush plays no
    // part.
    default: return SourceOp::Copy;               // SRCCOPY and the rest
  }
}

}  // namespace

// Gives the source pixels to draw in `image` and where they go in `at`, already mirrored; false
// when no source pixel or no pixel of `rows_` is touched. `at` is the whole target when the source
// part is taken whole, but only the shown pixels when it is sampled, so callers must draw at `at`,
// not at their target.
bool MetaPlayer::DrawnPart(const Dib& src, QRectF srcRect, const QRectF& target, bool mirrorX, bool mirrorY,
                           bool alpha, QImage* image, QRectF* at) const {
  srcRect = srcRect.intersected(QRectF(0, 0, src.width, src.height));
  if (srcRect.isEmpty()) return false;
  // Rounds outwards, so a source from 0.5 to 2.5 takes pixels 0 to 2 whole.
  const QRect part = srcRect.toAlignedRect();
  const QRect shown = target.toAlignedRect() & rows_;
  if (shown.isEmpty()) return false;
  const uint64_t partPixels = uint64_t(part.width()) * uint64_t(part.height());
  const uint64_t shownPixels = uint64_t(shown.width()) * uint64_t(shown.height());
  // A part of up to 65536 pixels is taken whole however little of it shows; 4000 x 3000 source
  // pixels shown on 800 x 600 are sampled instead.
  if (partPixels <= std::max<uint64_t>(shownPixels, 1 << 16)) {
    *image = src.Part(part, alpha);
    if (mirrorX || mirrorY) *image = image->mirrored(mirrorX, mirrorY);
    *at = target;
    return true;
  }
  // Larger than what shows of it: only the shown pixels, each the source
  // pixel under its centre, as the painter's stretch would take it.
  double a = (shown.left() - target.left()) / target.width(), b = (shown.right() + 1 - target.left()) / target.width();
  // The shown span as fractions of the target, with 1 added because bottom() is the last row
  // itself. For a target from 100, 200 high, showing rows 150 to 199, c is 0.25 and d is 0.5.
  double c = (shown.top() - target.top()) / target.height(), d = (shown.bottom() + 1 - target.top()) / target.height();
  if (mirrorX) std::tie(a, b) = std::pair(1 - b, 1 - a);
  // A flipped picture takes the shown span from the other end of the source: 0.25 to 0.5 becomes
  // 0.5 to 0.75. The sampled image is then flipped below.
  if (mirrorY) std::tie(c, d) = std::pair(1 - d, 1 - c);
  const std::vector<int> columns =
      SampleCentres(part.left() + a * part.width(), (b - a) * part.width(), shown.width(), part.right() + 1);
  const std::vector<int> rows =
      SampleCentres(part.top() + c * part.height(), (d - c) * part.height(), shown.height(), part.bottom() + 1);
  *image = src.Pixels(columns, rows, alpha);
  if (mirrorX || mirrorY) *image = image->mirrored(mirrorX, mirrorY);
  *at = QRectF(shown);
  return true;
}

// A negative `w` or `h` mirrors the picture. `src` may be null for the operations that use only
// brush and destination; with the others nothing is drawn then.
void MetaPlayer::StretchBits(double x, double y, double w, double h, const Dib* src, QRectF srcRect, uint32_t rop) {
  QRectF target;
  bool mirrorX = false, mirrorY = false;
  if (Aligned(t_)) {
    // Both corners are rounded, rather than one corner and the size, so pictures that adjoin in
    // logical units share an edge without gap or overlap.
    const QPoint a = MapRound(x, y), c = MapRound(x + w, y + h);
    mirrorX = c.x() < a.x();
    mirrorY = c.y() < a.y();
    target = QRectF(QPointF(std::min(a.x(), c.x()), std::min(a.y(), c.y())),
                    QPointF(std::max(a.x(), c.x()), std::max(a.y(), c.y())));
  } else {
    target = t_.mapRect(QRectF(x, y, w, h));
  }
  // Comes before the painter check so that the extent is also noted when playing without drawing.
  Note(target);
  if (!painter_ || target.isEmpty()) return;
  ApplyClip();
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
    // Fill is not handed an operation, so the state's own is swapped for the call and put back for
    // the records that follow.
    const int saved = s_.rop2;
    s_.rop2 = rop2;
    Fill(p, b);
    s_.rop2 = saved;
    return;
  }
  if (!src || src->IsNull()) return;
  QImage part;
  QRectF at;
  if (!DrawnPart(*src, srcRect, target, mirrorX, mirrorY, false, &part, &at)) return;
  // Only for whole-pixel targets on a 32-bit RGB surface; the rest goes through the painter below.
  if (Aligned(t_) && at == QRectF(at.toRect()) && surface_->format() == QImage::Format_RGB32) {
    // What the painter would do, in a fraction of its time; the same pixels
    // on every band, as each takes its source pixels by where it lies.
    const QRegion clip = s_.clipped ? s_.clip.intersected(rows_) : QRegion(rows_);
    // Writes to the surface past the painter, so the painter's clip does not hold here and the
    // region is passed along.
    StretchOnto(*surface_, origin_, part, at.toRect(), SourceOpOf(r), clip);
    return;
  }
  QPainter::CompositionMode m = QPainter::CompositionMode_SourceOver;
  switch (SourceOpOf(r)) {
    case SourceOp::Copy: break;
    case SourceOp::NotCopy: m = QPainter::RasterOp_NotSource; break;
    case SourceOp::And: m = QPainter::RasterOp_SourceAndDestination; break;
    case SourceOp::Or: m = QPainter::RasterOp_SourceOrDestination; break;
    case SourceOp::Xor: m = QPainter::RasterOp_SourceXorDestination; break;
    case SourceOp::AndNotDest: m = QPainter::RasterOp_SourceAndNotDestination; break;
    case SourceOp::NotOr: m = QPainter::RasterOp_NotSourceAndNotDestination; break;
    case SourceOp::NotSourceOrDest: m = QPainter::RasterOp_NotSourceOrDestination; break;
  }
  if (m != QPainter::CompositionMode_SourceOver) usedRasterOps_ = true;
  // The mode below is set outside save and restore and so outlasts this call; -1 matches no
  // operation, so the next ApplyRop sets its own again.
  appliedRop_ = -1;
  painter_->setCompositionMode(m);
  if (part.hasAlphaChannel()) part = part.convertToFormat(QImage::Format_RGB32);
  painter_->save();
  // `at` has already been mapped by `t_`, so only the step from picture to surface is left.
  painter_->setTransform(toSurface_);
  painter_->drawImage(at, part);
  painter_->restore();
}

void MetaPlayer::AlphaBlend(double x, double y, double w, double h, const Dib& src, QRectF srcRect, int constantAlpha,
                            bool perPixel) {
  // Normalized, so a negative size covers the same pixels as a positive one, without mirroring.
  QRectF target = Aligned(t_) ? QRectF(QRectF(MapRound(x, y), MapRound(x + w, y + h))).normalized()
                              : t_.mapRect(QRectF(x, y, w, h));
  Note(target);
  if (!painter_ || target.isEmpty() || src.IsNull()) return;
  QImage part;
  QRectF at;
  if (!DrawnPart(src, srcRect, target, false, false, perPixel, &part, &at)) return;
  ApplyClip();
  // Clears a raster operation left by an earlier record, which would otherwise replace the
  // blending.
  ApplyRop(R2_COPYPEN);
  part = part.convertToFormat(perPixel ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  painter_->save();
  painter_->setTransform(toSurface_);
  // The constant multiplies any alpha of the pixels themselves: 128 gives about 0.5, so a half
  // transparent pixel counts for a quarter.
  painter_->setOpacity(std::clamp(constantAlpha, 0, 255) / 255.0);
  painter_->drawImage(at, part);
  painter_->restore();
  // Makes the next drawing set its clip and operation anew.
  clipDirty_ = true;
  appliedRop_ = -1;
}

}  // namespace metafile
