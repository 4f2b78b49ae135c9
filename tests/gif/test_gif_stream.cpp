// The GIF picture object and the stream it writes, read back by our own
// small reader and by giflib and ImageMagick.
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "GifDecode.h"
#include "formats/bmp/BmpFile.h"
#include "gif/GifPicture.h"
#include "gif/Lzw.h"
#include "picture/Canvas.h"
#include "picture/Palette.h"

namespace {

uint32_t Lcg(uint32_t& s) {
  s = s * 1664525u + 1013904223u;
  return s >> 8;
}

// A smooth colour field with noise: far more than 256 colours.
Bitmap PhotoLike(int w, int h) {
  Bitmap b(w, h);
  uint32_t s = 11;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int n = int(Lcg(s) % 21) - 10;
      b.SetPixel(x, y, RGB(std::clamp(x * 255 / w + n, 0, 255), std::clamp(y * 255 / h - n, 0, 255),
                           std::clamp((x + y) * 128 / (w + h) + 60 + n, 0, 255)));
    }
  return b;
}

// An indexed bitmap with pseudo-random indices below `colours`.
Bitmap RandomIndexed(int w, int h, PixelFormat format, int colours, uint32_t seed) {
  std::vector<Colour> palette;
  uint32_t s = seed;
  for (int i = 0; i < colours; ++i) palette.push_back(Lcg(s) & 0xFFFFFF);
  Bitmap b(w, h, format, palette);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.ScanLine(y)[x] = uint8_t(Lcg(s) % uint32_t(colours));
  return b;
}

std::vector<uint8_t> IndicesOf(const Bitmap& b) {
  std::vector<uint8_t> out;
  for (int y = 0; y < b.Height(); ++y) out.insert(out.end(), b.ScanLine(y), b.ScanLine(y) + b.Width());
  return out;
}

// The colours of a bitmap as R, G, B bytes, rows from the top.
QByteArray RgbBytes(const Bitmap& b) {
  QByteArray out;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const Colour c = b.Pixel(x, y);
      out.append(char(RedOf(c)));
      out.append(char(GreenOf(c)));
      out.append(char(BlueOf(c)));
    }
  return out;
}

TGifPicture Encode(const Bitmap& b, int bits, TDitherMode mode) {
  GifDefaultColourReduction = rmQuantize;
  GifDefaultReductionBits = bits;
  GifDefaultDitherMode = mode;
  TGifPicture gif;
  gif.Assign(b);
  return gif;
}

