/*
 * Assembles WMF and EMF files in memory, byte by byte, for tests to play. In both builders the
 * shape, object and text calls end in Raw, which pads the parameters, puts the record's size and
 * type in front and keeps the totals the file header needs. The header is written only when the
 * bytes are asked for, since its sizes and counts depend on the records added before. Bytes
 * changes nothing in the builder, so more records may follow it.
 */
#include "support_records.h"

#include <QtEndian>
#include <algorithm>

namespace {

// Low byte first. Only the low 16 bits are kept, so a negative coordinate is stored in two's
// complement: -8 becomes F8 FF.
void Put16(QByteArray& b, int v) {
  b.append(char(v & 0xFF));
  b.append(char((v >> 8) & 0xFF));
}
void Put32(QByteArray& b, uint32_t v) {
  Put16(b, int(v & 0xFFFF));
  Put16(b, int(v >> 16));
}

}  // namespace

QByteArray PackedDib(const Bitmap& bitmap) {
  QByteArray b;
  const int w = bitmap.Width(), h = bitmap.Height();
  // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and are stored in (15 + 3)
  // / 4 * 4 = 16.
  const int stride = (w * 3 + 3) / 4 * 4;
  Put32(b, 40);
  Put32(b, uint32_t(w));
  Put32(b, uint32_t(h));
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, 0);
  Put32(b, uint32_t(stride * h));
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 0);
  // A positive height in the header means the bottom row comes first.
  for (int y = h - 1; y >= 0; --y) {
    QByteArray row;
    for (int x = 0; x < w; ++x) {
      const Colour c = bitmap.Pixel(x, y);
      row.append(char(BlueOf(c)));
      row.append(char(GreenOf(c)));
      row.append(char(RedOf(c)));
    }
    row.append(QByteArray(stride - row.size(), '\0'));
    b.append(row);
  }
  return b;
}

WmfBuilder::WmfBuilder(int width, int height, int unitsPerInch, bool placeable)
    : width_(width), height_(height), unitsPerInch_(unitsPerInch), placeable_(placeable) {}

WmfBuilder& WmfBuilder::Raw(uint16_t function, const QByteArray& params) {
  QByteArray p = params;
  if (p.size() % 2) p.append('\0');
  // WMF sizes are counted in 16-bit words and include the record's own three, two for the size and
  // one for the function. A record with one parameter thus has size 4.
  const uint32_t words = uint32_t(3 + p.size() / 2);
  Put32(records_, words);
  Put16(records_, function);
  records_.append(p);
  maxRecord_ = std::max(maxRecord_, words);
  // Tells records that create an object by their low byte: 0x02FA, 0x02FB and 0x02FC count, while
  // Select (0x012D) and Delete (0x01F0) do not. Deleting never lowers the count, so it may exceed
  // the number of objects alive at once.
  const unsigned low = function & 0xFF;
  if (low >= 0xF7 && low != 0xF0) ++objects_;
  return *this;
}

WmfBuilder& WmfBuilder::Record(uint16_t function, std::initializer_list<int> words) {
  QByteArray p;
  for (int w : words) Put16(p, w);
  return Raw(function, p);
}

WmfBuilder& WmfBuilder::Window(int x, int y, int w, int h) {
  Record(0x020B, {y, x});
  return Record(0x020C, {h, w});
}

WmfBuilder& WmfBuilder::Pen(int style, int width, uint32_t colour) {
  QByteArray p;
  Put16(p, style);
  Put16(p, width);
  // The width is stored as a point, of which y is unused.
  Put16(p, 0);
  Put32(p, colour);
  return Raw(0x02FA, p);
}

WmfBuilder& WmfBuilder::SolidBrush(uint32_t colour, int style, int hatch) {
  QByteArray p;
  Put16(p, style);
  Put32(p, colour);
  Put16(p, hatch);
  return Raw(0x02FC, p);
}

WmfBuilder& WmfBuilder::Font(int height, int escapement, int weight, const QString& face) {
  QByteArray p;
  Put16(p, height);
  Put16(p, 0);
  Put16(p, escapement);
  Put16(p, escapement);
  Put16(p, weight);
  p.append(QByteArray(8, '\0'));
  // At most 31 characters, so the 32-byte field keeps a closing zero.
  QByteArray name = face.toLatin1().left(31);
  name.append(QByteArray(32 - name.size(), '\0'));
  p.append(name);
  return Raw(0x02FB, p);
}

WmfBuilder& WmfBuilder::Poly(uint16_t function, const std::vector<int>& xy) {
  QByteArray p;
  Put16(p, int(xy.size() / 2));
  for (int v : xy) Put16(p, v);
  return Raw(function, p);
}

WmfBuilder& WmfBuilder::TextOut(int x, int y, const QByteArray& text) {
  QByteArray p;
  // The length is that of the text without padding. Five letters are stored as six bytes, so that
  // y and x start on a word boundary.
  Put16(p, int(text.size()));
  p.append(text);
  if (p.size() % 2) p.append('\0');
  Put16(p, y);
  Put16(p, x);
  return Raw(0x0521, p);
}

