// Transparency blending and the smoothed rendering of figures.
#include <QTest>
#include <cstdlib>

#include "drawing/engine/Blend.h"
#include "drawing/engine/Supersampling.h"

namespace {

// The fixed seed gives the same picture in every run, so a failure can be repeated. The unsigned
// arithmetic wraps, and the low eight bits are dropped because in a generator of this kind they
// repeat after a short cycle.
Bitmap Noise(int w, int h) {
  Bitmap b(w, h);
  uint32_t s = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      s = s * 1103515245u + 12345u;
      b.SetPixel(x, y, Colour(s >> 8) & 0xFFFFFF);
    }
  return b;
}

// The end points go through SupersampledPoint, while the width is scaled here and truncated: 1
// gives 2, 2 gives 4 and 3 gives 7. A caller may alter the figure before committing it, as
// smoothedWhiteFigure does.
SmoothedFigure BlackLine(QPoint from, QPoint to, int width = 1) {
  SmoothedFigure f;
  f.options.kind = FigureKind::Line;
  f.start = SupersampledPoint(from);
  f.end = SupersampledPoint(to);
  f.pen = Pen::Extended(PS_GEOMETRIC, int(width * 2.4f), 0);
  f.brush = Brush::Clear();
  return f;
}

// Distance of (x, y) from the segment a-b, in pixels.
double Distance(QPoint a, QPoint b, int x, int y) {
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  // t is where the nearest point lies along the line, 0 at a and 1 at b; the clamp makes pixels
  // beyond an end measure to that end. The points must differ, since the squared length is the
  // divisor.
  double t = ((x - a.x()) * dx + (y - a.y()) * dy) / (dx * dx + dy * dy);
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(a.x() + t * dx - x, a.y() + t * dy - y);
}

}  // namespace

// Pixel (x, y) of `drawn` pulled toward `old` by w / 256.
static Colour BlendedByHand(const Bitmap& drawn, const Bitmap& old, int x, int y, int w) {
  const Colour n = drawn.Pixel(x, y), o = old.Pixel(x, y);
  if (n == o) return n;
  // A weight of 0 gives the drawn value and 256 the old one, and the shift rounds down: 250 drawn
  // over 7 at weight 192 gives (250 * 64 + 7 * 192) >> 8 = 67.
  auto mix = [&](int a, int b) { return (a * (256 - w) + b * w) >> 8; };
  return RGB(mix(RedOf(n), RedOf(o)), mix(GreenOf(n), GreenOf(o)), mix(BlueOf(n), BlueOf(o)));
}

