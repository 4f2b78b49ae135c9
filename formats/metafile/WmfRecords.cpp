#include <QRegion>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "formats/metafile/Records.h"
#include "picture/Hatches.h"

namespace metafile {

namespace {

constexpr size_t kMaxObjects = 65535;

std::string Hex(unsigned v) {
  static const char* d = "0123456789ABCDEF";
  std::string s = "0x";
  for (int i = 12; i >= 0; i -= 4) s += d[(v >> i) & 0xF];
  return s;
}

Colour ColourRef(const RecordReader& r, uint64_t o) { return r.U32(o) & 0xFFFFFF; }

LogPen ReadPen(const RecordReader& r, uint64_t o) {
  LogPen p;
  const uint16_t style = r.U16(o);
  p.style = style & 0xF;
  p.width = r.I16(o + 2);
  if (p.width < 0) p.width = -p.width;
  p.colour = ColourRef(r, o + 6);
  p.null = p.style == PS_NULL;
  if (p.style > PS_ALTERNATE) p.style = PS_SOLID;
  // The cap and join bits of the style word are honoured as the recording device did.
  if (style & (PS_ENDCAP_MASK | PS_JOIN_MASK)) {
    p.geometric = true;
    p.cap = style & PS_ENDCAP_MASK;
    p.join = style & PS_JOIN_MASK;
  }
  return p;
}

LogBrush ReadBrush(const RecordReader& r, uint64_t o) {
  LogBrush b;
  const uint16_t style = r.U16(o);
  b.colour = ColourRef(r, o + 2);
  b.hatch = r.U16(o + 6);
  switch (style) {
    case BS_SOLID: b.style = LogBrush::Style::Solid; break;
    case BS_NULL: b.style = LogBrush::Style::Null; break;
    case BS_HATCHED: b.style = b.hatch < kHatchCount ? LogBrush::Style::Hatched : LogBrush::Style::Solid; break;
    default: b.style = LogBrush::Style::Solid; break;
  }
  return b;
}

LogFont ReadFont(const RecordReader& r, uint64_t o, const MetaPlayer& dc) {
  LogFont f;
  f.height = r.I16(o);
  f.width = r.I16(o + 2);
  f.escapement = r.I16(o + 4);
  f.orientation = r.I16(o + 6);
  f.weight = r.I16(o + 8);
  f.italic = r.U8(o + 10) != 0;
  f.underline = r.U8(o + 11) != 0;
  f.strikeOut = r.U8(o + 12) != 0;
  f.charset = r.U8(o + 13);
  // The face name: up to 32 bytes, ending at the first zero or the record's end.
  const uint64_t nameAt = o + 18;
  size_t n = 0;
  while (n < 32 && r.Has(nameAt + n, 1) && r.U8(nameAt + n) != 0) ++n;
  QString face;
  for (size_t i = 0; i < n; ++i) face.push_back(QChar(r.U8(nameAt + i)));
  f.face = face.isEmpty() ? QStringLiteral("Arial") : face;
  (void)dc;
  return f;
}

// An old device-dependent bitmap (a Bitmap16 structure) at o, its rows
// following the header unless `bitsAt` says where they are.
QImage ReadBitmap16(const RecordReader& r, uint64_t o, std::optional<uint64_t> bitsAt = std::nullopt) {
  const int width = r.I16(o + 2), height = r.I16(o + 4), widthBytes = r.I16(o + 6);
  const int planes = r.U8(o + 8), bpp = r.U8(o + 9);
  if (width <= 0 || height <= 0 || widthBytes <= 0 || planes != 1) return {};
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return {};
  if (uint64_t(widthBytes) * 8 < uint64_t(width) * bpp) r.Fail("the bitmap's rows are shorter than its width");
  const uint64_t bits = bitsAt.value_or(o + 10);
  r.NeedArray(bits, uint64_t(widthBytes), uint64_t(height));
  QImage img(width, height, QImage::Format_RGB32);
  if (img.isNull()) NoMemoryForBitmap(uint64_t(width), uint64_t(height));
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = r.At(bits + uint64_t(y) * widthBytes, uint64_t(widthBytes));
    QRgb* out = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < width; ++x) {
      QRgb c = 0xFF000000u;
      switch (bpp) {
        case 1: c = (row[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFFFFu : 0xFF000000u; break;
        case 4: {
          const int i = (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF;
          c = ColourToPixel32(DefaultPalette(PixelFormat::pf4bit)[size_t(i)]);
          break;
        }
        case 8: c = ColourToPixel32(DefaultPalette(PixelFormat::pf8bit)[row[x]]); break;
        case 24: c = qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]); break;
        default: c = qRgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]); break;
      }
      out[x] = c;
    }
  }
  return img;
}

