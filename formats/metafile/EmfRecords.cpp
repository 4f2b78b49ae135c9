/*
 * Plays an enhanced metafile onto a MetaPlayer. PlayEmf() maps the picture's frame to the
 * destination, then walks the chain of records and hands those after the header to
 * EmfPlayer::Record(), which reads fields at fixed offsets and turns them into drawing calls or
 * state changes. Offsets count from the record's start, so the first field after type and size is
 * at 8. Objects created by one record are found by later ones through the handle table in the
 * MetaPlayer, so records must be played in file order.
 */
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "formats/metafile/Records.h"
#include "picture/Hatches.h"

namespace metafile {

namespace {

// Bounds the growth of the handle table: Slot() refuses this index and higher ones, so a damaged
// handle cannot make the table huge.
constexpr uint32_t kMaxHandles = 65535;

// The top byte of a COLORREF can hold palette flags and is dropped: 0x020000FF becomes 0x0000FF.
Colour ColourRef(const RecordReader& r, uint64_t o) { return r.U32(o) & 0xFFFFFF; }

std::vector<QPointF> Points(const RecordReader& r, uint64_t o, uint64_t count, bool small) {
  // Checked before the reserve below, so that a damaged count is not used as an amount of memory
  // to ask for.
  r.NeedArray(o, count, small ? 4 : 8);
  std::vector<QPointF> pts;
  pts.reserve(size_t(count));
  for (uint64_t i = 0; i < count; ++i) {
    if (small)
      pts.emplace_back(r.I16(o + i * 4), r.I16(o + i * 4 + 2));
    else
      pts.emplace_back(r.I32(o + i * 8), r.I32(o + i * 8 + 4));
  }
  return pts;
}

QTransform ReadXform(const RecordReader& r, uint64_t o) {
  // The record's six floats stand in the order of QTransform's arguments: the 2 x 2 matrix row by
  // row, then the shift.
  return QTransform(r.F32(o), r.F32(o + 4), r.F32(o + 8), r.F32(o + 12), r.F32(o + 16), r.F32(o + 20));
}

LogFont ReadLogFontW(const RecordReader& r, uint64_t o) {
  LogFont f;
  f.height = std::clamp(r.I32(o), -1000000, 1000000);
  f.width = std::clamp(r.I32(o + 4), -1000000, 1000000);
  // Angles are in tenths of a degree. The remainder keeps its sign: 3690 becomes 90, while -900
  // stays -900.
  f.escapement = int(r.I32(o + 8) % 3600);
  f.orientation = int(r.I32(o + 12) % 3600);
  f.weight = std::clamp(r.I32(o + 16), 0, 1000);
  f.italic = r.U8(o + 20) != 0;
  f.underline = r.U8(o + 21) != 0;
  f.strikeOut = r.U8(o + 22) != 0;
  f.charset = r.U8(o + 23);
  QString face;
  // The name has at most 32 UTF-16 units and ends at a zero or at the record's end, so a record
  // cut off inside the name is still accepted.
  for (int i = 0; i < 32 && r.Has(o + 28 + uint64_t(i) * 2, 2); ++i) {
    const uint16_t c = r.U16(o + 28 + uint64_t(i) * 2);
    if (c == 0) break;
    face.push_back(QChar(c));
  }
  f.face = face.isEmpty() ? QStringLiteral("Arial") : face;
  return f;
}

// Reads records for one playing of a metafile. It has no state of its own beyond the reference to
// the MetaPlayer, where the handle table and the drawing state are kept.
class EmfPlayer {
 public:
  EmfPlayer(MetaPlayer& dc, uint32_t handles) : dc_(dc) {
    // The table grows as handles are used; the header's count is only a hint.
    dc_.Objects().assign(std::clamp<uint32_t>(handles, 1, 256), GdiObject());
  }
  void Record(uint32_t type, const RecordReader& r);

