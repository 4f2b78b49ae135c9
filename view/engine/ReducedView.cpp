#include "view/engine/ReducedView.h"

#include <algorithm>
#include <cstring>

#include "picture/Canvas.h"

namespace view {

namespace {
// The first and one past the last of `to` cells covering cells [a, b) of `from`.
int FloorScaled(int64_t a, int64_t to, int64_t from) { return int(a * to / from); }
int CeilScaled(int64_t b, int64_t to, int64_t from) { return int((b * to + from - 1) / from); }
}  // namespace

const QImage& ReducedView::Ready(const Bitmap& picture, QSize size, const QRect& needed, const Overlay* overlay) {
  if (picture.IsEmpty() || size.isEmpty()) {
    Release();
    return image_;
  }
  const QSize source(picture.Width(), picture.Height());
  if (image_.size() != size || sourceSize_ != source || sourceFormat_ != picture.Format() ||
      sourcePalette_ != picture.Palette()) {
    if (image_.size() != size) image_ = QImage(size, QImage::Format_RGB32);
    sourceSize_ = source;
    sourceFormat_ = picture.Format();
    sourcePalette_ = picture.Palette();
    valid_ = QRegion();
  }
  // Every write to the pixels gives the picture a new key.
  const qint64 key = picture.Image().cacheKey();
  if (key != sourceKey_) {
    if (damageTold_) valid_ -= damage_;
    else valid_ = QRegion();
  }
  sourceKey_ = key;
  damageTold_ = false;
  damage_ = QRegion();
  const QRegion missing = QRegion(needed.intersected(image_.rect())).subtracted(valid_);
  for (const QRect& part : missing) {
    if (overlay && !overlay->Empty())
      ComputeWith(picture, part, *overlay);
    else
      Compute(picture, part);
  }
  valid_ += missing;
  return image_;
}

QRect ReducedView::Covering(const Rect& pictureRect) const {
  if (image_.isNull() || sourceSize_.isEmpty()) return {};
  const Rect r = pictureRect.Normalized().Intersected({0, 0, sourceSize_.width(), sourceSize_.height()});
  if (r.IsEmpty()) return {};
  const int w = sourceSize_.width(), h = sourceSize_.height();
  const int W = image_.width(), H = image_.height();
  return QRect(QPoint(FloorScaled(r.left, W, w), FloorScaled(r.top, H, h)),
               QPoint(CeilScaled(r.right, W, w) - 1, CeilScaled(r.bottom, H, h) - 1));
}

void ReducedView::Damage(const Rect& pictureRect) {
  damageTold_ = true;
  const QRect r = Covering(pictureRect);
  if (!r.isEmpty()) damage_ += r;
}

void ReducedView::Forget(const Rect& pictureRect) {
  const QRect r = Covering(pictureRect);
  if (!r.isEmpty()) valid_ -= r;
}

void ReducedView::Release() {
  image_ = QImage();
  valid_ = QRegion();
  damage_ = QRegion();
  sourceSize_ = QSize();
}

void ReducedView::Compute(const Bitmap& picture, const QRect& part) {
  const int w = picture.Width(), h = picture.Height();
  const int W = image_.width(), H = image_.height();
  Bitmap band(part.width(), part.height());
  Canvas canvas(band);
  canvas.stretchMode = StretchMode::smHalftone;
  // The whole reduction, placed so that the band is the part.
  const Rect whole{-part.left(), -part.top(), W - part.left(), H - part.top()};
  if (picture.Format() == PixelFormat::pf24bit) {
    canvas.CopyRect(whole, picture, picture.Bounds());
  } else {
    // Only the rows under the part are turned into colours.
    const int s0 = FloorScaled(part.top(), h, H);
    const int s1 = std::min(h, CeilScaled(int64_t(part.bottom()) + 1, h, H));
    Bitmap rows(w, s1 - s0, picture.Format(), picture.Palette());
    for (int y = s0; y < s1; ++y) std::memcpy(rows.ScanLine(y - s0), picture.ScanLine(y), size_t(w));
    canvas.CopyRect(whole, rows, {0, -s0, w, h - s0});
  }
  for (int y = 0; y < part.height(); ++y)
    std::memcpy(image_.scanLine(part.top() + y) + size_t(part.left()) * 4, band.Row32(y), size_t(part.width()) * 4);
}

// The same from a copy of the pixels under the part with the overlay laid
// in, a strip at a time, so that a view of a large picture copies little.
void ReducedView::ComputeWith(const Bitmap& picture, const QRect& part, const Overlay& overlay) {
  const int w = picture.Width(), h = picture.Height();
  const int W = image_.width(), H = image_.height();
  const int c0 = FloorScaled(part.left(), w, W);
  const int c1 = std::min(w, CeilScaled(int64_t(part.right()) + 1, w, W));
  const int64_t rowsPerLine = std::max<int64_t>(1, (int64_t(h) + H - 1) / H);
  const int64_t budget = int64_t(1) << 21;  // pixels of one strip's copy
  const int lines = int(std::clamp<int64_t>(budget / std::max<int64_t>(1, int64_t(c1 - c0) * rowsPerLine), 1, part.height()));
  for (int top = part.top(); top <= part.bottom(); top += lines) {
    const QRect strip(part.left(), top, part.width(), std::min(lines, part.bottom() + 1 - top));
    const int s0 = FloorScaled(strip.top(), h, H);
    const int s1 = std::min(h, CeilScaled(int64_t(strip.bottom()) + 1, h, H));
    Bitmap source(c1 - c0, s1 - s0);
    Canvas(source).CopyRect(source.Bounds(), picture, {c0, s0, c1, s1});
    overlay.ApplyTo(source, c0, s0);
    Bitmap band(strip.width(), strip.height());
    Canvas canvas(band);
    canvas.stretchMode = StretchMode::smHalftone;
    const Rect whole{-strip.left(), -strip.top(), W - strip.left(), H - strip.top()};
    canvas.CopyRect(whole, source, {-c0, -s0, w - c0, h - s0});
    for (int y = 0; y < strip.height(); ++y)
      std::memcpy(image_.scanLine(strip.top() + y) + size_t(strip.left()) * 4, band.Row32(y),
                  size_t(strip.width()) * 4);
  }
}

}  // namespace view