// A region object (the Region structure) at o, in logical units.
QRegion ReadRegion(const RecordReader& r, uint64_t o) {
  const int scanCount = r.I16(o + 10);
  QRegion rgn;
  uint64_t at = o + 22;
  std::vector<QRect> rects;
  for (int s = 0; s < scanCount; ++s) {
    const int count = r.U16(at);
    const int top = r.I16(at + 2), bottom = r.I16(at + 4);
    r.NeedArray(at + 6, uint64_t(count / 2), 4);
    for (int i = 0; i + 1 < count; i += 2) {
      const int left = r.I16(at + 6 + uint64_t(i) * 2), right = r.I16(at + 8 + uint64_t(i) * 2);
      if (right > left && bottom > top) rects.emplace_back(left, top, right - left, bottom - top);
    }
    at += 6 + uint64_t(count) * 2 + 2;
  }
  if (!rects.empty()) {
    const std::optional<QRegion> banded = BandedRegion(std::move(rects));
    if (!banded) r.Fail("its region's rectangles overlap");
    rgn = *banded;
  }
  if (scanCount == 0) {
    const int l = r.I16(o + 14), t = r.I16(o + 16), rr = r.I16(o + 18), b = r.I16(o + 20);
    if (rr > l && b > t) rgn = QRegion(l, t, rr - l, b - t);
  }
  return rgn;
}

std::vector<QPointF> Points16(const RecordReader& r, uint64_t o, uint64_t count) {
  r.NeedArray(o, count, 4);
  std::vector<QPointF> pts;
  pts.reserve(size_t(count));
  for (uint64_t i = 0; i < count; ++i) pts.emplace_back(r.I16(o + i * 4), r.I16(o + i * 4 + 2));
  return pts;
}

class WmfPlayer {
 public:
  // The table grows as objects are made; the header's count is only a hint.
  WmfPlayer(MetaPlayer& dc, size_t objects) : dc_(dc) { dc_.Objects().assign(std::min<size_t>(objects, 256), GdiObject()); }

