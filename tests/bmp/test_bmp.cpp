// BMP writing and reading: round trips in the three written formats, the
// layouts the writer never makes, damaged and truncated data, absurd sizes
// and failing writes.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <random>

#include "formats/bmp/BmpFile.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with this macro; Clang answers through __has_feature
// instead. The two branches lead to one name, so the rest of the file tests a single condition.
#define KV_HAVE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The query sits in an #if of its own, because a compiler without __has_feature could not parse it
// on the same line as the defined() test.
#define KV_HAVE_ASAN 1
#endif
#endif
#ifdef KV_HAVE_ASAN
// The sanitizer runtime reports every allocation to this hook.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace {

using Bytes = std::vector<uint8_t>;

// Stores the low 16 bits little-endian, so 0x1234 becomes 34 12, and drops higher bits. The vector
// is not grown: `at + 1` must already lie inside it.
void Put16(Bytes& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
// As Put16, for four bytes. A negative int cast to uint32_t arrives as its two's complement, which
// is how the fixtures write a negative width or height.
void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// A hand-built BMP file: file header, a 40-byte (or 12-byte core, or V4)
// header, optional masks after it, the colour table and the bits.
struct Fixture {
  // The defaults describe a 1 x 1 uncompressed 24-bit picture but supply no pixels; a test that
  // wants a readable file must fill `bits`, row padding included. No field is checked against
  // another, so contradictory headers can be built on purpose.
  int headerSize = 40;
  int32_t width = 1, height = 1;
  int planes = 1, bpp = 24;
  uint32_t compression = 0;
  uint32_t sizeImage = 0;
  uint32_t clrUsed = 0;
  std::vector<uint32_t> masks;     // written after a 40-byte header, inside a V4 one
  std::vector<Colour> palette;     // written as B, G, R(, 0)
  Bytes bits;
  size_t gap = 0;                  // unused bytes between the colour table and the bits

  // Builds the packed DIB, that is, the file without its 14-byte file header. The buffer starts
  // zeroed, so header fields not written here, such as the resolution, read as 0.
  Bytes Dib() const {
    const size_t entry = headerSize == 12 ? 3 : 4;
    // Behind a 40-byte header the masks take up room of their own. A V4 header has its mask fields
    // inside, so no bytes are added for it.
    const size_t maskBytes = headerSize == 40 ? masks.size() * 4 : 0;
    Bytes b(size_t(headerSize) + maskBytes + palette.size() * entry + gap, 0);
    Put32(b, 0, uint32_t(headerSize));
    if (headerSize == 12) {
      Put16(b, 4, uint32_t(width));
      Put16(b, 6, uint32_t(height));
      Put16(b, 8, uint32_t(planes));
      Put16(b, 10, uint32_t(bpp));
    } else {
      Put32(b, 4, uint32_t(width));
      Put32(b, 8, uint32_t(height));
      Put16(b, 12, uint32_t(planes));
      Put16(b, 14, uint32_t(bpp));
      Put32(b, 16, compression);
      Put32(b, 20, sizeImage);
      Put32(b, 32, clrUsed);
      // Offset 40 serves both cases: it is the first byte after a 40-byte header and the first
      // mask field inside a V4 one.
      for (size_t i = 0; i < masks.size(); ++i) Put32(b, 40 + 4 * i, masks[i]);
    }
    size_t at = size_t(headerSize) + maskBytes;
    for (Colour c : palette) {
      b[at] = uint8_t(BlueOf(c));
      b[at + 1] = uint8_t(GreenOf(c));
      b[at + 2] = uint8_t(RedOf(c));
      // With 4-byte entries the step passes over a fourth byte that keeps its initial 0; core
      // headers have 3-byte entries and no such byte.
      at += entry;
    }
    b.insert(b.end(), bits.begin(), bits.end());
    return b;
  }
  // Puts the file header before the DIB, with size and pixel offset computed from what is really
  // there. Tests that need a wrong value patch the returned bytes afterwards.
  Bytes File() const {
    const Bytes dib = Dib();
    Bytes b(14, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, uint32_t(14 + dib.size()));
    // Counted back from the end, so masks, palette and gap are all included. With a 40-byte
    // header, two colours and 8 bytes of pixels the DIB has 56 bytes and the offset is 14 + 56 - 8
    // = 62.
    Put32(b, 10, uint32_t(14 + dib.size() - bits.size()));
    b.insert(b.end(), dib.begin(), dib.end());
    return b;
  }
};

Bitmap Read(const Bytes& b) { return ReadBmp(b.data(), b.size()); }

// The message of the error reading `b` raises, or "" when it is read.
QString Refusal(const Bytes& b) {
  // Just std::runtime_error counts as a refusal. Another exception, for example std::bad_alloc
  // from an oversized allocation, passes through and fails the calling test.
  try {
    Read(b);
  } catch (const std::runtime_error& e) {
    return QString::fromUtf8(e.what());
  }
  return {};
}

// Palette indices by row, top row first whatever the order in the file, so that a test can compare
// the whole picture with a literal table.
std::vector<std::vector<int>> Indices(const Bitmap& b) {
  std::vector<std::vector<int>> rows(size_t(b.Height()));
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) rows[size_t(y)].push_back(b.Index(x, y));
  return rows;
}

// The same arguments give the same picture on each run, as std::mt19937 has a fixed output
// sequence. For the indexed formats `paletteSize` must not be 0, since it is the divisor below;
// for 24-bit it is ignored.
Bitmap RandomBitmap(PixelFormat format, int width, int height, size_t paletteSize, uint32_t seed) {
  std::mt19937 rng(seed);
  if (format == PixelFormat::pf24bit) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) b.SetPixel(x, y, rng() & 0xFFFFFF);
    return b;
  }
  std::vector<Colour> palette(paletteSize);
  for (Colour& c : palette) c = rng() & 0xFFFFFF;
  Bitmap b(width, height, format, palette);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.SetIndex(x, y, int(rng() % paletteSize));
  return b;
}

