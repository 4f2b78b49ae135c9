// Text of the canvas: the logical font turned into a QFont, measuring and
// drawing a line of text with the cell background and the escapement.
#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "picture/Canvas.h"
#include "picture/CanvasSurface.h"

using namespace canvas_detail;

namespace {

struct ResolvedFont {
  QFont font;
  int cellHeight = 0;
  int cellAscent = 0;
};

ResolvedFont Resolve(const Font& f, int charExtra) {
  QFont font(f.face.isEmpty() ? QStringLiteral("Arial") : f.face);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setWeight(QFont::Weight(std::clamp(f.weight <= 0 ? 400 : f.weight, 1, 1000)));
  font.setItalic(f.italic);
  font.setUnderline(f.underline);
  font.setStrikeOut(f.strikeOut);
  font.setKerning(false);

  // The face's cell (ascent + descent) per pixel of character height.
  QFont probe = font;
  probe.setPixelSize(256);
  const QFontMetricsF pm(probe);
  const double perPixel = std::max(0.1, (pm.ascent() + pm.descent()) / 256.0);
  const double ascentShare = (pm.ascent() + pm.descent()) > 0 ? pm.ascent() / (pm.ascent() + pm.descent()) : 0.8;

  ResolvedFont r;
  int pixels;
  const int height = std::clamp(f.height, -10000, 10000);  // larger than any picture is drawn with
  if (height > 0) {
    // The cell height is given: the characters are as large as fit it.
    pixels = std::max(1, int(std::lround(height / perPixel)));
    r.cellHeight = height;
  } else {
    pixels = height < 0 ? -height : 12;
    r.cellHeight = std::max(1, int(std::lround(pixels * perPixel)));
  }
  r.cellAscent = int(std::lround(r.cellHeight * ascentShare));
  font.setPixelSize(pixels);
  if (f.width > 0) {
    const double natural = QFontMetricsF(font).averageCharWidth();
    if (natural > 0) font.setStretch(std::clamp(int(std::lround(100.0 * f.width / natural)), 1, 4000));
  }
  if (charExtra != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, charExtra);
  r.font = font;
  return r;
}

}  // namespace

int Canvas::TextWidth(const QString& text) {
  if (text.isEmpty()) return 0;
  const ResolvedFont r = Resolve(font, charExtra);
  return QFontMetrics(r.font).horizontalAdvance(text);
}

int Canvas::TextHeight(const QString& text) {
  (void)text;
  return Resolve(font, charExtra).cellHeight;
}

void Canvas::TextOut(int x, int y, const QString& text) {
  if (text.isEmpty()) return;
  const ResolvedFont r = Resolve(font, charExtra);
  const QFontMetrics fm(r.font);
  const int width = fm.horizontalAdvance(text);
  const int height = r.cellHeight;
  penPos_ = {int(std::clamp<int64_t>(int64_t(x) + width, INT_MIN, INT_MAX)), y};

  // Glyphs may reach beyond the cell (italics, overhangs): a margin of a
  // cell height around it.
  const double angle = font.escapement / 10.0;
  QTransform turn;
  turn.translate(x, y);
  turn.rotate(-angle);
  const int pad = height + 2;
  const QRectF cell(-pad, -pad, std::max(width, 0) + 2.0 * pad, height + 2.0 * pad);
  // The box in whole pixels, held to just beyond the picture: a text far
  // outside it must not reach past the int range.
  const QRectF mapped = turn.mapRect(cell);
  auto pixel = [](double v, int limit) { return int(std::clamp(v, -1.0, double(limit) + 1.0)); };
  const int w = target_->Width(), h = target_->Height();
  Surface surface(*target_, {pixel(std::floor(mapped.left()), w), pixel(std::floor(mapped.top()), h),
                             pixel(std::ceil(mapped.right()), w), pixel(std::ceil(mapped.bottom()), h)});
  if (surface.Empty()) return;
  if (brush.style == BrushStyle::bsSolid && !transparentText && width > 0) {
    QPainter painter(&surface.Image());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.translate(-surface.Origin().x(), -surface.Origin().y());
    painter.setTransform(turn, true);
    painter.fillRect(QRect(0, 0, width, height), QColor::fromRgba(surface.Src(brush.colour)));
  }
  // The glyphs go into a mask first and every pixel they cover at least
  // half takes the text colour: large glyphs at a slant are filled as
  // smoothed outlines whatever the painter is told, and smoothed edges
  // would blend palette indices into unrelated colours.
  const Rect area = surface.Area();
  QImage mask(area.Width(), area.Height(), QImage::Format_RGB32);
  if (mask.isNull()) return;
  mask.fill(0xFF000000u);
  {
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.translate(-area.left, -area.top);
    painter.setTransform(turn, true);
    painter.setFont(r.font);
    painter.setPen(QColor(255, 255, 255));
    painter.drawText(QPointF(0, r.cellAscent), text);
  }
  const uint32_t ink = surface.Src(font.colour);
  for (int yy = area.top; yy < area.bottom; ++yy) {
    const auto* m = reinterpret_cast<const uint32_t*>(mask.constScanLine(yy - area.top));
    uint32_t* row = surface.Row(yy);
    for (int i = 0; i < area.Width(); ++i)
      if (((m[i] >> 8) & 0xFF) >= 128) row[i] = ink;
  }
  surface.Finish();
}