std::vector<uint8_t> ReadFile(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

Q_DECLARE_METATYPE(Bitmap)
Q_DECLARE_METATYPE(TDitherMode)
using Bytes = std::vector<uint8_t>;
Q_DECLARE_METATYPE(Bytes)

class TestGifStream : public QObject {
  Q_OBJECT
 private slots:
  // What the header, the table and the code stream look like for each kind
  // of picture; the stream always decodes to the frame's own indices.
  void layout_data() {
    QTest::addColumn<Bitmap>("picture");
    QTest::addColumn<int>("bits");
    QTest::addColumn<TDitherMode>("mode");
    QTest::addColumn<int>("screenPacked");
    QTest::addColumn<int>("imagePacked");
    QTest::addColumn<int>("tableEntries");
    QTest::addColumn<int>("minCodeSize");
    QTest::addColumn<int>("indexLimit");  // every index below this

    const Bitmap photo = PhotoLike(45, 31);
    QTest::newRow("24-bit, 256, nearest") << photo << 8 << dmNearest << 0x77 << 0x87 << 256 << 8 << 256;
    QTest::newRow("24-bit, 256, floyd") << photo << 8 << dmFloydSteinberg << 0x77 << 0x87 << 256 << 8 << 256;
    QTest::newRow("24-bit, 256, stucki") << photo << 8 << dmStucki << 0x77 << 0x87 << 256 << 8 << 256;
    QTest::newRow("24-bit, 256, sierra") << photo << 8 << dmSierra << 0x77 << 0x87 << 256 << 8 << 256;
    QTest::newRow("24-bit, 256, burkes") << photo << 8 << dmBurkes << 0x77 << 0x87 << 256 << 8 << 256;
    QTest::newRow("24-bit, 8 colours") << photo << 3 << dmFloydSteinberg << 0x77 << 0x87 << 256 << 8 << 8;
    QTest::newRow("24-bit, 32 colours") << photo << 5 << dmStucki << 0x77 << 0x87 << 256 << 8 << 32;

    Bitmap fourBit(19, 7, PixelFormat::pf4bit, SystemPalette16());
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 19; ++x) fourBit.ScanLine(y)[x] = uint8_t((x * 3 + y) % 16);
    QTest::newRow("4-bit, 8 colours asked") << fourBit << 3 << dmFloydSteinberg << 0x33 << 0x83 << 16 << 4 << 16;
    QTest::newRow("4-bit, 256 nearest asked") << fourBit << 8 << dmNearest << 0x33 << 0x83 << 16 << 4 << 16;

    QTest::newRow("8-bit halftone") << RandomIndexed(23, 9, PixelFormat::pf8bit, 256, 3) << 3 << dmBurkes << 0x77
                                    << 0x87 << 256 << 8 << 256;
    // Two colours: one bit per index, but the code size is at least 2.
    QTest::newRow("8-bit, two colours") << RandomIndexed(17, 5, PixelFormat::pf8bit, 2, 4) << 8 << dmNearest << 0x00
                                        << 0x80 << 2 << 2 << 2;
    QTest::newRow("8-bit, 5 colours") << RandomIndexed(17, 5, PixelFormat::pf8bit, 5, 4) << 8 << dmNearest << 0x22
                                      << 0x82 << 8 << 3 << 5;
  }
  void layout() {
    QFETCH(Bitmap, picture);
    QFETCH(int, bits);
    QFETCH(TDitherMode, mode);
    QFETCH(int, screenPacked);
    QFETCH(int, imagePacked);
    QFETCH(int, tableEntries);
    QFETCH(int, minCodeSize);
    QFETCH(int, indexLimit);

    const TGifPicture gif = Encode(picture, bits, mode);
    const std::vector<uint8_t> file = gif.SaveToMemory();
    const DecodedGif d = DecodeGif(file);
    QVERIFY2(d.ok, d.error.c_str());
    QCOMPARE(d.signature, std::string("GIF87a"));
    QCOMPARE(d.screenWidth, picture.Width());
    QCOMPARE(d.screenHeight, picture.Height());
    QCOMPARE(int(d.screenPacked), screenPacked);
    QCOMPARE(int(file[11]), 0);  // background
    QCOMPARE(int(file[12]), 0);  // aspect ratio
    QCOMPARE(int(file[13]), 0x2C);  // no global table, no extension before the image
    QVERIFY(!d.hasExtension);
    QCOMPARE(d.left, 0);
    QCOMPARE(d.top, 0);
    QCOMPARE(d.width, picture.Width());
    QCOMPARE(d.height, picture.Height());
    QCOMPARE(int(d.imagePacked), imagePacked);
    QCOMPARE(int(d.localTable.size()), tableEntries);
    QCOMPARE(d.minCodeSize, minCodeSize);
    QCOMPARE(file.back(), uint8_t(0x3B));

    const Bitmap& reduced = gif.ReducedBitmap();
    QCOMPARE(reduced.Width(), picture.Width());
    QCOMPARE(d.indices, IndicesOf(reduced));
    for (uint8_t i : d.indices) QVERIFY(i < indexLimit);
    // The table holds the reduced bitmap's palette, padded with black.
    const std::vector<Colour>& palette = reduced.Palette();
    for (int i = 0; i < tableEntries; ++i)
      QCOMPARE(d.localTable[size_t(i)], i < int(palette.size()) ? palette[size_t(i)] : RGB(0, 0, 0));
    if (picture.Format() != PixelFormat::pf24bit) {
      QCOMPARE(reduced.Palette(), picture.Palette());
      QCOMPARE(IndicesOf(reduced), IndicesOf(picture));
    } else {
      QCOMPARE(int(palette.size()), 256);
    }
  }

  // One- and two-pixel-wide pictures send most shares past the edges; every
  // ditherer must drop them and still write a stream that reads back.
  void thinPictures_data() {
    QTest::addColumn<Bitmap>("picture");
    QTest::addColumn<TDitherMode>("mode");
    const std::pair<int, int> sizes[] = {{1, 9}, {9, 1}, {2, 5}, {3, 3}};
    const std::pair<const char*, TDitherMode> modes[] = {{"floyd", dmFloydSteinberg},
                                                         {"stucki", dmStucki},
                                                         {"sierra", dmSierra},
                                                         {"burkes", dmBurkes}};
    for (auto [w, h] : sizes)
      for (auto [name, mode] : modes)
        QTest::addRow("%dx%d %s", w, h, name) << PhotoLike(w, h) << mode;
  }
  void thinPictures() {
    QFETCH(Bitmap, picture);
    QFETCH(TDitherMode, mode);
    const TGifPicture gif = Encode(picture, 3, mode);
    const DecodedGif d = DecodeGif(gif.SaveToMemory());
    QVERIFY2(d.ok, d.error.c_str());
    QCOMPARE(d.indices, IndicesOf(gif.ReducedBitmap()));
    for (uint8_t i : d.indices) QVERIFY(i < 8);
  }

  // (255, 255, 255) and (250, 250, 250) share a lookup cell: one colour out.
  void twoColoursInOneCell_data() {
    QTest::addColumn<TDitherMode>("mode");
    QTest::newRow("nearest") << dmNearest;
    QTest::newRow("floyd") << dmFloydSteinberg;
    QTest::newRow("stucki") << dmStucki;
  }
  void twoColoursInOneCell() {
    QFETCH(TDitherMode, mode);
    Bitmap picture(6, 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) picture.SetPixel(x, y, (x + y) % 2 ? RGB(255, 255, 255) : RGB(250, 250, 250));
    const TGifPicture gif = Encode(picture, 8, mode);
    const DecodedGif d = DecodeGif(gif.SaveToMemory());
    QVERIFY2(d.ok, d.error.c_str());
    QCOMPARE(d.indices, std::vector<uint8_t>(30, 0));
    QCOMPARE(d.localTable[0], RGB(250, 250, 250));
  }

  void exactStreams_data() {
    QTest::addColumn<Bitmap>("picture");
    QTest::addColumn<Bytes>("expected");

    // One pixel: entry 0 is its colour, the rest black; codes clear (256),
    // 0, end (257) at 9 bits: 00 01 04 04.
    Bytes one = {'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, 0x77, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0x87};
    one.insert(one.end(), {10, 20, 30});
    one.insert(one.end(), 255 * 3, 0);
    one.insert(one.end(), {8, 4, 0x00, 0x01, 0x04, 0x04, 0, 0x3B});
    Bitmap pixel(1, 1);
    pixel.SetPixel(0, 0, RGB(10, 20, 30));
    QTest::newRow("one pixel") << pixel << one;

    QTest::newRow("empty") << Bitmap(0, 0) << Bytes{'G', 'I', 'F', '8', '7', 'a', 0, 0, 0, 0, 0, 0, 0, 0x3B};
    QTest::newRow("no height") << Bitmap(5, 0) << Bytes{'G', 'I', 'F', '8', '7', 'a', 0, 0, 0, 0, 0, 0, 0, 0x3B};

    // Four pixels of a two-colour bitmap, 0 0 0 1: min code size 2, codes
    // clear 4, 0, 6 (the string 0 0), 1 at 3 bits; code 8 is due next, so
    // the end code 5 takes 4 bits: 4 | 0 << 3 | 6 << 6 | 1 << 9 | 5 << 12 =
    // 0x5384, packed least significant byte first.
    Bitmap tiny(4, 1, PixelFormat::pf8bit, {RGB(1, 2, 3), RGB(4, 5, 6)});
    tiny.ScanLine(0)[3] = 1;
    QTest::newRow("two colours") << tiny
                                 << Bytes{'G',  'I', 'F', '8', '7', 'a', 4, 0, 1, 0, 0x00, 0, 0, 0x2C, 0, 0, 0, 0, 4,
                                          0,    1,   0,   0x80, 1,  2,   3, 4, 5, 6, 2,    2, 0x84, 0x53, 0, 0x3B};
  }
  void exactStreams() {
    QFETCH(Bitmap, picture);
    QFETCH(Bytes, expected);
    QCOMPARE(Encode(picture, 8, dmFloydSteinberg).SaveToMemory(), expected);
  }

  // Enough distinct strings to fill the table several times: the stream
  // restarts with clear codes, never gives out a code above 4094, comes in
  // full 255-byte sub-blocks, and decodes back to every index.
  void lzwAcrossTableResets_data() {
    QTest::addColumn<Bitmap>("picture");
    QTest::newRow("8-bit") << RandomIndexed(301, 97, PixelFormat::pf8bit, 256, 21);
    QTest::newRow("4-bit") << RandomIndexed(250, 211, PixelFormat::pf4bit, 16, 22);
    QTest::newRow("two colours") << RandomIndexed(400, 300, PixelFormat::pf8bit, 2, 23);
  }
  void lzwAcrossTableResets() {
    QFETCH(Bitmap, picture);
    const DecodedGif d = DecodeGif(Encode(picture, 8, dmNearest).SaveToMemory());
    QVERIFY2(d.ok, d.error.c_str());
    QCOMPARE(d.indices, IndicesOf(picture));
    QVERIFY(d.clearCodes >= 3);
    QCOMPARE(d.codes.front(), 1 << d.minCodeSize);
    QCOMPARE(d.codes.back(), (1 << d.minCodeSize) + 1);
    // No code above 4094 is ever given out.
    int highest = 0;
    for (int c : d.codes) highest = std::max(highest, c);
    QVERIFY(highest <= 4094);
    for (size_t i = 0; i + 1 < d.subBlockSizes.size(); ++i) QCOMPARE(d.subBlockSizes[i], 255);
    QVERIFY(d.subBlockSizes.back() >= 1 && d.subBlockSizes.back() <= 255);
  }

  // The table restarts when the next free code would pass 4094: after a
  // clear, the strings get the codes 6 … 4094, one more code is written,
  // and the clear code follows.
  void resetPoint() {
    // Minimum code size 2 and random symbols 0 … 3: strings stay short, so
    // the table fills after a few thousand codes.
    std::vector<uint8_t> data;
    uint32_t s = 99;
    for (int i = 0; i < 60000; ++i) data.push_back(uint8_t(Lcg(s) & 3));
    std::vector<uint8_t> stream;
    AppendLzwImageData(stream, data.data(), data.size(), 2);
    // Wrap it in a minimal file so the shared reader decodes it.
    Bytes file = {'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0x81};
    file.insert(file.end(), 12, 0);
    file.insert(file.end(), stream.begin(), stream.end());
    file.push_back(0x3B);
    const DecodedGif d = DecodeGif(file);
    QVERIFY2(d.ok, d.error.c_str());
    QCOMPARE(d.indices, data);
    // Count the codes from the first clear to the second: 1 clear, then
    // one code per string given out (6 … 4094) plus the one before the reset.
    size_t second = 1;
    while (d.codes[second] != 4) ++second;
    QCOMPARE(int(second), 1 + (4094 - 6 + 1) + 1);
  }

  void defaultsAreCopiedAtCreation() {
    GifDefaultColourReduction = rmQuantize;
    GifDefaultReductionBits = 4;
    GifDefaultDitherMode = dmSierra;
    GifDefaultCompression = gcLZW;
    TGifPicture gif;
    GifDefaultReductionBits = 8;
    GifDefaultDitherMode = dmNearest;
    QCOMPARE(int(gif.colourReduction), int(rmQuantize));
    QCOMPARE(gif.reductionBits, 4);
    QCOMPARE(int(gif.ditherMode), int(dmSierra));
    QCOMPARE(int(gif.compression), int(gcLZW));
    gif.Assign(PhotoLike(30, 20));
    const DecodedGif d = DecodeGif(gif.SaveToMemory());
    QVERIFY2(d.ok, d.error.c_str());
    for (uint8_t i : d.indices) QVERIFY(i < 16);
    // Assigning again replaces the sub-image.
    gif.Assign(Bitmap(3, 2));
    QCOMPARE(int(gif.Frames().size()), 1);
    QCOMPARE(gif.Width(), 3);
    QCOMPARE(gif.ReducedBitmap().Pixel(2, 1), RGB(255, 255, 255));
  }

  void drawShowsTheReducedBitmap() {
    const TGifPicture gif = Encode(PhotoLike(20, 12), 3, dmFloydSteinberg);
    Bitmap target(24, 14);
    Canvas canvas(target);
    gif.Draw(canvas, 0, 0);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 20; ++x) QCOMPARE(target.Pixel(x, y), gif.ReducedBitmap().Pixel(x, y));
    QCOMPARE(target.Pixel(21, 13), RGB(255, 255, 255));
  }

  void files() {
    QTemporaryDir dir;
    const TGifPicture gif = Encode(PhotoLike(16, 16), 8, dmFloydSteinberg);
    const std::string path = (dir.path() + "/out.gif").toStdString();
    gif.SaveToFile(path);
    QCOMPARE(ReadFile(dir.path() + "/out.gif"), gif.SaveToMemory());

    const std::string missing = (dir.path() + "/no/such/folder/out.gif").toStdString();
    try {
      gif.SaveToFile(missing);
      QFAIL("no error for a folder that does not exist");
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      QVERIFY2(what.find(missing) != std::string::npos, what.c_str());
      QVERIFY2(what.find("No such file or directory") != std::string::npos, what.c_str());
    }
    // A full disk is an error too, not a silently short file.
    if (QFile::exists("/dev/full")) QVERIFY_THROWS_EXCEPTION(std::runtime_error, gif.SaveToFile("/dev/full"));
  }

  // korvelin-convert writes GIF with --colours and --dither, and refuses
  // values it does not know.
  void convertTool() {
    const QString tool = QStringLiteral(KV_BINARY_DIR "/korvelin-convert");
    if (!QFile::exists(tool)) QSKIP("korvelin-convert is not built");
    QTemporaryDir dir;
    const Bitmap photo = PhotoLike(40, 30);
    WriteBmpFile(photo, (dir.path() + "/in.bmp").toStdString());
    auto run = [&](const QStringList& options, QByteArray* err = nullptr) {
      QProcess p;
      p.start(tool, QStringList{dir.path() + "/in.bmp", dir.path() + "/out.gif"} + options);
      p.waitForFinished(60000);
      if (err) *err = p.readAllStandardError();
      return p.exitCode();
    };
    QCOMPARE(run({"--colours", "16", "--dither", "stucki"}), 0);
    DecodedGif d = DecodeGif(ReadFile(dir.path() + "/out.gif"));
    QVERIFY2(d.ok, d.error.c_str());
    QCOMPARE(d.indices, IndicesOf(Encode(photo, 4, dmStucki).ReducedBitmap()));
    QCOMPARE(run({}), 0);  // 256 colours, Floyd–Steinberg
    d = DecodeGif(ReadFile(dir.path() + "/out.gif"));
    QCOMPARE(d.indices, IndicesOf(Encode(photo, 8, dmFloydSteinberg).ReducedBitmap()));
    QByteArray err;
    QCOMPARE(run({"--colours", "100"}, &err), 1);
    QVERIFY2(err.contains("--colours"), err.constData());
    QCOMPARE(run({"--dither", "atkinson"}, &err), 1);
    QVERIFY2(err.contains("--dither"), err.constData());
    // The refined palette on request; the octree one by name is the default.
    QCOMPARE(run({"--palette", "octree"}), 0);
    QCOMPARE(DecodeGif(ReadFile(dir.path() + "/out.gif")).indices, IndicesOf(Encode(photo, 8, dmFloydSteinberg).ReducedBitmap()));
    QCOMPARE(run({"--colours", "16", "--palette", "refined"}), 0);
    d = DecodeGif(ReadFile(dir.path() + "/out.gif"));
    QCOMPARE(d.indices, IndicesOf(ReduceColors(photo, rmQuantize, dmFloydSteinberg, 4, true)));
    QCOMPARE(run({"--palette", "median"}, &err), 1);
    QVERIFY2(err.contains("--palette"), err.constData());
  }

  // A GIF holds at most 65535 pixels a side: a clear error, not a file with
  // a wrapped size.
  void tooWide() {
    TGifPicture gif = Encode(Bitmap(1, 1), 8, dmNearest);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, gif.Assign(Bitmap(65536, 1)));
  }

  // giflib and ImageMagick decode what we write to exactly the colours of
  // our reduced bitmap.
  void otherDecoders_data() {
    QTest::addColumn<Bitmap>("picture");
    QTest::addColumn<int>("bits");
    QTest::addColumn<TDitherMode>("mode");
    QTest::addColumn<int>("compression");
    QTest::newRow("photo, 256, floyd") << PhotoLike(97, 61) << 8 << dmFloydSteinberg << int(gcLZW);
    QTest::newRow("photo, 16, stucki") << PhotoLike(64, 40) << 4 << dmStucki << int(gcLZW);
    QTest::newRow("photo, 8, burkes") << PhotoLike(33, 70) << 3 << dmBurkes << int(gcLZW);
    QTest::newRow("table resets") << RandomIndexed(301, 97, PixelFormat::pf8bit, 256, 31) << 8 << dmNearest
                                  << int(gcLZW);
    QTest::newRow("4-bit") << RandomIndexed(250, 111, PixelFormat::pf4bit, 16, 32) << 8 << dmNearest << int(gcLZW);
    QTest::newRow("two colours") << RandomIndexed(400, 300, PixelFormat::pf8bit, 2, 33) << 8 << dmNearest
                                 << int(gcLZW);
    QTest::newRow("literal codes") << PhotoLike(50, 30) << 8 << dmSierra << int(gcRLE);
    QTest::newRow("literal codes, two colours") << RandomIndexed(40, 30, PixelFormat::pf8bit, 2, 34) << 8
                                                << dmNearest << int(gcRLE);
  }
  void otherDecoders() {
    QFETCH(Bitmap, picture);
    QFETCH(int, bits);
    QFETCH(TDitherMode, mode);
    QFETCH(int, compression);
    GifDefaultCompression = TGifCompression(compression);
    const TGifPicture gif = Encode(picture, bits, mode);
    GifDefaultCompression = gcLZW;
    QTemporaryDir dir;
    const QString path = dir.path() + "/x.gif";
    gif.SaveToFile(path.toStdString());
    const QByteArray expected = RgbBytes(gif.ReducedBitmap());
    const DecodedGif own = DecodeGif(ReadFile(path));
    QVERIFY2(own.ok, own.error.c_str());

    const QString gif2rgb = QStandardPaths::findExecutable("gif2rgb");
    const QString convert = QStandardPaths::findExecutable("convert");
    if (gif2rgb.isEmpty() && convert.isEmpty()) QSKIP("neither giflib's gif2rgb nor ImageMagick's convert is installed");
    if (!gif2rgb.isEmpty()) {
      QProcess p;
      p.start(gif2rgb, {"-1", "-o", dir.path() + "/x.rgb", path});
      QVERIFY(p.waitForFinished(60000));
      QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
      QFile out(dir.path() + "/x.rgb");
      QVERIFY(out.open(QIODevice::ReadOnly));
      QVERIFY2(out.readAll() == expected, "gif2rgb decodes other colours");
    }
    if (!convert.isEmpty()) {
      QProcess p;
      p.start(convert, {path, "-depth", "8", "rgb:-"});
      QVERIFY(p.waitForFinished(60000));
      QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
      QVERIFY2(p.readAllStandardOutput() == expected, "ImageMagick decodes other colours");
    }
  }
};

QTEST_MAIN(TestGifStream)
#include "test_gif_stream.moc"