 private:
  // The entry for a handle about to be created, growing the table when needed; null for a handle
  // that cannot be used, whose record is then skipped. Another call may resize the table, so the
  // pointer must not be kept across calls.
  GdiObject* Slot(uint32_t i) {
    auto& t = dc_.Objects();
    if (i == 0 || i >= kMaxHandles) return nullptr;  // handle 0 is the metafile itself
    if (i >= t.size()) t.resize(i + 1);
    return &t[i];
  }
  void Select(uint32_t i) {
    // The top bit marks a stock object: 0x80000007 selects stock object 7 and does not touch the
    // table. Other handles past the table's end are ignored.
    if (i & 0x80000000u) {
      dc_.SelectStock(i & 0x7FFFFFFFu);
      return;
    }
    auto& t = dc_.Objects();
    if (i < t.size()) dc_.SelectObject(t[i]);
  }
  QRegion Region(const RecordReader& r, uint64_t o, uint64_t size) {
    // RGNDATA: a 32-byte header, then rectangles in device units.
    if (size < 32) return {};
    r.Need(o, size);
    const uint32_t count = r.U32(o + 8);
    r.NeedArray(o + 32, count, 16);
    const QTransform& dev = dc_.DeviceTransform();
    std::vector<QRect> rects;
    rects.reserve(std::min<uint32_t>(count, 100000));
    for (uint32_t i = 0; i < count; ++i) {
      const uint64_t a = o + 32 + uint64_t(i) * 16;
      const QRectF rr = dev.mapRect(QRectF(QPointF(r.I32(a), r.I32(a + 4)), QPointF(r.I32(a + 8), r.I32(a + 12))));
      // Clamping comes before rounding, so that far-off coordinates still fit an int. QRect's
      // right and bottom are inclusive, hence the -1: edges 0 and 10 cover pixels 0 to 9.
      const QRect q(QPoint(int(std::lround(std::clamp(rr.left(), -4e6, 4e6))), int(std::lround(std::clamp(rr.top(), -4e6, 4e6)))),
                    QPoint(int(std::lround(std::clamp(rr.right(), -4e6, 4e6))) - 1,
                           int(std::lround(std::clamp(rr.bottom(), -4e6, 4e6))) - 1));
      // A rectangle whose edges round to the same pixel, such as 10.1 to 10.4, comes out as 10 to
      // 9; it is not valid and is dropped.
      if (q.isValid()) rects.push_back(q);
    }
    const std::optional<QRegion> banded = BandedRegion(std::move(rects));
    if (!banded) r.Fail("its region's rectangles overlap");
    return *banded;
  }
  // `fromBottom`: the source rectangle counts a bottom-up DIB's rows from
  // the bottom, as StretchDIBits does; the blits' source is a bitmap in a
  // device, whose rows count from the top.
  void Blit(const RecordReader& r, double dx, double dy, double dw, double dh, uint32_t rop, double sx, double sy,
            double sw, double sh, uint64_t offBmi, uint64_t cbBmi, uint64_t offBits, uint64_t cbBits, bool fromBottom) {
    // Without a bitmap header the operation has no source, and the null bitmap tells StretchBits()
    // so.
    if (cbBmi == 0) {
      dc_.StretchBits(dx, dy, dw, dh, nullptr, QRectF(), rop);
      return;
    }
    Dib d;
    // The pixels are checked here only when nothing is being drawn; otherwise Dib::Pixels()
    // reports damage when it reads them.
    if (!DecodeDib(r, offBmi, cbBmi, offBits, cbBits, !dc_.Drawing(), &d)) return;
    // Clearing the flag makes DibSourceRect() leave y as it is. In a bottom-up bitmap of 100 rows,
    // y 10 with height 20 stays 10 for a blit but becomes 70 with `fromBottom`.
    d.bottomUp = d.bottomUp && fromBottom;
    dc_.StretchBits(dx, dy, dw, dh, &d, DibSourceRect(d, sx, sy, sw, sh), rop);
  }
  // The record holds the number of figures at 24, the total of points at 28, a point count for
  // each figure from 32, and then the points of the figures one after another.
  std::vector<std::vector<QPointF>> PolyPoly(const RecordReader& r, bool small) {
    const uint32_t polys = r.U32(24), total = r.U32(28);
    r.NeedArray(32, polys, 4);
    const uint64_t pointsAt = 32 + uint64_t(polys) * 4;
    r.NeedArray(pointsAt, total, small ? 4 : 8);
    std::vector<std::vector<QPointF>> all;
    uint64_t used = 0;
    for (uint32_t i = 0; i < polys; ++i) {
      const uint32_t n = r.U32(32 + uint64_t(i) * 4);
      // `used` never exceeds `total`, so the subtraction cannot wrap; adding the counts up and
      // comparing afterwards could overflow.
      if (n > total - used) r.Fail("its figures have more points than it holds");
      all.push_back(Points(r, pointsAt + used * (small ? 4 : 8), n, small));
      used += n;
    }
    return all;
  }
  void Text(const RecordReader& r, bool wide) {
    // EMRTEXT at 36: reference, count, string offset, options, rectangle, dx offset.
    const double x = r.I32(36), y = r.I32(40);
    const uint32_t n = r.U32(44), offString = r.U32(48), options = r.U32(52);
    const QRectF rect(QPointF(r.I32(56), r.I32(60)), QPointF(r.I32(64), r.I32(68)));
    const uint32_t offDx = r.U32(72);
    r.NeedArray(offString, n, wide ? 2 : 1);
    QString text;
    if (wide) {
      text.reserve(qsizetype(n));
      for (uint32_t i = 0; i < n; ++i) text.push_back(QChar(r.U16(offString + uint64_t(i) * 2)));
    } else {
      text = dc_.Decode8Bit(r.At(offString, n), n);
    }
    std::vector<double> dx, dy;
    const bool pdy = options & ETO_PDY;
    // The distances are optional: when the array is absent or does not fit in the record, the text
    // is drawn without them instead of failing. With ETO_PDY each character has a pair, 8 bytes
    // instead of 4.
    if (offDx && r.Has(offDx, uint64_t(n) * (pdy ? 8 : 4))) {
      for (uint32_t i = 0; i < n; ++i) {
        if (pdy) {
          dx.push_back(r.I32(offDx + uint64_t(i) * 8));
          dy.push_back(r.I32(offDx + uint64_t(i) * 8 + 4));
        } else {
          dx.push_back(r.I32(offDx + uint64_t(i) * 4));
        }
      }
    }
    std::optional<QRectF> box;
    // The rectangle counts only when it is to be filled or clipped to; one without width or height
    // is treated as not given.
    if ((options & (ETO_OPAQUE | ETO_CLIPPED)) && rect.width() != 0 && rect.height() != 0) box = rect;
    if (options & ETO_GLYPH_INDEX) return;  // glyph numbers of a font we do not have
    dc_.TextOut(x, y, text, options, box, dx, dy);
  }

