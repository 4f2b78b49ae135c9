#include "formats/metafile/MetaPlayer.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPathStroker>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "formats/metafile/SpanFill.h"
#include "picture/Palette.h"

namespace metafile {

namespace {

// Device coordinates beyond this are clamped: nothing real lies there, and
// the rasteriser is spared absurd numbers from damaged files.
constexpr double kFar = double(1 << 22);
constexpr double kMaxPenWidth = 32000;
// A stretched dashed outline is built dash by dash before it is drawn; past
// this many dashes it is drawn as the painter strokes, cut to the picture.
constexpr double kMaxOutlineDashes = 100000;
constexpr double kMaxFontPixels = 20000;
// Fills sample at pixel centres just inside the top and left edges, so that
// [l, r) covers pixels l .. r-1 whatever the rasteriser does on an edge.
constexpr double kFillShift = 0.5 - 1.0 / 32;

QColor ToQColor(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

double Det(const QTransform& t) { return t.m11() * t.m22() - t.m12() * t.m21(); }

bool Aligned(const QTransform& t) { return t.m12() == 0 && t.m21() == 0; }

const char16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C,
    0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A,
    0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9,
    0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};
const char16_t kCp1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                  0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                  0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Dash patterns in multiples of the pen width.
QList<qreal> Dashes(int style, bool cosmetic) {
  if (cosmetic) {
    switch (style) {
      case PS_DASH: return {18, 6};
      case PS_DOT: return {3, 3};
      case PS_DASHDOT: return {9, 6, 3, 6};
      case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
      case PS_ALTERNATE: return {1, 1};
      default: return {};
    }
  }
  switch (style) {
    case PS_DASH: return {3, 1};
    case PS_DOT: return {1, 1};
    case PS_DASHDOT: return {3, 1, 1, 1};
    case PS_DASHDOTDOT: return {3, 1, 1, 1, 1, 1};
    case PS_ALTERNATE: return {1, 1};
    default: return {};
  }
}

QImage HatchTile(int hatch, Colour colour, Colour background, bool opaque) {
  QImage tile(8, 8, QImage::Format_ARGB32);
  const QRgb bg = opaque ? ColourToPixel32(background) : 0u;
  const QRgb fg = ColourToPixel32(colour);
  for (int y = 0; y < 8; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(tile.scanLine(y));
    for (int x = 0; x < 8; ++x) {
      bool on = false;
      switch (hatch) {
        case 0: on = y == 7; break;                        // horizontal
        case 1: on = x == 7; break;                        // vertical
        case 2: on = x == y; break;                        // forward diagonal, top-left to bottom-right
        case 3: on = x + y == 7; break;                    // backward diagonal
        case 4: on = y == 7 || x == 7; break;              // cross
        default: on = x == y || x + y == 7; break;         // diagonal cross
      }
      row[x] = on ? fg : bg;
    }
  }
  return tile;
}

}  // namespace

float RecordReader::F32(uint64_t o) const {
  const uint32_t bits = U32(o);
  float f;
  std::memcpy(&f, &bits, 4);
  if (!std::isfinite(f)) return 0.0f;
  return f;
}

void RecordReader::NeedArray(uint64_t o, uint64_t count, uint64_t elementSize) const {
  if (o > size_ || (elementSize && count > (size_ - o) / elementSize))
    Fail(std::to_string(count) + " entries do not fit in a record of " + std::to_string(size_) + " bytes");
}

std::optional<QRegion> BandedRegion(std::vector<QRect> rects, size_t looseLimit) {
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
    if (q.top() <= bandBottom) banded = false;
    bands.push_back(q);
  }
  QRegion rgn;
  if (banded) {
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

MetaPlayer::~MetaPlayer() {
  if (painter_) painter_->end();
  painter_.reset();
  if (target_ && usedRasterOps_) {
    // Raster operations work on the unused byte too; a 24-bit picture keeps it at 0xFF.
    for (int y = rows_.top(); y <= rows_.bottom(); ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(surface_->scanLine(y));
      for (int x = 0; x < surface_->width(); ++x) row[x] |= 0xFF000000u;
    }
  }
}

void MetaPlayer::BeginPainting() {
  painter_->begin(surface_);
  painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->setTransform(QTransform::fromTranslate(kFillShift, kFillShift));
  clipDirty_ = true;
  appliedRop_ = -1;
}

void MetaPlayer::SetReferenceDevice(double pixelsX, double pixelsY, double mmX, double mmY) {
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
    vo = wmfDest_.topLeft();
  } else {
    const double pxPerMmX = refPixelsX_ / refMmX_, pxPerMmY = refPixelsY_ / refMmY_;
    switch (s_.mapMode) {
      case MM_LOMETRIC: sx = pxPerMmX / 10; sy = -pxPerMmY / 10; break;
      case MM_HIMETRIC: sx = pxPerMmX / 100; sy = -pxPerMmY / 100; break;
      case MM_LOENGLISH: sx = pxPerMmX * 0.254; sy = -pxPerMmY * 0.254; break;
      case MM_HIENGLISH: sx = pxPerMmX * 0.0254; sy = -pxPerMmY * 0.0254; break;
      case MM_TWIPS: sx = pxPerMmX * 25.4 / 1440; sy = -pxPerMmY * 25.4 / 1440; break;
      case MM_ISOTROPIC:
      case MM_ANISOTROPIC: {
        const double wx = s_.windowExt.x() ? s_.windowExt.x() : 1, wy = s_.windowExt.y() ? s_.windowExt.y() : 1;
        sx = s_.viewportExt.x() / wx;
        sy = s_.viewportExt.y() / wy;
        if (s_.mapMode == MM_ISOTROPIC) {
          const double m = std::min(std::fabs(sx), std::fabs(sy));
          sx = std::copysign(m, sx);
          sy = std::copysign(m, sy);
        }
        break;
      }
      default: break;  // MM_TEXT
    }
  }
  page_ = QTransform(sx, 0, 0, sy, vo.x() - wo.x() * sx, vo.y() - wo.y() * sy);
  t_ = s_.world * page_ * device_;
}

QPointF MetaPlayer::Clamp(QPointF p) const {
  double x = p.x(), y = p.y();
  if (!std::isfinite(x)) x = 0;
  if (!std::isfinite(y)) y = 0;
  return {std::clamp(x, -kFar, kFar), std::clamp(y, -kFar, kFar)};
}

QPoint MetaPlayer::MapRound(double x, double y) const {
  const QPointF p = Clamp(t_.map(QPointF(x, y)));
  return QPoint(int(std::floor(p.x() + 0.5)), int(std::floor(p.y() + 0.5)));
}

double MetaPlayer::MapWidth(double w) const {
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
  if (saved_.size() < 10000) saved_.push_back(s_);
}

void MetaPlayer::RestoreDC(int which) {
  if (saved_.empty()) return;
  size_t keep;  // how many saved states remain after popping the one restored
  if (which < 0) {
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
    const QPoint a = MapRound(q.left(), q.top()), b = MapRound(q.right() + 1, q.bottom() + 1);
    dev.emplace_back(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                     QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
  }
  return BandedRegion(std::move(dev), std::numeric_limits<size_t>::max()).value_or(QRegion());
}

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
    default: return;
  }
  s_.clipped = true;
  s_.clip = next;
  clipDirty_ = true;
}

