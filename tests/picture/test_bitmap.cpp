// The bitmap: formats and palettes, pixels, size changes, conversions.
#include <QtTest>
#include <random>

#include "picture/Bitmap.h"
#include "picture/Coordinates.h"
#include "picture/Palette.h"
#include "support_picture.h"

// Slots ending in _data supply the rows for the test of the same name, which runs once for each
// row. Where a column holds bits, the number is cast to the pixel format, so the same checks run
// on indexed and 24-bit bitmaps.
class TestBitmap : public QObject {
  Q_OBJECT

 private slots:
  void createdWhite_data() {
    QTest::addColumn<int>("bits");
    QTest::newRow("4") << 4;
    QTest::newRow("8") << 8;
    QTest::newRow("24") << 24;
  }
  void createdWhite() {
    QFETCH(int, bits);
    const Bitmap b(7, 5, PixelFormat(bits));
    QCOMPARE(b.Format(), PixelFormat(bits));
    // All 7 x 5 = 35 pixels are white.
    QCOMPARE(CountPixels(b, 0xFFFFFF), 35);
    // Only the indexed formats have a palette: 16 entries for 4 bits, 256 for 8 bits and none for
    // 24.
    QCOMPARE(b.Palette().size(), size_t(bits == 4 ? 16 : bits == 8 ? 256 : 0));
  }