  // A new object takes the lowest free slot; every slot below firstFree_ is taken.
  void Create(GdiObject o) {
    auto& table = dc_.Objects();
    while (firstFree_ < table.size() && table[firstFree_].type != GdiObject::Type::None) ++firstFree_;
    if (firstFree_ < table.size()) {
      table[firstFree_++] = std::move(o);
      return;
    }
    if (table.size() < kMaxObjects) {
      table.push_back(std::move(o));
      firstFree_ = table.size();
    }
  }
  void Delete(unsigned i) {
    auto& table = dc_.Objects();
    if (i >= table.size()) return;
    table[i] = GdiObject();
    firstFree_ = std::min<size_t>(firstFree_, i);
  }
  GdiObject* Object(unsigned i) {
    auto& table = dc_.Objects();
    if (i >= table.size() || table[i].type == GdiObject::Type::None) return nullptr;
    return &table[i];
  }
  QRegion DeviceRegion(const QRegion& logical) { return dc_.DeviceRegion(logical); }
  // `fromBottom`: the source rectangle counts a bottom-up DIB's rows from
  // the bottom, as StretchDIBits does; the blits count from the top.
  void Bitmap(const RecordReader& r, uint32_t rop, double sx, double sy, double sw, double sh, double dx, double dy,
              double dw, double dh, uint64_t dibAt, bool dib, bool fromBottom = false) {
    if (!r.Has(dibAt, 1)) {  // no bitmap: a pattern operation
      dc_.StretchBits(dx, dy, dw, dh, nullptr, QRectF(), rop);
      return;
    }
    if (dib) {
      // Writers have cut such a record short of its bitmap's last rows:
      // the record draws nothing and the others still play.
      if (!PackedDibRowsFit(r, dibAt)) return;
      Dib d;
      if (!DecodePackedDib(r, dibAt, !dc_.Drawing(), &d)) return;
      d.bottomUp = d.bottomUp && fromBottom;
      dc_.StretchBits(dx, dy, dw, dh, &d, DibSourceRect(d, sx, sy, sw, sh), rop);
    } else {
      const QImage img = ReadBitmap16(r, dibAt);
      if (img.isNull()) return;
      const Dib d = Dib::Of(img);
      dc_.StretchBits(dx, dy, dw, dh, &d, QRectF(sx, sy, sw, sh), rop);
    }
  }

  void Record(uint16_t fn, const RecordReader& r);

 private:
  MetaPlayer& dc_;
  size_t firstFree_ = 0;
};

