/*
 * Checks icon decoding, choosing, scaling and drawing, and the extraction of icons from programs.
 * Sound input comes from fixture files; damaged or unusual input is built in memory by BuildPe,
 * BuildNe, Ani and GroupDir, often around an image that EntryData lifts out of a real icon file.
 * Drawing tests share one path: OverBrush paints an icon over a plain colour, Flattened works out
 * the same result from the source picture, and CompareToImage reports the first difference. The
 * damage tests pair bytes with a piece of the expected message, so changing the wording of an
 * error can fail them.
 */
#include <QTemporaryDir>
#include <QtTest>
#include <map>

#include "formats/FormatLimits.h"
#include "formats/Icon.h"
#include "formats/ProgramIcons.h"
#include "picture/Canvas.h"
#include "support_formats.h"

using namespace formats;

namespace {

// The image data of entry i of an icon file.
std::vector<uint8_t> EntryData(const std::vector<uint8_t>& ico, int i) {
  // The directory header takes 6 bytes and each entry 16, with the data's size at 8 and its file
  // offset at 12, both little-endian. Entry 2 therefore starts at byte 38. The offsets are used as
  // they stand, so the icon must be well formed and i within its count.
  const size_t e = 6 + size_t(i) * 16;
  const uint32_t size = ico[e + 8] | (ico[e + 9] << 8) | (ico[e + 10] << 16) | (uint32_t(ico[e + 11]) << 24);
  const uint32_t off = ico[e + 12] | (ico[e + 13] << 8) | (ico[e + 14] << 16) | (uint32_t(ico[e + 15]) << 24);
  return std::vector<uint8_t>(ico.begin() + off, ico.begin() + off + size);
}

// A group-icon directory naming images by resource id.
std::vector<uint8_t> GroupDir(const std::vector<std::pair<int, int>>& sizeAndId) {
  Bytes b;
  b.u16(0).u16(1).u16(unsigned(sizeAndId.size()));
  // Entries here are 14 bytes long, not 16 as in an icon file: the last field is a two-byte
  // resource id in place of a four-byte file offset. One size serves for width and height, and the
  // format writes 256 as 0.
  for (const auto& [size, id] : sizeAndId) b.u8(unsigned(size)).u8(unsigned(size)).u8(0).u8(0).u16(1).u16(32).u32(0).u16(unsigned(id));
  return b.v;
}

// One resource to be put into a hand-built program. The types used here are 3, a single icon
// image, and 14, a group directory that names images by their ids.
struct Res {
  uint32_t type, id;
  std::vector<uint8_t> data;
};

// A minimal PE image with one resource section, for damage that no linker
// writes. `at` gives the file offsets of fields a test may spoil.
struct MiniPe {
  Bytes b;
  std::map<std::string, size_t> at;
};

MiniPe BuildPe(bool plus, const std::vector<Res>& res) {
  // Types keep the order in which they first appear, while the map collects the resources of each.
  // The numbers in the keys of `at` count resources in that grouped order, which equals the order
  // of `res` only when its types are not mixed.
  std::vector<uint32_t> types;
  std::map<uint32_t, std::vector<const Res*>> byType;
  for (const Res& r : res) {
    if (!byType.count(r.type)) types.push_back(r.type);
    byType[r.type].push_back(&r);
  }
  // Layout inside the section: root, type directories, language
  // directories, data entries, data.
  size_t pos = 16 + 8 * types.size();
  std::map<uint32_t, size_t> typeDir;
  for (uint32_t t : types) typeDir[t] = pos, pos += 16 + 8 * byType[t].size();
  std::vector<size_t> langDir(res.size()), dataEntry(res.size()), data(res.size());
  for (size_t i = 0; i < res.size(); ++i) langDir[i] = pos, pos += 24;
  for (size_t i = 0; i < res.size(); ++i) dataEntry[i] = pos, pos += 16;
  for (size_t i = 0; i < res.size(); ++i) data[i] = pos, pos += (res[i].data.size() + 3) & ~size_t(3);
  const size_t rsrcSize = pos, raw = 0x200;
  const uint32_t va = 0x1000;

  MiniPe pe;
  Bytes& b = pe.b;
  // Offset 0x3C of the DOS header says where the PE header starts, here directly behind it at
  // 0x40.
  b.str("MZ").pad(0x3C).u32(0x40);
  b.str("PE").u16(0).u16(plus ? 0x8664 : 0x14C).u16(1).u32(0).u32(0).u32(0).u16(plus ? 240 : 224).u16(0x22);
  const size_t opt = b.size();
  pe.at["magic"] = opt;
  // The directory count sits 108 bytes into the 64-bit optional header and 92 into the 32-bit one.
  // With its own 4 bytes and sixteen 8-byte directories that gives the 240 and 224 announced
  // above.
  b.u16(plus ? 0x20B : 0x10B).pad(opt + (plus ? 108 : 92)).u32(16);
  const size_t dirs = b.size();
  b.pad(dirs + 16 * 8);
  // The third directory, 16 bytes in, is the one for resources; it holds an address and a size.
  b.put32(dirs + 16, va), b.put32(dirs + 20, uint32_t(rsrcSize));
  // The size passed to pad is read after the calls before it in the chain, as C++17 orders them.
  // So the five letters are filled up to the 8-byte name, and the last pad completes the 40-byte
  // section header.
  b.str(".rsrc").pad(b.size() + 3).u32(uint32_t(rsrcSize)).u32(va).u32(uint32_t(rsrcSize)).u32(raw).pad(b.size() + 16);
  // The whole section is laid out as zeros first: put16 and put32 write in place and never
  // lengthen the vector.
  b.pad(raw + rsrcSize);
  // The count at offset 14 is that of entries with numeric ids; the count of named entries before
  // it stays zero.
  auto dir = [&](size_t off, size_t ids) { b.put16(raw + off + 14, unsigned(ids)); };
  dir(0, types.size());
  pe.at["root count"] = raw + 14;
  size_t k = 0;
  for (size_t ti = 0; ti < types.size(); ++ti) {
    const uint32_t t = types[ti];
    b.put32(raw + 16 + 8 * ti, t);
    // The top bit marks a target that is another directory. Targets count from the start of the
    // section, not from the start of the file.
    b.put32(raw + 20 + 8 * ti, 0x80000000u | uint32_t(typeDir[t]));
    pe.at["type target " + std::to_string(t)] = raw + 20 + 8 * ti;
    dir(typeDir[t], byType[t].size());
    for (size_t ni = 0; ni < byType[t].size(); ++ni) {
      // The pointers in the map lead into `res` itself, so their distance from its first element
      // is the index used for the layout tables.
      size_t i = size_t(byType[t][ni] - &res[0]);
      const size_t entry = raw + typeDir[t] + 16 + 8 * ni;
      b.put32(entry, res[i].id);
      b.put32(entry + 4, 0x80000000u | uint32_t(langDir[i]));
      pe.at["name target " + std::to_string(k)] = entry + 4;
      dir(langDir[i], 1);
      b.put32(raw + langDir[i] + 16, 0x409);
      // No top bit here: this target is a data entry, which ends the descent through type, name
      // and language.
      b.put32(raw + langDir[i] + 20, uint32_t(dataEntry[i]));
      pe.at["language target " + std::to_string(k)] = raw + langDir[i] + 20;
      // Unlike the targets above, a data entry holds an address in the loaded image, so the
      // section's 0x1000 is added. A reader has to turn it back into a file offset through the
      // section header.
      b.put32(raw + dataEntry[i], va + uint32_t(data[i]));
      b.put32(raw + dataEntry[i] + 4, uint32_t(res[i].data.size()));
      pe.at["data rva " + std::to_string(k)] = raw + dataEntry[i];
      std::copy(res[i].data.begin(), res[i].data.end(), b.v.begin() + long(raw + data[i]));
      ++k;
    }
  }
  return pe;
}

// A minimal NE module with a resource table (alignment shift 4).
std::vector<uint8_t> BuildNe(const std::vector<Res>& res) {
  std::vector<uint32_t> types;
  std::map<uint32_t, std::vector<size_t>> byType;
  for (size_t i = 0; i < res.size(); ++i) {
    if (!byType.count(res[i].type)) types.push_back(res[i].type);
    byType[res[i].type].push_back(i);
  }
  const size_t table = 0x80;
  // Two bytes for the alignment shift and two for the zero that ends the type list. Each type then
  // adds an 8-byte header and 12 bytes per resource.
  size_t tableSize = 2 + 2;
  for (uint32_t t : types) tableSize += 8 + 12 * byType[t].size();
  // Data starts on a multiple of 16 behind the table and its one-byte name terminator. One
  // resource in each of two types makes the table 44 bytes, and 0x80 + 44 + 1 rounds up to 0xB0.
  size_t dataPos = (table + tableSize + 1 + 15) & ~size_t(15);
  std::vector<size_t> where(res.size());
  for (size_t i = 0; i < res.size(); ++i) where[i] = dataPos, dataPos += (res[i].data.size() + 15) & ~size_t(15);
  Bytes b;
  b.str("MZ").pad(0x3C).u32(0x40);
  b.str("NE").pad(0x40 + 0x24);
  // Both offsets count from the NE header at 0x40, so the table at 0x80 is written as 0x40. The
  // second marks where the resource table ends.
  b.u16(unsigned(table - 0x40)).u16(unsigned(table - 0x40 + tableSize));
  b.pad(table).u16(4);
  for (uint32_t t : types) {
    // The 0x8000 bit says that the type is a number and not an offset to a name; the resource ids
    // below carry it too. Offsets and lengths are stored in units of 16 bytes, to match the shift
    // of 4, so data at 0xB0 is written as 0xB.
    b.u16(0x8000 | t).u16(unsigned(byType[t].size())).u32(0);
    for (size_t i : byType[t])
      b.u16(unsigned(where[i] >> 4)).u16(unsigned((res[i].data.size() + 15) >> 4)).u16(0x30).u16(0x8000 | res[i].id).u32(0);
  }
  b.u16(0).u8(0);
  for (size_t i = 0; i < res.size(); ++i) b.pad(where[i]).raw(res[i].data);
  return b.v;
}

std::vector<uint8_t> Ani(const std::vector<std::vector<uint8_t>>& frames) {
  Bytes list;
  list.str("fram");
  for (const auto& f : frames) {
    list.str("icon").u32(uint32_t(f.size())).raw(f);
    // RIFF chunks start at even offsets. The filler byte is not counted in the chunk's own size,
    // but it is in that of the list around it.
    if (f.size() & 1) list.u8(0);
  }
  Bytes b;
  b.str("RIFF").u32(0).str("ACON");
  b.str("anih").u32(36).u32(36).u32(uint32_t(frames.size())).u32(uint32_t(frames.size())).u32(0).u32(0).u32(0).u32(0).u32(10).u32(1);
  b.str("LIST").u32(uint32_t(list.size())).raw(list.v);
  // The outer size is known only now; it leaves out the 8 bytes of the tag and of the size field
  // itself.
  b.put32(4, uint32_t(b.size() - 8));
  return b.v;
}

Icon Decode(const std::vector<uint8_t>& v) { return DecodeIconFile(v.data(), v.size()); }

Bitmap OverBrush(const Icon& icon, int size, Colour brush) {
  Bitmap b(size, size);
  const Brush br = Brush::Solid(brush);
  DrawIconEx(b, 0, 0, icon, size, size, &br);
  return b;
}

// The source picture flattened onto a colour, as an icon over that brush should look.
QImage Flattened(const QString& png, Colour background, bool maskOnly) {
  QImage src = QImage(png).convertToFormat(QImage::Format_ARGB32);
  QImage out(src.size(), QImage::Format_RGB32);
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) {
      const QRgb p = src.pixel(x, y);
      int a = qAlpha(p);
      // Images without an alpha channel have just a one-bit mask, so source alpha is pushed to
      // fully opaque or fully clear, with 128 the first opaque value.
      if (maskOnly) a = a > 127 ? 255 : 0;
      // Weighted mean, rounded to the nearest. Red 255 at alpha 128 over 0x12 gives (32640 + 2286
      // + 127) / 255 = 137.
      auto mix = [a](int c, int bg) { return (c * a + bg * (255 - a) + 127) / 255; };
      out.setPixel(x, y, qRgb(mix(qRed(p), RedOf(background)), mix(qGreen(p), GreenOf(background)),
                              mix(qBlue(p), BlueOf(background))));
    }
  return out;
}