  void palettes() {
    const auto& p16 = SystemPalette16();
    // The order matters as well as the colours, because indexed pixels store positions: the
    // lighter grey comes at 7, before the darker one at 8.
    QCOMPARE(p16.front(), RGB(0, 0, 0));
    QCOMPARE(p16[7], RGB(192, 192, 192));
    QCOMPARE(p16[8], RGB(128, 128, 128));
    QCOMPARE(p16.back(), RGB(255, 255, 255));
    const auto& p256 = HalftonePalette256();
    QCOMPARE(p256.size(), size_t(256));
    // Every colour of the 6 x 6 x 6 cube at 0, 51, ..., 255 is in it.
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b)
          QVERIFY(std::find(p256.begin(), p256.end(), RGB(r * 51, g * 51, b * 51)) != p256.end());
    // The large palette contains the small one, so a 4-bit picture in system colours can go to 8
    // bits without loss.
    for (Colour c : p16) QVERIFY(std::find(p256.begin(), p256.end(), c) != p256.end());
  }

  void pixelsOutsideReadAsNoPixel_data() {
    QTest::addColumn<int>("bits");
    QTest::newRow("4") << 4;
    QTest::newRow("8") << 8;
    QTest::newRow("24") << 24;
  }
  void pixelsOutsideReadAsNoPixel() {
    QFETCH(int, bits);
    Bitmap b(4, 3, PixelFormat(bits));
    // Valid positions are 0 to 3 across and 0 to 2 down. The points lie just past each of the four
    // sides, and one is far outside.
    for (QPoint p : {QPoint(-1, 0), QPoint(0, -1), QPoint(4, 0), QPoint(0, 3), QPoint(-5, 100)}) {
      // The value has its top byte set, so it cannot be mistaken for white, 0xFFFFFF.
      QCOMPARE(b.Pixel(p.x(), p.y()), Colour(0xFFFFFFFF));
      b.SetPixel(p.x(), p.y(), 0);  // ignored
    }
    // None of the writes outside landed on another pixel: all 4 x 3 = 12 are still white.
    QCOMPARE(CountPixels(b, 0xFFFFFF), 12);
    QCOMPARE(Bitmap().Pixel(0, 0), Colour(0xFFFFFFFF));
  }

  void nearestColour_data() {
    QTest::addColumn<int>("bits");
    QTest::addColumn<Colour>("in");
    QTest::addColumn<Colour>("out");
    QTest::newRow("4: dark red") << 4 << RGB(140, 10, 0) << RGB(128, 0, 0);
    QTest::newRow("4: light grey") << 4 << RGB(200, 190, 185) << RGB(192, 192, 192);
    QTest::newRow("4: mid grey") << 4 << RGB(120, 130, 125) << RGB(128, 128, 128);
    // Orange is 5, 55 and 20 away from yellow in red, green and blue, so even a visibly different
    // colour goes to its nearest entry.
    QTest::newRow("4: orange") << 4 << RGB(250, 200, 20) << RGB(255, 255, 0);
    QTest::newRow("4: exact blue") << 4 << RGB(0, 0, 255) << RGB(0, 0, 255);
    // The channels are 1, 1 and 4 away from the cube levels 51, 102 and 153.
    QTest::newRow("8: cube neighbour") << 8 << RGB(52, 101, 149) << RGB(51, 102, 153);
    QTest::newRow("8: exact cube") << 8 << RGB(204, 0, 153) << RGB(204, 0, 153);
    // None of these channels is a multiple of 51, so the colour can only be met exactly by an
    // entry outside the cube.
    QTest::newRow("8: system colour") << 8 << RGB(166, 202, 240) << RGB(166, 202, 240);
    QTest::newRow("8: white") << 8 << RGB(254, 254, 254) << RGB(255, 255, 255);
  }
  void nearestColour() {
    QFETCH(int, bits);
    QFETCH(Colour, in);
    QFETCH(Colour, out);
    // Written into an indexed bitmap, and converted from 24 bits: the same answer.
    Bitmap indexed(3, 2, PixelFormat(bits));
    indexed.SetPixel(1, 1, in);
    QCOMPARE(indexed.Pixel(1, 1), out);
    Bitmap rgb(3, 2);
    rgb.Fill(in);
    const Bitmap converted = rgb.Converted(PixelFormat(bits));
    QCOMPARE(converted.Format(), PixelFormat(bits));
    QCOMPARE(CountPixels(converted, out), 6);  // no dithering: every pixel alike
  }

  void conversionKeepsPaletteColoursAndRoundTrips() {
    // One pixel for each palette entry. The way to 8 bits and back must return every colour
    // exactly.
    Bitmap rgb(256, 1);
    const auto& p = HalftonePalette256();
    for (int i = 0; i < 256; ++i) rgb.SetPixel(i, 0, p[size_t(i)]);
    const Bitmap eight = rgb.Converted(PixelFormat::pf8bit);
    // Compares colours and not indices, so it does not matter which of two equal entries was
    // chosen.
    for (int i = 0; i < 256; ++i) QCOMPARE(eight.Pixel(i, 0), p[size_t(i)]);
    QVERIFY(eight.Converted(PixelFormat::pf24bit) == rgb);
    // 8 -> 4 bits goes by colour too.
    const Bitmap four = eight.Converted(PixelFormat::pf4bit);
    for (int i = 0; i < 256; ++i)
      QCOMPARE(four.Pixel(i, 0), SystemPalette16()[size_t(NearestPaletteIndex(SystemPalette16(), p[size_t(i)]))]);
    // Noise through the cache gives the same as the plain search.
    const Bitmap noise = NoisePicture(64, 64, 9);
    const Bitmap n8 = noise.Converted(PixelFormat::pf8bit);
    // Here the index itself must agree with the plain search, which also fixes the choice between
    // equally near entries.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) QCOMPARE(n8.Index(x, y), NearestPaletteIndex(p, noise.Pixel(x, y)));
  }

  // The cached lookup gives exactly the plain search's answer, ties to the
  // lower index included, for the system palettes and for palettes of a
  // file's own (repeated entries, very few entries).
  void nearestCacheIsExact() {
    // The fixed seed gives the same palette and colours on every run.
    std::mt19937 rng(17);
    std::vector<Colour> own;
    // Every fifth entry repeats an earlier one. The first repeat comes at i = 4, when four entries
    // are already there to choose from.
    for (int i = 0; i < 256; ++i) own.push_back(i % 5 == 4 ? own[size_t(rng() % own.size())] : rng() & 0xFFFFFF);
    // In the last palette entries 0 and 2 are equal, so a colour nearest to them must give 0.
    const std::vector<std::vector<Colour>> palettes = {HalftonePalette256(), SystemPalette16(), own,
                                                       {RGB(10, 10, 10), RGB(250, 0, 0), RGB(10, 10, 10)}};
    for (const auto& palette : palettes) {
      // One cache serves all the lookups of a palette, so later colours also meet what earlier
      // ones left in it.
      NearestColourCache cache(palette);
      for (int i = 0; i < 60000; ++i) {
        // Random colours, half of them on or next to a cell's edge.
        Colour c = rng() & 0xFFFFFF;
        // On odd rounds red and green go to the top or bottom of their block of eight, and blue to
        // the top: 90 becomes 95 or 88. The results stay within 0 to 255.
        if (i & 1) c = RGB((RedOf(c) | 7) - int(rng() % 2) * 7, (GreenOf(c) | 7) - int(rng() % 2) * 7, BlueOf(c) | 7);
        QCOMPARE(cache.Index(c), NearestPaletteIndex(palette, c));
      }
    }
  }

  // A picture large enough to be converted on several threads gives exactly
  // what one cache going through the rows in order gives (and so the plain
  // nearest colour): smooth areas that share cells across the band borders,
  // and noise.
  void convertedInBandsAsInOneGo() {
    const int w = 1100, h = 900;
    Bitmap b(w, h);
    std::mt19937 rng(5);
    for (int y = 0; y < h; ++y) {
      uint32_t* row = b.Row32(y);
      // Every third row is noise. The others change slowly, with a random step of 0 to 2 in red,
      // so neighbouring rows hold nearly the same colours.
      for (int x = 0; x < w; ++x)
        row[x] = y % 3 == 0 ? (rng() | 0xFF000000u)
                            : ColourToPixel32(RGB((x / 4 + int(rng() % 3)) & 255, (y / 4) & 255, (x + y) / 8 & 255));
    }
    for (PixelFormat f : {PixelFormat::pf8bit, PixelFormat::pf4bit}) {
      const Bitmap got = b.Converted(f);
      // The reference is a single cache taken through the picture from top to bottom. The first
      // differing index ends the test and names its pixel.
      NearestColourCache one(DefaultPalette(f));
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (got.Index(x, y) != one.Index(Pixel32ToColour(b.Row32(y)[x])))
            QFAIL(qPrintable(QString("pixel %1, %2 of %3 bits differs").arg(x).arg(y).arg(int(f))));
    }
  }

  void resizeKeepsTopLeftAndFillsWhite_data() {
    QTest::addColumn<int>("bits");
    QTest::newRow("4") << 4;
    QTest::newRow("8") << 8;
    QTest::newRow("24") << 24;
  }
  void resizeKeepsTopLeftAndFillsWhite() {
    QFETCH(int, bits);
    // Converted before it is kept as the reference, so its colours are already those of the
    // palette and can be compared exactly.
    const Bitmap source = NoisePicture(6, 4, 2).Converted(PixelFormat(bits));
    Bitmap b = source;
    b.SetSize(9, 7);
    QCOMPARE(b.Width(), 9);
    QCOMPARE(b.Height(), 7);
    // The old 6 x 4 area keeps its pixels; the new columns and rows are white in every format.
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 9; ++x) QCOMPARE(b.Pixel(x, y), x < 6 && y < 4 ? source.Pixel(x, y) : Colour(0xFFFFFF));
    // Each side is also changed alone, this time shrinking, and the upper left 3 x 2 pixels must
    // remain.
    b.SetWidth(3);
    b.SetHeight(2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) QCOMPARE(b.Pixel(x, y), source.Pixel(x, y));
    QCOMPARE(b.Format(), PixelFormat(bits));
  }

  void scanLinesAreThePixels() {
    Bitmap b(5, 3);
    // The last pixel of the last row, written through the row pointer and read back as a colour.
    b.Row32(2)[4] = ColourToPixel32(RGB(1, 2, 3));
    QCOMPARE(b.Pixel(4, 2), RGB(1, 2, 3));
    // Bytes blue, green, red.
    const uint8_t* bytes = b.ScanLine(2) + 4 * 4;
    QCOMPARE(int(bytes[0]), 3);
    QCOMPARE(int(bytes[1]), 2);
    QCOMPARE(int(bytes[2]), 1);
    // A copy does not see later writes.
    const Bitmap copy = b;
    // Writing to the original after copying must leave the copy's pixel white.
    b.SetPixel(0, 0, 0);
    QCOMPARE(copy.Pixel(0, 0), Colour(0xFFFFFF));
  }

  void viewAndPictureCoordinates_data() {
    QTest::addColumn<float>("zoom");
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("picture");
    QTest::newRow("100%") << 1.0f << 17 << 17;
    // 17 / 3 is 5.67 and the fraction is dropped, giving 5.
    QTest::newRow("300%") << 3.0f << 17 << 5;
    QTest::newRow("50%") << 0.5f << 17 << 34;
    // -1 / 3 is -0.33, which becomes 0; rounding down would give -1.
    QTest::newRow("300% negative truncates toward zero") << 3.0f << -1 << 0;
  }
  void viewAndPictureCoordinates() {
    QFETCH(float, zoom);
    QFETCH(int, view);
    QFETCH(int, picture);
    QCOMPARE(ViewToPicture(view, zoom), picture);
    // The way back gives 5 x 3 = 15 and not 17, since the remainder was lost: the result is the
    // first view position of that picture pixel.
    if (zoom == 3.0f && view > 0) QCOMPARE(PictureToView(picture, zoom), 15);
  }
};

QTEST_GUILESS_MAIN(TestBitmap)
#include "test_bitmap.moc"