void MetaPlayer::OffsetClip(double dx, double dy) {
  if (!s_.clipped) return;
  const QPointF d = t_.map(QPointF(dx, dy)) - t_.map(QPointF(0, 0));
  s_.clip.translate(int(std::lround(std::clamp(d.x(), -kFar, kFar))), int(std::lround(std::clamp(d.y(), -kFar, kFar))));
  clipDirty_ = true;
}

void MetaPlayer::ApplyClip() {
  if (!clipDirty_) return;
  clipDirty_ = false;
  if (s_.clipped)
    painter_->setClipRegion(banded_ ? s_.clip.intersected(rows_) : s_.clip);
  else if (banded_)
    painter_->setClipRect(rows_);
  else
    painter_->setClipping(false);
}

// --- drawing helpers ---

void MetaPlayer::Note(const QRectF& rIn) {
  if (rIn.isNull() && rIn.topLeft().isNull()) return;
  const QRectF n = rIn.normalized();
  if (!std::isfinite(n.left() + n.top() + n.width() + n.height())) return;
  const QRectF r = n.intersected(QRectF(-kFar, -kFar, 2 * kFar, 2 * kFar));
  if (r.isEmpty() && !n.isEmpty()) return;
  drawn_ = drawn_.isNull() ? r.normalized() : drawn_.united(r.normalized());
  if (drawn_.isNull()) drawn_ = QRectF(r.topLeft(), QSizeF(0.001, 0.001));
}

void MetaPlayer::NoteStroked(const QRectF& r) {
  // Outlines run through pixel centres and reach half the pen's width beyond.
  const double half = std::max(0.5, PenVisible() ? PenPixels() / 2 : 0.0);
  Note(r.normalized().translated(0.5, 0.5).adjusted(-half, -half, half, half));
}

bool MetaPlayer::GapsOpaque() const {
  // A one-pixel styled pen fills the gaps of its pattern with the background colour in opaque mode.
  const int style = s_.pen.style;
  const bool styled = style != PS_SOLID && style != PS_INSIDEFRAME && style != PS_NULL;
  return styled && s_.bkOpaque && !s_.pen.geometric && PenVisible() && PenPixels() <= 1;
}

QPen MetaPlayer::GapPen() {
  QPen pen = MakePen();
  pen.setStyle(Qt::SolidLine);
  pen.setColor(ToQColor(s_.bkColour));
  return pen;
}

bool MetaPlayer::PenVisible() const { return !s_.pen.null && s_.pen.style != PS_NULL && s_.rop2 != R2_NOP; }

double MetaPlayer::PenPixels() const {
  const LogPen& p = s_.pen;
  if (p.cosmetic || p.width <= 0) return 1;
  return std::clamp(std::round(MapWidth(p.width)), 1.0, kMaxPenWidth);
}

QPen MetaPlayer::MakePen() {
  const LogPen& p = s_.pen;
  const double w = PenPixels();
  // Figures mostly come many to a pen.
  if (penCached_ && cachedPenWidth_ == w && cachedMiter_ == s_.miterLimit && cachedLogPen_.colour == p.colour &&
      cachedLogPen_.style == p.style && cachedLogPen_.geometric == p.geometric && cachedLogPen_.cap == p.cap &&
      cachedLogPen_.join == p.join && cachedLogPen_.width == p.width && cachedLogPen_.userDashes == p.userDashes)
    return cachedPen_;
  penCached_ = true;
  cachedLogPen_ = p;
  cachedPenWidth_ = w;
  cachedMiter_ = s_.miterLimit;
  cachedPen_ = BuildPen(w);
  return cachedPen_;
}

