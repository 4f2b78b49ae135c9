// The octree palette, the 5-5-5 lookup and the ditherers.
#include <QtTest>

#include <cstdint>
#include <vector>

#include "gif/ColourReduction.h"

namespace {

Bitmap MakeRgb(const std::vector<std::vector<Colour>>& rows) {
  Bitmap b(int(rows[0].size()), int(rows.size()));
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, rows[size_t(y)][size_t(x)]);
  return b;
}

Bitmap MakeGray(const std::vector<std::vector<int>>& rows) {
  std::vector<std::vector<Colour>> c;
  for (const auto& r : rows) {
    c.emplace_back();
    for (int v : r) c.back().push_back(RGB(v, v, v));
  }
  return MakeRgb(c);
}

std::vector<std::vector<int>> Indices(const Bitmap& b) {
  std::vector<std::vector<int>> out(size_t(b.Height()), std::vector<int>(size_t(b.Width())));
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) out[size_t(y)][size_t(x)] = b.ScanLine(y)[x];
  return out;
}

uint32_t Lcg(uint32_t& s) {
  s = s * 1664525u + 1013904223u;
  return s >> 8;
}

}  // namespace

using IndexRows = std::vector<std::vector<int>>;
Q_DECLARE_METATYPE(IndexRows)
Q_DECLARE_METATYPE(TDitherMode)

class TestGifReduction : public QObject {
  Q_OBJECT
 private slots:
  // Child numbers 4·red + 2·green + blue bit, leaves listed depth first.
  void paletteIsDepthFirstInChildOrder() {
    TOctreeQuantizer q(256);
    for (Colour c : {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(0, 0, 0), RGB(255, 255, 255),
                     RGB(1, 0, 0), RGB(255, 0, 0)})
      q.AddColour(RedOf(c), GreenOf(c), BlueOf(c));
    const std::vector<Colour> expected = {RGB(0, 0, 0), RGB(1, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0), RGB(255, 0, 0),
                                          RGB(255, 255, 255)};
    QCOMPARE(q.LeafCount(), 6);
    QCOMPARE(q.Palette(), expected);
  }

  // Nine leaves for eight colours: the deepest level is reduced, newest node
  // first; nodes with one child change nothing, so reduction goes on until
  // the newest pair at level 7 merges. A leaf at level 7 then takes every
  // colour that reaches it.
  void reductionTakesTheNewestDeepestNode() {
    TOctreeQuantizer q(8);
    const std::vector<Colour> colours = {RGB(0, 0, 0),     RGB(0, 0, 1),   RGB(255, 255, 255), RGB(255, 255, 254),
                                         RGB(255, 0, 0),   RGB(0, 255, 0), RGB(0, 0, 255),     RGB(255, 255, 0),
                                         RGB(0, 255, 255), RGB(0, 255, 254)};
    for (Colour c : colours) {
      q.AddColour(RedOf(c), GreenOf(c), BlueOf(c));
      QVERIFY(q.LeafCount() <= 8);
    }
    const std::vector<Colour> expected = {RGB(0, 0, 0),     RGB(0, 0, 1),   RGB(0, 0, 255),   RGB(0, 255, 0),
                                          RGB(0, 255, 254), RGB(255, 0, 0), RGB(255, 255, 0), RGB(255, 255, 254)};
    QCOMPARE(q.LeafCount(), 8);
    QCOMPARE(q.Palette(), expected);
  }