#ifdef KV_HAVE_ASAN
// Largest single request seen since the last reset, not a running total. It is atomic because the
// hook runs in whichever thread allocates.
std::atomic<size_t> largestAllocation{0};
void OnMalloc(const volatile void*, size_t size) {
  size_t seen = largestAllocation.load();
  // A failed exchange reloads `seen`, so the loop ends once this size is stored or another thread
  // has stored one at least as large. Nothing here may allocate, as that would enter the hook
  // again.
  while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
  }
}
// Frees don't lower the maximum; the function exists because the hooks are installed as a pair.
void OnFree(const volatile void*) {}
#endif

}  // namespace

// Qt Test runs each private slot as a test of its own. A slot whose name ends in _data fills a
// table first, and the slot without that ending then runs once for each row, getting its values
// through QFETCH.
class TestBmp : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
#ifdef KV_HAVE_ASAN
    // Installed once for the whole run, so `largestAllocation` also records other tests. A test
    // that reads it has to reset it first.
    __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
#endif
  }

  // --- round trips ---

  void roundTrip_data() {
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("paletteSize");
    // Widths cover every row padding of each format.
    QTest::newRow("4-bit 1x1") << 4 << 1 << 1 << 16;
    // Row padding worked out: 7 pixels of 4 bits take 4 bytes and need no padding, 9 pixels take 5
    // bytes and are padded to 8.
    QTest::newRow("4-bit 7x3") << 4 << 7 << 3 << 16;
    // A palette shorter than the format allows; the file stores 16 entries all the same, which
    // roundTrip accounts for in `expected`.
    QTest::newRow("4-bit 9x4 short palette") << 4 << 9 << 4 << 5;
    QTest::newRow("4-bit 16x2") << 4 << 16 << 2 << 16;
    QTest::newRow("8-bit 1x2") << 8 << 1 << 2 << 256;
    QTest::newRow("8-bit 3x3") << 8 << 3 << 3 << 256;
    QTest::newRow("8-bit 6x5 short palette") << 8 << 6 << 5 << 100;
    QTest::newRow("24-bit 1x1") << 24 << 1 << 1 << 0;
    QTest::newRow("24-bit 2x3") << 24 << 2 << 3 << 0;
    // 3 pixels take 9 bytes, padded to 12. Widths 1, 2 and 13 need 1, 2 and 1 bytes of padding.
    QTest::newRow("24-bit 3x2") << 24 << 3 << 2 << 0;
    QTest::newRow("24-bit 13x7") << 24 << 13 << 7 << 0;
    // Rows long enough for the 16-pixel steps of the conversions, with tails.
    QTest::newRow("24-bit 16x2") << 24 << 16 << 2 << 0;
    QTest::newRow("24-bit 18x2") << 24 << 18 << 2 << 0;
    // 53 pixels are three steps of 16 and a tail of 5; 18 above is one step and a tail of 2.
    QTest::newRow("24-bit 53x3") << 24 << 53 << 3 << 0;
  }
  void roundTrip() {
    QFETCH(int, bits);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, paletteSize);
    // The cast relies on the PixelFormat values being equal to the bit counts. The seed depends on
    // width and format, so a failing row repeats with the same picture.
    const Bitmap original = RandomBitmap(PixelFormat(bits), width, height, size_t(paletteSize), uint32_t(width * 131 + bits));
    // The file holds the palette padded to 16 or 256 entries.
    Bitmap expected = original;
    // Padding adds black entries at the end and leaves the pixel indices alone. Without it the
    // comparison would fail for short palettes although each pixel was right.
    if (bits != 24) {
      std::vector<Colour> padded = original.Palette();
      padded.resize(bits == 4 ? 16 : 256, 0);
      expected.SetPalette(padded);
    }

    const Bytes encoded = EncodeBmp(original);
    // Rows are rounded up to whole 4-byte units: 13 pixels of 24 bits are 312 bits, (312 + 31) /
    // 32 = 10 units, thus 40 bytes.
    const size_t stride = (size_t(width) * size_t(bits) + 31) / 32 * 4;
    // Four bytes for each of 16 or 256 entries. The 54 in the next line is the 14-byte file header
    // plus the 40-byte info header.
    const size_t paletteBytes = bits == 4 ? 64 : bits == 8 ? 1024 : 0;
    QCOMPARE(encoded.size(), 54 + paletteBytes + stride * size_t(height));
    QVERIFY(Read(encoded) == expected);

    QTemporaryDir dir;
    const std::string path = (dir.path() + "/picture.bmp").toStdString();
    WriteBmpFile(original, path);
    QFile file(QString::fromStdString(path));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray onDisk = file.readAll();
    // Writing to disk must give exactly the bytes of EncodeBmp, so what is checked on one of them
    // holds for the other.
    QVERIFY(onDisk == QByteArray(reinterpret_cast<const char*>(encoded.data()), qsizetype(encoded.size())));
    QVERIFY(ReadBmpFile(path) == expected);

    // An independent reader sees the same pixels.
    const QImage other(QString::fromStdString(path));
    QVERIFY(!other.isNull());
    QCOMPARE(other.size(), QSize(width, height));
    // QImage returns 0xAARRGGBB, while a Colour keeps red in its low byte, hence the conversion;
    // the masks drop the alpha byte. The unpadded original will do here, because the added palette
    // entries are used by no pixel.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) QCOMPARE(other.pixel(x, y) & 0xFFFFFF, ColourToPixel32(original.Pixel(x, y)) & 0xFFFFFF);
  }

  // The resolution read from a file is the one written back, through size
  // changes and conversions; a file that gives none is written at 96 dpi.
  void resolutionKept() {
    // Each byte is widened before the shift; as an int, a byte of 0x80 or more shifted by 24 would
    // reach the sign bit.
    auto get32 = [](const Bytes& f, size_t at) {
      return uint32_t(f[at]) | uint32_t(f[at + 1]) << 8 | uint32_t(f[at + 2]) << 16 | uint32_t(f[at + 3]) << 24;
    };
    // Offsets 38 and 42 are the horizontal and vertical pixels per metre: 14 bytes of file header
    // plus 24 and 28 within the info header.
    auto fields = [&](const Bytes& file) { return std::pair<uint32_t, uint32_t>(get32(file, 38), get32(file, 42)); };
    Bitmap b = RandomBitmap(PixelFormat::pf24bit, 5, 3, 0, 7);
    // 96 dpi is 96 / 0.0254 = 3779.5 pixels per metre, rounded to 3780.
    QCOMPARE(fields(EncodeBmp(b)), (std::pair<uint32_t, uint32_t>(3780, 3780)));
    // The two values differ, so exchanging the axes anywhere on the way would show.
    b.SetPixelsPerMetre(11811, 5906);
    Bytes file = EncodeBmp(b);
    QCOMPARE(fields(file), (std::pair<uint32_t, uint32_t>(11811, 5906)));
    Bitmap back = Read(file);
    QCOMPARE(back.PixelsPerMetreX(), 11811);
    QCOMPARE(back.PixelsPerMetreY(), 5906);
    // Size and format both change before the next check, and the way back to 24-bit is checked
    // after it; a step that built a fresh bitmap without carrying the resolution over would fall
    // back to 3780.
    back.SetSize(9, 4);
    back.SetFormat(PixelFormat::pf8bit);
    QCOMPARE(fields(EncodeBmp(back)), (std::pair<uint32_t, uint32_t>(11811, 5906)));
    back.SetFormat(PixelFormat::pf24bit);
    QCOMPARE(fields(EncodeBmp(back)), (std::pair<uint32_t, uint32_t>(11811, 5906)));
    // Fields of 0 (as many writers leave them) and a negative one: not a resolution.
    for (uint32_t x : {0u, 0xFFFFFFFFu}) {
      // 0xFFFFFFFF is -1 in the signed field. The second field is 0 in both rounds, and the pixels
      // of `file` stay untouched.
      Put32(file, 38, x);
      Put32(file, 42, 0);
      const Bitmap none = Read(file);
      QCOMPARE(none.PixelsPerMetreX(), Bitmap::kDefaultPixelsPerMetre);
      QCOMPARE(fields(EncodeBmp(none)), (std::pair<uint32_t, uint32_t>(3780, 3780)));
    }
  }

  // Pictures of many megabytes take other roads: a mapped file, memory of
  // their own, two halves converted at once.
  void largePictureRoundTrip() {
    // About 3 million pixels, 12 MB at four bytes each. Both sizes are odd: a row of 6003 bytes
    // needs one byte of padding, and the rows cannot be split into equal halves.
    const int w = 2001, h = 1501;
    Bitmap picture(w, h);
    for (int y = 0; y < h; ++y) {
      uint32_t* row = picture.Row32(y);
      // One step right adds 7919 and one step down 104729, so a picture shifted by a pixel or a
      // row would not compare equal. The largest sum, about 173 million, still fits an int.
      for (int x = 0; x < w; ++x) row[x] = 0xFF000000u | (uint32_t(x * 7919 + y * 104729) & 0xFFFFFF);
    }
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/large.bmp").toStdString();
    // Leaves a tiny file in place, so that the next write has to replace a file much shorter than
    // its own data.
    WriteBmpFile(Bitmap(3, 3), path);
    WriteBmpFile(picture, path);  // over an existing file
    Bitmap back = ReadBmpFile(path);
    QVERIFY(back == picture);
    const Bytes encoded = EncodeBmp(picture);
    QCOMPARE(QFileInfo(QString::fromStdString(path)).size(), qint64(encoded.size()));
    QVERIFY(Read(encoded) == picture);
    WriteBmpFile(picture, path + "2");  // a new file
    QVERIFY(ReadBmpFile(path + "2") == picture);

    // The read bitmap behaves as any other: copies part when one is written.
    const Bitmap copy = back;
    back.SetPixel(5, 5, 0x123456);
    QCOMPARE(back.Pixel(5, 5), Colour(0x123456));
    QCOMPARE(copy.Pixel(5, 5), picture.Pixel(5, 5));
  }

  // ImageMagick, where the machine has it, reads what we write as we mean it.
  void imageMagickReadsOurFiles() {
    const QString convert = QStandardPaths::findExecutable("convert");
    if (convert.isEmpty()) QSKIP("ImageMagick is not installed");
    QTemporaryDir dir;
    for (PixelFormat format : {PixelFormat::pf4bit, PixelFormat::pf8bit, PixelFormat::pf24bit}) {
      const Bitmap picture = RandomBitmap(format, 37, 11, format == PixelFormat::pf4bit ? 16 : 256, uint32_t(format));
      const QString path = dir.path() + QString("/im%1.bmp").arg(int(format));
      WriteBmpFile(picture, path.toStdString());
      QProcess p;
      // "ppm:-" sends the picture to standard output as binary PPM, and a depth of 8 makes each
      // sample one byte, as the pointer walk below expects.
      p.start(convert, {path, "-depth", "8", "ppm:-"});
      QVERIFY(p.waitForFinished(60000));
      QCOMPARE(p.exitCode(), 0);
      const QByteArray ppm = p.readAllStandardOutput();
      const QByteArray head = QByteArray("P6\n37 11\n255\n");
      QVERIFY2(ppm.startsWith(head), ppm.left(20).constData());
      // PPM rows have no padding: 37 * 11 * 3 = 1221 bytes must follow the header. This check also
      // keeps the loop below inside the buffer.
      QCOMPARE(ppm.size(), head.size() + 37 * 11 * 3);
      const auto* rgb = reinterpret_cast<const uint8_t*>(ppm.constData() + head.size());
      // `rgb` is not reset at the start of a row, since the rows follow each other directly.
      for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 37; ++x, rgb += 3) QCOMPARE(RGB(rgb[0], rgb[1], rgb[2]), picture.Pixel(x, y));
    }
  }

  // Writing through a symbolic link must change the file it points to and leave the link a link.
  // Replacing the name given by a new file would turn the link into a separate copy and leave the
  // target stale.
  void writeReplacesAndFollowsLinks() {
    QTemporaryDir dir;
    const QString target = dir.path() + "/target.bmp", link = dir.path() + "/link.bmp";
    // The two pictures differ in format and file size: `first` takes 54 + 5 * 16 = 134 bytes,
    // `second` 54 + 1024 + 2 * 4 = 1086.
    const Bitmap first = RandomBitmap(PixelFormat::pf24bit, 5, 5, 0, 1), second = RandomBitmap(PixelFormat::pf8bit, 3, 2, 256, 2);
    WriteBmpFile(first, target.toStdString());
    QVERIFY(QFile::link(target, link));
    WriteBmpFile(second, link.toStdString());
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(ReadBmpFile(target.toStdString()) == ReadBmpFile(link.toStdString()));
    QCOMPARE(ReadBmpFile(target.toStdString()).Format(), PixelFormat::pf8bit);
    WriteBmpFile(first, target.toStdString());  // a smaller file over a larger one
    QVERIFY(ReadBmpFile(link.toStdString()) == first);
    // Old bytes left behind the 134 new ones would show in the size, even if the picture still
    // read correctly.
    QCOMPARE(QFileInfo(target).size(), qint64(EncodeBmp(first).size()));
    // The two entries are the target and the link. QDir::System makes a broken link count as well.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), 2);  // no temporary left behind
  }

  // --- layouts only other writers make ---

  void readsTopDown24() {
    Fixture f;
    f.width = 2;
    // A negative height means the rows are stored top row first, so the first bytes in the file
    // belong to y = 0.
    f.height = -2;
    f.bits = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0, 0,   // top row: B G R, B G R, padding
              0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0, 0};  // bottom row
    const Bitmap b = Read(f.File());
    QCOMPARE(b.Format(), PixelFormat::pf24bit);
    // The file stores blue first: bytes 01 02 03 are blue 1, green 2, red 3.
    QCOMPARE(b.Pixel(0, 0), RGB(0x03, 0x02, 0x01));
    QCOMPARE(b.Pixel(1, 0), RGB(0x06, 0x05, 0x04));
    QCOMPARE(b.Pixel(0, 1), RGB(0x13, 0x12, 0x11));
    QCOMPARE(b.Pixel(1, 1), RGB(0x16, 0x15, 0x14));
  }

  void readsBitFields_data() {
    QTest::addColumn<int>("headerSize");
    QTest::addColumn<int>("bpp");
    QTest::addColumn<QList<uint>>("masks");
    QTest::addColumn<QList<uint>>("pixels");  // two pixels
    QTest::addColumn<QList<uint>>("colours");  // 0x00BBGGRR
    // Masks are listed red, green, blue. 0xF800 fills the five red bits and nothing else, which
    // must widen to the full 0xFF and not stop at 0xF8.
    QTest::newRow("565 after a 40-byte header") << 40 << 16 << QList<uint>{0xF800, 0x07E0, 0x001F}
                                                << QList<uint>{0xFFFF, 0xF800} << QList<uint>{0xFFFFFF, 0x0000FF};
    // 0xF08F has red 0, green 8 and blue F; each 4-bit value is doubled to a byte, giving 0x00,
    // 0x88, 0xFF and the colour 0xFF8800. The top nibble is in no mask and must not matter.
    QTest::newRow("444 with alpha bits set") << 40 << 16 << QList<uint>{0x0F00, 0x00F0, 0x000F}
                                             << QList<uint>{0xF08F, 0x1234} << QList<uint>{0xFF8800, 0x443322};
    // In 0x80FF4020 the masks pick red 0x40, green 0x20 and blue 0x80. The FF lies outside the
    // masks and is ignored.
    QTest::newRow("32-bit order B R G inside a V4 header") << 108 << 32 << QList<uint>{0x0000FF00, 0x000000FF, 0xFF000000}
                                                            << QList<uint>{0x80FF4020, 0x00000100} << QList<uint>{0x802040, 0x000001};
    // Channels wider than a byte are scaled down: blue 0x200 is 512 of 1023, which becomes 0x80.
    QTest::newRow("32-bit 10-bit channels") << 40 << 32 << QList<uint>{0x3FF00000, 0x000FFC00, 0x000003FF}
                                            << QList<uint>{0x3FFFFFFF, 0x00000200} << QList<uint>{0xFFFFFF, 0x800000};
  }
  void readsBitFields() {
    QFETCH(int, headerSize);
    QFETCH(int, bpp);
    QFETCH(QList<uint>, masks);
    QFETCH(QList<uint>, pixels);
    QFETCH(QList<uint>, colours);
    Fixture f;
    f.headerSize = headerSize;
    f.width = 2;
    f.bpp = bpp;
    f.compression = 3;
    f.masks.assign(masks.begin(), masks.end());
    // Each pixel is appended low byte first, two or four bytes of it, and the row is then filled
    // up to a multiple of 4.
    for (uint p : pixels)
      for (int i = 0; i < bpp / 8; ++i) f.bits.push_back(uint8_t(p >> (8 * i)));
    while (f.bits.size() % 4) f.bits.push_back(0);
    const Bitmap b = Read(f.File());
    QCOMPARE(b.Format(), PixelFormat::pf24bit);
    QCOMPARE(b.Pixel(0, 0), Colour(colours[0]));
    QCOMPARE(b.Pixel(1, 0), Colour(colours[1]));
  }

  void readsRle8() {
    // 6 x 3, bottom row first: a run, an odd absolute run with its pad byte,
    // end of line; a delta two right and one up; a run on the top row, end.
    Fixture f;
    f.width = 6;
    f.height = 3;
    f.bpp = 8;
    f.compression = 1;
    f.palette = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};
    // Traced: 2,1 gives 1 1; 0,3 copies 2 3 4 and skips a pad byte; 0,0 ends the row; 0,2,2,1
    // moves to column 2 of the top row; 3,4 gives 4 4 4; 0,1 ends the bitmap. Pixels the stream
    // passes over read as index 0.
    f.bits = {2, 1, 0, 3, 2, 3, 4, 0, 0, 0, 0, 2, 2, 1, 3, 4, 0, 1};
    const Bitmap b = Read(f.File());
    QCOMPARE(b.Format(), PixelFormat::pf8bit);
    QCOMPARE(b.Palette(), f.palette);
    const std::vector<std::vector<int>> want = {{0, 0, 4, 4, 4, 0}, {0, 0, 0, 0, 0, 0}, {1, 1, 2, 3, 4, 0}};
    QCOMPARE(Indices(b), want);
  }

  void readsRle4() {
    // 5 x 2: a run of 5 alternating nibbles; then an absolute run of 3
    // (two bytes, padded) and the end of the bitmap without an end of line.
    Fixture f;
    f.width = 5;
    f.height = 2;
    f.bpp = 4;
    f.compression = 2;
    f.palette = {0x000000, 0x111111, 0x222222, 0x333333};
    // A run takes the two nibbles in turn, so 5,0x12 gives 1 2 1 2 1. The absolute run uses the
    // nibbles 3 2 1 of its two bytes; the last nibble is filler and must not become a fourth
    // pixel.
    f.bits = {5, 0x12, 0, 0, 0, 3, 0x32, 0x10, 0, 1};
    const Bitmap b = Read(f.File());
    QCOMPARE(b.Format(), PixelFormat::pf4bit);
    const std::vector<std::vector<int>> want = {{3, 2, 1, 0, 0}, {1, 2, 1, 2, 1}};
    QCOMPARE(Indices(b), want);
  }

  // Pixels of a run past the end of its row are dropped, whatever kind of
  // run it is; the next row starts where the stream says.
  void runsPastTheRowAreClipped_data() {
    QTest::addColumn<int>("bpp");
    QTest::addColumn<Bytes>("bits");
    QTest::addColumn<std::vector<std::vector<int>>>("want");  // top row first
    // 3 x 2, bottom row first.
    QTest::newRow("RLE8 run") << 8 << Bytes{5, 1, 0, 0, 3, 2, 0, 1} << std::vector<std::vector<int>>{{2, 2, 2}, {1, 1, 1}};
    // The absolute run holds 5 indices and a pad byte. The two that don't fit must still be
    // consumed with the pad; otherwise they would be taken for the next commands.
    QTest::newRow("RLE8 absolute run") << 8 << Bytes{0, 5, 1, 2, 3, 3, 3, 0, 0, 0, 1, 2, 0, 1}
                                       << std::vector<std::vector<int>>{{2, 0, 0}, {1, 2, 3}};
    // The first run fills the row exactly, so the second one is dropped whole and must not spill
    // into the next row.
    QTest::newRow("RLE8 runs after the end") << 8 << Bytes{3, 1, 2, 3, 0, 0, 3, 2, 0, 1}
                                             << std::vector<std::vector<int>>{{2, 2, 2}, {1, 1, 1}};
    QTest::newRow("RLE4 run") << 4 << Bytes{6, 0x12, 0, 0, 2, 0x33, 0, 1} << std::vector<std::vector<int>>{{3, 3, 0}, {1, 2, 1}};
    // Five nibbles take three bytes, padded to four; 1 2 3 are kept and 2 0 are dropped. The top
    // row gets no data and stays 0.
    QTest::newRow("RLE4 absolute run") << 4 << Bytes{0, 5, 0x12, 0x31, 0x20, 0, 0, 1}
                                       << std::vector<std::vector<int>>{{0, 0, 0}, {1, 2, 3}};
  }
  void runsPastTheRowAreClipped() {
    QFETCH(int, bpp);
    QFETCH(Bytes, bits);
    QFETCH(std::vector<std::vector<int>>, want);
    Fixture f;
    f.width = 3;
    f.height = 2;
    f.bpp = bpp;
    // Compression 1 is RLE8 and 2 is RLE4; each is valid just with its own bit count.
    f.compression = bpp == 8 ? 1 : 2;
    f.palette = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000};
    f.bits = bits;
    QCOMPARE(Indices(Read(f.File())), want);
  }

  // ImageMagick's RLE8 files (rows padded past their end) read exactly as
  // Pillow reads them.
  void readsImageMagickRleAsPillowDoes() {
    QTemporaryDir dir;
    const QString bmp = QStringLiteral(KV_TEST_DATA "/bmp-rle/imagemagick-rle8.bmp");
    const QString ref = dir.filePath("pillow.ppm");
    QProcess pillow;
    // The paths are passed as arguments of the script and not pasted into it, so no character in
    // them needs quoting.
    pillow.start("/usr/bin/python3", {"-c", "import sys; from PIL import Image; "
                                            "Image.open(sys.argv[1]).convert('RGB').save(sys.argv[2])", bmp, ref});
    // A missing Pillow fails this test instead of skipping it, unlike the ImageMagick test above.
    QVERIFY2(pillow.waitForFinished(60000) && pillow.exitCode() == 0,
             qPrintable("Pillow (python3-pil, scripts/install-deps) could not read it: " + pillow.readAllStandardError()));
    const Bitmap b = ReadBmpFile(bmp.toStdString());
    const QImage expected(ref);
    // Pins the width of the stored sample; 37 is no multiple of 4, so its rows have an end to be
    // padded past.
    QCOMPARE(b.Width(), 37);
    QCOMPARE(QSize(b.Width(), b.Height()), expected.size());
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) {
        const QRgb e = expected.pixel(x, y);
        QVERIFY2(b.Pixel(x, y) == RGB(qRed(e), qGreen(e), qBlue(e)), qPrintable(QString("pixel %1, %2").arg(x).arg(y)));
      }
  }

  void readsCoreDibAndOffsets() {
    // A core-header 1-bit packed DIB with 3-byte palette entries.
    Fixture core;
    core.headerSize = 12;
    core.width = 3;
    core.height = 2;
    core.bpp = 1;
    core.palette = {0x102030, 0x405060};
    // The leftmost pixel is the highest bit: 0xA0 starts with 1 0 1 and 0x40 with 0 1 0. Each row
    // is padded to 4 bytes.
    core.bits = {0xA0, 0, 0, 0, 0x40, 0, 0, 0};  // bottom row 1 0 1, top row 0 1 0
    const Bytes dib = core.Dib();
    const Bitmap b = ReadDib(dib.data(), dib.size());
    // There is no 1-bit Bitmap format among those used here: such a picture becomes a 4-bit one
    // and keeps its palette of two entries.
    QCOMPARE(b.Format(), PixelFormat::pf4bit);
    QCOMPARE(b.Palette(), core.palette);
    const std::vector<std::vector<int>> want = {{0, 1, 0}, {1, 0, 1}};
    QCOMPARE(Indices(b), want);

    // Bits apart from the header: given by an offset, or in a buffer of their own.
    Fixture gapped;
    gapped.bpp = 8;
    gapped.width = 2;
    gapped.palette = {0x000000, 0xABCDEF};
    // In an 8-bit header a count of 0 stands for the full 256 colours. The count is given here
    // because, with a gap, the position of the pixels doesn't show where the palette ends.
    gapped.clrUsed = 2;
    gapped.gap = 6;
    gapped.bits = {1, 0, 0, 0};
    const Bytes g = gapped.Dib();
    // The DIB has 40 + 8 + 6 + 4 = 58 bytes, so the pixels start at 54, counted from the info
    // header and not from a file header. The next line passes those first 54 bytes and the 4 pixel
    // bytes as separate buffers.
    QCOMPARE(ReadDib(g.data(), g.size(), g.size() - 4).Pixel(0, 0), Colour(0xABCDEF));
    QCOMPARE(ReadDib(g.data(), g.size() - 4, g.data() + g.size() - 4, 4).Index(0, 0), 1);
    QCOMPARE(Read(gapped.File()).Pixel(1, 0), Colour(0));
  }

  // --- damaged files ---

  void refusesDamage_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    auto row = [](const char* name, const Bytes& b, const char* message) {
      QTest::newRow(name) << QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())) << QString(message);
    };
    // A valid 3 x 2 file of 8-bit pixels, 70 bytes long; most rows below change one thing in it,
    // so the refusal can be put down to that change.
    Fixture ok;
    ok.width = 3;
    ok.height = 2;
    ok.bpp = 8;
    ok.palette = {0, 0xFFFFFF};
    ok.bits = {1, 0, 1, 0, 0, 1, 0, 0};
    // Each change is applied to a fresh copy, so rows don't affect one another. File() runs
    // afterwards, which keeps the file size and pixel offset consistent with the changed fixture.
    auto with = [&](auto change) {
      Fixture f = ok;
      change(f);
      return f.File();
    };
    row("empty", {}, "empty");
    row("not BM", Bytes{'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "Not a BMP file");
    row("file header only", Bytes{'B', 'M', 14, 0, 0, 0, 0, 0, 0, 0, 14, 0, 0, 0}, "truncated");
    row("header size 41", with([](Fixture& f) { f.headerSize = 41; }), "unknown size of 41");
    row("width 0", with([](Fixture& f) { f.width = 0; }), "invalid size 0 x 2");
    row("height 0", with([](Fixture& f) { f.height = 0; }), "invalid size 3 x 0");
    row("negative width", with([](Fixture& f) { f.width = -3; }), "invalid size -3 x 2");
    row("2 planes", with([](Fixture& f) { f.planes = 2; }), "2 colour planes");
    row("3 bits", with([](Fixture& f) { f.bpp = 3; }), "bit count of 3");
    row("RLE8 for 4 bits", with([](Fixture& f) { f.bpp = 4, f.compression = 1; }), "compression 1 for 4-bit");
    row("compression 9", with([](Fixture& f) { f.compression = 9; }), "unknown compression 9");
    // 0x7C00 and 0x07E0 share the bit 0x0400, so red and green would both claim it.
    row("overlapping masks", with([](Fixture& f) {
          f.bpp = 16, f.compression = 3, f.palette.clear(), f.masks = {0x7C00, 0x07E0, 0x001F};
        }), "masks are invalid");
    row("split mask", with([](Fixture& f) {
          f.bpp = 32, f.compression = 3, f.palette.clear(), f.masks = {0xFF0000, 0xFF00, 0x0F0F};
        }), "masks are invalid");
    // The red mask lies wholly above bit 15, where a 16-bit pixel has no bits.
    row("mask beyond 16 bits", with([](Fixture& f) {
          f.bpp = 16, f.compression = 3, f.palette.clear(), f.masks = {0x1F0000, 0x07E0, 0x001F};
        }), "masks are invalid");
    row("palette beyond the file", with([](Fixture& f) { f.clrUsed = 1000000; }), "palette of 1000000 colours");
    // Byte 2 is the last pixel of the bottom row; the palette has entries 0 and 1.
    row("index beyond the palette", with([](Fixture& f) { f.bits[2] = 7; }), "colour index 7");
    row("image size beyond the file", with([](Fixture& f) { f.sizeImage = 4096; }), "4096 bytes of pixel data");
    // Rows start at bytes 0 and 4 and hold three pixels each, so the last pixel is byte 6. Six
    // bytes lose that pixel, not merely padding.
    row("pixels cut short", with([](Fixture& f) { f.bits.resize(6); }), "truncated");
    Bytes offsetInside = ok.File();
    // The pixel offset field at byte 10 is set to 20, while the info header runs from byte 14 to
    // 54.
    Put32(offsetInside, 10, 20);
    row("pixel offset inside the header", offsetInside, "offset lies inside");
    Bytes sizeTooLarge = ok.File();
    // The size field claims one byte more than the file has; everything else is intact.
    Put32(sizeTooLarge, 2, uint32_t(sizeTooLarge.size() + 1));
    row("file size beyond the file", sizeTooLarge, "truncated");

    Fixture rle = ok;
    rle.compression = 1;
    rle.bits = {3, 1, 0, 0, 3, 0, 0, 1};
    QCOMPARE(Read(rle.File()).Index(2, 0), 0);  // the valid stream the rows below damage
    auto withRle = [&](Bytes bits) {
      Fixture f = rle;
      f.bits = std::move(bits);
      return f.File();
    };
    // The delta moves 4 columns right in a picture 3 wide; the next row moves 3 up in a picture of
    // 2 rows.
    row("RLE delta out of the picture", withRle({0, 2, 4, 0, 0, 1}), "moves outside");
    row("RLE delta above the top", withRle({0, 2, 0, 3, 0, 1}), "moves outside");
    // Two end-of-line marks lead to a third row, and the run 1,1 then tries to draw there.
    row("RLE rows beyond the top", withRle({3, 1, 0, 0, 3, 0, 0, 0, 1, 1, 0, 1}), "past the last row");
    // The last byte is a count without its index. In the next row an absolute run promises 3
    // indices and one is left.
    row("RLE ends early", withRle({3, 1, 0, 0, 2}), "truncated");
    row("RLE absolute run cut", withRle({3, 1, 0, 0, 0, 3, 1}), "truncated");
    Fixture topDown = rle;
    topDown.height = -2;
    row("RLE top-down", topDown.File(), "top-down");
  }
  void refusesDamage() {
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    const Bytes b(file.begin(), file.end());
    const QString got = Refusal(b);
    QVERIFY2(!got.isEmpty(), "the file was read");
    QVERIFY2(got.contains(message), qPrintable(got));
  }

  // Cutting a file anywhere is refused, whatever the size field says.
  void refusesEveryCut_data() {
    QTest::addColumn<QByteArray>("file");
    // The padding after the last pixels and the end marks of RLE data may be
    // missing: the rest of the file is complete.
    QTest::addColumn<int>("shortestComplete");
    // `mayMiss` is how many bytes at the end can go without losing a pixel; the column stores the
    // shortest length that must still be read.
    auto row = [](const char* name, const Fixture& f, int mayMiss) {
      const Bytes b = f.File();
      QTest::newRow(name) << QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())) << int(b.size()) - mayMiss;
    };
    Fixture f24;
    f24.width = 3;
    f24.height = 2;
    f24.bits.assign(24, 0x5A);
    // 9 bytes of pixels and 3 of padding make a row, so the last 3 bytes are dispensable.
    row("24-bit", f24, 3);
    Fixture f16 = f24;
    f16.bpp = 16;
    f16.compression = 3;
    f16.masks = {0xF800, 0x07E0, 0x001F};
    f16.bits.resize(16);
    row("16-bit bit fields", f16, 2);
    Fixture v5 = f24;
    v5.headerSize = 124;
    v5.bpp = 4;
    v5.palette.assign(16, 0x123456);
    v5.bits.assign(8, 0x21);
    // Three 4-bit pixels take 2 bytes of a 4-byte row, which leaves 2 of padding.
    row("4-bit V5", v5, 2);
    Fixture rle;
    rle.width = 3;
    rle.height = 2;
    rle.bpp = 8;
    rle.compression = 1;
    rle.palette = {0, 0xFFFFFF};
    rle.bits = {3, 1, 0, 0, 0, 3, 1, 0, 1, 0, 0, 0, 0, 1};
    // The 5 spare bytes are the pad of the absolute run, the end of line and the end of bitmap: 1
    // + 2 + 2.
    row("RLE8", rle, 5);
  }
  void refusesEveryCut() {
    QFETCH(QByteArray, file);
    QFETCH(int, shortestComplete);
    const Bytes whole(file.begin(), file.end());
    const Bitmap full = Read(whole);
    for (size_t n = 0; n < whole.size(); ++n) {
      Bytes cut(whole.begin(), whole.begin() + qsizetype(n));
      // Otherwise the mismatch with the size field alone could cause each refusal, and the checks
      // on header, palette and pixels would go untested. Below 6 bytes the field isn't complete
      // and can't be patched.
      if (n >= 6) Put32(cut, 2, uint32_t(n));  // the size field agrees with the cut
      // Cuts shorter than `shortestComplete` must be refused. Longer ones must give the very same
      // picture as the whole file, not just any picture.
      const QString message = Refusal(cut);
      if (int(n) < shortestComplete)
        QVERIFY2(!message.isEmpty(), qPrintable(QString("cut at %1 was read").arg(n)));
      else
        QVERIFY2(message.isEmpty() && Read(cut) == full, qPrintable(QString("cut at %1: %2").arg(n).arg(message)));
    }
  }

  // Sizes no file of this length can honestly describe are refused before
  // any pixel memory is taken.
  void refusesAbsurdSizes_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bpp");
    QTest::addColumn<int>("compression");
    QTest::addColumn<QString>("message");
    QTest::newRow("100000 x 100000 24-bit") << 100000 << 100000 << 24 << 0 << "too large";
    // These pixels would need 2000 bytes a row, 32 MB in all, and the file has 100 bytes.
    QTest::newRow("16000 x 16000 1-bit") << 16000 << 16000 << 1 << 0 << "truncated";
    QTest::newRow("16000 x 16000 RLE8") << 16000 << 16000 << 8 << 1 << "compressed data can hold";
    QTest::newRow("16000 x 16000 RLE4") << 16000 << 16000 << 4 << 2 << "compressed data can hold";
    QTest::newRow("2147483647 x 2") << 2147483647 << 2 << 8 << 0 << "too large";
    // The bottom-up equivalent, 2147483647 rows, still fits a signed 32-bit number, so the refusal
    // has to come from the size and not from the negation.
    QTest::newRow("2 x -2147483647") << 2 << -2147483647 << 32 << 0 << "too large";
  }
  void refusesAbsurdSizes() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, bpp);
    QFETCH(int, compression);
    QFETCH(QString, message);
    Fixture f;
    f.width = width;
    f.height = height;
    f.bpp = bpp;
    f.compression = uint32_t(compression);
    if (bpp <= 8) f.palette = {0, 0xFFFFFF};
    // Fills each file up to exactly 100 bytes: 38 bytes of pixel data with the two-colour palette,
    // 46 without one.
    f.bits.assign(100 - 54 - f.palette.size() * 4, 0);
    f.bits[f.bits.size() - 1] = 1;  // RLE: end of bitmap
    const Bytes b = f.File();
    QCOMPARE(b.size(), size_t(100));
