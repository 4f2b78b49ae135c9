// The image operations without a window: mirrors, quarter turns, rotation,
// skew, colour correction, inversion, colour replacement, smoothing, the
// colour depth round trip, the row chunks and the size limit.
#include <QTest>
#include <atomic>
#include <set>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "formats/FormatLimits.h"
#include "imageops/engine/Bands.h"
#include "imageops/engine/ColourCorrection.h"
#include "imageops/engine/ColourOps.h"
#include "imageops/engine/Limits.h"
#include "imageops/engine/Rotate.h"
#include "imageops/engine/Skew.h"
#include "imageops/engine/Transform.h"

using namespace imageops;

namespace {

// Every pixel a colour of its own.
Bitmap Numbered(int w, int h) {
  // The masks keep each channel within a byte, whatever the size. The channels mix x and y
  // differently, so a swapped or shifted coordinate changes the colour that a comparison sees.
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, RGB((x * 37 + y) & 0xFF, (y * 11 + x / 7) & 0xFF, (x ^ y) & 0xFF));
  return b;
}

Bitmap Uniform(int w, int h, Colour c) {
  Bitmap b(w, h);
  b.Fill(c);
  return b;
}

// rows[y][x] becomes pixel (x, y), so a literal reads as the picture looks. The width comes from
// the first row: there must be at least one row, and no later row may be shorter.
Bitmap FromRows(const std::vector<std::vector<Colour>>& rows) {
  Bitmap b(int(rows[0].size()), int(rows.size()));
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, rows[size_t(y)][size_t(x)]);
  return b;
}

// The first column of a row that is not white.
int FirstInk(const Bitmap& b, int y) {
  for (int x = 0; x < b.Width(); ++x)
    if (b.Pixel(x, y) != 0xFFFFFF) return x;
  // An all-white row gives -1, which is no valid column to read a pixel from.
  return -1;
}

}  // namespace

// Each slot builds its pictures in memory and compares exact pixels. A slot whose name ends in
// _data supplies the rows for the slot of the same name without it. The pixel limit changed in the
// last slot lives outside the class, so it outlasts the slot that sets it.
class ImageOpsEngineTest : public QObject {
  Q_OBJECT
 private slots:
  void quarterTurnMapsThreeByTwo() {
    const Colour a = 1, b = 2, c = 3, d = 4, e = 5, f = 6;
    const Bitmap source = FromRows({{a, b, c}, {d, e, f}});
    // Clockwise, pixel (x, y) of a picture of height h lands on (h - 1 - y, x). Here a at (0, 0)
    // goes to (1, 0), so the top row reads d, a.
    QCOMPARE(QuarterTurned(source, true), FromRows({{d, a}, {e, b}, {f, c}}));
    QCOMPARE(QuarterTurned(source, false), FromRows({{c, f}, {b, e}, {a, d}}));
  }

