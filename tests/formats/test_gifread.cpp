#include <QTemporaryDir>
#include <QtTest>

#include "formats/GifRead.h"
#include "support_formats.h"

using namespace formats;

namespace {

// A GIF whose first image is coded with the given LZW codes, each packed at
// the width a decoder expects at that point.
std::vector<uint8_t> CodedGif(int screenW, int screenH, int left, int top, int w, int h, const std::vector<Colour>& table,
                              const std::vector<int>& codes, int minCodeSize, int transparent = -1,
                              bool interlaced = false) {
  Bytes b;
  b.str("GIF89a").u16(unsigned(screenW)).u16(unsigned(screenH));
  // The file stores the table size as a power of two: 2 << bits entries. Two colours give bits 0,
  // three or four give bits 1, and 256 give bits 7; the entries beyond the given table are written
  // as black.
  int bits = 0;
  while ((2 << bits) < int(table.size())) ++bits;
  b.u8(0x80 | unsigned(bits)).u8(0).u8(0);
  for (size_t i = 0; i < (size_t(2) << bits); ++i) {
    const Colour c = i < table.size() ? table[i] : 0;
    b.u8(unsigned(RedOf(c))).u8(unsigned(GreenOf(c))).u8(unsigned(BlueOf(c)));
  }
  // Graphic control extension: the 1 in its flags byte says that the transparent index is valid.
  // It has to stand before the image descriptor, because it applies to the image that follows.
  if (transparent >= 0) b.u8(0x21).u8(0xF9).u8(4).u8(1).u16(0).u8(unsigned(transparent)).u8(0);
  b.u8(0x2C).u16(unsigned(left)).u16(unsigned(top)).u16(unsigned(w)).u16(unsigned(h)).u8(interlaced ? 0x40 : 0);
  b.u8(unsigned(minCodeSize));
  std::vector<uint8_t> data;
  uint32_t acc = 0;
  // Codes start one bit wider than the minimum code size, and the first free table entry comes
  // after the clear and end codes. For size 2 that is width 3, clear 4, end 5 and next 6.
  int n = 0, width = minCodeSize + 1, next = (1 << minCodeSize) + 2;
  bool first = true;
  for (int c : codes) {
    // Codes are packed from the lowest bit up, so a new code goes above the n bits still waiting,
    // and full bytes leave from the bottom.
    acc |= uint32_t(c) << n;
    n += width;
    while (n >= 8) data.push_back(uint8_t(acc)), acc >>= 8, n -= 8;
    // A clear code is itself written at the old width; only the codes after it go back to the
    // starting width.
    if (c == (1 << minCodeSize)) {
      width = minCodeSize + 1, next = (1 << minCodeSize) + 2, first = true;
    } else if (first) {
      // The first code after a clear has no predecessor to be joined with, so a decoder adds no
      // table entry for it and next must stay where it is.
      first = false;
    } else if (next < 4096 && ++next == (1 << width) && width < 12) {
      // The width grows as soon as the next free entry no longer fits. With size 2 the codes 0, 6,
      // 7 move next from 6 to 7 to 8, so whatever follows the 7 is written in 4 bits. It stops at
      // 12 bits, the widest code GIF allows.
      ++width;
    }
  }
  if (n) data.push_back(uint8_t(acc));
  // Image data is cut into blocks of at most 255 bytes, since one byte holds each length. An empty
  // code list writes no block here, just the zero terminator below.
  for (size_t i = 0; i < data.size(); i += 255) {
    const size_t len = std::min<size_t>(255, data.size() - i);
    b.u8(unsigned(len));
    b.v.insert(b.v.end(), data.begin() + long(i), data.begin() + long(i + len));
  }
  b.u8(0).u8(0x3B);
  return b.v;
}

// Literal codes for the indices, with a clear code often enough that the
// code width never grows.
std::vector<int> Literals(const std::vector<uint8_t>& indices, int minCodeSize, bool end = true) {
  const int clear = 1 << minCodeSize;
  // The longest run of literals that keeps next below the point where the width would grow. Size 2
  // gives 8 - 4 - 3 = 1, a clear before each index; size 8 gives 512 - 256 - 3 = 253.
  const int run = (1 << (minCodeSize + 1)) - clear - 3;
  std::vector<int> codes;
  for (size_t i = 0; i < indices.size(); ++i) {
    if (i % size_t(run) == 0) codes.push_back(clear);
    codes.push_back(indices[i]);
  }
  if (end) codes.push_back(clear + 1);
  return codes;
}

GifPicture Decode(const std::vector<uint8_t>& v) { return DecodeGif(v.data(), v.size()); }

}  // namespace

