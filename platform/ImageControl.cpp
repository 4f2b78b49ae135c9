/*
 * Paints a bitmap at a zoom, one exposed rectangle at a time. paintEvent hands each rectangle to
 * RenderView, which works in device pixels and either copies rows from the averaged picture held
 * by reduced_ or has NearestPixels build them. NearestPixels looks up the colours, then applies
 * the overlay, the transparent key and the coverage, in that order. The setters change this state
 * and schedule a repaint; those that affect the averaged picture also tell reduced_ which part is
 * out of date.
 */
#include "platform/ImageControl.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "picture/Coordinates.h"
#include "platform/Cursors.h"

ImageControl::ImageControl(QWidget* parent) : PointerWidget(parent), canvas_(picture_) {
  // Tells Qt not to erase the background first, which holds while each exposed pixel is painted
  // opaque. SetCoverage and SetTransparentKey switch it off when pixels can be see-through.
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  setMouseTracking(true);
}

void ImageControl::SetPicture(const Bitmap& picture) {
  picture_ = picture;
  canvas_.SetTarget(picture_);
  // The old coverage is laid out for the old picture's pixels, so it cannot outlive it.
  if (!coverage_.empty()) SetCoverage({});
  reduced_.DamageAll();
  update();
}

void ImageControl::SetCoverage(std::vector<uint8_t> coverage) {
  // A mask of the wrong size is dropped whole, because NearestPixels indexes it by the picture's
  // rows and columns.
  if (!coverage.empty() && coverage.size() != size_t(picture_.Width()) * size_t(picture_.Height())) coverage.clear();
  coverage_ = std::move(coverage);
  const bool see = key_.has_value() || !coverage_.empty();
  setAttribute(Qt::WA_OpaquePaintEvent, !see);
  setAttribute(Qt::WA_TranslucentBackground, see);
  update();
}

void ImageControl::SetZoom(float zoom) {
  // Zero or less is ignored and the last zoom stays.
  if (zoom <= 0) return;
  zoom_ = zoom;
  update();
}

void ImageControl::FitToPicture() {
  resize(::PictureToView(picture_.Width(), zoom_), ::PictureToView(picture_.Height(), zoom_));
}

void ImageControl::SetTransparentKey(std::optional<Colour> key) {
  key_ = key;
  const bool see = key_.has_value() || !coverage_.empty();
  setAttribute(Qt::WA_OpaquePaintEvent, !see);
  setAttribute(Qt::WA_TranslucentBackground, see);
  update();
}