  void mirrorsAndTurnsGiveThePixelsBack_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::newRow("small") << 37 << 23;
    QTest::newRow("large, on threads, odd tiles") << 1031 << 777;
  }
  void mirrorsAndTurnsGiveThePixelsBack() {
    QFETCH(int, w);
    QFETCH(int, h);
    const Bitmap source = Numbered(w, h);
    // Round trips alone would also pass if an operation did nothing or mirrored the wrong way; the
    // mapping check further down rules that out.
    QCOMPARE(MirroredLeftRight(MirroredLeftRight(source)), source);
    QCOMPARE(MirroredTopBottom(MirroredTopBottom(source)), source);
    for (bool clockwise : {true, false}) {
      Bitmap b = source;
      // Each turn swaps width and height, so a picture that is not square passes through both
      // shapes before it returns to its own.
      for (int i = 0; i < 4; ++i) b = QuarterTurned(b, clockwise);
      QCOMPARE(b, source);
    }
    // One step checked pixel by pixel against the mapping.
    const Bitmap mirrored = MirroredLeftRight(source), flipped = MirroredTopBottom(source);
    const Bitmap cw = QuarterTurned(source, true), ccw = QuarterTurned(source, false);
    QCOMPARE(cw.Width(), h);
    QCOMPARE(cw.Height(), w);
    // Sampling every seventh row and fifth column keeps the large case quick: 111 x 207 points
    // instead of 801,087.
    for (int y = 0; y < h; y += 7)
      for (int x = 0; x < w; x += 5) {
        const Colour p = source.Pixel(x, y);
        QCOMPARE(mirrored.Pixel(w - 1 - x, y), p);
        QCOMPARE(flipped.Pixel(x, h - 1 - y), p);
        QCOMPARE(cw.Pixel(h - 1 - y, x), p);
        QCOMPARE(ccw.Pixel(y, w - 1 - x), p);
      }
  }

  void transformsOfAnIndexedPictureAre24Bit() {
    Bitmap source = Numbered(9, 5);
    source.SetFormat(PixelFormat::pf8bit);
    const Bitmap turned = QuarterTurned(source, true);
    QCOMPARE(turned.Format(), PixelFormat::pf24bit);
    // With height 5, the clockwise mapping sends (0, 0) to (4, 0). The source is read after its
    // reduction to 8 bits, so the colour compared is the palette's and not the one first drawn.
    QCOMPARE(turned.Pixel(4, 0), source.Pixel(0, 0));
    QCOMPARE(MirroredTopBottom(source).Format(), PixelFormat::pf24bit);
  }

  void rotationBox_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("degrees");
    QTest::addColumn<int>("boxW");
    QTest::addColumn<int>("boxH");
    QTest::addColumn<int>("p");
    QTest::addColumn<int>("q");
    QTest::newRow("0") << 100 << 50 << 0 << 100 << 50 << 0 << 0;
    // 90 / 57 rad is about 90.47 degrees: not a quarter turn.
    QTest::newRow("90") << 100 << 50 << 90 << 49 << 99 << 0 << 100;
    QTest::newRow("30") << 100 << 100 << 30 << 136 << 136 << 0 << 50;
    // Changing the sign of the angle leaves the box alone and makes p and q change places.
    QTest::newRow("-30") << 100 << 100 << -30 << 136 << 136 << 50 << 0;
    // Degrees are divided by 57, which is slightly too large an angle. The expected sides fit
    // products cut to whole pixels before they are added: cosine 0.9995 and sine 0.0326 give 99 +
    // 3 = 102, while the uncut sum would be 103.
    QTest::newRow("360 is about 361.87 degrees") << 100 << 100 << 360 << 102 << 102 << 0 << 3;
    // Unequal sides show up a mix-up of width and height. Cosine -0.873 and sine 0.488 give 87 +
    // 29 = 116 across and 48 + 52 = 100 down.
    QTest::newRow("150") << 100 << 60 << 150 << 116 << 100 << 87 << 101;
    QTest::newRow("-150") << 100 << 60 << -150 << 116 << 100 << 116 << 52;
  }
  void rotationBox() {
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, degrees);
    QFETCH(int, boxW);
    QFETCH(int, boxH);
    QFETCH(int, p);
    QFETCH(int, q);
    const RotationGeometry g = RotationFor(w, h, degrees);
    QCOMPARE(g.width, boxW);
    QCOMPARE(g.height, boxH);
    QCOMPARE(g.p, p);
    QCOMPARE(g.q, q);
  }

  void rotationByZeroCopiesEveryPixel() {
    Bitmap source = Numbered(40, 30);
    // Starting from 4 bits makes the rotation read colours through a palette and still deliver
    // 24-bit pixels.
    source.SetFormat(PixelFormat::pf4bit);
    const Bitmap out = Rotated(source, 0);
    QCOMPARE(out.Format(), PixelFormat::pf24bit);
    QCOMPARE(out, source.Converted(PixelFormat::pf24bit));
  }

  void rotationBy30HasWhiteCornersAndBlendedEdges() {
    const Colour grey = RGB(90, 120, 60);
    const Bitmap out = Rotated(Uniform(100, 100, grey), 30);
    QCOMPARE(out.Width(), 136);
    QCOMPARE(out.Height(), 136);
    for (QPoint corner : {QPoint(0, 0), QPoint(135, 0), QPoint(0, 135), QPoint(135, 135)})
      QCOMPARE(out.Pixel(corner.x(), corner.y()), Colour(0xFFFFFF));
    // Inside, a uniform picture keeps its colour exactly.
    QCOMPARE(out.Pixel(68, 68), grey);
    QCOMPARE(out.Pixel(40, 60), grey);
    // Along the left edge some pixels lie between the grey and white.
    int blended = 0;
    for (int y = 0; y < 136; ++y) {
      const Colour c = out.Pixel(FirstInk(out, y), y);
      // Red is enough to judge by: it runs from 90 in the grey to 255 in white, and a value
      // strictly between them can only be a mixture. Copying the nearest pixel would give none.
      if (c != grey && RedOf(c) > 90 && RedOf(c) < 255) ++blended;
    }
    QVERIFY(blended > 20);
  }

  void rotationWeightsLinearly_data() {
    QTest::addColumn<double>("cx");
    QTest::addColumn<double>("cy");
    QTest::addColumn<int>("expected");  // TL 0, BL 40, TR 160, BR 200
    QTest::newRow("on the pixel") << 1.0 << 1.0 << 0;
    QTest::newRow("halfway to TR, on the row") << 0.5 << 1.0 << 80;
    // Linear: an eighth of the way to TR gets 0.3125 of it; bilinear would give 20.
    QTest::newRow("an eighth to TR") << 0.875 << 1.0 << 50;
    QTest::newRow("halfway to BL, on the column") << 1.0 << 0.5 << 20;
    QTest::newRow("the middle of four") << 0.5 << 0.5 << 100;
  }
  void rotationWeightsLinearly() {
    QFETCH(double, cx);
    QFETCH(double, cy);
    QFETCH(int, expected);
    // The real neighbours on a whole row or column are the same pixel twice.
    const bool onRow = cy == 1.0, onColumn = cx == 1.0;
    // With four different neighbours these weights would not give the pixel itself at cx = cy = 1:
    // they would be 2, 1, 1 and 0, making (40 + 160) / 4 = 50 instead of 0. Repeating the pixel
    // removes that error.
    const int tl = 0, tr = onColumn ? tl : 160, bl = onRow ? tl : 40, br = onRow ? tr : (onColumn ? bl : 200);
    // The neighbours are passed column by column, left pair first, and not row by row.
    QCOMPARE(LinearFour(cx, cy, tl, bl, tr, br), expected);
  }

  void skewShiftsRowsAndColumns() {
    const Colour ink = RGB(10, 20, 30);
    const Bitmap leaning = Skewed(Uniform(100, 100, ink), 45, 0);
    QCOMPARE(leaning.Width(), 200);  // tan(45 / 57) is about 1.0082
    QCOMPARE(leaning.Height(), 100);
    QCOMPARE(FirstInk(leaning, 0), 100);
    // The shift is counted from the bottom edge, not from the last row: row 99 is 1 away from it
    // and moves 1.0082, cut to 1. Row 0 moves 100.82, cut to 100.
    QCOMPARE(FirstInk(leaning, 99), 1);
    QCOMPARE(Skewed(Uniform(100, 100, ink), -45, 0).Pixel(0, 0), ink);  // h < 0: the bottom row moves most
    // With h < 0 the shift is counted from row 0: 99 x 1.0082 = 99.8, cut to 99.
    QCOMPARE(FirstInk(Skewed(Uniform(100, 100, ink), -45, 0), 99), 99);

    // h = -30, v = 30: both sides grow by 58; the columns right of x = 100
    // sink further than that and lose their bottom.
    const Bitmap both = Skewed(Uniform(100, 100, ink), -30, 30);
    QCOMPARE(both.Width(), 158);
    QCOMPARE(both.Height(), 158);
    QCOMPARE(both.Pixel(0, 0), ink);  // column 0 does not sink
    // Row 2 has moved right by 2 x 0.581 = 1.16, at least one whole pixel, so column 0 is already
    // empty there. Row 1 moves by just 0.58, which would make a poor check.
    QCOMPARE(both.Pixel(0, 2), Colour(0xFFFFFF));
    // Column 120 holds rows 36 ... 99 after the first pass and sinks by 70.
    QCOMPARE(both.Pixel(120, 105), Colour(0xFFFFFF));
    QCOMPARE(both.Pixel(120, 106), ink);
    QCOMPARE(both.Pixel(120, 157), ink);  // cut off at the bottom edge
    // Column 150 gets its first ink near row 88 and sinks by about 87, so the ink would start near
    // row 175, below the last row, 157.
    QCOMPARE(both.Pixel(150, 157), Colour(0xFFFFFF));  // sunk out of the box

    // v < 0: the left side sinks.
    const Bitmap left = Skewed(Uniform(100, 100, ink), 0, -30);
    // Column 99 is 1 away from the right edge, and a drop of 0.58 is cut to 0. Column 0 sinks by
    // 58.
    QCOMPARE(left.Pixel(99, 0), ink);
    QCOMPARE(left.Pixel(0, 0), Colour(0xFFFFFF));
  }

  void skewByNothingKeepsThePixels() {
    const Bitmap source = Numbered(31, 17);
    QCOMPARE(Skewed(source, 0, 0), source);
  }

  void colourCorrection_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("pos");
    QTest::addColumn<bool>("redOnly");
    QTest::addColumn<Colour>("source");
    QTest::addColumn<Colour>("expected");
    // Position 30 is the middle of 0 ... 60 and must change nothing in any mode. Channels near
    // both ends of the range would reveal a small shift or an early clamp.
    for (int mode = 0; mode < 4; ++mode)
      QTest::addRow("mode %d at 30 is the identity", mode) << mode << 30 << false << RGB(13, 140, 251) << RGB(13, 140, 251);
    QTest::newRow("brightness 60 red only") << 0 << 60 << true << RGB(240, 100, 7) << RGB(255, 50, 50);
    // The position less 30 is added to each channel, then clamped: 7 - 30 becomes 0.
    QTest::newRow("brightness 0") << 0 << 0 << false << RGB(240, 100, 7) << RGB(210, 70, 0);
    // The grey is the plain mean, (200 + 100 + 0) / 3 = 100, not a weighted brightness.
    QTest::newRow("saturation 0") << 1 << 0 << false << RGB(200, 100, 0) << RGB(100, 100, 100);
    QTest::newRow("saturation 60") << 1 << 60 << false << RGB(200, 100, 0) << RGB(255, 100, 0);
    QTest::newRow("contrast 0") << 2 << 0 << false << RGB(3, 200, 250) << RGB(127, 127, 127);
    // The distance from 127 doubles: 64 gives 127 - 126 = 1, 63 gives -1, clamped to 0, and 200
    // gives 273, clamped to 255.
    QTest::newRow("contrast 60") << 2 << 60 << false << RGB(64, 63, 200) << RGB(1, 0, 255);
    QTest::newRow("colourize 0") << 3 << 0 << false << RGB(3, 200, 250) << RGB(200, 0, 100);
    // 60 % fill colour, 40 % picture.
    QTest::newRow("colourize 12") << 3 << 12 << false << RGB(50, 250, 0) << RGB(140, 100, 60);
  }
  void colourCorrection() {
    QFETCH(int, mode);
    QFETCH(int, pos);
    QFETCH(bool, redOnly);
    QFETCH(Colour, source);
    QFETCH(Colour, expected);
    Correction k;
    k.mode = CorrectionMode(mode);
    k.position = pos;
    // Red is left at its default, which the red-only row expects to be on.
    k.green = k.blue = !redOnly;
    k.fill = RGB(200, 0, 100);
    // The target holds 50, 50, 50 from an earlier step: an unticked channel keeps it.
    Bitmap target = Uniform(3, 2, RGB(50, 50, 50));
    if (!redOnly) target = Uniform(3, 2, 0);
    ApplyCorrection(Uniform(3, 2, source), target, k);
    // The last pixel of the last row is read, so a loop that stops short is noticed.
    QCOMPARE(target.Pixel(2, 1), expected);
  }

  void correctionEveryOtherRow() {
    Correction k;
    // The mode stays at its default. The expected 130 = 100 + 30 shows this to be brightness.
    k.position = 60;
    k.everyOtherRow = true;
    const Bitmap source = Uniform(4, 5, RGB(100, 100, 100));
    Bitmap target = source;
    ApplyCorrection(source, target, k);
    for (int y = 0; y < 5; ++y) QCOMPARE(target.Pixel(3, y), y % 2 == 0 ? RGB(130, 130, 130) : RGB(100, 100, 100));
  }

  void invertTwiceRestores() {
    const Bitmap source = Numbered(50, 40);
    Bitmap b = source;
    Invert(b);
    QCOMPARE(b.Pixel(3, 2), RGB(255 - RedOf(source.Pixel(3, 2)), 255 - GreenOf(source.Pixel(3, 2)),
                                255 - BlueOf(source.Pixel(3, 2))));
    Invert(b);
    QCOMPARE(b, source);
    for (PixelFormat f : {PixelFormat::pf4bit, PixelFormat::pf8bit}) {
      Bitmap indexed = source.Converted(f);
      const Bitmap before = indexed;
      Invert(indexed);
      // An indexed picture is inverted by its indices: 3 becomes 12 in 4 bits and 252 in 8 bits.
      QCOMPARE(indexed.Index(0, 0), (f == PixelFormat::pf4bit ? 15 : 255) - before.Index(0, 0));
      Invert(indexed);
      QCOMPARE(indexed, before);
    }
  }

  void smoothingKernel() {
    Bitmap b = Uniform(5, 5, 0);
    b.SetPixel(2, 2, 0xFFFFFF);
    const Bitmap s = Smoothed(b);
    // The weights are 5 for the centre, 2 for each side and 1 for each corner, 17 in all. White
    // divides evenly, 255 / 17 = 15, so the results are 75, 30 and 15 without rounding.
    QCOMPARE(s.Pixel(2, 2), RGB(75, 75, 75));
    QCOMPARE(s.Pixel(1, 2), RGB(30, 30, 30));
    QCOMPARE(s.Pixel(2, 3), RGB(30, 30, 30));
    QCOMPARE(s.Pixel(1, 1), RGB(15, 15, 15));
    QCOMPARE(s.Pixel(3, 3), RGB(15, 15, 15));
    // The outermost rows and columns keep their values.
    Bitmap edge = Uniform(6, 5, 0);
    edge.SetPixel(0, 2, 0xFFFFFF);
    edge.SetPixel(3, 0, 0xFFFFFF);
    const Bitmap e = Smoothed(edge);
    QCOMPARE(e.Pixel(0, 2), Colour(0xFFFFFF));
    // Border pixels are read but not written: (0, 1) stays black beside a white neighbour, while
    // (1, 2) inside takes its 30 from the border.
    QCOMPARE(e.Pixel(0, 1), Colour(0));
    QCOMPARE(e.Pixel(1, 2), RGB(30, 30, 30));
    QCOMPARE(e.Pixel(3, 0), Colour(0xFFFFFF));
    QCOMPARE(e.Pixel(3, 1), RGB(30, 30, 30));
    // Uniform areas keep their colour, tiny pictures are unchanged.
    const Bitmap grey = Uniform(700, 800, RGB(201, 77, 3));  // on threads
    // Because the weights add up to their divisor, a flat area comes back without rounding loss.
    QCOMPARE(Smoothed(grey), grey);
    // In a 2 x 2 picture each pixel is on the border, so nothing is left to smooth.
    const Bitmap tiny = Numbered(2, 2);
    QCOMPARE(Smoothed(tiny), tiny);
  }

  void replacingTakesOnlyTheExactColour() {
    Bitmap b = FromRows({{0xFFFFFF, RGB(254, 255, 255)}, {RGB(255, 255, 254), 0xFFFFFF}});
    // The picture is changed in place and the count of replaced pixels returned. The two
    // near-whites differ by 1 in a single channel, so any tolerance would raise the count to 4.
    QCOMPARE(ReplaceColour(b, 0xFFFFFF, RGB(255, 0, 0)), int64_t(2));
    QCOMPARE(b, FromRows({{RGB(255, 0, 0), RGB(254, 255, 255)}, {RGB(255, 255, 254), RGB(255, 0, 0)}}));
  }

  void fourBitsAndBackLeaveSixteenColours() {
    Bitmap photo(256, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 256; ++x) photo.SetPixel(x, y, RGB(x, y * 4, 255 - x));
    const Bitmap back = photo.Converted(PixelFormat::pf4bit).Converted(PixelFormat::pf24bit);
    std::set<Colour> colours;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 256; ++x) colours.insert(back.Pixel(x, y));
    QVERIFY(colours.size() <= 16);
    // The lower bound catches a reduction that collapses the picture to two colours, which the
    // upper bound alone would accept.
    QVERIFY(colours.size() > 2);
  }

  void rowChunksCoverEveryRowOnceWithRisingProgress() {
    // 3001 is prime, so equal chunks of several rows cannot fill it and a short one must be
    // handled.
    const int rows = 3001;
    // Shared among threads, and on the calling thread alone: every row once,
    // the progress never going down and ending at 100. How often the calling
    // thread gets to report while the others work depends on the scheduler,
    // so only the pass it works alone counts its reports.
    for (const int64_t pixels : {int64_t(rows) * 1000, int64_t(rows)}) {
      // Chunks may run at the same time, so the counters are atomic: a row handed out twice is
      // then counted as 2 and not lost in a race.
      std::vector<std::atomic<int>> seen(rows);
      std::vector<int> reported;
      ForEachRowChunk(
          rows, pixels,
          [&](int begin, int end) {
            for (int r = begin; r < end; ++r) seen[size_t(r)]++;
            std::this_thread::sleep_for(std::chrono::microseconds(300));  // rows that take time
          },
          [&](int p) { reported.push_back(p); });
      for (int r = 0; r < rows; ++r) QCOMPARE(seen[size_t(r)].load(), 1);
      if (pixels < kParallelPixels) QVERIFY2(reported.size() > 3, QByteArray::number(qsizetype(reported.size())));
      QCOMPARE(reported.back(), 100);
      // Equal neighbours are allowed, since several chunks can finish within one percent.
      for (size_t i = 1; i < reported.size(); ++i) QVERIFY(reported[i] >= reported[i - 1]);
    }

    // An exception that leaves a thread's own function ends the program, so a failing chunk's
    // exception has to be carried over to the caller. The progress callback may be left out.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, ForEachRowChunk(rows, int64_t(rows) * 1000, [](int begin, int) {
                               if (begin > 1000) throw std::runtime_error("chunk failed");
                             }));
  }

  void growingPastTheLimitIsRefusedFirst() {
    const uint64_t old = formats::MaxPixels();
    formats::SetMaxPixels(100 * 100);
    // Exactly the limit is allowed; one more column, 10,100 pixels, is not.
    QVERIFY(ResultSizeAllowed(100, 100));
    QVERIFY(!ResultSizeAllowed(101, 100));
    // The source fits the limit and the result does not: 136 x 136 = 18,496. The skew below grows
    // to 117 x 100 = 11,700.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, Rotated(Uniform(100, 100, 0), 30));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, Skewed(Uniform(100, 100, 0), 10, 0));
    formats::SetMaxPixels(old);
    // This is just 140,000 pixels, so it is the long side that is refused.
    QVERIFY(!ResultSizeAllowed(70000, 2));
  }
};

// No application object is created, so code tested here must not need an event loop or a window.
QTEST_APPLESS_MAIN(ImageOpsEngineTest)
#include "test_imageops_engine.moc"
