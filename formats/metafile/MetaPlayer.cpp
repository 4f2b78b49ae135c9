// The metafile player: mapping from logical to device units, the state stack, clipping.
#include "formats/metafile/MetaPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "formats/metafile/PlayerShared.h"

namespace metafile {

using namespace player;

// Turns a metafile's logical coordinates into device pixels and keeps the drawing state in step
// with that mapping. The setters change s_ and call Remap, which rebuilds t_; the point and length
// mappers and the clip calls then read t_. Clips are stored in device pixels, so a later change of
// mapping doesn't move them. Clip changes only set clipDirty_, and ApplyClip passes the clip to
// the painter later. BandedRegion builds regions quickly when their rectangles form tidy bands.
// With no target there is no painter, yet mapping and state still work.
std::optional<QRegion> BandedRegion(std::vector<QRect> rects, size_t looseLimit) {
  // Empty rectangles go first: they cover nothing, could spoil the band test, and would count
  // towards looseLimit.
  rects.erase(std::remove_if(rects.begin(), rects.end(), [](const QRect& q) { return q.isEmpty(); }), rects.end());
  std::sort(rects.begin(), rects.end(), [](const QRect& a, const QRect& b) {
    return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
  });
  std::vector<QRect> bands;
  bands.reserve(rects.size());
  bool banded = true;
  int bandBottom = std::numeric_limits<int>::min();  // of the bands before the current one
  for (size_t i = 0; i < rects.size() && banded; ++i) {
    const QRect& q = rects[i];
    if (!bands.empty() && bands.back().top() == q.top()) {
      QRect& last = bands.back();
      // Within a band all rectangles need one height and no overlap. QRect::right() is inclusive:
      // after one covering x 0 to 4, a left of 5 touches and is merged, 6 leaves a gap and starts
      // a new rectangle, 4 overlaps and ends the quick way.
      if (last.bottom() != q.bottom() || q.left() < last.right() + 1) {
        banded = false;
      } else if (q.left() == last.right() + 1) {
        last.setRight(q.right());  // touching: one rectangle
      } else {
        bands.push_back(q);
      }
      continue;
    }
    if (!bands.empty()) bandBottom = std::max(bandBottom, bands.back().bottom());
    // bottom() is inclusive as well, so a band starting on the row where an earlier one ends
    // already overlaps it.
    if (q.top() <= bandBottom) banded = false;
    bands.push_back(q);
  }
  QRegion rgn;
  if (banded) {
    // setRects takes the array as it stands and needs it sorted, banded and free of overlaps,
    // which the loop has just established.
    if (!bands.empty()) rgn.setRects(bands.data(), int(bands.size()));
    return rgn;
  }
  if (rects.size() > looseLimit) return std::nullopt;
  for (const QRect& q : rects) rgn += q;
  return rgn;
}

MetaPlayer::MetaPlayer(Bitmap* target, const QRect& rows) : target_(target) {
  if (target_) {
    const QImage& image = target_->Image();
    rows_ = image.rect();
    picture_ = image.rect();
    // A null `rows` means the whole image; otherwise rows_ is cut to the image, so a band reaching
    // past its bottom is shortened.
    if (!rows.isNull()) {
      // A view of the same pixels: each band's painter has a device of its
      // own. The caller has made the image unshared, so nothing detaches.
      banded_ = true;
      rows_ &= QRect(0, rows.top(), image.width(), rows.height());
      view_ = QImage(const_cast<uchar*>(image.constBits()), image.width(), image.height(), image.bytesPerLine(),
                     image.format());
      surface_ = &view_;
    } else {
      surface_ = &target_->Image();
    }
    painter_ = std::make_unique<QPainter>();
    BeginPainting();
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
  }
  Remap();
}

MetaPlayer::MetaPlayer(Bitmap* band, const QPoint& origin, const QSize& picture) : target_(band) {
  if (target_) {
    const QImage& image = target_->Image();
    banded_ = true;
    picture_ = QRect(QPoint(0, 0), picture);
    rows_ = QRect(origin, image.size()) & picture_;
    // The painter's device reaches over every row of the picture, as the
    // device of one player over the whole picture does, though only the
    // band's rows have memory: the painter cuts lines and shapes at the
    // edges of its device, and a cut at the band's edge would move their
    // pixels there. Nothing is drawn outside the band's rows (the painter is
    // clipped to them, the tiled fills keep to them), so the rows without
    // memory are never touched. The band is a fresh image: nothing detaches.
    origin_ = QPoint(origin.x(), 0);
    toSurface_ = QTransform::fromTranslate(-origin.x(), 0);
    const qsizetype stride = image.bytesPerLine();
    const uintptr_t first = reinterpret_cast<uintptr_t>(image.constBits()) - uintptr_t(origin.y()) * uintptr_t(stride);
    view_ = QImage(reinterpret_cast<uchar*>(first), image.width(), std::max(picture.height(), origin.y() + image.height()),
                   stride, image.format());
    surface_ = &view_;
    painter_ = std::make_unique<QPainter>();
    BeginPainting();
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
  }
  Remap();
}

MetaPlayer::~MetaPlayer() {
  // The painter must let go of the surface before the pixels are touched directly and before view_
  // is destroyed.
  if (painter_) painter_->end();
  painter_.reset();
  if (target_ && usedRasterOps_) {
    // Raster operations work on the unused byte too; a 24-bit picture keeps it at 0xFF.
    for (int y = rows_.top(); y <= rows_.bottom(); ++y) {
      // rows_ counts picture rows, so the origin is taken off to get the buffer's row. Staying
      // within rows_ keeps bands of one picture out of each other's rows.
      uint32_t* row = reinterpret_cast<uint32_t*>(surface_->scanLine(y - origin_.y()));
      for (int x = 0; x < surface_->width(); ++x) row[x] |= 0xFF000000u;
    }
  }
}

void MetaPlayer::BeginPainting() {
  painter_->begin(surface_);
  painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->setTransform(QTransform::fromTranslate(kFillShift, kFillShift) * toSurface_);
  // A painter that has just begun has neither clip nor raster operation set, so both are marked as
  // not yet applied.
  clipDirty_ = true;
  appliedRop_ = -1;
}

void MetaPlayer::SetReferenceDevice(double pixelsX, double pixelsY, double mmX, double mmY) {
  // A size that is zero, negative or NaN would spoil the pixels-per-millimetre division, so the
  // previous values are kept.
  if (pixelsX > 0 && pixelsY > 0 && mmX > 0 && mmY > 0) {
    refPixelsX_ = pixelsX;
    refPixelsY_ = pixelsY;
    refMmX_ = mmX;
    refMmY_ = mmY;
  }
  Remap();
}

void MetaPlayer::Remap() {
  double sx = 1, sy = 1;
  QPointF wo = s_.windowOrg, vo = s_.viewportOrg;
  if (wmfMode_) {
    const double wx = s_.windowExt.x() ? s_.windowExt.x() : 1, wy = s_.windowExt.y() ? s_.windowExt.y() : 1;
    sx = wmfDest_.width() / wx;
    sy = wmfDest_.height() / wy;
    // The destination's corner stands in for the viewport origin, so in this mode viewport
    // settings have no effect.
    vo = wmfDest_.topLeft();
  } else {
    const double pxPerMmX = refPixelsX_ / refMmX_, pxPerMmY = refPixelsY_ / refMmY_;
    switch (s_.mapMode) {
      case MM_LOMETRIC: sx = pxPerMmX / 10; sy = -pxPerMmY / 10; break;
      case MM_HIMETRIC: sx = pxPerMmX / 100; sy = -pxPerMmY / 100; break;
      case MM_LOENGLISH: sx = pxPerMmX * 0.254; sy = -pxPerMmY * 0.254; break;
      case MM_HIENGLISH: sx = pxPerMmX * 0.0254; sy = -pxPerMmY * 0.0254; break;
      // The fixed modes count y upwards, hence the minus. With the default 96 pixels per 25.4 mm,
      // 1440 units give 96 pixels.
      case MM_TWIPS: sx = pxPerMmX * 25.4 / 1440; sy = -pxPerMmY * 25.4 / 1440; break;
      case MM_ISOTROPIC:
      case MM_ANISOTROPIC: {
        const double wx = s_.windowExt.x() ? s_.windowExt.x() : 1, wy = s_.windowExt.y() ? s_.windowExt.y() : 1;
        sx = s_.viewportExt.x() / wx;
        sy = s_.viewportExt.y() / wy;
        if (s_.mapMode == MM_ISOTROPIC) {
          // Both axes take the smaller scale but keep their own direction: 2 and -3 become 2 and
          // -2.
          const double m = std::min(std::fabs(sx), std::fabs(sy));
          sx = std::copysign(m, sx);
          sy = std::copysign(m, sy);
        }
        break;
      }
      default: break;  // MM_TEXT
    }
  }
  // The shift puts the window origin on the viewport origin. With scale 0.5, window origin 10 and
  // viewport origin 0 it is -5, so logical 10 lands on 0 and 30 on 10.
  page_ = QTransform(sx, 0, 0, sy, vo.x() - wo.x() * sx, vo.y() - wo.y() * sy);
  // QTransform applies the left factor first: world, then page, then device.
  t_ = s_.world * page_ * device_;
}

// Keeps coordinates finite and within kFar, so that converting them to int stays defined; NaN and
// infinity become 0.
QPointF MetaPlayer::Clamp(QPointF p) const {
  double x = p.x(), y = p.y();
  if (!std::isfinite(x)) x = 0;
  if (!std::isfinite(y)) y = 0;
  return {std::clamp(x, -kFar, kFar), std::clamp(y, -kFar, kFar)};
}

QPoint MetaPlayer::MapRound(double x, double y) const {
  const QPointF p = Clamp(t_.map(QPointF(x, y)));
  // Halves always round upwards, also below zero (2.5 to 3, -2.5 to -2), so moving a shape by
  // whole pixels doesn't change its size.
  return QPoint(int(std::floor(p.x() + 0.5)), int(std::floor(p.y() + 0.5)));
}

double MetaPlayer::MapWidth(double w) const {
  // Subtracting the mapped origin removes the translation, and hypot gives the true length even
  // when the world transform rotates.
  const QPointF d = t_.map(QPointF(w, 0)) - t_.map(QPointF(0, 0));
  const double v = std::hypot(d.x(), d.y());
  return std::isfinite(v) ? std::min(v, kFar) : 0;
}

double MetaPlayer::MapHeight(double h) const {
  const QPointF d = t_.map(QPointF(0, h)) - t_.map(QPointF(0, 0));
  const double v = std::hypot(d.x(), d.y());
  return std::isfinite(v) ? std::min(v, kFar) : 0;
}

// --- state ---

void MetaPlayer::SaveDC() {
  // The limit bounds the memory a file can claim; saves beyond it are ignored.
  if (saved_.size() < 10000) saved_.push_back(s_);
}

// Negative counts back from the newest state, positive names a state from 1. With three saved, -1
// restores the third and keeps two, while 1 restores the first and keeps none. Zero or a number
// out of range changes nothing.
void MetaPlayer::RestoreDC(int which) {
  if (saved_.empty()) return;
  size_t keep;  // how many saved states remain after popping the one restored
  if (which < 0) {
    // Widened before negating, because the lowest int has no positive counterpart.
    const size_t back = size_t(-int64_t(which));
    if (back > saved_.size()) return;
    keep = saved_.size() - back;
  } else {
    if (which == 0 || size_t(which) > saved_.size()) return;
    keep = size_t(which) - 1;
  }
  s_ = saved_[keep];
  saved_.resize(keep);
  clipDirty_ = true;
  Remap();
}

void MetaPlayer::SetMapMode(int mode) {
  if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return;
  s_.mapMode = mode;
  // Extents left from a scalable mode are dropped, so a later switch to one starts from 1 by 1.
  if (mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC) {
    s_.windowExt = {1, 1};
    s_.viewportExt = {1, 1};
  }
  Remap();
}

void MetaPlayer::SetWindowOrg(double x, double y) { s_.windowOrg = {x, y}; Remap(); }
void MetaPlayer::SetViewportOrg(double x, double y) { s_.viewportOrg = {x, y}; Remap(); }

void MetaPlayer::SetWindowExt(double x, double y) {
  if (x == 0 || y == 0) return;
  // Extents count only in the two scalable modes, or in WMF playback, where Remap uses the window
  // extent whatever the mode.
  if (!wmfMode_ && s_.mapMode != MM_ISOTROPIC && s_.mapMode != MM_ANISOTROPIC) return;
  s_.windowExt = {x, y};
  Remap();
}

void MetaPlayer::SetViewportExt(double x, double y) {
  if (x == 0 || y == 0) return;
  if (!wmfMode_ && s_.mapMode != MM_ISOTROPIC && s_.mapMode != MM_ANISOTROPIC) return;
  s_.viewportExt = {x, y};
  Remap();
}

void MetaPlayer::SelectObject(const GdiObject& o) {
  switch (o.type) {
    case GdiObject::Type::Pen: s_.pen = o.pen; break;
    case GdiObject::Type::Brush: s_.brush = o.brush; break;
    case GdiObject::Type::Font: s_.font = o.font; break;
    case GdiObject::Type::Region: {
      // Selecting a region makes it the clipping region.
      SetClipRegionDevice(DeviceRegion(o.region), RGN_COPY);
      break;
    }
    default: break;
  }
}

QRegion MetaPlayer::DeviceRegion(const QRegion& logical) const {
  // Mapping keeps the rectangles' order and keeps them apart, so the bands stay bands.
  std::vector<QRect> dev;
  dev.reserve(size_t(logical.rectCount()));
  for (const QRect& q : logical) {
    // Adding 1 turns the inclusive right and bottom into edges. At scale 0.5 a rectangle over 0 to
    // 9 has edges 0 and 5, so it covers pixels 0 to 4, and a neighbour starting at 10 begins at 5,
    // with no gap or overlap.
    const QPoint a = MapRound(q.left(), q.top()), b = MapRound(q.right() + 1, q.bottom() + 1);
    dev.emplace_back(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                     QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
  }
  return BandedRegion(std::move(dev), std::numeric_limits<size_t>::max()).value_or(QRegion());
}

// Each case assigns a fresh object, so no width, dashes or hatch of the earlier selection
// survives. Indexes not listed change nothing.
void MetaPlayer::SelectStock(uint32_t index) {
  LogBrush b;
  LogPen p;
  switch (index) {
    case 0: b.colour = 0xFFFFFF; s_.brush = b; break;
    case 1: b.colour = 0xC0C0C0; s_.brush = b; break;
    case 2: b.colour = 0x808080; s_.brush = b; break;
    case 3: b.colour = 0x404040; s_.brush = b; break;
    case 4: b.colour = 0x000000; s_.brush = b; break;
    case 5: b.style = LogBrush::Style::Null; s_.brush = b; break;
    case 6: p.colour = 0xFFFFFF; s_.pen = p; break;
    case 7: p.colour = 0; s_.pen = p; break;
    case 8: p.null = true; p.style = PS_NULL; s_.pen = p; break;
    case 10: case 11: case 16: {
      LogFont f;
      f.face = QStringLiteral("Courier New");
      // LogFont starts at weight 700, so a regular face has to be asked for.
      f.weight = 400;
      s_.font = f;
      break;
    }
    case 12: case 17: {
      LogFont f;
      f.height = -11;
      f.weight = 400;
      s_.font = f;
      break;
    }
    case 13: case 14: s_.font = LogFont(); break;
    case 18: b.colour = 0xFFFFFF; s_.brush = b; break;  // DC brush: white by default
    case 19: p.colour = 0; s_.pen = p; break;            // DC pen: black by default
    default: break;
  }
}

// --- clipping ---

void MetaPlayer::IntersectClipRect(double l, double t, double r, double b) {
  const QPoint a = MapRound(l, t), c = MapRound(r, b);
  // min and max allow for flipped axes, and the -1 makes the far edge exclusive. If both edges
  // land on one pixel the rectangle is empty, and the intersection then leaves nothing to draw on.
  const QRect dev(QPoint(std::min(a.x(), c.x()), std::min(a.y(), c.y())),
                  QPoint(std::max(a.x(), c.x()) - 1, std::max(a.y(), c.y()) - 1));
  SetClipRegionDevice(QRegion(dev), RGN_AND);
}

void MetaPlayer::ExcludeClipRect(double l, double t, double r, double b) {
  const QPoint a = MapRound(l, t), c = MapRound(r, b);
  const QRect dev(QPoint(std::min(a.x(), c.x()), std::min(a.y(), c.y())),
                  QPoint(std::max(a.x(), c.x()) - 1, std::max(a.y(), c.y()) - 1));
  SetClipRegionDevice(QRegion(dev), RGN_DIFF);
}

void MetaPlayer::SetClipRegionDevice(const QRegion& rgn, int mode) {
  // Without a clipping region the whole picture (and far around it) may be drawn on.
  const QRegion everything(QRect(-int(kFar), -int(kFar), 2 * int(kFar), 2 * int(kFar)));
  const QRegion current = s_.clipped ? s_.clip : everything;
  QRegion next;
  switch (mode) {
    case RGN_AND: next = current.intersected(rgn); break;
    case RGN_OR: next = current.united(rgn); break;
    case RGN_XOR: next = current.xored(rgn); break;
    case RGN_DIFF: next = current.subtracted(rgn); break;
    case RGN_COPY: next = rgn; break;
    // An unknown mode returns before s_ is touched, so the old clip stays in force.
    default: return;
  }
  s_.clipped = true;
  s_.clip = next;
  clipDirty_ = true;
}

void MetaPlayer::OffsetClip(double dx, double dy) {
  if (!s_.clipped) return;
  // Only the offset's direction and length matter, so the mapped origin is subtracted to cancel
  // the translation.
  const QPointF d = t_.map(QPointF(dx, dy)) - t_.map(QPointF(0, 0));
  s_.clip.translate(int(std::lround(std::clamp(d.x(), -kFar, kFar))), int(std::lround(std::clamp(d.y(), -kFar, kFar))));
  clipDirty_ = true;
}

void MetaPlayer::ApplyClip() {
  if (!clipDirty_) return;
  clipDirty_ = false;
  // The painter's clipping is never turned off: once it was, a region set
  // after the painter had drawn under another one is not honoured (a
  // hole cut out of the clip was painted over). It gets only the part of
  // the region over the pixels this player draws.
  if (s_.clipped)
    painter_->setClipRegion(s_.clip.intersected(rows_));
  else
    painter_->setClipRect(rows_);
}

}  // namespace metafile