  MetaPlayer& dc_;
};

void EmfPlayer::Record(uint32_t type, const RecordReader& r) {
  // A reference to the current state, so what a case assigns to it holds for the records that
  // follow.
  DcState& s = dc_.State();
  auto X = [&](uint64_t o) { return double(r.I32(o)); };
  switch (type) {
    case 2: case 3: case 4: case 5: case 6:  // POLYBEZIER, POLYGON, POLYLINE, POLYBEZIERTO, POLYLINETO
    case 85: case 86: case 87: case 88: case 89: {  // the same with 16-bit points
      const bool small = type >= 85;
      // Brings the 16-bit types onto the 32-bit ones, so one switch serves both: 85 becomes 2 and
      // 89 becomes 6.
      const uint32_t base = small ? type - 83 : type;
      const auto pts = Points(r, 28, r.U32(24), small);
      switch (base) {
        case 2: dc_.PolyBezier(pts); break;
        case 3: dc_.Polygon(pts); break;
        case 4: dc_.Polyline(pts); break;
        case 5: dc_.PolyBezierTo(pts); break;
        default: dc_.PolylineTo(pts); break;
      }
      break;
    }
    case 7: case 90: dc_.PolyPolyline(PolyPoly(r, type == 90)); break;
    case 8: case 91: dc_.PolyPolygon(PolyPoly(r, type == 91)); break;
    case 56: case 92: {  // POLYDRAW: bounds, count, points, types
      const bool small = type == 92;
      const uint32_t n = r.U32(24);
      const auto pts = Points(r, 28, n, small);
      // The type bytes follow the points: 3 points of 16 bits take 12 bytes, which puts the types
      // at 40.
      const uint64_t typesAt = 28 + uint64_t(n) * (small ? 4 : 8);
      r.NeedArray(typesAt, n, 1);
      std::vector<uint8_t> types(r.At(typesAt, n), r.At(typesAt, n) + n);
      dc_.PolyDraw(pts, types);
      break;
    }
    case 9: dc_.SetWindowExt(X(8), X(12)); break;
    case 10: dc_.SetWindowOrg(X(8), X(12)); break;
    case 11: dc_.SetViewportExt(X(8), X(12)); break;
    case 12: dc_.SetViewportOrg(X(8), X(12)); break;
    case 31: case 32: {  // SCALEVIEWPORTEXTEX, SCALEWINDOWEXTEX: xNum, xDenom, yNum, yDenom
      const double xn = X(8), xd = X(12), yn = X(16), yd = X(20);
      // A zero denominator leaves both extents as they were. Otherwise they are scaled from their
      // present value: 100 with 3 / 2 becomes 150.
      if (xd == 0 || yd == 0) break;
      if (type == 31)
        dc_.SetViewportExt(s.viewportExt.x() * xn / xd, s.viewportExt.y() * yn / yd);
      else
        dc_.SetWindowExt(s.windowExt.x() * xn / xd, s.windowExt.y() * yn / yd);
      break;
    }
    case 15: dc_.SetPixel(X(8), X(12), ColourRef(r, 16)); break;
    case 17: dc_.SetMapMode(r.I32(8)); break;
    // Only 1 (TRANSPARENT) turns the background off; any other value counts as opaque.
    case 18: s.bkOpaque = r.U32(8) != 1; break;
    case 19: s.winding = r.U32(8) == 2; break;
    case 20: s.rop2 = int(std::clamp<uint32_t>(r.U32(8), R2_BLACK, R2_WHITE)); break;
    case 22: s.textAlign = r.U32(8); break;
    case 24: s.textColour = ColourRef(r, 8); break;
    case 25: s.bkColour = ColourRef(r, 8); break;
    case 26: dc_.OffsetClip(X(8), X(12)); break;
    case 27: dc_.MoveTo(X(8), X(12)); break;
    case 29: dc_.ExcludeClipRect(X(8), X(12), X(16), X(20)); break;
    case 30: dc_.IntersectClipRect(X(8), X(12), X(16), X(20)); break;
    case 33: dc_.SaveDC(); break;
    case 34: dc_.RestoreDC(r.I32(8)); break;
    case 35: dc_.SetWorld(ReadXform(r, 8)); break;
    case 36: {
      const QTransform x = ReadXform(r, 8);
      switch (r.U32(32)) {
        case 1: dc_.SetWorld(QTransform()); break;
        // In a QTransform product the left factor acts first. With a present scale of 2 and a new
        // shift of 10, point 1 goes to 22 in mode 2 (shift, then scale) and to 12 in mode 3.
        case 2: dc_.SetWorld(x * s.world); break;
        case 3: dc_.SetWorld(s.world * x); break;
        case 4: dc_.SetWorld(x); break;
        default: break;
      }
      break;
    }
    case 37: Select(r.U32(8)); break;
    case 40: {
      const uint32_t i = r.U32(8);
      // The entry is emptied, not erased, so the other handles keep their index and this one can
      // be created again.
      if (!(i & 0x80000000u) && i < dc_.Objects().size()) dc_.Objects()[i] = GdiObject();
      break;
    }
    case 38: {  // CREATEPEN: handle, style, width (POINTL), colour
      GdiObject* o = Slot(r.U32(8));
      if (!o) break;
      *o = GdiObject();
      o->type = GdiObject::Type::Pen;
      const uint32_t style = r.U32(12);
      o->pen.style = int(style & 0xF);
      // Line styles past the last known one are drawn solid.
      if (o->pen.style > PS_ALTERNATE) o->pen.style = PS_SOLID;
      o->pen.null = o->pen.style == PS_NULL;
      // The width is a POINTL of which only x is used; the colour therefore starts at 24, after
      // the unused y at 20.
      o->pen.width = std::fabs(X(16));
      o->pen.colour = ColourRef(r, 24);
      break;
    }
    case 95: {  // EXTCREATEPEN: handle, offBmi, cbBmi, offBits, cbBits, style, width, brush style, colour, hatch, entries
      GdiObject* o = Slot(r.U32(8));
      if (!o) break;
      *o = GdiObject();
      o->type = GdiObject::Type::Pen;
      // One number holds several choices: 0x00010201 is a geometric pen (0x10000) with flat ends
      // (0x200) and dashes (1).
      const uint32_t style = r.U32(28);
      LogPen& p = o->pen;
      p.style = int(style & 0xF);
      if (p.style > PS_ALTERNATE) p.style = PS_SOLID;
      p.null = p.style == PS_NULL || r.U32(36) == BS_NULL;
      p.geometric = (style & PS_GEOMETRIC) != 0;
      p.cosmetic = !p.geometric;
      p.cap = style & PS_ENDCAP_MASK;
      p.join = style & PS_JOIN_MASK;
      // A width is taken from the record only for geometric pens; cosmetic ones get 0.
      p.width = p.geometric ? double(r.U32(32)) : 0;
      p.colour = ColourRef(r, 40);
      const uint32_t entries = r.U32(48);
      if (p.style == PS_USERSTYLE) {
        r.NeedArray(52, entries, 4);
        // The whole dash array must fit in the record, but no more than its first 64 entries are
        // kept.
        for (uint32_t i = 0; i < entries && i < 64; ++i) p.userDashes.push_back(r.U32(52 + uint64_t(i) * 4));
      }
      break;
    }
    case 39: {  // CREATEBRUSHINDIRECT: handle, style, colour, hatch
      GdiObject* o = Slot(r.U32(8));
      if (!o) break;
      *o = GdiObject();
      o->type = GdiObject::Type::Brush;
      const uint32_t style = r.U32(12);
      o->brush.colour = ColourRef(r, 16);
      const uint32_t hatch = r.U32(20);  // a number past the six hatches gives a solid brush
      o->brush.hatch = hatch < uint32_t(kHatchCount) ? int(hatch) : 0;
      o->brush.style = style == BS_NULL                                     ? LogBrush::Style::Null
                       : style == BS_HATCHED && hatch < uint32_t(kHatchCount) ? LogBrush::Style::Hatched
                                                                            : LogBrush::Style::Solid;
      break;
    }
    case 93: case 94: {  // CREATEMONOBRUSH, CREATEDIBPATTERNBRUSHPT: handle, usage, offBmi, cbBmi, offBits, cbBits
      GdiObject* o = Slot(r.U32(8));
      if (!o) break;
      *o = GdiObject();
      o->type = GdiObject::Type::Brush;
      auto d = std::make_shared<PatternBitmap>();
      if (DecodeDib(r, r.U32(16), r.U32(20), r.U32(24), r.U32(28), !dc_.Drawing(), &d->dib) && !d->dib.IsNull()) {
        o->brush.style = LogBrush::Style::Pattern;
        o->brush.patternDib = std::move(d);  // decoded when a figure is filled with it
      } else {
        // The handle still becomes a brush, without a pattern, so that a later record selecting it
        // finds an object of the right kind.
        o->brush.colour = 0;
      }
      break;
    }
    case 82: {  // EXTCREATEFONTINDIRECTW
      GdiObject* o = Slot(r.U32(8));
      if (!o) break;
      *o = GdiObject();
      o->type = GdiObject::Type::Font;
      o->font = ReadLogFontW(r, 12);
      break;
    }
    case 49: {  // CREATEPALETTE
      GdiObject* o = Slot(r.U32(8));
      // The colours are not read; the entry only records that the handle is a palette and replaces
      // what it held before.
      if (o) { *o = GdiObject(); o->type = GdiObject::Type::Palette; }
      break;
    }
    case 42: dc_.Ellipse(X(8), X(12), X(16), X(20)); break;
    case 43: dc_.Rectangle(X(8), X(12), X(16), X(20)); break;
    case 44: dc_.RoundRect(X(8), X(12), X(16), X(20), X(24), X(28)); break;
    case 45: case 46: case 47: case 55: {
      const MetaPlayer::ArcKind k = type == 45   ? MetaPlayer::ArcKind::Arc
                                    : type == 46 ? MetaPlayer::ArcKind::Chord
                                    : type == 47 ? MetaPlayer::ArcKind::Pie
                                                 : MetaPlayer::ArcKind::ArcTo;
      // The first four values are the ellipse's box; the last two pairs are the points that set
      // where the arc starts and ends.
      dc_.ArcFigure(k, X(8), X(12), X(16), X(20), X(24), X(28), X(32), X(36));
      break;
    }
    case 41: dc_.AngleArc(X(8), X(12), double(r.U32(16)), r.F32(20), r.F32(24)); break;
    case 54: dc_.LineTo(X(8), X(12)); break;
    // Mode 0 fills up to a border of the given colour; the other mode fills the area that has this
    // colour.
    case 53: dc_.FloodFill(X(8), X(12), ColourRef(r, 16), r.U32(20) == 0); break;
    case 57: s.clockwise = r.U32(8) == 2; break;
    case 58: {
      const uint32_t v = r.U32(8);
      double m = v;
      // A float's bits read as an integer are far above any sensible limit: 10.0 is 0x41200000.
      // Smaller numbers are taken as integers.
      if (v > 0x10000) m = r.F32(8);  // written as a float by some producers
      // A limit outside this range is ignored and the previous one stays.
      if (m >= 1 && m < 1000) s.miterLimit = m;
      break;
    }
    case 59: dc_.BeginPath(); break;
    case 60: dc_.EndPath(); break;
    case 61: dc_.CloseFigure(); break;
    case 62: dc_.FillPath(); break;
    case 63: dc_.StrokeAndFillPath(); break;
    case 64: dc_.StrokePath(); break;
    case 65: dc_.FlattenPath(); break;
    case 66: dc_.WidenPath(); break;
    case 67: dc_.SelectClipPath(int(r.U32(8))); break;
    case 68: dc_.AbortPath(); break;
    case 75: {  // EXTSELECTCLIPRGN: size, mode, region data
      const uint32_t size = r.U32(8), mode = r.U32(12);
      // RGN_COPY without usable region data means no clipping at all. The other modes have nothing
      // to combine when the size is 0 and leave the clip alone.
      if (size == 0 || (mode == RGN_COPY && size < 32)) {
        if (mode == RGN_COPY) dc_.ResetClip();
        break;
      }
      dc_.SetClipRegionDevice(Region(r, 16, size), int(mode));
      break;
    }
    case 71: {  // FILLRGN: bounds, size, brush, data
      const uint32_t size = r.U32(24), brush = r.U32(28);
      const QRegion rgn = Region(r, 32, size);
      if (brush & 0x80000000u) {
        // SelectStock() puts the stock brush into the state, from where it is copied. The selected
        // brush is saved before and put back after, so the fill does not change what later records
        // draw with.
        const LogBrush saved = s.brush;
        dc_.SelectStock(brush & 0x7FFFFFFFu);
        const LogBrush b = s.brush;
        s.brush = saved;
        dc_.FillRegion(rgn, b);
      } else if (brush < dc_.Objects().size() && dc_.Objects()[brush].type == GdiObject::Type::Brush) {
        dc_.FillRegion(rgn, dc_.Objects()[brush].brush);
      }
      break;
    }
    case 72: {  // FRAMERGN: bounds, size, brush, width, height, data
      const uint32_t size = r.U32(24), brush = r.U32(28);
      // The data starts at 40, not at 32 as in FILLRGN, because the frame's width and height stand
      // in between.
      const QRegion rgn = Region(r, 40, size);
      if (brush < dc_.Objects().size() && dc_.Objects()[brush].type == GdiObject::Type::Brush)
        dc_.FrameRegion(rgn, dc_.Objects()[brush].brush, int(dc_.MapWidth(X(32))), int(dc_.MapHeight(X(36))));
      break;
    }
    case 73: dc_.InvertRegion(Region(r, 28, r.U32(24))); break;
    case 74: dc_.FillRegion(Region(r, 28, r.U32(24)), s.brush); break;
    case 76:  // BITBLT: bounds, x, y, cx, cy, rop, xSrc, ySrc, xform, bk, usage, offBmi, cbBmi, offBits, cbBits
      // BITBLT does not scale, so the destination's width and height at 32 and 36 serve for the
      // source too.
      Blit(r, X(24), X(28), X(32), X(36), r.U32(40), X(44), X(48), X(32), X(36), r.U32(84), r.U32(88), r.U32(92),
           r.U32(96), false);
      break;
    case 77:  // STRETCHBLT: as BITBLT, then cxSrc, cySrc
      // The source size at 100 and 104 is read only when the record gives a bitmap offset, as a
      // record without a bitmap may end before it.
      Blit(r, X(24), X(28), X(32), X(36), r.U32(40), X(44), X(48), r.U32(84) ? X(100) : 0, r.U32(84) ? X(104) : 0,
           r.U32(84), r.U32(88), r.U32(92), r.U32(96), false);
      break;
    case 81:  // STRETCHDIBITS: bounds, x, y, xSrc, ySrc, cxSrc, cySrc, offBmi, cbBmi, offBits, cbBits, usage, rop, cx, cy
      // The destination's size stands at the record's end, at 72 and 76, after the raster
      // operation; the fields at 40 and 44 are the source's size.
      Blit(r, X(24), X(28), X(72), X(76), r.U32(68), X(32), X(36), X(40), X(44), r.U32(48), r.U32(52), r.U32(56),
           r.U32(60), true);
      break;
    case 80:  // SETDIBITSTODEVICE: bounds, x, y, xSrc, ySrc, cx, cy, offBmi, cbBmi, offBits, cbBits, usage, start, scans
      // The record has no raster operation, so SRCCOPY (0x00CC0020) is passed. It does not scale
      // either: one size serves both sides.
      Blit(r, X(24), X(28), X(40), X(44), 0x00CC0020, X(32), X(36), X(40), X(44), r.U32(48), r.U32(52), r.U32(56),
           r.U32(60), true);
      break;
    case 114: {  // ALPHABLEND: as STRETCHBLT with a blend function in place of the raster operation
      const uint32_t blend = r.U32(40);
      Dib d;
      if (!r.U32(88) || !DecodeDib(r, r.U32(84), r.U32(88), r.U32(92), r.U32(96), !dc_.Drawing(), &d)) break;
      d.bottomUp = false;  // a bitmap in a device: rows from the top
      // With AC_SRC_ALPHA the bitmap's own alpha blends each pixel.
      const bool alpha = (blend >> 24) & 1 && DibHasAlpha(r, r.U32(84), r.U32(88));
      // The third byte of the blend function is the opacity of the whole bitmap: 0x01800000 gives
      // 128, together with the flag for the bitmap's own alpha.
      dc_.AlphaBlend(X(24), X(28), X(32), X(36), d, DibSourceRect(d, X(44), X(48), X(100), X(104)),
                     int((blend >> 16) & 0xFF), alpha);
      break;
    }
    case 83: Text(r, false); break;
    case 84: Text(r, true); break;
    case 108: {  // SMALLTEXTOUT: x, y, count, options, mode, xScale, yScale, [rect], text
      const double x = X(8), y = X(12);
      const uint32_t n = r.U32(16), options = r.U32(20);
      uint64_t at = 36;
      std::optional<QRectF> box;
      // Flag 0x100 says that the rectangle is left out. The text then starts at 36, otherwise
      // after the rectangle's 16 bytes, at 52.
      if (!(options & 0x100)) {
        box = QRectF(QPointF(X(at), X(at + 4)), QPointF(X(at + 8), X(at + 12)));
        at += 16;
      }
      const bool narrow = options & 0x200;
      r.NeedArray(at, n, narrow ? 1 : 2);
      QString text;
      if (narrow) {
        text = dc_.Decode8Bit(r.At(at, n), n);
      } else {
        for (uint32_t i = 0; i < n; ++i) text.push_back(QChar(r.U16(at + uint64_t(i) * 2)));
      }
      // Glyph numbers are not characters and are skipped here as in Text(), after the record has
      // been checked.
      if (!(options & ETO_GLYPH_INDEX)) dc_.TextOut(x, y, text, options, box, {});
      break;
    }
    default: break;  // comments, palettes, colour management and the rest change nothing drawn
  }
}

}  // namespace

void PlayEmf(const uint8_t* data, size_t size, const Metafile::EmfHeader& h, MetaPlayer& dc, const QRectF& dest) {
  // The frame (0.01 mm) in reference-device pixels maps onto the destination.
  const double pxPerMmX = h.deviceWidth / h.deviceMmWidth, pxPerMmY = h.deviceHeight / h.deviceMmHeight;
  // With 1920 pixels on 480 mm there are 4 pixels per mm, so a frame from 0 to 10000 (100 mm) is
  // 400 pixels wide.
  double fl = h.frameLeft / 100.0 * pxPerMmX, ft = h.frameTop / 100.0 * pxPerMmY;
  double fr = h.frameRight / 100.0 * pxPerMmX, fb = h.frameBottom / 100.0 * pxPerMmY;
  // An empty or reversed frame is replaced by the bounds, which are in pixels and include their
  // last one, hence the + 1.
  if (fr - fl <= 0 || fb - ft <= 0) {
    fl = h.boundsLeft;
    ft = h.boundsTop;
    fr = h.boundsRight + 1.0;
    fb = h.boundsBottom + 1.0;
  }
  // Keeps the divisions below from dividing by zero or turning the picture round when the bounds
  // are empty too.
  if (fr - fl <= 0) fr = fl + 1;
  if (fb - ft <= 0) fb = ft + 1;
  const double sx = dest.width() / (fr - fl), sy = dest.height() / (fb - ft);
  dc.SetReferenceDevice(h.deviceWidth, h.deviceHeight, h.deviceMmWidth, h.deviceMmHeight);
  // The shift puts the frame's top left corner on the destination's: `fl` is scaled to fl * sx,
  // and adding dest.left() - fl * sx gives dest.left().
  dc.SetDeviceTransform(QTransform(sx, 0, 0, sy, dest.left() - fl * sx, dest.top() - ft * sy));
  EmfPlayer player(dc, h.handles);
  const size_t end = std::min<size_t>(h.bytes, size);
  size_t at = 0;
  // Records are counted from 1, as error messages name them. The loop needs 8 bytes left, for the
  // type and size read below.
  for (uint32_t index = 1; at + 8 <= end; ++index) {
    const uint32_t type = uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
                          uint32_t(data[at + 3]) << 24;
    const uint32_t bytes = uint32_t(data[at + 4]) | uint32_t(data[at + 5]) << 8 | uint32_t(data[at + 6]) << 16 |
                           uint32_t(data[at + 7]) << 24;
    // This also keeps the loop moving and inside the data: a size of 0 would read the same record
    // for ever.
    if (bytes < 8 || bytes > end - at) break;  // the chain was checked when loading
    if (type == 14) break;                     // EOF
    // Record 1 is the header, whose contents arrive already read in `h`.
    if (index > 1) {
      const RecordReader r(data + at, bytes,
                           formats::Tr("Damaged EMF file: record {1} (type {2}) at byte {3}",
                                       {std::to_string(index), std::to_string(type), std::to_string(at)}));
      player.Record(type, r);
    }
    at += bytes;
  }
}

}  // namespace metafile