// The three channels differ, so a swapped red and blue would show in the comparisons.
constexpr Colour kBrush = RGB(0x12, 0x34, 0x56);

}  // namespace

class TestIcons : public QObject {
  Q_OBJECT
  QString dir_;
  QTemporaryDir tmp_;

  QString F(const QString& name) const { return dir_ + "/" + name; }
  std::vector<uint8_t> FileBytes(const QString& name) const { return ToVector(ReadBytes(F(name))); }

 private slots:
  void initTestCase() {
    QString error;
    dir_ = MakeFixtures("icons", &error);
    QVERIFY2(!dir_.isEmpty(), qPrintable(error));
  }

  // Every colour depth icotool writes, drawn over a brush: opaque pixels as
  // the source picture, masked ones show the brush.
  void depthsDrawOverTheBrush_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("bits");
    QTest::newRow("1 bit") << "depth1.ico" << "mono16.png" << 1;
    for (int b : {4, 8, 24, 32}) QTest::newRow(qPrintable(QString("%1 bits").arg(b))) << QString("depth%1.ico").arg(b) << "quad16.png" << b;
  }
  void depthsDrawOverTheBrush() {
    QFETCH(QString, file);
    QFETCH(QString, source);
    QFETCH(int, bits);
    const Icon icon = ReadIconFile(F(file).toStdString());
    QCOMPARE(int(icon.images.size()), 1);
    QCOMPARE(icon.images[0].bitCount, bits);
    // Only the 32-bit file carries alpha; the other depths are compared with the source cut to its
    // mask.
    const QString diff = CompareToImage(OverBrush(icon, 16, kBrush), Flattened(F(source), kBrush, bits != 32));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
  }

  void halfTransparentPixelsBlend() {
    const Icon icon = ReadIconFile(F("half.ico").toStdString());
    const QString diff = CompareToImage(OverBrush(icon, 32, kBrush), Flattened(F("half32.png"), kBrush, false), 1);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
  }

  // The image nearest the size asked for, then the deepest colour.
  void choosesTheNearestImage_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("bits");
    QTest::newRow("16") << 16 << 16 << 24;
    QTest::newRow("20") << 20 << 16 << 24;
    // 24 is 8 away from both 16 and 32, so the depth decides: 32 bits beat 24. For 40 the tie is
    // between 32 and 48, where 32 bits beat 8. At 20 there is no tie, since 16 is 4 away and 32 is
    // 12.
    QTest::newRow("24: tie, deeper wins") << 24 << 32 << 32;
    QTest::newRow("32") << 32 << 32 << 32;
    QTest::newRow("40: tie, deeper wins") << 40 << 32 << 32;
    QTest::newRow("48") << 48 << 48 << 8;
    QTest::newRow("64") << 64 << 48 << 8;
    QTest::newRow("8") << 8 << 16 << 24;
  }
  void choosesTheNearestImage() {
    QFETCH(int, size);
    QFETCH(int, width);
    QFETCH(int, bits);
    const Icon icon = ReadIconFile(F("sizes.ico").toStdString());
    QCOMPARE(int(icon.images.size()), 5);
    const IconImage& image = icon.ImageFor(size, size);
    QCOMPARE(image.Width(), width);
    QCOMPARE(image.bitCount, bits);
  }

  void pngImagesAndImageMagickIcons() {
    const Icon png = ReadIconFile(F("png.ico").toStdString());
    QCOMPARE(png.ImageFor(256, 256).Width(), 256);
    QVERIFY(png.ImageFor(256, 256).png);
    QCOMPARE(png.ImageFor(16, 16).Width(), 16);
    QCOMPARE(OverBrush(png, 256, kBrush).Pixel(128, 128), RGB(0, 255, 0));
    QCOMPARE(OverBrush(png, 256, kBrush).Pixel(2, 2), kBrush);
    const Icon magick = ReadIconFile(F("magick.ico").toStdString());
    QCOMPARE(int(magick.images.size()), 3);
    for (int s : {16, 32, 48}) {
      const QString diff = CompareToImage(OverBrush(magick, s, kBrush), Flattened(F(QString("disc%1.png").arg(s)), kBrush, false), 1);
      QVERIFY2(diff.isEmpty(), qPrintable(QString("%1: %2").arg(s).arg(diff)));
    }
  }

  // Scaling averages areas exactly: 16 -> 5 gives cells of 3.2 pixels.
  void scalingAveragesAreas() {
    const Icon icon = ReadIconFile(F("depth24.ico").toStdString());
    // Over white, the red covers 1.24 of 10.24 pixels, about 12 percent. Green and blue drop to
    // 255 x 0.879 = 224, while red stays at 255.
    const Bitmap b = OverBrush(icon, 5, 0xFFFFFF);
    // Cell (0,0) covers the transparent 3x3 corner (9 of 10.24 pixels) and red.
    QCOMPARE(b.Pixel(0, 0), RGB(255, 224, 224));
    // Cell (2,0) covers red and green halves equally.
    const Colour mid = b.Pixel(2, 0);
    // The cell runs from column 6.4 to 9.6 and the colours meet at 8. Half of 255 is 127.5, so a
    // step of one either way is accepted.
    QVERIFY2(std::abs(RedOf(mid) - 128) <= 1 && std::abs(GreenOf(mid) - 128) <= 1 && BlueOf(mid) == 0,
             qPrintable(QString::number(mid, 16)));
    QCOMPARE(b.Pixel(4, 4), RGB(255, 255, 0));
    // Up: 32 -> 48 (an icon opened at a size its file lacks).
    const Icon half = ReadIconFile(F("half.ico").toStdString());
    const Bitmap big = OverBrush(half, 48, kBrush);
    QCOMPARE(big.Pixel(40, 5), RGB(0, 0, 255));
    QCOMPARE(big.Pixel(40, 40), kBrush);
    // A pixel of half alpha inside an even area keeps its value when enlarged: halfway between 255
    // and the brush's 0x12, about 137.
    QVERIFY(std::abs(RedOf(big.Pixel(5, 5)) - (255 + 0x12 + 1) / 2) <= 1);
  }

  // A set mask bit over a coloured pixel inverts what lies beneath.
  void maskedColourInverts() {
    Bytes b;
    // The image is 64 bytes: a 40-byte header, two colour rows of 6 bytes padded to 8, and two
    // 4-byte mask rows. It starts at 22, behind the 6-byte header and one 16-byte entry.
    b.u16(0).u16(1).u16(1).u8(2).u8(2).u8(0).u8(0).u16(1).u16(24).u32(40 + 16 + 8).u32(22);
    // The height is given as 4 for a 2 x 2 icon, because colour rows and mask rows are counted
    // together.
    b.u32(40).u32(2).u32(4).u16(1).u16(24).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
    b.u8(0).u8(0).u8(0).u8(255).u8(0).u8(0).u16(0);            // bottom row: black (masked), blue
    b.u8(0).u8(0).u8(255).u8(255).u8(255).u8(255).u16(0);      // top row: red, white (masked)
    // The leftmost pixel is the top bit of the first byte. So 0x80 masks the left pixel of the
    // bottom row, and 0x40 the right pixel of the top row.
    b.u32(0x80).u32(0x40);                                      // masks, bottom row first
    const Bitmap out = OverBrush(Decode(b.v), 2, kBrush);
    QCOMPARE(out.Pixel(0, 0), RGB(255, 0, 0));
    // White under a set mask bit flips each bit of the brush. Black under one flips none, which is
    // why the masked pixel at (0, 1) simply shows the brush.
    QCOMPARE(out.Pixel(1, 0), kBrush ^ 0xFFFFFFu);
    QCOMPARE(out.Pixel(0, 1), kBrush);
    QCOMPARE(out.Pixel(1, 1), RGB(0, 0, 255));
  }

  // At its own size on a canvas the transparent pixels keep what was there.
  void drawingKeepsTransparentPixels() {
    Icon icon = ReadIconFile(F("half.ico").toStdString());
    Bitmap target(40, 40);
    target.Fill(kBrush);
    DrawIcon(target, 4, 4, icon);  // 32 x 32
    QCOMPARE(target.Pixel(3, 3), kBrush);
    QCOMPARE(target.Pixel(4 + 20, 4 + 2), RGB(0, 0, 255));
    QCOMPARE(target.Pixel(4 + 25, 4 + 25), kBrush);
    QCOMPARE(target.Pixel(36, 36), kBrush);
    QVERIFY(std::abs(RedOf(target.Pixel(4 + 3, 4 + 3)) - (255 + 0x12 + 1) / 2) <= 1);
    // The icon's own size is what it was asked for; partly outside is clipped.
    icon.width = icon.height = 16;
    Bitmap small(10, 10);
    DrawIcon(small, -6, 2, icon);
    QCOMPARE(small.Pixel(9, 2), RGB(0, 0, 255));
    QCOMPARE(small.Pixel(0, 0), 0xFFFFFFu);
    // An 8-bit picture takes the nearest colours of its palette.
    Bitmap indexed(32, 32, PixelFormat::pf8bit);
    const Brush brush = Brush::Solid(RGB(255, 255, 255));
    DrawIconEx(indexed, 0, 0, ReadIconFile(F("half.ico").toStdString()), 32, 32, &brush);
    QCOMPARE(indexed.Pixel(20, 2), RGB(0, 0, 255));
    QCOMPARE(indexed.Pixel(20, 20), RGB(255, 255, 255));
  }

  void patternBrushShowsThrough() {
    Bitmap tile(2, 1);
    tile.SetPixel(0, 0, RGB(255, 0, 0));
    tile.SetPixel(1, 0, RGB(0, 0, 255));
    const Brush pattern = Brush::Pattern(tile);
    Bitmap target(34, 34);
    DrawIconEx(target, 1, 1, ReadIconFile(F("half.ico").toStdString()), 32, 32, &pattern);
    QCOMPARE(target.Pixel(0, 0), 0xFFFFFFu);  // outside the icon's area
    // Column 21 of the target is column 20 of the drawn area, an even one, so it takes the tile's
    // red. Counted from the target's own edge it would be odd and come out blue.
    QCOMPARE(target.Pixel(1 + 20, 1 + 20), RGB(255, 0, 0));  // the brush, aligned to the area
    QCOMPARE(target.Pixel(1 + 21, 1 + 20), RGB(0, 0, 255));
  }

  void cursorsAndAnimatedCursors() {
    const Icon cur = ReadIconFile(F("arrow.cur").toStdString());
    QVERIFY(cur.cursor);
    QCOMPARE(cur.hotspotX, 3);
    QCOMPARE(cur.hotspotY, 5);
    const QString ani = tmp_.filePath("two.ani");
    auto bytes = Ani({FileBytes("arrow.cur"), FileBytes("half.ico")});
    WriteBytes(ani, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    const Icon first = ReadIconFile(ani.toStdString());
    QCOMPARE(first.images[0].Width(), 16);  // the first frame, the cursor
    QCOMPARE(CountIcons(ani.toStdString()), 1);
    const Icon extracted = ExtractIcon(ani.toStdString(), 0);
    // The frame is 16 pixels wide, yet an extracted icon reports the size it was asked for, 32.
    // Drawing it at 16 still uses the frame's own pixels.
    QCOMPARE(extracted.width, 32);
    const QString diff = CompareToImage(OverBrush(extracted, 16, kBrush), Flattened(F("quad16.png"), kBrush, true));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
  }

  // Programs linked by mingw-w64 with a .rc of three icons: the named one
  // comes first, then the numbered ones in order of their numbers.
  void programIcons_data() {
    QTest::addColumn<QString>("file");
    for (const char* f : {"icons64.exe", "icons64.dll", "icons64.cpl", "icons64.scr", "icons32.exe"}) QTest::newRow(f) << QString(f);
  }
  void programIcons() {
    QFETCH(QString, file);
    const std::string path = F(file).toStdString();
    QCOMPARE(CountIcons(path), 3);
    QCOMPARE(ExtractIconCount(path), 3);
    const Icon orange = ExtractIcon(path, 0), magenta = ExtractIcon(path, 1), cyan = ExtractIcon(path, 2);
    QCOMPARE(orange.width, 32);
    // The size of the icon and that of its image are separate: the 32-pixel icon is drawn from an
    // image 24 wide.
    QCOMPARE(orange.ImageFor(32, 32).Width(), 24);
    QCOMPARE(OverBrush(orange, 32, kBrush).Pixel(16, 16), RGB(255, 165, 0));
    QCOMPARE(int(magenta.images.size()), 2);
    QCOMPARE(magenta.ImageFor(32, 32).bitCount, 8);
    QCOMPARE(OverBrush(magenta, 32, kBrush).Pixel(16, 16), RGB(255, 0, 255));
    QCOMPARE(magenta.ImageFor(16, 16).Width(), 16);
    QCOMPARE(OverBrush(magenta, 16, kBrush).Pixel(0, 0), kBrush);
    QCOMPARE(cyan.ImageFor(32, 32).Width(), 48);
    QCOMPARE(OverBrush(cyan, 32, kBrush).Pixel(5, 5), RGB(0, 255, 255));
    QVERIFY(QString::fromStdString(ErrorOf([&] { ExtractIcon(path, 3); })).contains("no icon 3"));
  }

  void bothPeKindsAreCovered() {
    const auto pe32 = FileBytes("icons32.exe"), pe64 = FileBytes("icons64.exe");
    auto magic = [](const std::vector<uint8_t>& v) {
      // The optional header follows the 4-byte signature and the 20-byte file header, hence 24.
      // Its first word tells the 32-bit kind, 0x10B, from the 64-bit kind, 0x20B.
      const size_t h = v[0x3C] | (v[0x3D] << 8);
      return v[h + 24] | (v[h + 25] << 8);
    };
    QCOMPARE(magic(pe32), 0x10B);
    QCOMPARE(magic(pe64), 0x20B);
  }

  void filesWithoutIcons() {
    QCOMPARE(CountIcons(F("noicons64.exe").toStdString()), 0);
    // Counting treats a file of another kind as one without icons and does not throw. Extracting
    // from a program that has none does throw, as checked below.
    for (const char* f : {"main.c", "quad16.png", "icons.rc"}) QCOMPARE(CountIcons(F(f).toStdString()), 0);
    QCOMPARE(ExtractIconCount(tmp_.filePath("absent.exe").toStdString()), 0);
    QVERIFY(ErrorOf([&] { ExtractIcon(F("noicons64.exe").toStdString(), 0); }) != "<no error>");
    for (const char* f : {"depth8.ico", "arrow.cur", "magick.ico"}) QCOMPARE(CountIcons(F(f).toStdString()), 1);
  }

  void neModules() {
    const auto ico = FileBytes("sizes.ico");
    const std::vector<uint8_t> image16 = EntryData(ico, 2), image48 = EntryData(ico, 4);
    // Two groups share image 2. Group 5 lists just that one and group 6 lists both, so the number
    // of images in each result shows that ids are looked up per group. The groups come out in the
    // order of the table.
    const auto ne = BuildNe({{3, 1, image16}, {3, 2, image48}, {14, 5, GroupDir({{48, 2}})}, {14, 6, GroupDir({{16, 1}, {48, 2}})}});
    QCOMPARE(CountIcons(ne.data(), ne.size()), 2);
    const Icon first = ExtractIcon(ne.data(), ne.size(), 0), second = ExtractIcon(ne.data(), ne.size(), 1);
    QCOMPARE(int(first.images.size()), 1);
    QCOMPARE(first.images[0].Width(), 48);
    QCOMPARE(int(second.images.size()), 2);
    QCOMPARE(OverBrush(second, 16, kBrush).Pixel(15, 15), RGB(255, 255, 0));
    QCOMPARE(OverBrush(second, 16, kBrush).Pixel(0, 0), kBrush);
  }

  void handBuiltPeMatchesTheLinker() {
    // The same two resources go through both header kinds, where the resource directory lies at
    // different offsets. This keeps the damage tests honest: BuildPe's output has to be readable
    // before it is spoiled.
    const auto ico = FileBytes("sizes.ico");
    for (bool plus : {false, true}) {
      const MiniPe pe = BuildPe(plus, {{3, 1, EntryData(ico, 2)}, {14, 1, GroupDir({{16, 1}})}});
      QCOMPARE(CountIcons(pe.b.v.data(), pe.b.size()), 1);
      QCOMPARE(ExtractIcon(pe.b.v.data(), pe.b.size(), 0).images[0].bitCount, 24);
    }
  }

  void damagedProgramsAreRefused_data() {
    QTest::addColumn<std::vector<uint8_t>>("bytes");
    QTest::addColumn<QString>("message");
    const auto ico = FileBytes("sizes.ico");
    const std::vector<Res> res{{3, 1, EntryData(ico, 2)}, {14, 1, GroupDir({{16, 1}})}};
    // Overwrites one field of a fresh program. Counts and the header's magic are two bytes wide
    // and need `word`, or the neighbouring field would be damaged too. Resource 0 is the image and
    // resource 1 the group; a name that BuildPe did not record makes at() throw.
    auto spoil = [&](const char* field, uint32_t value, bool word = false) {
      MiniPe pe = BuildPe(true, res);
      if (word) pe.b.put16(pe.at.at(field), value); else pe.b.put32(pe.at.at(field), value);
      return pe.b.v;
    };
    const auto exe = FileBytes("icons64.exe");
    QTest::newRow("real program, cut") << std::vector<uint8_t>(exe.begin(), exe.begin() + 4096) << "outside the file";
    // The top bit with offset 0 is a directory at the start of the section, which is the root the
    // walk came from.
    QTest::newRow("type points at the root") << spoil("type target 14", 0x80000000u) << "loop";
    // 0x38 is 56, where the directory of type 14 starts: 32 bytes of root, then 24 for type 3. The
    // name entry thus leads back to the directory that holds it.
    QTest::newRow("name points at its type") << spoil("name target 1", 0x80000000u | 0x38u) << "loop";
    QTest::newRow("entry outside the section") << spoil("language target 1", 0x7FFF0000u) << "outside the resource section";
    QTest::newRow("data outside the file") << spoil("data rva 0", 0x00F00000u) << "outside the file";
    QTest::newRow("too many entries") << spoil("root count", 60000, true) << "runs past";
    QTest::newRow("unknown optional header") << spoil("magic", 0x999, true) << "optional header";
    // The image has id 9, while the group asks for id 1.
    QTest::newRow("group without its images") << BuildPe(true, {{3, 9, EntryData(ico, 2)}, {14, 1, GroupDir({{16, 1}})}}).b.v << "none of its images";
    auto badGroup = GroupDir({{16, 1}});
    // The second word of the directory is its kind: 1 for icons, 2 for cursors.
    badGroup[2] = 2;
    QTest::newRow("group of cursors") << BuildPe(true, {{3, 1, EntryData(ico, 2)}, {14, 1, badGroup}}).b.v << "icon directory";
    auto badImage = EntryData(ico, 2);
    badImage[14] = 7;  // bits per pixel
    QTest::newRow("damaged image") << BuildPe(true, {{3, 1, badImage}, {14, 1, GroupDir({{16, 1}})}}).b.v << "colour depth";
    auto ne = BuildNe(res);
    // The table's offset becomes 0xFFF0, far past the end of this small module.
    ne[0x40 + 0x24] = 0xF0, ne[0x40 + 0x25] = 0xFF;
    QTest::newRow("NE table outside") << ne << "outside the file";
    auto neCount = BuildNe(res);
    // Behind the shift and the type id stands the number of resources, which becomes 0x7FFF. At 12
    // bytes each they cannot fit in the file.
    neCount[0x80 + 2 + 2] = 0xFF, neCount[0x80 + 2 + 3] = 0x7F;
    QTest::newRow("NE table truncated") << neCount << "truncated";
  }
  void damagedProgramsAreRefused() {
    QFETCH(std::vector<uint8_t>, bytes);
    QFETCH(QString, message);
    const std::string counting = ErrorOf([&] { CountIcons(bytes.data(), bytes.size()); });
    // Counting goes first. Extraction is tried only when counting finds nothing wrong, since some
    // damage, such as a bad colour depth inside an image, need not show until an icon is opened.
    const std::string e = counting != "<no error>" ? counting : ErrorOf([&] { ExtractIcon(bytes.data(), bytes.size(), 0); });
    QVERIFY2(QString::fromStdString(e).contains(message), e.c_str());
    // Scanning a folder counts a file whose resource table is damaged as one without icons.
    if (counting != "<no error>") {
      const QString path = tmp_.filePath("damaged.exe");
      WriteBytes(path, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
      QCOMPARE(ExtractIconCount(path.toStdString()), 0);
    }
  }

  void damagedIconsAreRefused_data() {
    QTest::addColumn<std::vector<uint8_t>>("bytes");
    QTest::addColumn<QString>("message");
    const auto good = FileBytes("depth24.ico"), png = FileBytes("png.ico");
    auto edit = [](std::vector<uint8_t> v, size_t at, std::vector<uint8_t> with) {
      std::copy(with.begin(), with.end(), v.begin() + long(at));
      return v;
    };
    auto cut = [](const std::vector<uint8_t>& v, size_t n) { return std::vector<uint8_t>(v.begin(), v.begin() + long(n)); };
    const size_t dib = 22;  // the one image follows the directory
    QTest::newRow("empty") << std::vector<uint8_t>{} << "too short";
    QTest::newRow("not an icon") << edit(good, 2, {3}) << "neither";
    QTest::newRow("no images") << edit(good, 4, {0}) << "no images";
    QTest::newRow("directory cut") << edit(good, 4, {200}) << "directory is truncated";
    // Byte 18 is the offset field of the first entry, 12 bytes into it; the image now claims to
    // start at 65535.
    QTest::newRow("image outside") << edit(good, 18, {0xFF, 0xFF, 0, 0}) << "outside the file";
    // Byte 14 is the low byte of the entry's size field, and 22 bytes of directory come off the
    // file size to give the image size. Lowering it by 20 cuts into the mask at the end. Since one
    // byte is written, the subtraction must not borrow from the next.
    QTest::newRow("mask cut") << edit(good, 14, {uint8_t(good.size() - 22 - 20)}) << "mask is truncated";
    QTest::newRow("file cut") << cut(good, good.size() - 40) << "outside the file";
    // Little-endian 0x000186A0, a width of 100000.
    QTest::newRow("absurd width") << edit(good, dib + 4, {0xA0, 0x86, 0x01, 0}) << "impossible size";
    QTest::newRow("odd depth") << edit(good, dib + 14, {7}) << "colour depth";
    QTest::newRow("compressed") << edit(good, dib + 16, {1}) << "compression";
    QTest::newRow("unknown header") << edit(good, dib, {7}) << "unknown header";
    // The 256 PNG is the first image: its IHDR width says 100000.
    const size_t pngAt = png[18] | (png[19] << 8) | (png[20] << 16);
    // Behind the 8-byte PNG signature come the chunk's length and name, 4 bytes each, so the width
    // is at 16. PNG numbers are big-endian, hence the reversed bytes for the same 100000.
    QTest::newRow("PNG size") << edit(png, pngAt + 16, {0, 1, 0x86, 0xA0}) << "impossible size";
    const char idat[] = "IDAT";
    const size_t data = size_t(std::search(png.begin() + long(pngAt), png.end(), idat, idat + 4) - png.begin()) + 4;
    // The two bytes left alone are the zlib header, so the damage hits the compressed data itself.
    QTest::newRow("PNG data") << edit(png, data + 2, std::vector<uint8_t>(64, 0x55)) << "cannot be decoded";
    // The signature takes 8 bytes and the whole IHDR chunk 25, so 33 is the length field of the
    // second chunk.
    QTest::newRow("PNG chunk length") << edit(png, pngAt + 33, {0x7F, 0xFF, 0xFF, 0xF0}) << "PNG image is truncated";
    QTest::newRow("ANI without frames") << Ani({}) << "no frame";
    auto ani = Ani({good});
    // The sizes written in the chunks stay as they were, so the frame now claims more bytes than
    // are left.
    ani.resize(ani.size() - 30);
    QTest::newRow("ANI cut") << ani << "past";
  }
  void damagedIconsAreRefused() {
    QFETCH(std::vector<uint8_t>, bytes);
    QFETCH(QString, message);
    const std::string e = ErrorOf([&] {
      if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0)
        DecodeAniFile(bytes.data(), bytes.size());
      else
        DecodeIconFile(bytes.data(), bytes.size());
    });
    QVERIFY2(QString::fromStdString(e).contains(message), e.c_str());
  }

  // Entries naming one image share its pixels, in icon files and programs
  // alike; distinct images are held to the picture limit together, by
  // their headers, before any is decoded.
  void sharedImagesAreDecodedOnce() {
    Bytes dib;  // 1 bit, 512 x 512, all opaque black
    dib.u32(40).u32(512).u32(1024).u16(1).u16(1).u32(0).u32(0).u32(0).u32(0).u32(2).u32(0);
    // A row of 512 one-bit pixels is 64 bytes, and colour and mask have 512 rows each. The zero
    // fill makes both at once: index 0 is black, and a clear mask bit is opaque.
    dib.u32(0).u32(0xFFFFFF).pad(40 + 8 + 2 * 64 * 512);
    auto ico = [&](int entries, bool distinct) {
      Bytes b;
      b.u16(0).u16(1).u16(unsigned(entries));
      const uint32_t first = uint32_t(6 + 16 * entries);
      for (int i = 0; i < entries; ++i)
        b.u8(0).u8(0).u8(0).u8(0).u16(1).u16(1).u32(uint32_t(dib.size())).u32(first + (distinct ? uint32_t(i * dib.size()) : 0));
      for (int i = 0; i < (distinct ? entries : 1); ++i) b.raw(dib.v);
      return b.v;
    };
    auto program = [&](int entries, bool distinct) {
      std::vector<Res> res;
      std::vector<std::pair<int, int>> group;
      for (int i = 0; i < entries; ++i) group.push_back({0, distinct ? i + 1 : 1});
      for (int i = 0; i < (distinct ? entries : 1); ++i) res.push_back({3, uint32_t(i + 1), dib.v});
      res.push_back({14, 1, GroupDir(group)});
      return BuildPe(true, res).b.v;
    };
    auto sharesPixels = [](const Icon& icon) {
      for (const IconImage& i : icon.images)
        if (i.colour.constBits() != icon.images[0].colour.constBits()) return false;
      return true;
    };
    const uint64_t saved = MaxPixels();
    // One image has 262144 pixels, so four reach the limit of 1048576 exactly and five exceed it.
    // The sixteen shared entries would be four times over it if each were counted.
    SetMaxPixels(uint64_t(1) << 20);  // four such images
    const auto same = ico(16, false), fits = ico(4, true), tooMany = ico(5, true);
    const auto programSame = program(16, false), programTooMany = program(5, true);
    const Icon fromIco = Decode(same), fromProgram = ExtractIcon(programSame.data(), programSame.size(), 0);
    const size_t distinctFit = Decode(fits).images.size();
    const std::string e = ErrorOf([&] { Decode(tooMany); });
    const std::string p = ErrorOf([&] { ExtractIcon(programTooMany.data(), programTooMany.size(), 0); });
    // The limit is put back before the first check, because a failing QCOMPARE returns from the
    // test at once and would leave the small limit to the tests after it.
    SetMaxPixels(saved);
    QCOMPARE(fromIco.images.size(), size_t(16));
    QVERIFY(sharesPixels(fromIco));
    QCOMPARE(fromProgram.images.size(), size_t(16));
    QVERIFY(sharesPixels(fromProgram));
    QCOMPARE(distinctFit, size_t(4));
    QVERIFY2(e.find("too large together") != std::string::npos, e.c_str());
    QVERIFY2(p.find("too large together") != std::string::npos, p.c_str());
  }

  // A group whose language entry leads back to its own directory holds no
  // icon: it is left out and the other groups still open.
  void selfReferencingLanguagesAreSkipped() {
    const auto ico = FileBytes("sizes.ico");
    MiniPe pe = BuildPe(true, {{3, 1, EntryData(ico, 2)}, {14, 1, GroupDir({{16, 1}})}, {14, 2, GroupDir({{16, 1}})}});
    const size_t raw = 0x200, entry = pe.at.at("language target 1");
    // The recorded place is the target field of the directory's single entry, 20 bytes in. Taking
    // off 20 and the section's file offset gives the directory's own position, and the top bit
    // makes the entry lead there.
    pe.b.put32(entry, 0x80000000u | uint32_t(entry - 20 - raw));
    QCOMPARE(CountIcons(pe.b.v.data(), pe.b.size()), 1);
    const Icon icon = ExtractIcon(pe.b.v.data(), pe.b.size(), 0);
    QCOMPARE(icon.images.size(), size_t(1));
    QCOMPARE(icon.images[0].bitCount, 24);
  }

  // Resource directories shared by many entries would make the walk take
  // the product of their sizes: such a table is refused, not walked.
  void sharedResourceDirectoriesAreRefused() {
    const auto ico = FileBytes("sizes.ico");
    std::vector<Res> res{{3, 1, EntryData(ico, 2)}};
    for (uint32_t id = 1; id <= 200; ++id) res.push_back({14, id, GroupDir({{16, 1}})});
    MiniPe pe = BuildPe(true, res);
    // Proves that 200 groups are fine by themselves, so the refusal below is due to the sharing.
    QCOMPARE(CountIcons(pe.b.v.data(), pe.b.size()), 200);
    // Every group's name entry leads to the first group's language
    // directory, which now claims as many entries as the section holds.
    const size_t raw = 0x200, langDir = pe.at.at("language target 1") - 20 - raw;
    const uint32_t sectionEnd = uint32_t(pe.b.size() - raw);
    // As many 8-byte entries as fit between the directory's header and the end of the section. The
    // count therefore stays within bounds, and the table can be refused only for the repeated
    // work: 200 names, each leading to that whole list.
    pe.b.put16(raw + langDir + 14, (sectionEnd - uint32_t(langDir) - 16) / 8);
    for (int k = 1; k <= 200; ++k) pe.b.put32(pe.at.at("name target " + std::to_string(k)), 0x80000000u | uint32_t(langDir));
    const std::string e = ErrorOf([&] { CountIcons(pe.b.v.data(), pe.b.size()); });
    QVERIFY2(e.find("over and over") != std::string::npos, e.c_str());
  }

  // korvelin-convert: icons over white at a size, and the icon count.
  void convertTool() {
    const QString tool = QStringLiteral(KV_BINARY_DIR "/korvelin-convert");
    QByteArray out;
    QCOMPARE(RunTool(tool, {"--icon-count", F("icons64.dll")}, &out), 0);
    QCOMPARE(out.trimmed(), QByteArray("3"));
    QCOMPARE(RunTool(tool, {"--icon-count", F("main.c")}, &out), 0);
    QCOMPARE(out.trimmed(), QByteArray("0"));
    const QString bmp = tmp_.filePath("icon.bmp");
    QCOMPARE(RunTool(tool, {F("icons64.exe"), bmp, "--icon-index", "1", "--icon-size", "16"}), 0);
    const QString diff = CompareToImage(Bitmap::FromQImage(QImage(bmp)), Flattened(F("disc16.png"), 0xFFFFFF, false), 1);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    QCOMPARE(RunTool(tool, {F("half.ico"), bmp, "--icon-size", "32"}), 0);
    // This pixel is transparent in the icon, so white here means that the tool fills with white,
    // not with the black of an empty picture.
    QCOMPARE(QImage(bmp).pixel(20, 20), qRgb(255, 255, 255));
    QByteArray err;
    // The program holds three icons, so index 5 must give exit code 1 and a message naming the
    // index.
    QCOMPARE(RunTool(tool, {F("icons64.exe"), bmp, "--icon-index", "5"}, nullptr, &err), 1);
    QVERIFY2(err.contains("no icon 5"), err.constData());
  }
};

QTEST_GUILESS_MAIN(TestIcons)
#include "test_icons.moc"
