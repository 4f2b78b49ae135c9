// The metafile player: fonts and text.
#include "formats/metafile/MetaPlayer.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "formats/metafile/PlayerShared.h"

namespace metafile {

using namespace player;

namespace {

// Lists only bytes 0x80 to 0xBF, indexed by the byte minus 0x80. The rest of the array is zero and
// is not read, because Decode8Bit computes 0xC0 and up.
const char16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C,
    0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A,
    0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9,
    0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};
// Covers 0x80 to 0x9F only; from 0xA0 up the byte value is already the code point.
const char16_t kCp1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                  0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                  0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

}  // namespace

// --- text ---

QString MetaPlayer::Decode8Bit(const uint8_t* p, size_t n) const {
  // Stops at the first zero byte, so the text can be shorter than n. Each byte gives one QChar,
  // which keeps text index i in step with per-character arrays such as TextOut's dx.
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
      // Bytes from 0xC0 run parallel to the block at 0x0410: 0xE0 gives 0x0410 + 0x20 = 0x0430.
      out.push_back(c >= 0xC0 ? QChar(char16_t(0x0410 + (c - 0xC0))) : QChar(kCp1251High[c - 0x80]));
    } else {
      out.push_back(c < 0xA0 ? QChar(kCp1252High[c - 0x80]) : QChar(c));
    }
  }
  return out;
}

// Escapement and charset are not compared, because BuildFont reads neither: TextOut does the
// rotation and Decode8Bit uses the charset.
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
  // At 32 entries the one added first is dropped, however recently it was used.
  if (fonts_.size() >= 32) fonts_.erase(fonts_.begin());
  fonts_.push_back(e);
  return e.qfont;
}

QFont MetaPlayer::BuildFont(double* ascent, double* descent) const {
  const LogFont& lf = s_.font;
  QFont f(lf.face.isEmpty() ? QStringLiteral("Arial") : lf.face);
  f.setStyleStrategy(QFont::PreferOutline);
  double px;
  // Height 0 asks for a default: 12 logical units, or 12 pixels if those map to less than one
  // pixel.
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
    // Scales by em over cell as measured on the probe: a 46 pixel cell with a probe cell of 230
    // gives 46 * 200 / 230 = 40.
    if (cell > 0) px = px * 200 / cell;
  }
  // Far larger than the picture shows nothing more and costs much.
  double limit = kMaxFontPixels;
  // A 300 by 100 picture limits the size to 4 * 300 + 16 = 1216 pixels, unless kMaxFontPixels is
  // lower.
  if (target_) limit = std::min(limit, 4.0 * std::max(picture_.width(), picture_.height()) + 16);
  f.setPixelSize(std::max(1, int(std::lround(std::min(px, limit)))));
  f.setWeight(QFont::Weight(std::clamp(lf.weight <= 0 ? 400 : lf.weight, 1, 1000)));
  f.setItalic(lf.italic);
  f.setUnderline(lf.underline);
  f.setStrikeOut(lf.strikeOut);
  if (lf.width != 0) {
    QFontMetricsF fm(f);
    const double avg = fm.averageCharWidth();
    const double want = MapWidth(std::abs(lf.width));
    // The stretch is a percentage of the unstretched average width: want 6 against avg 8 gives 75.
    if (avg > 0 && want > 0) f.setStretch(std::clamp(int(std::lround(want / avg * 100)), 1, 4000));
  }
  // Measured afresh because size and stretch are final only here; TextOut aligns by these two
  // values.
  QFontMetricsF fm(f);
  *ascent = fm.ascent();
  *descent = fm.descent();
  return f;
}

void MetaPlayer::TextOut(double x, double y, const QString& text, uint32_t options, const std::optional<QRectF>& rect,
                         const std::vector<double>& dx, const std::vector<double>& dy) {
  drewAnything_ = drewText_ = true;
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
    painter_->setClipRect(*box, Qt::IntersectClip);
  // Shapes go to the painter already placed, in picture pixels: a filled
  // rectangle under a turning transform comes out of the painter with other
  // pixels where it is clipped, so that bands would not join.
  painter_->setTransform(toSurface_);
  if (s_.bkOpaque && !(box && (options & ETO_OPAQUE)) && total > 0) {
    QPainterPath back;
    back.addRect(cell);
    painter_->fillPath(place.map(back), ToQColor(s_.bkColour));
  }
  // The glyphs are filled as outlines: the painter's cache of drawn glyphs
  // gives a glyph a little differently once the same face was drawn at
  // another size or angle on that thread, so that bands played on threads
  // of their own would not join.
  QPainterPath glyphs;
  if (dx.empty() && dy.empty() && extra == 0) {
    glyphs.addText(QPointF(0, 0), font, text);
  } else {
    double pos = 0, ypos = 0;
    for (qsizetype i = 0; i < n; ++i) {
      if (text[i].isLowSurrogate()) continue;
      const qsizetype len = text[i].isHighSurrogate() && i + 1 < n ? 2 : 1;
      glyphs.addText(QPointF(pos, ypos), font, text.mid(i, len));
      pos += adv[size_t(i)];
      if (size_t(i) < dy.size()) ypos -= MapHeight(dy[size_t(i)]) * (dy[size_t(i)] < 0 ? -1 : 1);
    }
  }
  // A band fills only the glyphs that reach it (with the pixel of edge
  // smoothing around them): a text is drawn by every band's player.
  const QPainterPath placed = place.map(glyphs);
  if (placed.controlPointRect().adjusted(-2, -2, 2, 2).intersects(QRectF(rows_))) {
    painter_->setRenderHint(QPainter::Antialiasing, true);
    painter_->fillPath(placed, ToQColor(s_.textColour));
  }
  painter_->restore();
  clipDirty_ = true;
  appliedRop_ = -1;
}

}  // namespace metafile