// Each slot builds its own bitmaps, so the tests do not depend on their order; a slot ending in
// _data supplies the rows for the slot it is named after.
class TestBlend : public QObject {
  Q_OBJECT
 private slots:
  void transparency_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("drawn");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("expected");
    QTest::newRow("half") << 200 << 100 << 50 << 150;
    QTest::newRow("half, truncated") << 201 << 100 << 50 << 150;
    QTest::newRow("none") << 200 << 100 << 0 << 100;
    QTest::newRow("whole: the old value") << 200 << 100 << 100 << 200;
    // 70 % of 255 is 178.5, and the fraction is cut off as in the row with 201.
    QTest::newRow("single precision weight") << 0 << 255 << 30 << 178;
  }
  void transparency() {
    QFETCH(int, before);
    QFETCH(int, drawn);
    QFETCH(int, percent);
    QFETCH(int, expected);
    Bitmap old(3, 1), picture(3, 1);
    old.Fill(RGB(before, before, 7));
    picture.Fill(RGB(drawn, drawn, 7));  // blue the same: the pixel still differs
    // This pixel equals the old picture, so it must come out the same at every percentage.
    picture.SetPixel(2, 0, RGB(before, before, 7));
    BlendTowards(picture, old, picture.Bounds(), TransparencyWeight(percent));
    QCOMPARE(picture.Pixel(0, 0), RGB(expected, expected, 7));
    QCOMPARE(picture.Pixel(2, 0), RGB(before, before, 7));
  }

  void blendKeepsToItsRegion() {
    Bitmap old(20, 10), picture(20, 10);
    old.Fill(RGB(200, 200, 200));
    picture.Fill(RGB(100, 100, 100));
    // Corners in any order, clipped to the picture.
    BlendTowards(picture, old, Rect{30, 8, 5, 2}, Weight256(128));
    // The corners sort to columns 5 to 19 and rows 2 to 7: right and bottom are exclusive, and 30
    // is cut to the width of 20.
    QCOMPARE(picture.Pixel(5, 2), RGB(150, 150, 150));
    QCOMPARE(picture.Pixel(19, 7), RGB(150, 150, 150));
    QCOMPARE(picture.Pixel(4, 2), RGB(100, 100, 100));
    QCOMPARE(picture.Pixel(5, 8), RGB(100, 100, 100));
    // Weights outside 0 ... 256 stay within a byte.
    BlendTowards(picture, old, picture.Bounds(), Weight256(-256));
    // The first blend left this pixel at 100, so a weight of -256 pushes it away from the old 200
    // by the full difference, down to 0.
    QCOMPARE(picture.Pixel(0, 0), RGB(0, 0, 0));
  }

  // The picture as it was kept for a part only: the blend inside the part
  // is the blend against the whole, and nothing outside it changes.
  void blendAgainstAKeptPart_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("percent");
    // 25 % is exactly 64 / 256, while 30 % is 76.8 / 256, which no whole weight expresses.
    QTest::newRow("whole 256ths") << 50 << 25;
    QTest::newRow("few pixels") << 50 << 30;
    QTest::newRow("many pixels") << 700 << 30;
  }
  void blendAgainstAKeptPart() {
    QFETCH(int, width);
    QFETCH(int, percent);
    const int height = 400;
    Bitmap old(width, height), drawn(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        old.SetPixel(x, y, RGB(x & 0xFF, y & 0xFF, 90));
        drawn.SetPixel(x, y, (x + y) % 3 ? RGB(250, 10, (x * y) & 0xFF) : old.Pixel(x, y));
      }
    // The margins differ on all four sides, so swapped axes or a wrong offset would pick up other
    // old pixels.
    const Rect kept{7, 11, width - 5, height - 20};
    Bitmap part(kept.Width(), kept.Height());
    Canvas(part).CopyRect(part.Bounds(), old, kept);
    Bitmap whole = drawn, fromPart = drawn;
    BlendTowards(whole, old, drawn.Bounds(), TransparencyWeight(percent));
    // The point says where the part's top left corner lies in the picture. The region is larger
    // than the part, so the blend has to stop at the part's edges.
    BlendTowards(fromPart, part, drawn.Bounds(), TransparencyWeight(percent), QPoint(kept.left, kept.top));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        QCOMPARE(fromPart.Pixel(x, y), (kept.Contains(x, y) ? whole : drawn).Pixel(x, y));
    Bitmap bands = drawn;
    BlendTowards256(bands, part, {{{0, 0, width, 200}, 64}, {{0, 200, width, height}, 192}}, QPoint(kept.left, kept.top));
    QCOMPARE(bands.Pixel(kept.left, kept.top), BlendedByHand(drawn, old, kept.left, kept.top, 64));
    QCOMPARE(bands.Pixel(kept.left, 300), BlendedByHand(drawn, old, kept.left, 300, 192));
    QCOMPARE(bands.Pixel(kept.left - 1, 300), drawn.Pixel(kept.left - 1, 300));
  }

  void smoothedLineLeavesGreyEdgesOnly() {
    Bitmap picture(60, 40);
    const QPoint a(5, 7), b(52, 30);
    CommitSmoothed(picture, BlackLine(a, b), 0.0f);
    int grey = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 60; ++x) {
        const Colour c = picture.Pixel(x, y);
        if (c == 0xFFFFFF) continue;
        QVERIFY2(Distance(a, b, x, y) < 2.0, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
        QCOMPARE(RedOf(c), BlueOf(c));
        grey += c != 0;
      }
    // A line drawn without smoothing would be black only and pass the checks above; this count
    // catches it.
    QVERIFY(grey > 40);
    // Fully transparent: nothing changes.
    Bitmap untouched(60, 40);
    CommitSmoothed(untouched, BlackLine(a, b), 1.0f);
    QVERIFY(untouched == Bitmap(60, 40));
  }

  // On a busy picture large enough for several threads, pixels away from
  // the figure keep their exact value although the round trip blurs them.
  void smoothedFigureChangesNothingElse() {
    const Bitmap before = Noise(1500, 400);
    Bitmap picture = before;
    const QPoint a(3, 390), b(1490, 10);
    const Rect part = CommitSmoothed(picture, BlackLine(a, b, 3), 0.0f);
    QVERIFY(part.Width() >= 1485 && part.Height() >= 380);
    int changed = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 1500; ++x)
        if (picture.Pixel(x, y) != before.Pixel(x, y)) {
          ++changed;
          QVERIFY2(Distance(a, b, x, y) < 4.0, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
        }
    // The line crosses 1487 columns about three pixels deep, some 4500 pixels, so a bound of 4200
    // shows it was drawn along its whole length.
    QVERIFY(changed > 3 * 1400);
  }

  // The figure is drawn on a layer of a colour it does not use: a white pen
  // and a white brush must still count as drawn.
  void smoothedWhiteFigure() {
    Bitmap picture(50, 50);
    picture.Fill(0);
    SmoothedFigure f = BlackLine(QPoint(5, 25), QPoint(45, 25), 2);
    f.pen.colour = 0xFFFFFF;
    f.options.kind = FigureKind::Rectangle;
    f.end = SupersampledPoint(QPoint(45, 40));
    f.brush = Brush::Solid(0xFFFFFF);
    CommitSmoothed(picture, f, 0.0f);
    // This point lies inside the rectangle, away from the outline, so it tests the brush.
    QCOMPARE(picture.Pixel(25, 32), Colour(0xFFFFFF));
    QCOMPARE(picture.Pixel(2, 2), Colour(0));
  }

  void smoothedFilledFigureKeepsItsBrush() {
    Bitmap picture(50, 50);
    SmoothedFigure f;
    f.options.kind = FigureKind::Ellipse;
    f.start = SupersampledPoint(QPoint(10, 10));
    f.end = SupersampledPoint(QPoint(40, 40));
    f.pen = Pen::Extended(PS_GEOMETRIC, 2, RGB(0, 0, 255));
    f.brush = Brush::Solid(RGB(0, 200, 0));
    CommitSmoothed(picture, f, 0.0f);
    QCOMPARE(picture.Pixel(25, 25), RGB(0, 200, 0));
    QCOMPARE(picture.Pixel(5, 5), Colour(0xFFFFFF));
  }
};

QTEST_GUILESS_MAIN(TestBlend)
#include "test_blend.moc"
