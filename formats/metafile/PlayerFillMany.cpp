// The metafile player: filled figures of very many points.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "formats/files/Messages.h"
#include "formats/metafile/MetaPlayer.h"
#include "formats/metafile/PlayerShared.h"
#include "formats/metafile/SpanFill.h"

namespace metafile {

using namespace player;

// Counts path elements, so a cubic curve adds three. A path of exactly kPaintedPoints elements
// still goes to the painter, the same boundary Polygon keeps for its points.
bool MetaPlayer::TooManyPointsToPaint(const QPainterPath& p) { return p.elementCount() > kPaintedPoints; }

// Sums the rows that the polygon's edges span, over one figure after another, while manyPoints_
// keeps the largest single polygon. Fills that would paint nothing add nothing.
void MetaPlayer::NoteManyPointFill(const QPolygonF& pixels) {
  if (!BrushVisible(s_.brush) || s_.rop2 == R2_NOP || inPath_) return;
  const qsizetype n = pixels.size();
  // The modulo brings in the closing edge, and a level edge still counts one row: a 10 by 10
  // square of four points adds 11 + 1 + 11 + 1 = 24.
  for (qsizetype i = 0; i < n; ++i) manyPointRows_ += std::fabs(pixels[(i + 1) % n].y() - pixels[i].y()) + 1;
  manyPoints_ = std::max(manyPoints_, int(std::min<qsizetype>(n, INT32_MAX)));
}

// Only height scales the count, and only upwards: 1000 rows at a natural height of 100 become 3000
// when drawn 300 high, but stay 1000 when drawn 50 high.
void player::CheckManyPointFills(double rowsAtNatural, int points, const QSize& natural, const QSize& drawn) {
  if (rowsAtNatural <= 0 || natural.height() <= 0) return;
  const double rows = rowsAtNatural * std::max(1.0, double(drawn.height()) / natural.height());
  if (rows > double(kMaxFillCrossings)) throw std::runtime_error(TooComplexToFill(points, drawn));
}

std::string player::TooComplexToFill(int points, const QSize& size) {
  return formats::Tr("The metafile holds a figure of {1} points too complex to fill at {2} x {3} pixels",
                     {std::to_string(points), std::to_string(size.width()), std::to_string(size.height())});
}

void MetaPlayer::FillMany(const QPainterPath& pixelPath, const LogBrush& brush) {
  if (!BrushVisible(brush) || s_.rop2 == R2_NOP || !painter_) return;
  // The scan-line fill meets every edge on every row it spans: counted over
  // the whole picture, so that every band of it decides alike.
  uint64_t crossings = 0;
  const double top = picture_.top(), bottom = picture_.bottom() + 1;
  const QList<QPolygonF> polygons = pixelPath.toSubpathPolygons();
  for (const QPolygonF& poly : polygons) {
    const qsizetype n = poly.size();
    for (qsizetype i = 0; i < n; ++i) {
      const double a = poly[i].y(), b = poly[(i + 1) % n].y();
      const double from = std::clamp(std::min(a, b), top, bottom), to = std::clamp(std::max(a, b), top, bottom);
      // An edge from 2.3 to 5.1 counts 6 - 2 = 4 rows; one wholly above or below the picture is
      // clamped to a single bound and counts none.
      crossings += uint64_t(std::ceil(to) - std::floor(from));
    }
  }
  if (crossings > kMaxFillCrossings) throw std::runtime_error(TooComplexToFill(pixelPath.elementCount(), picture_.size()));
  QImage tile;
  QPoint tileOrigin;
  if (brush.style == LogBrush::Style::Solid) {
    // A solid colour becomes a one-pixel tile, so that one tile fill serves every brush style.
    tile = QImage(1, 1, QImage::Format_RGB32);
    tile.fill(ToQColor(brush.colour));
  } else if (brush.style == LogBrush::Style::Pattern) {
    tile = PatternTile(brush, &tileOrigin);
  } else {
    tile = MakeBrush(brush).textureImage();
  }
  if (tile.isNull()) return;
  FillWithTile(*surface_, rows_, pixelPath, tile, s_.rop2, s_.clipped, s_.clip, origin_, tileOrigin);
}

}  // namespace metafile
