// The metafile player: pens, brushes and mix modes.
#include "formats/metafile/MetaPlayer.h"

#include <QPen>
#include <algorithm>
#include <cmath>

#include "formats/metafile/PlayerShared.h"
#include "formats/metafile/Records.h"
#include "picture/Hatches.h"
#include "picture/Palette.h"

namespace metafile {

using namespace player;

namespace {

// Without the opaque mode the pixels between the hatch lines get zero alpha, so that what lies
// beneath shows through.
QImage HatchTile(int hatch, Colour colour, Colour background, bool opaque) {
  QImage tile(8, 8, QImage::Format_ARGB32);
  const QRgb bg = opaque ? ColourToPixel32(background) : 0u;
  const QRgb fg = ColourToPixel32(colour);
  for (int y = 0; y < 8; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(tile.scanLine(y));
    for (int x = 0; x < 8; ++x) {
      const bool on = HatchPaints(hatch, x, y);
      row[x] = on ? fg : bg;
    }
  }
  return tile;
}

}  // namespace

bool MetaPlayer::GapsOpaque() const {
  // A one-pixel styled pen fills the gaps of its pattern with the background colour in opaque mode.
  return IsDashedStyle(s_.pen.style) && s_.bkOpaque && !s_.pen.geometric && PenVisible() && PenPixels() <= 1;
}

// The caller strokes with this pen first and with the dashed pen over it, which leaves the
// background colour in the gaps alone. MakePen hands back a copy, so the changes here do not touch
// the cached pen.
QPen MetaPlayer::GapPen() {
  QPen pen = MakePen();
  pen.setStyle(Qt::SolidLine);
  pen.setColor(ToQColor(s_.bkColour));
  return pen;
}

// R2_NOP leaves the destination as it is, so a pen under it counts as invisible and callers skip
// the outline.
bool MetaPlayer::PenVisible() const { return !s_.pen.null && s_.pen.style != PS_NULL && s_.rop2 != R2_NOP; }

// Widths are whole pixels and at least one: a mapped width of 2.4 gives 2, and 0.3 gives 1. Only
// MapWidth is asked here; a pen that MapHeight makes much wider or narrower is caught by
// WidePenStretched.
double MetaPlayer::PenPixels() const {
  const LogPen& p = s_.pen;
  if (p.cosmetic || p.width <= 0) return 1;
  return std::clamp(std::round(MapWidth(p.width)), 1.0, kMaxPenWidth);
}

// Keeps just the last pen built. A pen field that BuildPen newly reads has to join the comparison
// below, or a change in it would return the old pen.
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
  const bool styled = IsDashedStyle(p.style);
  if (p.geometric) {
    pen.setCapStyle(CapOfStyle(p.cap));
    pen.setJoinStyle(JoinOfStyle(p.join));
    pen.setMiterLimit(std::clamp(s_.miterLimit, 1.0, 100.0));
    if (styled) {
      if (p.style == PS_USERSTYLE) {
        QList<qreal> d;
        // Qt counts dash lengths in pen widths, so mapped lengths are divided by the width: a dash
        // of 12 pixels under a 4-pixel pen becomes 3. The lower bound keeps a zero entry from
        // vanishing.
        for (double v : p.userDashes) d.push_back(std::clamp(MapWidth(v) / w, 0.01, 1e4));
        // Qt wants dashes and gaps in pairs, so an odd list repeats its last entry: 3, 1, 2
        // becomes 3, 1, 2, 2.
        if (d.size() % 2) d.push_back(d.back());
        if (!d.isEmpty()) pen.setDashPattern(d);
      } else {
        pen.setDashPattern(WideDashes(p.style));
      }
    }
  } else {
    pen.setCapStyle(w > 1 ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // Styled pens are drawn with their pattern only when one pixel wide.
    if (styled && w <= 1) {
      if (p.style == PS_USERSTYLE) {
        QList<qreal> d;
        // The pen is one pixel wide here, so the lengths are pixels and pen widths at once and
        // need no division; they are not mapped either.
        for (double v : p.userDashes) d.push_back(std::clamp(v, 1.0, 1e4));
        if (d.size() % 2) d.push_back(d.back());
        if (!d.isEmpty()) pen.setDashPattern(d);
      } else {
        pen.setDashPattern(CosmeticDashes(p.style));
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
      // The background is stored even for a transparent hatch, but the lookup above ignores it
      // then, so a new background colour does not make a second tile.
      HatchEntry e{b.hatch, b.colour, s_.bkColour, s_.bkOpaque, QBrush()};
      QImage tile = HatchTile(b.hatch, b.colour, s_.bkColour, s_.bkOpaque);
      tile = tile.convertToFormat(s_.bkOpaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
      e.brush = QBrush(tile);
      // Tiles line up with device pixels: undo the painter's sampling shift.
      e.brush.setTransform(QTransform::fromTranslate(-kFillShift, -kFillShift));
      // At 64 entries the one made first is dropped, however recently it was used.
      if (hatches_.size() >= 64) hatches_.erase(hatches_.begin());
      hatches_.push_back(e);
      return e.brush;
    }
    case LogBrush::Style::Pattern:
      if (b.HasPattern()) {
        QPoint tileOrigin;
        QBrush brush(PatternTile(b, &tileOrigin));
        // Besides the sampling shift, the tile is moved to the origin PatternTile reports, since a
        // large tile may hold only a cut that starts there.
        brush.setTransform(QTransform::fromTranslate(tileOrigin.x() - kFillShift, tileOrigin.y() - kFillShift));
        return brush;
      }
      return QBrush(Qt::black);
    default: return QBrush();
  }
}

// Returns the tile and, in `origin`, the device point where its first pixel belongs. A ready image
// is used as it is, a small bitmap is read whole and kept for later calls, and a large one is cut
// anew for the current surface.
QImage MetaPlayer::PatternTile(const LogBrush& b, QPoint* origin) const {
  *origin = QPoint();
  if (!b.pattern.isNull() || !b.patternDib) return b.pattern;
  PatternBitmap& p = *b.patternDib;
  const int tw = p.dib.width, th = p.dib.height;
  // The limit is 1048576 pixels: 1024 x 1024 is still read whole, 1024 x 1025 is not. The product
  // is taken in 64 bits because two large sides would overflow an int.
  if (uint64_t(tw) * uint64_t(th) <= (uint64_t(1) << 20)) {
    if (p.whole.isNull()) p.whole = p.dib.Part(QRect(0, 0, tw, th));
    return p.whole;
  }
  // A large tile: the columns and rows of it that the surface's pixels take.
  auto take = [](int from, int shown, int size, int* start) {
    std::vector<int> out;
    if (size <= shown) {
      for (int i = 0; i < size; ++i) out.push_back(i);
      *start = 0;
    } else {
      // The second modulo brings negative positions into range: at -3 with size 10, -3 % 10 is -3,
      // and adding 10 gives column 7. With size 5000, 800 shown and a start of 4500, the cut takes
      // 4500 to 4999 and then 0 to 299.
      for (int i = 0; i < shown; ++i) out.push_back(int(((int64_t(from) + i) % size + size) % size));
      *start = from;
    }
    return out;
  };
  int x0 = 0, y0 = 0;
  const std::vector<int> columns = take(rows_.left(), rows_.width(), tw, &x0);
  const std::vector<int> rows = take(rows_.top(), rows_.height(), th, &y0);
  *origin = QPoint(x0, y0);
  return p.dib.Pixels(columns, rows);
}

// appliedRop_ mirrors the painter's mode to skip repeated changes; code that sets the composition
// mode another way must keep the two in step.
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
    // R2_COPYPEN and R2_NOP both end up here with plain painting; for R2_NOP it is PenVisible and
    // the fill checks that keep anything from being drawn.
    default: break;
  }
  // Stays set once any raster operation has been chosen; going back to plain painting does not
  // clear it here.
  if (m != QPainter::CompositionMode_SourceOver) usedRasterOps_ = true;
  painter_->setCompositionMode(m);
}

}  // namespace metafile