QPen MetaPlayer::BuildPen(double w) const {
  const LogPen& p = s_.pen;
  QPen pen(ToQColor(p.colour));
  pen.setWidthF(w);
  const bool styled = p.style != PS_SOLID && p.style != PS_INSIDEFRAME && p.style != PS_NULL;
  if (p.geometric) {
    Qt::PenCapStyle cap = Qt::RoundCap;
    if (p.cap == 0x100) cap = Qt::SquareCap;
    if (p.cap == 0x200) cap = Qt::FlatCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
    if (p.join == 0x1000) join = Qt::BevelJoin;
    if (p.join == 0x2000) join = Qt::MiterJoin;
    pen.setCapStyle(cap);
    pen.setJoinStyle(join);
    pen.setMiterLimit(std::clamp(s_.miterLimit, 1.0, 100.0));
    if (styled) {
      if (p.style == PS_USERSTYLE) {
        QList<qreal> d;
        for (double v : p.userDashes) d.push_back(std::clamp(MapWidth(v) / w, 0.01, 1e4));
        if (d.size() % 2) d.push_back(d.back());
        if (!d.isEmpty()) pen.setDashPattern(d);
      } else {
        pen.setDashPattern(Dashes(p.style, false));
      }
    }
  } else {
    pen.setCapStyle(w > 1 ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // Styled pens are drawn with their pattern only when one pixel wide.
    if (styled && w <= 1) {
      if (p.style == PS_USERSTYLE) {
        QList<qreal> d;
        for (double v : p.userDashes) d.push_back(std::clamp(v, 1.0, 1e4));
        if (d.size() % 2) d.push_back(d.back());
        if (!d.isEmpty()) pen.setDashPattern(d);
      } else {
        pen.setDashPattern(Dashes(p.style, true));
      }
    }
  }
  return pen;
}

QBrush MetaPlayer::MakeBrush(const LogBrush& b) {
  switch (b.style) {
    case LogBrush::Style::Solid: return QBrush(ToQColor(b.colour));
    case LogBrush::Style::Hatched: {
      // Hatch tiles are made once for each colour pair.
      for (const HatchEntry& e : hatches_)
        if (e.hatch == b.hatch && e.colour == b.colour && e.opaque == s_.bkOpaque && (!e.opaque || e.background == s_.bkColour))
          return e.brush;
      HatchEntry e{b.hatch, b.colour, s_.bkColour, s_.bkOpaque, QBrush()};
      QImage tile = HatchTile(b.hatch, b.colour, s_.bkColour, s_.bkOpaque);
      tile = tile.convertToFormat(s_.bkOpaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
      e.brush = QBrush(tile);
      // Tiles line up with device pixels: undo the painter's sampling shift.
      e.brush.setTransform(QTransform::fromTranslate(-kFillShift, -kFillShift));
      if (hatches_.size() >= 64) hatches_.erase(hatches_.begin());
      hatches_.push_back(e);
      return e.brush;
    }
    case LogBrush::Style::Pattern:
      if (!b.pattern.isNull()) {
        QBrush brush(b.pattern);
        brush.setTransform(QTransform::fromTranslate(-kFillShift, -kFillShift));
        return brush;
      }
      return QBrush(Qt::black);
    default: return QBrush();
  }
}

void MetaPlayer::ApplyRop(int rop2) {
  if (rop2 == appliedRop_) return;
  appliedRop_ = rop2;
  QPainter::CompositionMode m = QPainter::CompositionMode_SourceOver;
  switch (rop2) {
    case R2_BLACK: m = QPainter::RasterOp_ClearDestination; break;
    case R2_NOTMERGEPEN: m = QPainter::RasterOp_NotSourceAndNotDestination; break;
    case R2_MASKNOTPEN: m = QPainter::RasterOp_NotSourceAndDestination; break;
    case R2_NOTCOPYPEN: m = QPainter::RasterOp_NotSource; break;
    case R2_MASKPENNOT: m = QPainter::RasterOp_SourceAndNotDestination; break;
    case R2_NOT: m = QPainter::RasterOp_NotDestination; break;
    case R2_XORPEN: m = QPainter::RasterOp_SourceXorDestination; break;
    case R2_NOTMASKPEN: m = QPainter::RasterOp_NotSourceOrNotDestination; break;
    case R2_MASKPEN: m = QPainter::RasterOp_SourceAndDestination; break;
    case R2_NOTXORPEN: m = QPainter::RasterOp_NotSourceXorDestination; break;
    case R2_MERGENOTPEN: m = QPainter::RasterOp_NotSourceOrDestination; break;
    case R2_MERGEPENNOT: m = QPainter::RasterOp_SourceOrNotDestination; break;
    case R2_MERGEPEN: m = QPainter::RasterOp_SourceOrDestination; break;
    case R2_WHITE: m = QPainter::RasterOp_SetDestination; break;
    default: break;
  }
  if (m != QPainter::CompositionMode_SourceOver) usedRasterOps_ = true;
  painter_->setCompositionMode(m);
}

void MetaPlayer::Stroke(const QPainterPath& pixelPath) {
  if (!PenVisible()) return;
  if (!painter_) return;
  ApplyClip();
  ApplyRop(s_.rop2);
  if (WidePenStretched()) {
    const LogPen& lp = s_.pen;
    // A wide pen under unequal scaling is stretched with the picture: stroke
    // in logical units and map the outline, at least a pixel thick each way.
    const double small = std::min(MapWidth(lp.width), MapHeight(lp.width));
    bool ok = false;
    const QTransform inv = t_.inverted(&ok);
    QPen pen = MakePen();
    double w = lp.width;
    if (small < 1 && small > 0) w = std::min(w / small, kMaxPenWidth);
    const QPainterPath logical = ok ? inv.map(pixelPath) : QPainterPath();
    if (ok && pen.style() == Qt::CustomDashLine) {
      double period = 0;
      for (const qreal d : pen.dashPattern()) period += d;
      period *= w;  // the pattern counts pen widths
      const double dashes = period > 0 ? logical.length() / period : HUGE_VAL;
      ok = std::isfinite(dashes) && dashes <= kMaxOutlineDashes;
    }
    if (ok) {
      QPainterPathStroker stroker;
      stroker.setWidth(w);
      stroker.setCapStyle(pen.capStyle());
      stroker.setJoinStyle(pen.joinStyle());
      stroker.setMiterLimit(pen.miterLimit());
      if (pen.style() == Qt::CustomDashLine) stroker.setDashPattern(pen.dashPattern());
      QPainterPath outline = t_.map(stroker.createStroke(logical));
      outline.setFillRule(Qt::WindingFill);
      painter_->fillPath(outline, pen.color());
      return;
    }
  }
  if (GapsOpaque()) painter_->strokePath(pixelPath, GapPen());
  painter_->strokePath(pixelPath, MakePen());
}

void MetaPlayer::Fill(const QPainterPath& pixelPath, const LogBrush& brush) {
  if (!BrushVisible(brush) || s_.rop2 == R2_NOP) return;
  if (!painter_) return;
  if (Tiled(brush)) {
    const QBrush b = MakeBrush(brush);
    FillWithTile(*surface_, rows_, pixelPath, b.textureImage(), s_.rop2, s_.clipped, s_.clip);
    return;
  }
  ApplyClip();
  ApplyRop(s_.rop2);
  // Filled at pixel centres too, so that fill and outline meet without a gap;
  // a pixel whose centre lies on a top or left edge is inside.
  painter_->fillPath(pixelPath, MakeBrush(brush));
}

void MetaPlayer::Figure(QPainterPath shape, bool fill, bool closed) {
  shape.setFillRule(s_.winding ? Qt::WindingFill : Qt::OddEvenFill);
  if (inPath_) {
    path_.addPath(shape);
    return;
  }
  NoteStroked(shape.boundingRect());
  if (!painter_) return;
  if (!Prepare(fill && closed)) {
    if (fill && closed) Fill(shape, s_.brush);
    Stroke(shape);
    return;
  }
  painter_->drawPath(shape);
}

bool MetaPlayer::WidePenStretched() const {
  const LogPen& lp = s_.pen;
  if (lp.cosmetic || lp.width <= 0 || (Aligned(t_) && std::fabs(std::fabs(t_.m11()) - std::fabs(t_.m22())) < 1e-9)) return false;
  const double wx = MapWidth(lp.width), wy = MapHeight(lp.width);
  const double big = std::max(wx, wy), small = std::min(wx, wy);
  return big > 1.5 && big - small > 0.25 * big && big < kMaxPenWidth;
}

// Sets the painter's pen and brush for a figure drawn in one call; false
// when the outline must be drawn on its own (a stretched wide pen).
bool MetaPlayer::Prepare(bool fill) {
  if (WidePenStretched() && PenVisible()) return false;
  if (fill && Tiled(s_.brush)) return false;
  if (GapsOpaque()) return false;  // the gaps are stroked first
  ApplyClip();
  ApplyRop(s_.rop2);
  const bool brush = fill && BrushVisible(s_.brush) && s_.rop2 != R2_NOP;
  painter_->setBrush(brush ? MakeBrush(s_.brush) : QBrush());
  painter_->setPen(PenVisible() ? MakePen() : QPen(Qt::NoPen));
  return true;
}

// The box of a rectangle-based figure as a transform of the unit square
// into pixel coordinates: [l, r) x [t, b) covers pixels L .. R-1, so the
// outline runs through the centres of L and R-1.
QTransform MetaPlayer::BoxTransform(double l, double t, double r, double b, bool insideFrame) const {
  if (Aligned(t_)) {
    const QPoint a = MapRound(l, t), c = MapRound(r, b);
    double L = std::min(a.x(), c.x()), T = std::min(a.y(), c.y());
    double R = std::max(a.x(), c.x()) - 1, B = std::max(a.y(), c.y()) - 1;
    if (R < L) R = L;
    if (B < T) B = T;
    if (insideFrame) {
      const double in = std::max(0.0, (PenPixels() - 1) / 2);
      L = std::min(L + in, (L + R) / 2);
      R = std::max(R - in, L);
      T = std::min(T + in, (T + B) / 2);
      B = std::max(B - in, T);
    }
    return QTransform(R - L, 0, 0, B - T, L, T);
  }
  const QTransform unitToLogical(r - l, 0, 0, b - t, l, t);
  return unitToLogical * t_;
}

void MetaPlayer::Rectangle(double l, double t, double r, double b) {
  const QTransform box = BoxTransform(l, t, r, b, s_.pen.style == PS_INSIDEFRAME);
  const LogPen& pen = s_.pen;
  if (!inPath_ && Aligned(t_) && PenPixels() <= 1 &&
      (pen.null || pen.style == PS_SOLID || pen.style == PS_INSIDEFRAME || pen.style == PS_NULL)) {
    // The common case, without building a path: pixels L .. R of the box.
    const QRect px(int(box.dx()), int(box.dy()), int(box.m11()), int(box.m22()));
    NoteStroked(QRectF(px));
    if (!painter_) return;
    ApplyClip();
    ApplyRop(s_.rop2);
    if (BrushVisible(s_.brush) && s_.rop2 != R2_NOP && px.width() > 0 && px.height() > 0) {
      if (Tiled(s_.brush)) {
        QPainterPath p;
        p.addRect(QRectF(px));
        Fill(p, s_.brush);
      } else {
        painter_->fillRect(px, MakeBrush(s_.brush));
      }
    }
    if (PenVisible()) {
      painter_->setPen(MakePen());
      painter_->setBrush(Qt::NoBrush);
      painter_->drawRect(px);
    }
    return;
  }
  QPainterPath p;
  p.addPolygon(box.map(QPolygonF(QRectF(0, 0, 1, 1))));
  p.closeSubpath();
  Figure(p, true, true);
}

void MetaPlayer::RoundRect(double l, double t, double r, double b, double cw, double ch) {
  const QTransform box = BoxTransform(l, t, r, b, s_.pen.style == PS_INSIDEFRAME);
  const double w = std::fabs(r - l), h = std::fabs(b - t);
  const double rx = w > 0 ? std::clamp(std::fabs(cw) / w, 0.0, 1.0) : 0;
  const double ry = h > 0 ? std::clamp(std::fabs(ch) / h, 0.0, 1.0) : 0;
  QPainterPath unit;
  unit.addRoundedRect(QRectF(0, 0, 1, 1), rx * 100, ry * 100, Qt::RelativeSize);  // percent of the half box
  Figure(box.map(unit), true, true);
}

void MetaPlayer::Ellipse(double l, double t, double r, double b) {
  const QTransform box = BoxTransform(l, t, r, b, s_.pen.style == PS_INSIDEFRAME);
  if (!inPath_ && Aligned(t_)) {
    const QRectF rect(box.dx(), box.dy(), box.m11(), box.m22());
    NoteStroked(rect);
    if (!painter_) return;
    if (Prepare(true)) {
      painter_->drawEllipse(rect);
      return;
    }
  }
  QPainterPath unit;
  unit.addEllipse(QRectF(0, 0, 1, 1));
  Figure(box.map(unit), true, true);
}

QPainterPath MetaPlayer::ArcPath(ArcKind kind, double l, double t, double r, double b, double xs, double ys, double xe,
                                 double ye, QPointF* startPx, QPointF* endPx) const {
  const QTransform box = BoxTransform(l, t, r, b, s_.pen.style == PS_INSIDEFRAME && kind != ArcKind::Arc &&
                                                      kind != ArcKind::ArcTo);
  bool invertible = false;
  const QTransform inv = box.inverted(&invertible);
  // The radials' points, in pixel coordinates and then in the unit square.
  const QPointF sp = QPointF(MapRound(xs, ys)), ep = QPointF(MapRound(xe, ye));
  double as = 0, ae = 0;
  if (invertible) {
    const QPointF us = inv.map(sp), ue = inv.map(ep);
    as = std::atan2(-(us.y() - 0.5), us.x() - 0.5) * 180 / M_PI;
    ae = std::atan2(-(ue.y() - 0.5), ue.x() - 0.5) * 180 / M_PI;
  }
  // Counter-clockwise as seen on the device, unless the direction is clockwise.
  const bool deviceCcw = !s_.clockwise;
  const bool unitCcw = (Det(box) >= 0) == deviceCcw;
  double sweep;
  if (unitCcw) {
    sweep = std::fmod(ae - as + 720, 360);
    if (sweep <= 1e-9) sweep = 360;
  } else {
    sweep = -std::fmod(as - ae + 720, 360);
    if (sweep >= -1e-9) sweep = -360;
  }
  const QRectF unitRect(0, 0, 1, 1);
  QPainterPath unit;
  if (kind == ArcKind::Pie) {
    unit.moveTo(0.5, 0.5);
    unit.arcTo(unitRect, as, sweep);
    unit.closeSubpath();
  } else {
    unit.arcMoveTo(unitRect, as);
    unit.arcTo(unitRect, as, sweep);
    if (kind == ArcKind::Chord) unit.closeSubpath();
  }
  if (startPx || endPx) {
    QPainterPath s, e;
    s.arcMoveTo(unitRect, as);
    e.arcMoveTo(unitRect, as + sweep);
    if (startPx) *startPx = box.map(s.currentPosition());
    if (endPx) *endPx = box.map(e.currentPosition());
  }
  return box.map(unit);
}

void MetaPlayer::ArcFigure(ArcKind kind, double l, double t, double r, double b, double xs, double ys, double xe,
                           double ye) {
  QPointF startPx, endPx;
  QPainterPath p = ArcPath(kind, l, t, r, b, xs, ys, xe, ye, &startPx, &endPx);
  if (kind == ArcKind::ArcTo) {
    QPainterPath q;
    q.moveTo(QPointF(MapRound(s_.position.x(), s_.position.y())));
    q.lineTo(startPx);
    q.connectPath(p);
    SetPositionFromPixel(endPx);
    if (inPath_) {
      if (path_.elementCount() == 0) path_.moveTo(q.elementAt(0).x, q.elementAt(0).y);
      path_.connectPath(q);
      return;
    }
    Figure(q, false, false);
    return;
  }
  Figure(p, kind != ArcKind::Arc, kind != ArcKind::Arc);
}

void MetaPlayer::AngleArc(double x, double y, double radius, double start, double sweep) {
  if (!std::isfinite(start) || !std::isfinite(sweep)) return;
  sweep = std::clamp(sweep, -3600.0, 3600.0);
  radius = std::min(radius, kFar);
  start = std::fmod(start, 360.0);
  QPainterPath logical;
  const QRectF rect(x - radius, y - radius, 2 * radius, 2 * radius);
  logical.moveTo(s_.position);
  QPainterPath arc;
  arc.arcMoveTo(rect, start);
  logical.lineTo(arc.currentPosition());
  logical.arcTo(rect, start, sweep);
  const QPointF endLogical = logical.currentPosition();
  QPainterPath px = t_.map(logical);
  s_.position = QPoint(int(std::lround(std::clamp(endLogical.x(), -kFar, kFar))),
                       int(std::lround(std::clamp(endLogical.y(), -kFar, kFar))));
  if (inPath_) {
    path_.connectPath(px);
    return;
  }
  Figure(px, false, false);
}

void MetaPlayer::SetPositionFromPixel(QPointF px) {
  bool ok = false;
  const QPointF l = t_.inverted(&ok).map(px);
  if (ok)
    s_.position = QPoint(int(std::lround(std::clamp(l.x(), -kFar, kFar))), int(std::lround(std::clamp(l.y(), -kFar, kFar))));
}

void MetaPlayer::LineTo(double x, double y) {
  const QPoint a = MapRound(s_.position.x(), s_.position.y()), b = MapRound(x, y);
  s_.position = QPoint(int(std::clamp(x, -kFar, kFar)), int(std::clamp(y, -kFar, kFar)));
  if (inPath_) {
    if (path_.elementCount() == 0) path_.moveTo(a);
    path_.lineTo(b);
    return;
  }
  NoteStroked(QRectF(a, b));
  if (!painter_ || !PenVisible()) return;
  ApplyClip();
  ApplyRop(s_.rop2);
  // The end point is left out, as the recording device does, for thin pens.
  if (WidePenStretched()) {
    QPainterPath p;
    p.moveTo(a);
    p.lineTo(b);
    Stroke(p);
    return;
  }
  if (GapsOpaque()) {
    painter_->setPen(GapPen());
    painter_->drawLine(QLineF(a, b));
  }
  painter_->setPen(MakePen());
  painter_->drawLine(QLineF(a, b));
}

QPolygonF MetaPlayer::MapPoints(const std::vector<QPointF>& pts) const {
  QPolygonF poly;
  poly.reserve(qsizetype(pts.size()));
  // Points keep their fractions: a finely drawn curve stays smooth at any size.
  for (const QPointF& p : pts) poly.push_back(Clamp(t_.map(p)));
  return poly;
}

void MetaPlayer::Polyline(const std::vector<QPointF>& pts) {
  if (pts.empty()) return;
  if (!inPath_) {
    const QPolygonF q = MapPoints(pts);
    NoteStroked(q.boundingRect());
    if (!painter_ || !PenVisible()) return;
    if (Prepare(false)) {
      painter_->drawPolyline(q);
      return;
    }
  }
  QPainterPath p;
  p.addPolygon(MapPoints(pts));
  Figure(p, false, false);
}

void MetaPlayer::PolylineTo(const std::vector<QPointF>& pts) {
  if (pts.empty()) return;
  QPainterPath p;
  p.moveTo(QPointF(MapRound(s_.position.x(), s_.position.y())));
  for (const QPointF& q : MapPoints(pts)) p.lineTo(q);
  const QPointF last = pts.back();
  s_.position = QPoint(int(std::clamp(last.x(), -kFar, kFar)), int(std::clamp(last.y(), -kFar, kFar)));
  if (inPath_) {
    if (path_.elementCount() == 0) path_.moveTo(p.elementAt(0).x, p.elementAt(0).y);
    path_.connectPath(p);
    return;
  }
  Figure(p, false, false);
}

void MetaPlayer::Polygon(const std::vector<QPointF>& pts) {
  if (pts.size() < 2) return;
  if (!inPath_) {
    const QPolygonF q = MapPoints(pts);
    NoteStroked(q.boundingRect());
    if (!painter_) return;
    if (Prepare(true)) {
      painter_->drawPolygon(q, s_.winding ? Qt::WindingFill : Qt::OddEvenFill);
      return;
    }
  }
  QPainterPath p;
  p.addPolygon(MapPoints(pts));
  p.closeSubpath();
  Figure(p, true, true);
}

void MetaPlayer::PolyPolygon(const std::vector<std::vector<QPointF>>& polys) {
  QPainterPath p;
  for (const auto& poly : polys) {
    if (poly.size() < 2) continue;
    p.addPolygon(MapPoints(poly));
    p.closeSubpath();
  }
  if (p.isEmpty()) return;
  Figure(p, true, true);
}

void MetaPlayer::PolyPolyline(const std::vector<std::vector<QPointF>>& polys) {
  QPainterPath p;
  for (const auto& poly : polys)
    if (!poly.empty()) p.addPolygon(MapPoints(poly));
  if (p.isEmpty()) return;
  Figure(p, false, false);
}

static void AddBeziers(QPainterPath& p, const QPolygonF& q, int first) {
  for (int i = first; i + 2 < q.size(); i += 3) p.cubicTo(q[i], q[i + 1], q[i + 2]);
}

void MetaPlayer::PolyBezier(const std::vector<QPointF>& pts) {
  if (pts.size() < 4) return;
  const QPolygonF q = MapPoints(pts);
  QPainterPath p;
  p.moveTo(q[0]);
  AddBeziers(p, q, 1);
  Figure(p, false, false);
}

void MetaPlayer::PolyBezierTo(const std::vector<QPointF>& pts) {
  if (pts.size() < 3) return;
  const QPolygonF q = MapPoints(pts);
  QPainterPath p;
  p.moveTo(QPointF(MapRound(s_.position.x(), s_.position.y())));
  AddBeziers(p, q, 0);
  const size_t used = pts.size() / 3 * 3;
  const QPointF last = pts[used - 1];
  s_.position = QPoint(int(std::clamp(last.x(), -kFar, kFar)), int(std::clamp(last.y(), -kFar, kFar)));
  if (inPath_) {
    if (path_.elementCount() == 0) path_.moveTo(p.elementAt(0).x, p.elementAt(0).y);
    path_.connectPath(p);
    return;
  }
  Figure(p, false, false);
}

void MetaPlayer::PolyDraw(const std::vector<QPointF>& pts, const std::vector<uint8_t>& types) {
  const QPolygonF q = MapPoints(pts);
  QPainterPath p;
  QPointF figureStart = QPointF(MapRound(s_.position.x(), s_.position.y()));
  p.moveTo(figureStart);
  for (size_t i = 0; i < pts.size() && i < types.size(); ++i) {
    const uint8_t ty = types[i] & 0x06;
    if (ty == 0x06) {  // PT_MOVETO
      p.moveTo(q[int(i)]);
      figureStart = q[int(i)];
    } else if (ty == 0x02) {  // PT_LINETO
      p.lineTo(q[int(i)]);
    } else if (ty == 0x04 && i + 2 < pts.size()) {  // PT_BEZIERTO
      p.cubicTo(q[int(i)], q[int(i + 1)], q[int(i + 2)]);
      i += 2;
    }
    if (types[std::min(i, types.size() - 1)] & 0x01) p.closeSubpath();  // PT_CLOSEFIGURE
  }
  if (!pts.empty()) {
    const QPointF last = pts.back();
    s_.position = QPoint(int(std::clamp(last.x(), -kFar, kFar)), int(std::clamp(last.y(), -kFar, kFar)));
  }
  if (inPath_) {
    path_.addPath(p);
    return;
  }
  Figure(p, false, false);
}

void MetaPlayer::SetPixel(double x, double y, Colour c) {
  const QPoint p = MapRound(x, y);
  Note(QRectF(p, QSizeF(1, 1)));
  if (!painter_) return;
  ApplyClip();
  ApplyRop(R2_COPYPEN);
  painter_->fillRect(QRect(p, QSize(1, 1)), ToQColor(c));
}

void MetaPlayer::FloodFill(double x, double y, Colour c, bool border) {
  const QPoint p = MapRound(x, y);
  metFloodFill_ = true;
  if (!painter_ || !target_ || banded_) return;
  if (s_.brush.style == LogBrush::Style::Null) return;
  painter_->end();
  {
    Canvas canvas(*target_);
    if (s_.brush.style == LogBrush::Style::Solid)
      canvas.brush = Brush::Solid(s_.brush.colour);
    else if (s_.brush.style == LogBrush::Style::Pattern && !s_.brush.pattern.isNull())
      canvas.brush = Brush::Pattern(Bitmap::FromQImage(s_.brush.pattern));
    else
      canvas.brush = Brush::Solid(s_.brush.colour);
    canvas.FloodFill(p.x(), p.y(), c, border ? FillStyle::fsBorder : FillStyle::fsSurface);
  }
  BeginPainting();
}

QRect MetaPlayer::DeviceRect(double l, double t, double r, double b) const {
  const QPoint a = MapRound(l, t), c = MapRound(r, b);
  return QRect(QPoint(std::min(a.x(), c.x()), std::min(a.y(), c.y())),
               QPoint(std::max(a.x(), c.x()) - 1, std::max(a.y(), c.y()) - 1));
}

void MetaPlayer::FillRectWith(double l, double t, double r, double b, const LogBrush& brush) {
  QPainterPath p;
  if (Aligned(t_)) {
    p.addRect(QRectF(DeviceRect(l, t, r, b)).adjusted(0, 0, 1, 1));
  } else {
    QPainterPath q;
    q.addRect(QRectF(QPointF(l, t), QPointF(r, b)));
    p = t_.map(q);
  }
  NotePath(p);
  if (!painter_) return;
  const int rop = s_.rop2;
  s_.rop2 = R2_COPYPEN;
  Fill(p, brush);
  s_.rop2 = rop;
}

void MetaPlayer::PatBlt(double l, double t, double w, double h, uint32_t rop) {
  QPainterPath p;
  if (Aligned(t_)) {
    p.addRect(QRectF(DeviceRect(l, t, l + w, t + h)).adjusted(0, 0, 1, 1));
  } else {
    QPainterPath q;
    q.addRect(QRectF(l, t, w, h));
    p = t_.map(q);
  }
  NotePath(p);
  if (!painter_) return;
  LogBrush b = s_.brush;
  int rop2 = R2_COPYPEN;
  switch (rop >> 16) {
    case 0xF0: break;                                    // PATCOPY
    case 0x5A: rop2 = R2_XORPEN; break;                  // PATINVERT
    case 0x55: rop2 = R2_NOT; b = LogBrush(); break;     // DSTINVERT
    case 0x00: b = LogBrush(); b.colour = 0; break;      // BLACKNESS
    case 0xFF: b = LogBrush(); b.colour = 0xFFFFFF; break;  // WHITENESS
    case 0xAA: return;                                   // D: nothing
    default: break;
  }
  const int saved = s_.rop2;
  s_.rop2 = rop2;
  Fill(p, b);
  s_.rop2 = saved;
}

void MetaPlayer::FillRegion(const QRegion& devRgn, const LogBrush& brush) {
  Note(devRgn.boundingRect());
  if (!painter_) return;
  QPainterPath p;
  p.addRegion(devRgn);
  Fill(p, brush);
}

void MetaPlayer::FrameRegion(const QRegion& devRgn, const LogBrush& brush, int w, int h) {
  Note(devRgn.boundingRect());
  if (!painter_) return;
  w = std::clamp(w, 1, 1000);
  h = std::clamp(h, 1, 1000);
  QRegion inner = devRgn;
  inner = inner.intersected(devRgn.translated(w, 0)).intersected(devRgn.translated(-w, 0));
  inner = inner.intersected(devRgn.translated(0, h)).intersected(devRgn.translated(0, -h));
  QPainterPath p;
  p.addRegion(devRgn.subtracted(inner));
  Fill(p, brush);
}

void MetaPlayer::InvertRegion(const QRegion& devRgn) {
  Note(devRgn.boundingRect());
  if (!painter_) return;
  QPainterPath p;
  p.addRegion(devRgn);
  const int saved = s_.rop2;
  s_.rop2 = R2_NOT;
  Fill(p, LogBrush());
  s_.rop2 = saved;
}

// --- paths ---

void MetaPlayer::BeginPath() {
  inPath_ = true;
  havePath_ = true;
  path_ = QPainterPath();
}

void MetaPlayer::FillPath() {
  if (inPath_ || !havePath_) return;
  path_.setFillRule(s_.winding ? Qt::WindingFill : Qt::OddEvenFill);
  NotePath(path_);
  Fill(path_, s_.brush);
  AbortPath();
}

void MetaPlayer::StrokePath() {
  if (inPath_ || !havePath_) return;
  NoteStroked(path_.boundingRect());
  Stroke(path_);
  AbortPath();
}

void MetaPlayer::StrokeAndFillPath() {
  if (inPath_ || !havePath_) return;
  path_.setFillRule(s_.winding ? Qt::WindingFill : Qt::OddEvenFill);
  NoteStroked(path_.boundingRect());
  Fill(path_, s_.brush);
  Stroke(path_);
  AbortPath();
}

void MetaPlayer::SelectClipPath(int mode) {
  if (inPath_ || !havePath_) return;
  QRegion rgn;
  const Qt::FillRule rule = s_.winding ? Qt::WindingFill : Qt::OddEvenFill;
  if (target_) {
    // Only the part over the picture matters; a region far larger would cost a rectangle per row.
    path_.setFillRule(rule);
    QPainterPath box;
    box.addRect(QRectF(target_->Image().rect()).adjusted(-2, -2, 2, 2));
    const QPainterPath near = path_.intersected(box);
    for (const QPolygonF& poly : near.toFillPolygons()) rgn += QRegion(poly.toPolygon(), rule);
  }
  SetClipRegionDevice(rgn, mode);
  AbortPath();
}

void MetaPlayer::FlattenPath() {
  if (inPath_ || !havePath_) return;
  QPainterPath flat;
  for (const QPolygonF& poly : path_.toSubpathPolygons()) flat.addPolygon(poly);
  path_ = flat;
}

void MetaPlayer::WidenPath() {
  if (inPath_ || !havePath_) return;
  QPainterPathStroker stroker(MakePen());
  path_ = stroker.createStroke(path_);
}

// --- text ---

QString MetaPlayer::Decode8Bit(const uint8_t* p, size_t n) const {
  QString out;
  out.reserve(qsizetype(n));
  const int cs = s_.font.charset;
  const bool cyrillic = cs == 204 || cs == 1;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t c = p[i];
    if (c == 0) break;
    if (c < 0x80 || cs == 2) {
      out.push_back(QChar(c));
    } else if (cyrillic) {
      out.push_back(c >= 0xC0 ? QChar(char16_t(0x0410 + (c - 0xC0))) : QChar(kCp1251High[c - 0x80]));
    } else {
      out.push_back(c < 0xA0 ? QChar(kCp1252High[c - 0x80]) : QChar(c));
    }
  }
  return out;
}

QFont MetaPlayer::MakeFont(double* ascent, double* descent) {
  const LogFont& lf = s_.font;
  // The same font at the same scale is asked for again and again.
  const double scaleY = MapHeight(1), scaleX = MapWidth(1);
  for (const FontEntry& e : fonts_)
    if (e.scaleX == scaleX && e.scaleY == scaleY && e.font.height == lf.height && e.font.width == lf.width &&
        e.font.weight == lf.weight && e.font.italic == lf.italic && e.font.underline == lf.underline &&
        e.font.strikeOut == lf.strikeOut && e.font.face == lf.face) {
      *ascent = e.ascent;
      *descent = e.descent;
      return e.qfont;
    }
  FontEntry e;
  e.font = lf;
  e.scaleX = scaleX;
  e.scaleY = scaleY;
  e.qfont = BuildFont(&e.ascent, &e.descent);
  *ascent = e.ascent;
  *descent = e.descent;
  if (fonts_.size() >= 32) fonts_.erase(fonts_.begin());
  fonts_.push_back(e);
  return e.qfont;
}

QFont MetaPlayer::BuildFont(double* ascent, double* descent) const {
  const LogFont& lf = s_.font;
  QFont f(lf.face.isEmpty() ? QStringLiteral("Arial") : lf.face);
  f.setStyleStrategy(QFont::PreferOutline);
  double px;
  if (lf.height == 0) {
    px = MapHeight(12);
    if (px < 1) px = 12;
  } else {
    px = MapHeight(std::abs(lf.height));
  }
  px = std::clamp(px, 1.0, kMaxFontPixels);
  const bool cellHeight = lf.height > 0;
  if (cellHeight) {
    // A positive height is the cell (ascent + descent); Qt sizes by the em.
    QFont probe = f;
    probe.setPixelSize(200);
    QFontMetricsF fm(probe);
    const double cell = fm.ascent() + fm.descent();
    if (cell > 0) px = px * 200 / cell;
  }
  // Far larger than the picture shows nothing more and costs much.
  double limit = kMaxFontPixels;
  if (target_) limit = std::min(limit, 4.0 * std::max(target_->Width(), target_->Height()) + 16);
  f.setPixelSize(std::max(1, int(std::lround(std::min(px, limit)))));
  f.setWeight(QFont::Weight(std::clamp(lf.weight <= 0 ? 400 : lf.weight, 1, 1000)));
  f.setItalic(lf.italic);
  f.setUnderline(lf.underline);
  f.setStrikeOut(lf.strikeOut);
  if (lf.width != 0) {
    QFontMetricsF fm(f);
    const double avg = fm.averageCharWidth();
    const double want = MapWidth(std::abs(lf.width));
    if (avg > 0 && want > 0) f.setStretch(std::clamp(int(std::lround(want / avg * 100)), 1, 4000));
  }
  QFontMetricsF fm(f);
  *ascent = fm.ascent();
  *descent = fm.descent();
  return f;
}

void MetaPlayer::TextOut(double x, double y, const QString& text, uint32_t options, const std::optional<QRectF>& rect,
                         const std::vector<double>& dx, const std::vector<double>& dy) {
  // Fonts need the application's font database; without one text is left out.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  const bool updateCp = (s_.textAlign & TA_UPDATECP) != 0;
  const QPointF ref = Clamp(t_.map(updateCp ? QPointF(s_.position) : QPointF(x, y)));
  std::optional<QRect> box;
  if (rect) box = DeviceRect(rect->left(), rect->top(), rect->right(), rect->bottom());
  if (box) Note(*box);

  double ascent = 0, descent = 0;
  const QFont font = MakeFont(&ascent, &descent);
  QFontMetricsF fm(font);

  // Advances along the baseline, device pixels.
  const qsizetype n = text.size();
  std::vector<double> adv(size_t(n), 0.0);
  const double extra = s_.charExtra ? MapWidth(s_.charExtra) * (s_.charExtra < 0 ? -1 : 1) : 0;
  double total = 0;
  for (qsizetype i = 0; i < n; ++i) {
    double a;
    if (size_t(i) < dx.size())
      a = MapWidth(dx[size_t(i)]) * (dx[size_t(i)] < 0 ? -1 : 1);
    else if (text[i].isHighSurrogate() && i + 1 < n)
      a = fm.horizontalAdvance(text.mid(i, 2));
    else if (text[i].isLowSurrogate())
      a = 0;
    else
      a = fm.horizontalAdvance(text[i]) + extra;
    adv[size_t(i)] = a;
    total += a;
  }
  const QRectF cell(0, -ascent, total, ascent + descent);
  double angle = s_.font.escapement / 10.0;
  if (Det(t_) < 0 && !Aligned(t_)) angle = -angle;

  // Position of the text start relative to the reference point.
  double x0 = 0;
  switch (s_.textAlign & TA_CENTER) {
    case TA_RIGHT: x0 = -total; break;
    case TA_CENTER: x0 = -total / 2; break;
    default: break;
  }
  double baseline = 0;
  switch (s_.textAlign & TA_BASELINE) {
    case TA_BOTTOM: baseline = -descent; break;
    case TA_BASELINE: baseline = 0; break;
    default: baseline = ascent; break;
  }
  QTransform place;
  place.translate(ref.x(), ref.y());
  place.rotate(-angle);
  place.translate(x0, baseline);
  Note(place.mapRect(cell));

  if (updateCp) {
    // The current position moves along the baseline by the text's width.
    double moveBy = (s_.textAlign & TA_CENTER) == TA_RIGHT ? -total : (s_.textAlign & TA_CENTER) == TA_CENTER ? 0 : total;
    QTransform along;
    along.translate(ref.x(), ref.y());
    along.rotate(-angle);
    SetPositionFromPixel(along.map(QPointF(moveBy, 0)));
  }
  if (!painter_) return;
  ApplyClip();
  ApplyRop(R2_COPYPEN);
  painter_->save();
  if (box && (options & ETO_OPAQUE)) painter_->fillRect(*box, ToQColor(s_.bkColour));
  if (box && (options & ETO_CLIPPED))
    painter_->setClipRect(*box, s_.clipped || banded_ ? Qt::IntersectClip : Qt::ReplaceClip);
  painter_->setTransform(place);
  if (s_.bkOpaque && !(box && (options & ETO_OPAQUE)) && total > 0) painter_->fillRect(cell, ToQColor(s_.bkColour));
  painter_->setFont(font);
  painter_->setPen(ToQColor(s_.textColour));
  if (dx.empty() && dy.empty() && extra == 0) {
    painter_->drawText(QPointF(0, 0), text);
  } else {
    double pos = 0, ypos = 0;
    for (qsizetype i = 0; i < n; ++i) {
      if (text[i].isLowSurrogate()) continue;
      const qsizetype len = text[i].isHighSurrogate() && i + 1 < n ? 2 : 1;
      painter_->drawText(QPointF(pos, ypos), text.mid(i, len));
      pos += adv[size_t(i)];
      if (size_t(i) < dy.size()) ypos -= MapHeight(dy[size_t(i)]) * (dy[size_t(i)] < 0 ? -1 : 1);
    }
  }
  painter_->restore();
  clipDirty_ = true;
  appliedRop_ = -1;
}

// --- bitmaps ---

void MetaPlayer::StretchBits(double x, double y, double w, double h, const QImage& src, QRectF srcRect, uint32_t rop) {
  QRectF target;
  bool mirrorX = false, mirrorY = false;
  if (Aligned(t_)) {
    const QPoint a = MapRound(x, y), c = MapRound(x + w, y + h);
    mirrorX = c.x() < a.x();
    mirrorY = c.y() < a.y();
    target = QRectF(QPointF(std::min(a.x(), c.x()), std::min(a.y(), c.y())),
                    QPointF(std::max(a.x(), c.x()), std::max(a.y(), c.y())));
  } else {
    target = t_.mapRect(QRectF(x, y, w, h));
  }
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
    const int saved = s_.rop2;
    s_.rop2 = rop2;
    Fill(p, b);
    s_.rop2 = saved;
    return;
  }
  if (src.isNull()) return;
  srcRect = srcRect.intersected(QRectF(src.rect()));
  if (srcRect.isEmpty()) return;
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
  appliedRop_ = -1;
  painter_->setCompositionMode(m);
  if (part.hasAlphaChannel()) part = part.convertToFormat(QImage::Format_RGB32);
  painter_->save();
  painter_->resetTransform();
  painter_->drawImage(target, part);
  painter_->restore();
}

void MetaPlayer::AlphaBlend(double x, double y, double w, double h, const QImage& src, QRectF srcRect, int constantAlpha,
                            bool perPixel) {
  QRectF target = Aligned(t_) ? QRectF(QRectF(MapRound(x, y), MapRound(x + w, y + h))).normalized()
                              : t_.mapRect(QRectF(x, y, w, h));
  Note(target);
  if (!painter_ || target.isEmpty() || src.isNull()) return;
  srcRect = srcRect.intersected(QRectF(src.rect()));
  if (srcRect.isEmpty()) return;
  ApplyClip();
  ApplyRop(R2_COPYPEN);
  QImage part = src.copy(srcRect.toAlignedRect());
  part = part.convertToFormat(perPixel ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  painter_->save();
  painter_->resetTransform();
  painter_->setOpacity(std::clamp(constantAlpha, 0, 255) / 255.0);
  painter_->drawImage(target, part);
  painter_->restore();
  clipDirty_ = true;
  appliedRop_ = -1;
}

}  // namespace metafile