void WmfPlayer::Record(uint16_t fn, const RecordReader& r) {
  // Parameters start after the 6-byte record header and come in reverse order.
  constexpr uint64_t P = 6;
  auto I = [&](int k) { return double(r.I16(P + uint64_t(k) * 2)); };
  DcState& s = dc_.State();
  switch (fn) {
    case 0x001E: dc_.SaveDC(); break;
    case 0x0127: dc_.RestoreDC(r.I16(P)); break;
    case 0x0102: s.bkOpaque = r.U16(P) != 1; break;
    case 0x0103: s.mapMode = r.U16(P); dc_.Remap(); break;
    case 0x0104: s.rop2 = std::clamp<int>(r.U16(P), R2_BLACK, R2_WHITE); break;
    case 0x0106: s.winding = r.U16(P) == 2; break;
    case 0x0108: s.charExtra = r.I16(P); break;
    case 0x012E: s.textAlign = r.U16(P); break;
    case 0x0201: s.bkColour = ColourRef(r, P); break;
    case 0x0209: s.textColour = ColourRef(r, P); break;
    case 0x020B: dc_.SetWindowOrg(I(1), I(0)); break;
    case 0x020C: dc_.SetWindowExt(I(1), I(0)); break;
    case 0x020D: s.viewportOrg = {I(1), I(0)}; break;  // the window is what maps onto the picture
    case 0x020E: s.viewportExt = {I(1), I(0)}; break;
    case 0x020F: dc_.SetWindowOrg(s.windowOrg.x() + I(1), s.windowOrg.y() + I(0)); break;
    case 0x0211: break;  // offset of the viewport origin: see above
    case 0x0410: {  // scale the window extent: yDenom, yNum, xDenom, xNum
      const double yd = I(0), yn = I(1), xd = I(2), xn = I(3);
      if (xd != 0 && yd != 0) dc_.SetWindowExt(s.windowExt.x() * xn / xd, s.windowExt.y() * yn / yd);
      break;
    }
    case 0x0412: break;
    case 0x0213: dc_.LineTo(I(1), I(0)); break;
    case 0x0214: dc_.MoveTo(I(1), I(0)); break;
    case 0x0415: dc_.ExcludeClipRect(I(3), I(2), I(1), I(0)); break;
    case 0x0416: dc_.IntersectClipRect(I(3), I(2), I(1), I(0)); break;
    case 0x0220: dc_.OffsetClip(I(1), I(0)); break;
    case 0x041B: dc_.Rectangle(I(3), I(2), I(1), I(0)); break;
    case 0x0418: dc_.Ellipse(I(3), I(2), I(1), I(0)); break;
    case 0x061C: dc_.RoundRect(I(5), I(4), I(3), I(2), I(1), I(0)); break;
    case 0x0817: dc_.ArcFigure(MetaPlayer::ArcKind::Arc, I(7), I(6), I(5), I(4), I(3), I(2), I(1), I(0)); break;
    case 0x081A: dc_.ArcFigure(MetaPlayer::ArcKind::Pie, I(7), I(6), I(5), I(4), I(3), I(2), I(1), I(0)); break;
    case 0x0830: dc_.ArcFigure(MetaPlayer::ArcKind::Chord, I(7), I(6), I(5), I(4), I(3), I(2), I(1), I(0)); break;
    case 0x041F: dc_.SetPixel(I(3), I(2), ColourRef(r, P)); break;
    case 0x0419: dc_.FloodFill(I(3), I(2), ColourRef(r, P), true); break;
    case 0x0548: dc_.FloodFill(I(4), I(3), ColourRef(r, P + 2), r.U16(P) == 0); break;
    case 0x0324:
    case 0x0325: {
      const int n = r.I16(P);
      if (n < 0) r.Fail("a negative number of points");
      const auto pts = Points16(r, P + 2, uint64_t(n));
      if (fn == 0x0324)
        dc_.Polygon(pts);
      else
        dc_.Polyline(pts);
      break;
    }
    case 0x0538: {
      const int polys = r.U16(P);
      r.NeedArray(P + 2, uint64_t(polys), 2);
      uint64_t at = P + 2 + uint64_t(polys) * 2;
      std::vector<std::vector<QPointF>> all;
      for (int i = 0; i < polys; ++i) {
        const uint64_t n = r.U16(P + 2 + uint64_t(i) * 2);
        all.push_back(Points16(r, at, n));
        at += n * 4;
      }
      dc_.PolyPolygon(all);
      break;
    }
    case 0x061D:  // PatBlt: rop, height, width, y, x
      dc_.PatBlt(r.I16(P + 10), r.I16(P + 8), r.I16(P + 6), r.I16(P + 4), r.U32(P));
      break;
    case 0x0521: {  // TextOut: count, string, y, x
      const int n = r.I16(P);
      if (n < 0) r.Fail("a negative text length");
      const uint64_t padded = (uint64_t(n) + 1) & ~uint64_t(1);
      const uint8_t* text = r.At(P + 2, uint64_t(n));
      const double y = r.I16(P + 2 + padded), x = r.I16(P + 4 + padded);
      dc_.TextOut(x, y, dc_.Decode8Bit(text, size_t(n)), 0, std::nullopt, {});
      break;
    }
    case 0x0A32: {  // ExtTextOut: y, x, count, options, [rect], string, [dx]
      const double y = r.I16(P), x = r.I16(P + 2);
      const int n = r.I16(P + 4);
      if (n < 0) r.Fail("a negative text length");
      const uint16_t opts = r.U16(P + 6);
      uint64_t at = P + 8;
      std::optional<QRectF> rect;
      if (opts & (ETO_OPAQUE | ETO_CLIPPED)) {
        const double l = r.I16(at), t = r.I16(at + 2), rr = r.I16(at + 4), b = r.I16(at + 6);
        rect = QRectF(QPointF(l, t), QPointF(rr, b));
        at += 8;
      }
      const uint8_t* text = r.At(at, uint64_t(n));
      at += (uint64_t(n) + 1) & ~uint64_t(1);
      std::vector<double> dx;
      if (r.Has(at, uint64_t(n) * 2)) {
        dx.reserve(size_t(n));
        for (int i = 0; i < n; ++i) dx.push_back(r.I16(at + uint64_t(i) * 2));
      }
      dc_.TextOut(x, y, dc_.Decode8Bit(text, size_t(n)), opts, rect, dx);
      break;
    }
    // --- objects ---
    case 0x02FA: { GdiObject o; o.type = GdiObject::Type::Pen; o.pen = ReadPen(r, P); Create(o); break; }
    case 0x02FC: { GdiObject o; o.type = GdiObject::Type::Brush; o.brush = ReadBrush(r, P); Create(o); break; }
    case 0x02FB: { GdiObject o; o.type = GdiObject::Type::Font; o.font = ReadFont(r, P, dc_); Create(o); break; }
    case 0x0142: {  // DIB pattern brush: style, colour usage, packed DIB
      GdiObject o;
      o.type = GdiObject::Type::Brush;
      const uint16_t style = r.U16(P);
      QImage img;
      auto d = std::make_shared<PatternBitmap>();
      if (style == BS_PATTERN) {
        img = ReadBitmap16(r, P + 4);
      } else if (!DecodePackedDib(r, P + 4, !dc_.Drawing(), &d->dib) || d->dib.IsNull()) {
        d.reset();
      }
      if (!img.isNull()) {
        o.brush.style = LogBrush::Style::Pattern;
        o.brush.pattern = img;
      } else if (d && style != BS_PATTERN) {
        o.brush.style = LogBrush::Style::Pattern;
        o.brush.patternDib = std::move(d);  // decoded when a figure is filled with it
      } else {
        o.brush.colour = 0;
      }
      Create(o);
      break;
    }
    case 0x01F9: {  // pattern brush from an old bitmap: its header with a pointer, 18 reserved bytes, the rows
      GdiObject o;
      o.type = GdiObject::Type::Brush;
      const QImage img = ReadBitmap16(r, P, P + 14 + 18);
      if (!img.isNull()) {
        o.brush.style = LogBrush::Style::Pattern;
        o.brush.pattern = img;
      }
      Create(o);
      break;
    }
    case 0x06FF: { GdiObject o; o.type = GdiObject::Type::Region; o.region = ReadRegion(r, P); Create(o); break; }
    case 0x00F7: { GdiObject o; o.type = GdiObject::Type::Palette; Create(o); break; }
    case 0x012D: {
      if (GdiObject* o = Object(r.U16(P))) dc_.SelectObject(*o);
      break;
    }
    case 0x01F0: Delete(r.U16(P)); break;
    case 0x012C: {  // select a clipping region (none: no clipping)
      const unsigned i = r.U16(P);
      if (GdiObject* o = Object(i); o && o->type == GdiObject::Type::Region)
        dc_.SetClipRegionDevice(DeviceRegion(o->region), RGN_COPY);
      else
        dc_.ResetClip();
      break;
    }
    case 0x0228: {  // FillRegion: region, brush
      GdiObject* rg = Object(r.U16(P + 2));
      GdiObject* br = Object(r.U16(P));
      if (rg && br && rg->type == GdiObject::Type::Region && br->type == GdiObject::Type::Brush)
        dc_.FillRegion(DeviceRegion(rg->region), br->brush);
      break;
    }
    case 0x012B: {  // PaintRegion
      GdiObject* rg = Object(r.U16(P));
      if (rg && rg->type == GdiObject::Type::Region) dc_.FillRegion(DeviceRegion(rg->region), s.brush);
      break;
    }
    case 0x0429: {  // FrameRegion: region, brush, height, width
      GdiObject* rg = Object(r.U16(P + 6));
      GdiObject* br = Object(r.U16(P + 4));
      if (rg && br && rg->type == GdiObject::Type::Region && br->type == GdiObject::Type::Brush)
        dc_.FrameRegion(DeviceRegion(rg->region), br->brush, int(dc_.MapWidth(I(1))), int(dc_.MapHeight(I(0))));
      break;
    }
    case 0x012A: {
      GdiObject* rg = Object(r.U16(P));
      if (rg && rg->type == GdiObject::Type::Region) dc_.InvertRegion(DeviceRegion(rg->region));
      break;
    }
    // --- bitmaps ---
    case 0x0F43:  // StretchDIB: rop, usage, srcH, srcW, ySrc, xSrc, destH, destW, yDst, xDst, DIB
      Bitmap(r, r.U32(P), I(6), I(5), I(4), I(3), I(10), I(9), I(8), I(7), P + 22, true, true);
      break;
    case 0x0B41:  // DIBStretchBlt: rop, srcH, srcW, ySrc, xSrc, destH, destW, yDst, xDst, DIB
    case 0x0B23:  // StretchBlt with an old bitmap
      if (r.Size() <= 6 + 2 * uint64_t(fn >> 8))  // no bitmap: one reserved word more
        dc_.StretchBits(I(10), I(9), I(8), I(7), nullptr, QRectF(), r.U32(P));
      else
        Bitmap(r, r.U32(P), I(5), I(4), I(3), I(2), I(9), I(8), I(7), I(6), P + 20, fn == 0x0B41);
      break;
    case 0x0940:  // DIBBitBlt: rop, ySrc, xSrc, height, width, yDest, xDest, DIB
    case 0x0922:  // BitBlt with an old bitmap
      if (r.Size() <= 6 + 2 * uint64_t(fn >> 8))
        dc_.StretchBits(I(8), I(7), I(6), I(5), nullptr, QRectF(), r.U32(P));
      else
        Bitmap(r, r.U32(P), I(3), I(2), I(5), I(4), I(7), I(6), I(5), I(4), P + 16, fn == 0x0940);
      break;
    case 0x0D33:  // SetDIBitsToDevice: usage, scans, start, ySrc, xSrc, height, width, yDest, xDest, DIB
      Bitmap(r, 0x00CC0020, I(4), I(3), I(6), I(5), I(8), I(7), I(6), I(5), P + 18, true, true);
      break;
    default: {
      const unsigned low = fn & 0xFF;
      // Any other object-creating record still takes a slot, so that later indices stay right.
      if (low >= 0xF7 && low != 0xF0) {
        GdiObject o;
        o.type = GdiObject::Type::Other;
        Create(o);
      }
      break;
    }
  }
}

}  // namespace