QRect ImageControl::ViewRect(const Rect& pictureRect) const {
  const Rect r = pictureRect.Normalized();
  // View pixel v shows picture pixel trunc(v / zoom): the first view pixel of
  // picture pixel p is ceil(p * zoom); take one more on each side for safety.
  const int left = int(std::floor(double(r.left) * zoom_)) - 1;
  const int top = int(std::floor(double(r.top) * zoom_)) - 1;
  const int right = int(std::ceil(double(r.right) * zoom_)) + 1;
  const int bottom = int(std::ceil(double(r.bottom) * zoom_)) + 1;
  // This QRect form includes its last corner, hence the 1 taken off. At zoom 0.5, picture columns
  // 3 up to 5 give left 0 and right 4, so view columns 0 to 3 are repainted.
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void ImageControl::RepaintRect(const Rect& pictureRect) {
  if (pictureRect.IsEmpty() && pictureRect.Normalized().IsEmpty()) return;
  reduced_.Damage(pictureRect);
  update(ViewRect(pictureRect).intersected(rect()));
}

void ImageControl::SetGridDots(int step) {
  if (step == overlay_.GridStep()) return;
  overlay_.SetGridStep(step);
  reduced_.Forget(picture_.Bounds());
  update();
}

void ImageControl::SetLiveFigure(std::vector<view::InvertedArea> areas) {
  auto repaint = [this] {
    for (const view::InvertedArea& a : overlay_.Figure()) {
      reduced_.Forget(a.area);
      update(ViewRect(a.area).intersected(rect()));
    }
  };
  // The lambda reads the overlay's present figure, so this call covers the old areas and the one
  // after SetFigure the new. Without the first, the old figure would stay on the screen.
  repaint();
  overlay_.SetFigure(std::move(areas));
  repaint();
}

void ImageControl::SetCursorIndex(int slot) {
  cursorIndex_ = slot;
  setCursor(CursorSlot(slot));
}

void ImageControl::SetAveragedBelowFullSize(bool on) {
  averaged_ = on;
  if (!on) reduced_.Release();
  update();
}

namespace {
constexpr uint32_t kBackground = 0xFFF0F0F0u;

// The device pixels that show a rectangle of view pixels.
QRect DeviceRect(const QRect& viewRect, qreal ratio) {
  // Rounds outwards, so a fractional density leaves no gaps. At ratio 1.5, view pixel 1 spans 1.5
  // to 3 and gives device pixels 1 and 2.
  const int left = int(std::floor(viewRect.left() * ratio)), top = int(std::floor(viewRect.top() * ratio));
  const int right = int(std::ceil((viewRect.right() + 1) * ratio)), bottom = int(std::ceil((viewRect.bottom() + 1) * ratio));
  return QRect(left, top, right - left, bottom - top);
}
}  // namespace

QImage ImageControl::RenderView(const QRect& viewRect, qreal pixelRatio) {
  const QRect area = viewRect.intersected(QRect(0, 0, std::max(width(), 1), std::max(height(), 1)));
  const QRect device = DeviceRect(area, pixelRatio);
  const float deviceZoom = float(zoom_ * pixelRatio);
  const QSize pictureSize(::PictureToView(picture_.Width(), deviceZoom), ::PictureToView(picture_.Height(), deviceZoom));
  QImage out;
  // The choice rests on the zoom in device pixels: zoom 0.5 on a screen of density 2 gives 1.0,
  // which is not below full size, so nearest pixels are used.
  if (Averaging(deviceZoom) && !area.isEmpty()) {
    const QImage& reduced = reduced_.Ready(picture_, pictureSize, device, &overlay_);
    out = QImage(device.size(), QImage::Format_RGB32);
    out.fill(kBackground);
    // Device pixels past the reduced picture keep the background fill, and the copy stays inside
    // both images.
    const QRect shown = device.intersected(reduced.rect());
    for (int y = shown.top(); y <= shown.bottom(); ++y)
      std::memcpy(out.scanLine(y - device.top()) + size_t(shown.left() - device.left()) * 4,
                  reduced.constScanLine(y) + size_t(shown.left()) * 4, size_t(shown.width()) * 4);
  } else {
    reduced_.Release();
    out = NearestPixels(device, deviceZoom);
  }
  out.setDevicePixelRatio(pixelRatio);
  return out;
}

QImage ImageControl::NearestPixels(const QRect& area, float deviceZoom) const {
  const bool see = key_.has_value() || !coverage_.empty();
  QImage out(std::max(area.width(), 0), std::max(area.height(), 0),
             see ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  // An empty area makes a null image, which has no rows to write.
  if (out.isNull()) return out;
  const uint32_t background = see ? 0u : kBackground;
  const int w = picture_.Width(), h = picture_.Height();
  // Picture column of every view column of the area (-1 beyond the picture).
  std::vector<int> columns(size_t(area.width()));
  // The columns are worked out once and serve every row. The test on v is needed because
  // truncation pulls small negatives to 0: at zoom 4, view column -1 would otherwise show picture
  // column 0.
  for (int i = 0; i < area.width(); ++i) {
    const int v = area.left() + i;
    const int p = ::ViewToPicture(v, deviceZoom);
    columns[size_t(i)] = (v >= 0 && p < w) ? p : -1;
  }
  uint32_t lut[256];
  const bool indexed = picture_.Format() != PixelFormat::pf24bit;
  if (indexed) {
    const auto& palette = picture_.Palette();
    // Entries past a short palette are filled too, so any byte in a row finds a colour.
    for (int i = 0; i < 256; ++i) lut[i] = ColourToPixel32(size_t(i) < palette.size() ? palette[size_t(i)] : 0);
  }
  const uint32_t keyPixel = key_ ? ColourToPixel32(*key_) : 0;
  int lastRow = -2;
  for (int j = 0; j < area.height(); ++j) {
    auto* dst = reinterpret_cast<uint32_t*>(out.scanLine(j));
    const int v = area.top() + j;
    const int row = ::ViewToPicture(v, deviceZoom);
    if (v < 0 || row >= h) {
      std::fill(dst, dst + area.width(), background);
      continue;
    }
    // Enlarged rows repeat, four times at zoom 4. The finished row above is copied, with overlay,
    // key and coverage already applied.
    if (row == lastRow && j > 0) {
      std::copy_n(reinterpret_cast<const uint32_t*>(out.constScanLine(j - 1)), area.width(), dst);
      continue;
    }
    lastRow = row;
    if (indexed) {
      const uint8_t* src = picture_.ScanLine(row);
      for (int i = 0; i < area.width(); ++i) {
        const int c = columns[size_t(i)];
        dst[i] = c < 0 ? background : lut[src[c]];
      }
    } else {
      const uint32_t* src = picture_.Row32(row);
      for (int i = 0; i < area.width(); ++i) {
        const int c = columns[size_t(i)];
        dst[i] = c < 0 ? background : (src[c] | 0xFF000000u);
      }
    }
    // Comes before the key test, so a dot inverted over a key-coloured pixel no longer matches the
    // key and stays visible.
    if (!overlay_.Empty()) overlay_.ApplyToRow(dst, columns.data(), area.width(), row);
    if (key_)
      for (int i = 0; i < area.width(); ++i)
        if (dst[i] == keyPixel) dst[i] = 0;
    if (!coverage_.empty()) {
      // Drawn on white, the pixel is c x a + 255 x (1 - a): less the white
      // it is the colour premultiplied by its coverage a.
      const uint8_t* cover = coverage_.data() + size_t(row) * size_t(w);
      // With coverage 128, white is 127: a stored 127 becomes 0, black at half strength, and a
      // stored 255 becomes 128, white at half strength. The floor at 0 catches values that
      // rounding left below the white share.
      for (int i = 0; i < area.width(); ++i) {
        const int c = columns[size_t(i)];
        if (c < 0) continue;
        const int a = cover[c], white = 255 - a;
        const uint32_t p = dst[i];
        const auto part = [&](int shift) { return uint32_t(std::max(0, int((p >> shift) & 0xFF) - white)) << shift; };
        dst[i] = uint32_t(a) << 24 | part(16) | part(8) | part(0);
      }
    }
  }
  return out;
}

void ImageControl::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const qreal ratio = devicePixelRatioF();
  for (const QRect& r : event->region()) {
    const QRect area = r.intersected(rect());
    // The part may begin a little before the area because of the outward rounding, so it is drawn
    // at its own device corner divided by the ratio, not at the area's corner.
    const QImage part = RenderView(area, ratio);
    // Device pixel for device pixel: no smoothing, whatever the density.
    if (!part.isNull()) painter.drawImage(QPointF(DeviceRect(area, ratio).topLeft()) / ratio, part);
  }
}