class TestGifRead : public QObject {
  Q_OBJECT
  QString dir_;

 private slots:
  void initTestCase() {
    QString error;
    dir_ = MakeFixtures("gif", &error);
    QVERIFY2(!dir_.isEmpty(), qPrintable(error));
  }

  // Files written by ImageMagick read as ImageMagick shows their first
  // image flattened on white, and stay 8-bit.
  void readsLikeImageMagick_data() {
    QTest::addColumn<QString>("name");
    for (const char* n : {"plain", "interlaced", "transparent", "offset", "animated", "twocolour"}) QTest::newRow(n) << QString(n);
  }
  void readsLikeImageMagick() {
    QFETCH(QString, name);
    const GifPicture gif = ReadGifFile((dir_ + "/" + name + ".gif").toStdString());
    // White has to match the colour the reference pictures were flattened on, or the transparent
    // and uncovered pixels would differ.
    const Bitmap b = gif.Render(0xFFFFFF);
    QCOMPARE(b.Format(), PixelFormat::pf8bit);
    const QString diff = CompareToImage(b, QImage(dir_ + "/" + name + ".ref.ppm"));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
  }

  void keepsTheFilesPalette() {
    const std::vector<Colour> table{RGB(1, 2, 3), RGB(40, 50, 60), RGB(255, 0, 7), RGB(9, 8, 7)};
    const Bitmap b = Decode(CodedGif(2, 2, 0, 0, 2, 2, table, Literals({3, 2, 1, 0}, 2), 2)).Render();
    QCOMPARE(b.Format(), PixelFormat::pf8bit);
    QCOMPARE(b.Palette(), table);
    QCOMPARE(b.Index(0, 0), 3);
    QCOMPARE(b.Index(1, 1), 0);
  }

  // Transparency shows the background asked for, or leaves a target as it was.
  void transparencyShowsTheBackground() {
    // Index 1 is the transparent one, so the middle of the three pixels is a hole between two red
    // ones. Render fills it with the colour asked for; Draw at (2, 1) must skip it, leaving the
    // target's green at (3, 1).
    const auto v = CodedGif(3, 1, 0, 0, 3, 1, {RGB(255, 0, 0), RGB(0, 0, 255)}, Literals({0, 1, 0}, 2), 2, 1);
    const GifPicture gif = Decode(v);
    QCOMPARE(gif.transparentIndex, 1);
    const Bitmap shown = gif.Render(RGB(1, 2, 3));
    QCOMPARE(shown.Pixel(0, 0), RGB(255, 0, 0));
    QCOMPARE(shown.Pixel(1, 0), RGB(1, 2, 3));
    Bitmap target(5, 2);
    target.Fill(RGB(0, 200, 0));
    gif.Draw(target, 2, 1);
    QCOMPARE(target.Pixel(2, 1), RGB(255, 0, 0));
    QCOMPARE(target.Pixel(3, 1), RGB(0, 200, 0));
    QCOMPARE(target.Pixel(4, 1), RGB(255, 0, 0));
    QCOMPARE(target.Pixel(2, 0), RGB(0, 200, 0));
  }

  // A full 256-colour table with the screen not covered needs 24 bits.
  void fullTableWithUncoveredScreenIs24Bit() {
    std::vector<Colour> table(256);
    for (int i = 0; i < 256; ++i) table[size_t(i)] = RGB(i, 0, 255 - i);
    // The 2 x 1 image leaves most of the 4 x 2 screen open, and white is not among the 256
    // colours. No palette entry is free for it, so an 8-bit result could not show the background.
    const auto v = CodedGif(4, 2, 1, 1, 2, 1, table, Literals({10, 200}, 8), 8);
    const Bitmap b = Decode(v).Render(0xFFFFFF);
    QCOMPARE(b.Format(), PixelFormat::pf24bit);
    QCOMPARE(b.Pixel(1, 1), RGB(10, 0, 245));
    QCOMPARE(b.Pixel(2, 1), RGB(200, 0, 55));
    QCOMPARE(b.Pixel(0, 0), 0xFFFFFFu);
    QCOMPARE(b.Pixel(3, 1), 0xFFFFFFu);
  }