void PlayWmf(const uint8_t* data, size_t size, const Metafile::WmfHeader& h, MetaPlayer& dc, const QRectF& dest) {
  WmfPlayer player(dc, h.objects);
  // The window maps onto a page of its own size; the extent of what the
  // records draw there is what fills the destination, as the metafile is
  // converted for showing on Windows.
  const QRectF page(0, 0, std::max(1, std::abs(h.windowWidth)), std::max(1, std::abs(h.windowHeight)));
  dc.SetWindowToRect(page);
  const QRectF from = h.drawn.isEmpty() ? page : h.drawn;
  const double sx = dest.width() / from.width(), sy = dest.height() / from.height();
  dc.SetDeviceTransform(QTransform(sx, 0, 0, sy, dest.left() - from.left() * sx, dest.top() - from.top() * sy));
  dc.SetWindowOrg(h.windowX, h.windowY);
  dc.SetWindowExt(h.windowWidth, h.windowHeight);
  size_t at = h.recordsOffset;
  const size_t end = std::min(h.end, size);
  for (int index = 1; at + 6 <= end; ++index) {
    const uint64_t bytes = uint64_t(uint32_t(data[at] | data[at + 1] << 8 | data[at + 2] << 16 | uint32_t(data[at + 3]) << 24)) * 2;
    const uint16_t fn = uint16_t(data[at + 4] | data[at + 5] << 8);
    if (bytes < 6 || bytes > end - at) break;  // the chain was checked when loading
    if (fn == 0) break;
    const RecordReader r(data + at, size_t(bytes),
                         formats::Tr("Damaged WMF file: record {1} (function {2}) at byte {3}",
                                     {std::to_string(index), Hex(fn), std::to_string(at)}));
    player.Record(fn, r);
    at += size_t(bytes);
  }
}

}  // namespace metafile