WmfBuilder& WmfBuilder::StretchDib(int x, int y, int w, int h, const Bitmap& bitmap, uint32_t rop) {
  QByteArray p;
  Put32(p, rop);
  Put16(p, 0);  // DIB_RGB_COLORS
  Put16(p, bitmap.Height());
  Put16(p, bitmap.Width());
  Put16(p, 0);
  Put16(p, 0);
  Put16(p, h);
  Put16(p, w);
  Put16(p, y);
  Put16(p, x);
  p.append(PackedDib(bitmap));
  return Raw(0x0F43, p);
}

QByteArray WmfBuilder::BytesWithoutEnd() const {
  QByteArray out;
  if (placeable_) {
    QByteArray ph;
    Put32(ph, 0x9AC6CDD7u);
    Put16(ph, 0);
    Put16(ph, 0);
    Put16(ph, 0);
    Put16(ph, width_);
    Put16(ph, height_);
    Put16(ph, unitsPerInch_);
    Put32(ph, 0);
    // The checksum is the XOR of the ten words before it, so it has to come after all the other
    // fields of this header.
    uint16_t sum = 0;
    for (int i = 0; i < 20; i += 2) sum ^= uint16_t(uint8_t(ph[i]) | (uint8_t(ph[i + 1]) << 8));
    Put16(ph, sum);
    out.append(ph);
  }
  // Nine words of header, the records, and three for the end record. That one is counted although
  // it is not written here; Bytes appends it.
  const uint32_t words = uint32_t(9 + records_.size() / 2 + 3);
  Put16(out, 1);
  Put16(out, 9);
  Put16(out, 0x0300);
  Put32(out, words);
  Put16(out, objects_);
  Put32(out, maxRecord_);
  Put16(out, 0);
  out.append(records_);
  return out;
}

QByteArray WmfBuilder::Bytes() const {
  QByteArray out = BytesWithoutEnd();
  Put32(out, 3);
  Put16(out, 0);
  return out;
}

EmfBuilder::EmfBuilder(int width, int height) : width_(width), height_(height) {}

EmfBuilder& EmfBuilder::Raw(uint32_t type, const QByteArray& params) {
  QByteArray p = params;
  while (p.size() % 4) p.append('\0');
  Put32(records_, type);
  // EMF sizes are in bytes and include the 8 bytes of type and size: 5 bytes of parameters are
  // padded to 8 and give 16.
  Put32(records_, uint32_t(8 + p.size()));
  records_.append(p);
  ++records_count_;
  return *this;
}

EmfBuilder& EmfBuilder::Record(uint32_t type, std::initializer_list<int32_t> values) {
  QByteArray p;
  for (int32_t v : values) Put32(p, uint32_t(v));
  return Raw(type, p);
}

EmfBuilder& EmfBuilder::Pen(int handle, int style, int width, uint32_t colour) {
  // The header needs the highest handle plus one, as slot 0 is reserved; handles 1 and 3 alone
  // give 4.
  handles_ = std::max(handles_, handle + 1);
  return Record(38, {handle, style, width, 0, int32_t(colour)});
}

EmfBuilder& EmfBuilder::SolidBrush(int handle, uint32_t colour, int style, int hatch) {
  handles_ = std::max(handles_, handle + 1);
  return Record(39, {handle, style, int32_t(colour), hatch});
}

EmfBuilder& EmfBuilder::Font(int handle, int height, int escapement, int weight, const QString& face) {
  handles_ = std::max(handles_, handle + 1);
  QByteArray p;
  Put32(p, uint32_t(handle));
  Put32(p, uint32_t(height));
  Put32(p, 0);
  Put32(p, uint32_t(escapement));
  Put32(p, uint32_t(escapement));
  Put32(p, uint32_t(weight));
  p.append(QByteArray(8, '\0'));
  for (int i = 0; i < 32; ++i) Put16(p, i < face.size() ? face[i].unicode() : 0);
  return Raw(82, p);
}

EmfBuilder& EmfBuilder::Poly(uint32_t type, const std::vector<int>& xy) {
  // Types from 85 on store their coordinates in 16 bits, the lower ones in 32.
  const bool small = type >= 85;
  QByteArray p;
  for (int i = 0; i < 4; ++i) Put32(p, 0);  // bounds
  Put32(p, uint32_t(xy.size() / 2));
  for (int v : xy) {
    if (small)
      Put16(p, v);
    else
      Put32(p, uint32_t(v));
  }
  return Raw(type, p);
}

EmfBuilder& EmfBuilder::PolyPoly(uint32_t type, const std::vector<std::vector<int>>& polys) {
  const bool small = type >= 90;
  QByteArray p;
  for (int i = 0; i < 4; ++i) Put32(p, 0);
  size_t total = 0;
  for (const auto& poly : polys) total += poly.size() / 2;
  Put32(p, uint32_t(polys.size()));
  Put32(p, uint32_t(total));
  // The point counts of all polygons come before the first point: two triangles give 2, 6, 3, 3
  // and then twelve coordinates.
  for (const auto& poly : polys) Put32(p, uint32_t(poly.size() / 2));
  for (const auto& poly : polys)
    for (int v : poly) {
      if (small)
        Put16(p, v);
      else
        Put32(p, uint32_t(v));
    }
  return Raw(type, p);
}