#ifdef KV_HAVE_ASAN
    // Reset after the file is built, so that the maximum covers the attempt to read it and nothing
    // earlier.
    largestAllocation = 0;
#endif
    QElapsedTimer clock;
    clock.start();
    const QString got = Refusal(b);
    QVERIFY2(got.contains(message), qPrintable(got));
    // A second is far more than 100 bytes need, but a loop over the claimed pixels could exceed
    // it.
    QVERIFY(clock.elapsed() < 1000);
#ifdef KV_HAVE_ASAN
    // 64 KB leaves room for the error text and small buffers, yet is far below the pixel memory of
    // the claimed sizes.
    QVERIFY2(largestAllocation < 65536, qPrintable(QString::number(largestAllocation)));
    Fixture fine;
    // A counter-check: if the hook were not working, the limit above would hold for nothing. 200 x
    // 200 pixels at 4 bytes are 160000, more than the 120054 bytes of the file, so the file's own
    // buffer can't satisfy it.
    fine.width = fine.height = 200;
    fine.bits.resize(120000);
    Read(fine.File());
    QVERIFY(largestAllocation >= 160000);  // the hook does see pixel memory
#endif
  }

  // The counterpart to refusesAbsurdSizes: the limit on what compressed data can hold must let
  // this one pass. Two bytes, just the end-of-bitmap mark, describe 65536 pixels that stay at
  // index 0. Entry 0 is green, so pixels left black would be noticed.
  void smallRleMayDescribeABlankPicture() {
    Fixture f;
    f.width = 256;
    f.height = 256;
    f.bpp = 8;
    f.compression = 1;
    f.palette = {0x00FF00};
    f.bits = {0, 1};
    const Bitmap b = Read(f.File());
    QCOMPARE(b.Pixel(255, 255), Colour(0x00FF00));
  }

  // --- failing writes ---

  void writeFailuresNameThePath() {
    const Bitmap picture = RandomBitmap(PixelFormat::pf24bit, 4, 4, 0, 3);
    const std::string missing = QDir::tempPath().toStdString() + "/no-such-folder-kv/x.bmp";
    // QFAIL records the failure and returns from the test, so a write that succeeds by mistake
    // doesn't run on into the next case.
    try {
      WriteBmpFile(picture, missing);
      QFAIL("written");
    } catch (const std::runtime_error& e) {
      QVERIFY2(QString(e.what()).contains(QString::fromStdString(missing)), e.what());
      QVERIFY2(QString(e.what()).contains(std::strerror(ENOENT)), e.what());
    }
    // On Linux each write to this device fails with ENOSPC, which gives a full disk without
    // filling one. The path can be opened, so the error arises later than in the case above.
    if (QFile::exists("/dev/full")) {
      try {
        WriteBmpFile(picture, "/dev/full");
        QFAIL("written");
      } catch (const std::runtime_error& e) {
        QVERIFY2(QString(e.what()).contains("/dev/full"), e.what());
        QVERIFY2(QString(e.what()).contains(std::strerror(ENOSPC)), e.what());
      }
    }
    try {
      // The path itself is writable here; the refusal must come from the bitmap having no pixels.
      WriteBmpFile(Bitmap(), QDir::tempPath().toStdString() + "/kv-empty.bmp");
      QFAIL("written");
    } catch (const std::runtime_error& e) {
      QVERIFY2(QString(e.what()).contains("empty"), e.what());
    }
  }

  // A write that runs out of room leaves the previous file as it was.
  void failedWriteKeepsTheOldFile() {
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/keep.bmp").toStdString();
    const Bitmap small = RandomBitmap(PixelFormat::pf8bit, 8, 8, 256, 4);
    WriteBmpFile(small, path);
    // Needs 54 + 300 * 900 = 270054 bytes, well over the 65536 allowed below. The old file has
    // 1142 bytes.
    const Bitmap big = RandomBitmap(PixelFormat::pf24bit, 300, 300, 0, 5);

    struct rlimit old;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit limited = old;
    // Lowers just the soft limit. The hard limit stays, so the process may raise the soft one
    // again without privileges.
    limited.rlim_cur = 64 * 1024;
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with EFBIG and the error can be reported.
    auto previous = signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    QString message;
    // The exception is caught here and its text kept, so that the limit is restored on this path
    // too before anything is checked.
    try {
      WriteBmpFile(big, path);
    } catch (const std::runtime_error& e) {
      message = e.what();
    }
    // Must come before the checks: a failing QVERIFY returns at once and would leave the limit in
    // force for the rest of the run.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previous);

    QVERIFY2(message.contains(QString::fromStdString(path)) && message.contains(std::strerror(EFBIG)), qPrintable(message));
    QVERIFY(ReadBmpFile(path) == small);
    // One entry means that the unfinished data was not left behind under another name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
  }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestBmp)
#include "test_bmp.moc"