  // A first image reaching past a smaller screen grows the screen: no pixel is lost.
  void imagePastTheScreenGrowsIt() {
    // The image starts at column 1 and is 3 wide and 2 high, so the 2 x 1 screen must become 4 x
    // 2. Column 0 stays uncovered and shows the background.
    const auto v = CodedGif(2, 1, 1, 0, 3, 2, {RGB(0, 0, 255), RGB(255, 0, 0)}, Literals({0, 1, 0, 1, 1, 1}, 2), 2);
    const GifPicture gif = Decode(v);
    QCOMPARE(gif.width, 4);
    QCOMPARE(gif.height, 2);
    const Bitmap b = gif.Render(0xFFFFFF);
    QCOMPARE(b.Pixel(0, 0), 0xFFFFFFu);
    QCOMPARE(b.Pixel(3, 0), RGB(0, 0, 255));
    QCOMPARE(b.Pixel(3, 1), RGB(255, 0, 0));
  }

  // An image of no pixels, or whose data holds none, draws nothing: the
  // screen shows its background.
  void imagesWithoutPixelsDrawNothing_data() {
    QTest::addColumn<std::vector<uint8_t>>("bytes");
    const std::vector<Colour> t{RGB(255, 0, 0), RGB(0, 0, 255), 0, 0};
    QTest::newRow("no width") << CodedGif(4, 3, 0, 0, 0, 3, t, {4, 5}, 2);
    QTest::newRow("no height") << CodedGif(4, 3, 1, 1, 2, 0, t, {4, 5}, 2);
    QTest::newRow("clear and end codes only") << CodedGif(4, 3, 0, 0, 4, 3, t, {4, 5}, 2);
    const auto noBlocks = CodedGif(4, 3, 0, 0, 4, 3, t, {}, 2);
    QTest::newRow("no data blocks") << noBlocks;
    auto noCodeSize = noBlocks;
    // With no codes the file ends in 2, 0, 0x3B: code size, block terminator, trailer. Taking out
    // the first two puts the trailer directly after the descriptor.
    noCodeSize.erase(noCodeSize.end() - 3, noCodeSize.end() - 1);
    QTest::newRow("trailer after the descriptor") << noCodeSize;
  }
  void imagesWithoutPixelsDrawNothing() {
    QFETCH(std::vector<uint8_t>, bytes);
    const GifPicture gif = Decode(bytes);
    QCOMPARE(gif.width, 4);
    QCOMPARE(gif.height, 3);
    const Bitmap shown = gif.Render(RGB(0, 255, 0));
    Bitmap target(4, 3);
    target.Fill(RGB(1, 2, 3));
    gif.Draw(target, 0, 0);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) {
        QCOMPARE(shown.Pixel(x, y), RGB(0, 255, 0));
        QCOMPARE(target.Pixel(x, y), RGB(1, 2, 3));
      }
  }

  // A large screen must be painted by its images, not made of background
  // alone: refused before the picture is made, unless a later image covers it.
  void largeScreensNeedTheirImages() {
    const std::vector<Colour> t{0, 0xFFFFFF, 0, 0};
    // One dot on 18,000,000 pixels: the file is tiny, but the picture it asks for is not.
    auto oneDot = CodedGif(4500, 4000, 0, 0, 1, 1, t, Literals({1}, 2), 2);
    const std::string e = ErrorOf([&] { Decode(oneDot); });
    QVERIFY2(e.find("4500 x 4000 pixels is far larger than its images") != std::string::npos, e.c_str());
    oneDot.pop_back();  // the trailer
    Bytes b;
    // A second image as large as the screen is appended where the trailer stood. It must be
    // counted when the size is judged, but not painted: the corner checked below still has the
    // white background, not the black of table entry 0.
    b.raw(oneDot).u8(0x2C).u16(0).u16(0).u16(4500).u16(4000).u8(0).u8(2);
    for (int i = 0; i < 5; ++i) b.u8(255).pad(b.size() + 255);  // data enough for the whole screen
    b.u8(0).u8(0x3B);
    const GifPicture gif = Decode(b.v);
    QCOMPARE(gif.width, 4500);
    QCOMPARE(gif.Render(0xFFFFFF).Pixel(4499, 3999), 0xFFFFFFu);
  }

  // Codes that repeat the previous string plus its own first byte (the
  // code not yet in the table), across the growth of the code width.
  void decodesRealLzw() {
    // clear, 0, 6 (= "00"), 7 (= "000"): six zeros, the width grows to 4 bits; then 1 and end.
    const auto v = CodedGif(7, 1, 0, 0, 7, 1, {0, 0xFFFFFF, 0, 0}, {4, 0, 6, 7, 1, 5}, 2);
    const Bitmap b = Decode(v).frame;
    for (int x = 0; x < 6; ++x) QCOMPARE(b.Index(x, 0), 0);
    QCOMPARE(b.Index(6, 0), 1);
  }

  void interlacedRowsFindTheirPlaces() {
    std::vector<uint8_t> indices;
    // The order in which ten interlaced rows are stored: every eighth from 0, every eighth from 4,
    // every fourth from 2, then the odd ones. Each row holds its own number modulo 4, so a row put
    // in the wrong place usually shows a wrong index.
    const int order[10] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
    for (int row : order) indices.push_back(uint8_t(row % 4)), indices.push_back(uint8_t(row % 4));
    const auto v = CodedGif(2, 10, 0, 0, 2, 10, {0, 1, 2, 3}, Literals(indices, 2), 2, -1, true);
    const Bitmap b = Decode(v).frame;
    for (int y = 0; y < 10; ++y) QCOMPARE(b.Index(1, y), y % 4);
  }

  void indicesPastTheTableShowBlack() {
    // A minimum code size of 2 can express indices 0 to 3, while the table has just two colours,
    // so index 3 is a valid code without a colour.
    const auto v = CodedGif(2, 1, 0, 0, 2, 1, {RGB(9, 9, 9), RGB(8, 8, 8)}, Literals({0, 3}, 2), 2);
    const Bitmap b = Decode(v).Render();
    QCOMPARE(b.Pixel(1, 0), 0u);
  }

  // Code sizes past 8 bits: literal codes beyond 255 and codes 12 bits wide
  // from the start. The file's code table fills to its last code and the
  // codes go on without a clear code.
  void codeSizesUpToEleven() {
    const GifPicture gif = ReadGifFile(KV_TEST_DATA "/gif/max-codes-11.gif");
    QCOMPARE(gif.width, 100);
    QCOMPARE(gif.height, 100);
    const Bitmap b = gif.Render();
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        const int i = ((x * 31 + y * 17) ^ (x * y)) & 255;
        if (b.Pixel(x, y) != RGB(i, 255 - i, (i * 5) & 255))
          QFAIL(qPrintable(QString("pixel (%1, %2) is wrong").arg(x).arg(y)));
      }
    // A literal past every table shows black, in a small table and in a
    // full one (its darkest colour).
    for (int size : {9, 10, 11}) {
      const int beyond = (1 << size) - 1;
      const Bitmap small = Decode(CodedGif(3, 1, 0, 0, 3, 1, {RGB(9, 9, 9), RGB(200, 0, 0)},
                                           Literals({1, 0, 1}, size), size)).Render();
      QCOMPARE(small.Pixel(0, 0), RGB(200, 0, 0));
      std::vector<int> codes = {1 << size, 1, beyond, 0, (1 << size) + 1};
      const Bitmap past = Decode(CodedGif(3, 1, 0, 0, 3, 1, {RGB(9, 9, 9), RGB(200, 0, 0)}, codes, size)).Render();
      QCOMPARE(past.Pixel(1, 0), 0u);
      QCOMPARE(past.Pixel(2, 0), RGB(9, 9, 9));
      std::vector<Colour> full(256);
      for (int i = 0; i < 256; ++i) full[size_t(i)] = RGB(255 - i / 2, 200, 255);
      QCOMPARE(Decode(CodedGif(3, 1, 0, 0, 3, 1, full, codes, size)).Render().Pixel(1, 0), RGB(128, 200, 255));
    }
  }

  // korvelin-convert shows transparent pixels white, and says why a file fails.
  void convertTool() {
    const QString tool = QStringLiteral(KV_BINARY_DIR "/korvelin-convert");
    QTemporaryDir tmp;
    const QString bmp = tmp.filePath("t.bmp");
    QCOMPARE(RunTool(tool, {dir_ + "/transparent.gif", bmp}), 0);
    const QString diff = CompareToImage(Bitmap::FromQImage(QImage(bmp)), QImage(dir_ + "/transparent.ref.ppm"));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    const QString bad = tmp.filePath("bad.gif");
    // The first 200 bytes keep the signature intact, so the tool must recognise a GIF and report
    // it as damaged, with exit code 1.
    WriteBytes(bad, ReadBytes(dir_ + "/plain.gif").left(200));
    QByteArray err;
    QCOMPARE(RunTool(tool, {bad, bmp}, nullptr, &err), 1);
    QVERIFY2(err.contains("Damaged GIF file"), err.constData());
  }

  void damagedFilesAreRefused_data() {
    QTest::addColumn<std::vector<uint8_t>>("bytes");
    QTest::addColumn<QString>("message");
    const std::vector<Colour> t{0, 0xFFFFFF, 0, 0};
    // The cuts below rely on this layout: 13 bytes of header, 12 of colour table up to 25, 10 of
    // descriptor up to 35, then the code size byte. The thirteen 3-bit codes take 39 bits, so 5
    // data bytes and 44 bytes in all; cutting off 5 leaves 2 of the data bytes.
    const auto good = CodedGif(3, 2, 0, 0, 3, 2, t, Literals({0, 1, 0, 1, 0, 1}, 2), 2);
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + long(n)); };
    QTest::newRow("not a GIF") << std::vector<uint8_t>{'B', 'M', 1, 2, 3, 4, 5} << "Not a GIF";
    QTest::newRow("other version") << std::vector<uint8_t>{'G', 'I', 'F', '8', '8', 'a', 1, 0, 1, 0, 0, 0, 0} << "version 88a";
    QTest::newRow("unprintable version") << std::vector<uint8_t>{'G', 'I', 'F', '8', 1, 0xFF, 1, 0, 1, 0, 0, 0, 0} << "version 8\\x01\\xFF";
    QTest::newRow("cut header") << cut(9) << "header";
    QTest::newRow("cut colour table") << cut(17) << "colour table";
    QTest::newRow("cut before the image") << cut(25) << "before its first image";
    QTest::newRow("cut in the descriptor") << cut(28) << "descriptor";
    QTest::newRow("cut in the data") << cut(good.size() - 5) << "truncated";
    auto noImage = cut(25);
    noImage.push_back(0x3B);
    QTest::newRow("no image") << noImage << "no image";
    auto unknown = cut(25);
    unknown.push_back(0x99);
    QTest::newRow("unknown block") << unknown << "unknown block";
    // Three indices and an end code for an image of six pixels.
    QTest::newRow("ends early") << CodedGif(3, 2, 0, 0, 3, 2, t, Literals({0, 1, 0}, 2), 2) << "ends before";
    // After the clear code 4 the table holds only the literals 0 to 3, so 6 cannot come first. In
    // the next row 6 would be allowed after the 1, being the entry about to be made, but 7 lies
    // one past it.
    QTest::newRow("undefined first code") << CodedGif(3, 1, 0, 0, 3, 1, t, {4, 6, 5}, 2) << "invalid LZW";
    QTest::newRow("code past the table") << CodedGif(3, 1, 0, 0, 3, 1, t, {4, 1, 7, 5}, 2) << "invalid LZW";
    QTest::newRow("absurd size") << CodedGif(65535, 65535, 0, 0, 65535, 65535, t, {4, 0, 5}, 2) << "";
    QTest::newRow("no pixels") << CodedGif(0, 0, 0, 0, 0, 0, t, {4, 5}, 2) << "no pixels";
    auto codeSize = CodedGif(3, 1, 0, 0, 3, 1, t, Literals({0, 1, 0}, 2), 2);
    codeSize[13 + 12 + 10] = 12;  // LZW minimum code size byte
    QTest::newRow("code size") << codeSize << "code size";
  }
  void damagedFilesAreRefused() {
    QFETCH(std::vector<uint8_t>, bytes);
    QFETCH(QString, message);
    const std::string e = ErrorOf([&] { Decode(bytes); });
    QVERIFY2(e != "<no error>" && !e.empty(), e.c_str());
    QVERIFY2(QString::fromStdString(e).contains(message), e.c_str());
  }
};

QTEST_GUILESS_MAIN(TestGifRead)
#include "test_gifread.moc"