EmfBuilder& EmfBuilder::TextOutW(int x, int y, const QString& text, uint32_t options, std::vector<int> rect) {
  QByteArray p;
  for (int i = 0; i < 4; ++i) Put32(p, 0);  // bounds
  Put32(p, 1);                               // graphics mode
  Put32(p, 0);
  Put32(p, 0);  // scales
  Put32(p, uint32_t(x));
  Put32(p, uint32_t(y));
  Put32(p, uint32_t(text.size()));
  // Offsets count from the start of the record: 8 bytes of type and size, then 68 of fixed fields
  // up to the text. Adding a field before the text means changing this sum.
  const uint32_t offString = 8 + 68;
  Put32(p, offString);
  Put32(p, options);
  // The record has room for exactly four values, so a missing rectangle becomes zeros.
  rect.resize(4, 0);
  for (int v : rect) Put32(p, uint32_t(v));
  Put32(p, 0);  // no advances
  for (QChar c : text) Put16(p, c.unicode());
  return Raw(84, p);
}

EmfBuilder& EmfBuilder::StretchDiBits(int x, int y, int w, int h, const Bitmap& bitmap, uint32_t rop) {
  const QByteArray dib = PackedDib(bitmap);
  QByteArray p;
  for (int i = 0; i < 4; ++i) Put32(p, 0);
  Put32(p, uint32_t(x));
  Put32(p, uint32_t(y));
  Put32(p, 0);
  Put32(p, 0);
  Put32(p, uint32_t(bitmap.Width()));
  Put32(p, uint32_t(bitmap.Height()));
  // The DIB follows 8 + 72 = 80 bytes of fixed fields; its header takes 40, so the pixels start at
  // 120.
  const uint32_t offBmi = 8 + 72;
  Put32(p, offBmi);
  Put32(p, 40);
  Put32(p, offBmi + 40);
  Put32(p, uint32_t(dib.size() - 40));
  Put32(p, 0);
  Put32(p, rop);
  Put32(p, uint32_t(w));
  Put32(p, uint32_t(h));
  p.append(dib);
  return Raw(81, p);
}

EmfBuilder& EmfBuilder::DibPatternBrush(int handle, const Bitmap& bitmap) {
  handles_ = std::max(handles_, handle + 1);
  const QByteArray dib = PackedDib(bitmap);
  QByteArray p;
  Put32(p, uint32_t(handle));
  Put32(p, 0);
  // The same layout with 24 bytes of fixed fields: header at 32, pixels at 72.
  const uint32_t offBmi = 8 + 24;
  Put32(p, offBmi);
  Put32(p, 40);
  Put32(p, offBmi + 40);
  Put32(p, uint32_t(dib.size() - 40));
  p.append(dib);
  return Raw(94, p);
}

QByteArray EmfBuilder::Bytes() const {
  QByteArray h;
  const uint32_t headerBytes = 108;
  // Header, records and the 20 bytes of the end record appended below.
  const uint32_t total = headerBytes + uint32_t(records_.size()) + 20;
  // 96 dpi reference device of 1000 x 1000 pixels.
  const double mm = 1000 * 25.4 / 96;
  Put32(h, 1);
  Put32(h, headerBytes);
  Put32(h, 0);
  Put32(h, 0);
  // The bounds include their last pixel, hence the minus one.
  Put32(h, uint32_t(width_ - 1));
  Put32(h, uint32_t(height_ - 1));  // bounds
  Put32(h, 0);
  Put32(h, 0);
  // The frame is in hundredths of a millimetre: 96 pixels at 96 dpi are one inch, 2540.
  Put32(h, uint32_t(std::lround(width_ * 2540.0 / 96)));
  Put32(h, uint32_t(std::lround(height_ * 2540.0 / 96)));  // frame
  Put32(h, 0x464D4520u);
  Put32(h, 0x10000);
  Put32(h, total);
  // The header and the end record count as records too.
  Put32(h, uint32_t(records_count_ + 2));
  Put16(h, handles_);
  Put16(h, 0);
  Put32(h, 0);
  Put32(h, 0);
  Put32(h, 0);
  Put32(h, 1000);
  Put32(h, 1000);
  Put32(h, uint32_t(std::lround(mm)));
  Put32(h, uint32_t(std::lround(mm)));
  Put32(h, 0);
  Put32(h, 0);
  Put32(h, 0);
  // The device size again, in micrometres: 264583 where the rounded millimetres above say 265.
  Put32(h, uint32_t(std::lround(mm * 1000)));
  Put32(h, uint32_t(std::lround(mm * 1000)));
  QByteArray out = h + records_;
  Put32(out, 14);
  Put32(out, 20);
  Put32(out, 0);
  Put32(out, 0);
  // The end record repeats its size as its last field.
  Put32(out, 20);
  return out;
}