  // With room for two colours and three paths that part at the root, every
  // single-child node folds without effect until the root itself becomes
  // the one leaf; it then takes every later colour.
  void rootFoldsLast() {
    TOctreeQuantizer q(2);
    for (Colour c : {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0)}) q.AddColour(RedOf(c), GreenOf(c), BlueOf(c));
    QCOMPARE(q.LeafCount(), 1);
    QCOMPARE(q.Palette(), std::vector<Colour>{RGB(170, 85, 85)});
    q.AddColour(0, 0, 255);
    QCOMPARE(q.Palette(), std::vector<Colour>{RGB(127, 63, 127)});
  }

  // The leaf count stays within the limit after every pixel, and a huge run
  // of one colour keeps its exact average (the sums must not wrap at 2^32).
  void boundedAndExactOnLargeInput() {
    TOctreeQuantizer q(16);
    uint32_t s = 1;
    for (int i = 0; i < 20000; ++i) {
      const uint32_t v = Lcg(s);
      q.AddColour(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
      QVERIFY(q.LeafCount() <= 16);
    }
    TOctreeQuantizer white(256);
    for (int i = 0; i < 17000000; ++i) white.AddColour(255, 254, 253);
    QCOMPARE(white.Palette(), std::vector<Colour>{RGB(255, 254, 253)});
  }

  void lookupCellsAndSearch() {
    // Entry 2 lies in entry 0's cell and never owns it; (250, 250, 250) and
    // (255, 255, 255) share one cell.
    TColourLookup lookup({RGB(250, 250, 250), RGB(0, 0, 0), RGB(255, 255, 255), RGB(100, 0, 0), RGB(0, 100, 0)});
    QCOMPARE(lookup.Lookup(255, 255, 255), 0);
    QCOMPARE(lookup.Lookup(1, 2, 3), 1);
    QCOMPARE(lookup.Searches(), 0);
    // A miss: the smallest sum of differences, the first entry on a tie
    // ((50, 50, 0) is 100 from black, from (100, 0, 0) and from (0, 100, 0)).
    QCOMPARE(lookup.Lookup(50, 50, 0), 1);
    QCOMPARE(lookup.Lookup(90, 10, 0), 3);
    // The first colour looked up in a cell decides for the whole cell.
    QCOMPARE(lookup.Lookup(8, 96, 0), 4);
    QCOMPARE(lookup.Lookup(15, 103, 7), 4);
    QCOMPARE(lookup.Searches(), 3);
    QCOMPARE(lookup.Red(3), 100);
    QCOMPARE(lookup.Green(4), 100);
    QCOMPARE(lookup.Blue(0), 250);
  }

  // A gray fixture over the palette 0, 80, 160, 255, worked out pixel by
  // pixel: row 0 left to right, row 1 right to left, and so on. For
  // Floyd–Steinberg the first pixels go: 238 → 255 (e = −17); next pixel
  // 47 + (7·−17 + 8) ÷ 16 = 47 − 6 = 41 → 80 (e = −39); …
  void ditherers_data() {
    QTest::addColumn<TDitherMode>("mode");
    QTest::addColumn<IndexRows>("expected");
    QTest::newRow("nearest") << dmNearest
                             << IndexRows{{3, 1, 1, 3, 1, 2}, {2, 0, 1, 2, 0, 0}, {2, 2, 2, 2, 2, 1}, {2, 2, 1, 1, 2, 1}};
    QTest::newRow("floyd") << dmFloydSteinberg
                           << IndexRows{{3, 1, 1, 3, 1, 2}, {2, 0, 1, 2, 0, 0}, {1, 2, 1, 2, 2, 1}, {3, 2, 1, 1, 2, 1}};
    QTest::newRow("stucki") << dmStucki
                            << IndexRows{{3, 1, 1, 3, 1, 2}, {2, 0, 1, 2, 0, 0}, {1, 2, 1, 2, 2, 1}, {2, 2, 1, 1, 2, 1}};
    QTest::newRow("sierra") << dmSierra
                            << IndexRows{{3, 1, 1, 3, 1, 2}, {2, 0, 1, 2, 0, 0}, {1, 2, 1, 2, 2, 1}, {2, 2, 1, 1, 2, 1}};
    QTest::newRow("burkes") << dmBurkes
                            << IndexRows{{3, 1, 1, 3, 1, 2}, {2, 0, 1, 2, 0, 0}, {2, 2, 1, 2, 2, 1}, {2, 2, 1, 1, 2, 1}};
  }
  void ditherers() {
    QFETCH(TDitherMode, mode);
    QFETCH(IndexRows, expected);
    const Bitmap picture = MakeGray({{238, 47, 79, 231, 63, 149},
                                     {151, 31, 72, 190, 17, 24},
                                     {123, 134, 126, 181, 120, 41},
                                     {189, 168, 85, 52, 167, 71}});
    const std::vector<Colour> palette = {RGB(0, 0, 0), RGB(80, 80, 80), RGB(160, 160, 160), RGB(255, 255, 255)};
    const Bitmap out = MapToPalette(picture, palette, mode);
    QCOMPARE(out.Format(), PixelFormat::pf8bit);
    QCOMPARE(int(out.Palette().size()), 256);
    QCOMPARE(out.Palette()[2], RGB(160, 160, 160));
    QCOMPARE(out.Palette()[4], RGB(0, 0, 0));
    QCOMPARE(Indices(out), expected);
  }

  // Without diffusion the rows still alternate, and that decides which
  // colour of an empty cell is looked up first. Palette (10, 0, 0),
  // (28, 0, 0), (58, 0, 0). Row 1 runs right to left: (23, 0, 0) comes first,
  // 5 from entry 1 against 13 from entry 0, so its cell (reds 16 … 23) takes
  // 1, and (16, 0, 0), nearer entry 0, follows it. Row 2 runs left to right:
  // (40, 0, 0), 12 from entry 1 against 18 from entry 2, gives reds 40 … 47
  // entry 1, and (47, 0, 0), nearer entry 2, follows.
  void nearestRowsAlternateToo() {
    const Bitmap picture = MakeRgb({{RGB(10, 0, 0), RGB(10, 0, 0)},
                                    {RGB(16, 0, 0), RGB(23, 0, 0)},
                                    {RGB(40, 0, 0), RGB(47, 0, 0)}});
    const std::vector<Colour> palette = {RGB(10, 0, 0), RGB(28, 0, 0), RGB(58, 0, 0)};
    QCOMPARE(Indices(MapToPalette(picture, palette, dmNearest)), (IndexRows{{0, 0}, {1, 1}, {1, 1}}));
  }

  // Channels are read and diffused separately: pixel 0 (100, 0, 0) takes
  // black (e = 100, 0, 0); pixel 1 becomes (100 + (700 + 8) ÷ 16, 100, 0) =
  // (144, 100, 0), nearest to red. Red's error leaking into green would give
  // (144, 144, 0) and yellow; red and blue swapped would give black twice.
  void channelsStayApart() {
    const Bitmap picture = MakeRgb({{RGB(100, 0, 0), RGB(100, 100, 0)}});
    const std::vector<Colour> palette = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0)};
    QCOMPARE(Indices(MapToPalette(picture, palette, dmFloydSteinberg)), (IndexRows{{0, 1}}));
  }

  // A picture with no more colours than the palette may hold comes back
  // exactly, whatever the dithering: no pixel has an error to spread.
  void fewColoursComeBackExactly_data() {
    QTest::addColumn<TDitherMode>("mode");
    QTest::newRow("nearest") << dmNearest;
    QTest::newRow("floyd") << dmFloydSteinberg;
    QTest::newRow("stucki") << dmStucki;
    QTest::newRow("sierra") << dmSierra;
    QTest::newRow("burkes") << dmBurkes;
  }
  void fewColoursComeBackExactly() {
    QFETCH(TDitherMode, mode);
    Bitmap picture(37, 23);
    uint32_t s = 5;
    std::vector<Colour> colours;
    for (int i = 0; i < 16; ++i) colours.push_back(Lcg(s) & 0xFFFFFF);
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) picture.SetPixel(x, y, colours[Lcg(s) % 16]);
    const Bitmap out = ReduceColors(picture, rmQuantize, mode, 4);
    QCOMPARE(int(out.Palette().size()), 256);
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) QCOMPARE(out.Pixel(x, y), picture.Pixel(x, y));
  }

  // "Nearest" turns a smooth ramp into flat bands; diffusion breaks them up
  // differently on rows running left and right.
  void rampBandsAndSerpentine() {
    Bitmap ramp(64, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 64; ++x) ramp.SetPixel(x, y, RGB(x * 4, x * 4, x * 4));
    const std::vector<Colour> palette = {RGB(0, 0, 0), RGB(255, 255, 255)};
    const auto nearest = Indices(MapToPalette(ramp, palette, dmNearest));
    for (int x = 0; x < 64; ++x) QCOMPARE(nearest[0][size_t(x)], x < 32 ? 0 : 1);
    QCOMPARE(nearest[1], nearest[0]);
    const auto fs = Indices(MapToPalette(ramp, palette, dmFloydSteinberg));
    QVERIFY(fs[0] != fs[1]);
    int ones = 0;
    for (int v : fs[0]) ones += v;
    QVERIFY(ones > 24 && ones < 40);  // about half the ramp is light
  }

  void badArguments() {
    Bitmap picture(2, 2);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ReduceColors(picture, rmQuantize, TDitherMode(4), 8));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ReduceColors(picture, TColourReduction(2), dmNearest, 8));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ReduceColors(picture, rmQuantize, dmNearest, 9));
  }
};

QTEST_GUILESS_MAIN(TestGifReduction)
#include "test_gif_reduction.moc"
