// The gradient's bands and dispatch, and the flood fill the fill tool runs.
#include <QElapsedTimer>
#include <QTest>

#include "drawing/engine/Gradient.h"

Q_DECLARE_METATYPE(Bitmap)

namespace {

constexpr Colour kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

GradientShape Bands(int n, bool down = true, bool triangle = false) { return GradientShape{down, triangle, n}; }

// A one-pixel-wide white path spiralling inward on black, `size` x `size`
// (odd): ring k runs round the square at 2k from the edge and, one pixel
// short of closing, steps into ring k + 1; the path ends at the centre.
Bitmap Spiral(int size) {
  Bitmap b(size, size);
  b.Fill(0);
  for (int k = 0; 2 * k <= size / 2; ++k) {
    const int lo = 2 * k, hi = size - 1 - 2 * k;
    for (int x = lo; x <= hi; ++x) b.SetPixel(x, lo, 0xFFFFFF);
    for (int y = lo; y <= hi; ++y) b.SetPixel(hi, y, 0xFFFFFF);
    for (int x = lo; x <= hi; ++x) b.SetPixel(x, hi, 0xFFFFFF);
    for (int y = lo + 2; y <= hi; ++y) b.SetPixel(lo, y, 0xFFFFFF);
    if (lo + 2 <= hi) b.SetPixel(lo + 1, lo + 2, 0xFFFFFF);
  }
  return b;
}

}  // namespace

class TestGradientFill : public QObject {
  Q_OBJECT
 private slots:
  void twoBandsAreFlat() {
    Bitmap b(100, 100);
    Canvas c(b);
    c.brush = Brush::Clear();  // a clear fill brush paints solid bands
    GradientBands(c, nullptr, GradientRun{kRed, kBlue, 0, 0, 100, 100}, Bands(2));
    QCOMPARE(b.Pixel(50, 0), kRed);
    QCOMPARE(b.Pixel(99, 49), kRed);
    QCOMPARE(b.Pixel(0, 50), kBlue);
    QCOMPARE(b.Pixel(99, 99), kBlue);
    QCOMPARE(c.brush.style, BrushStyle::bsClear);
  }

  void bandsStackFromPressToRelease() {
    Bitmap b(100, 110);
    Canvas c(b);
    GradientBands(c, nullptr, GradientRun{0, 0xFFFFFF, 0, 0, 100, 100}, Bands(256));
    // Every row of the drag gets a band, darkest at the press; each later
    // row is as light or lighter; nothing below the release.
    int previous = -1;
    for (int y = 0; y < 100; ++y) {
      QVERIFY(b.Pixel(0, y) == b.Pixel(99, y));
      QVERIFY(RedOf(b.Pixel(0, y)) >= previous);
      previous = RedOf(b.Pixel(0, y));
    }
    QVERIFY(RedOf(b.Pixel(0, 0)) < 5);
    QCOMPARE(b.Pixel(0, 99), Colour(0xFFFFFF));
    QCOMPARE(RedOf(b.Pixel(0, 98)), 253);
    QCOMPARE(b.Pixel(50, 100), Colour(0xFFFFFF));
    // Dragged upward the bands run the other way.
    Bitmap up(100, 100);
    Canvas cu(up);
    GradientBands(cu, nullptr, GradientRun{0, 0xFFFFFF, 0, 99, 100, 0}, Bands(256));
    QVERIFY(RedOf(up.Pixel(0, 98)) < 5);
    QVERIFY(RedOf(up.Pixel(0, 0)) > 250);
  }

  void triangleHasItsRightAngleAtTheCorner() {
    Bitmap b(100, 100);
    Canvas c(b);
    GradientBands(c, nullptr, GradientRun{0, 0, 0, 0, 100, 100}, Bands(256, true, true));
    QCOMPARE(b.Pixel(0, 99), Colour(0));
    QCOMPARE(b.Pixel(98, 99), Colour(0));
    QCOMPARE(b.Pixel(90, 10), Colour(0xFFFFFF));
    QCOMPARE(b.Pixel(5, 10), Colour(0));
  }

  // Large enough for the bands to be blended on several threads.
  void fillNoneFadesIntoThePicture() {
    const GradientPlan plan =
        PlanGradient(0, true, kBlue, false, QPoint(0, 0), QPoint(1200, 1000), QPointF(1200, 1000), 0, true);
    QVERIFY(plan.blend);
    QCOMPARE(plan.runs.size(), size_t(1));
    Bitmap before(1200, 1000);
    before.Fill(kRed);
    Bitmap b = before;
    Canvas c(b);
    GradientBands(c, &before, plan.runs[0], Bands(256));
    QCOMPARE(b.Pixel(10, 0), kBlue);    // the line colour at the press
    QCOMPARE(b.Pixel(1199, 999), kRed);  // the picture at the release
    // Halfway, half and half; each row one colour.
    const Colour middle = b.Pixel(0, 500);
    QVERIFY(RedOf(middle) > 110 && RedOf(middle) < 145 && BlueOf(middle) > 110 && BlueOf(middle) < 145);
    for (int y : {0, 250, 500, 750, 999}) QCOMPARE(b.Pixel(1199, y), b.Pixel(0, y));
  }

  void dispatch_data() {
    QTest::addColumn<int>("centre");
    QTest::addColumn<bool>("down");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<QList<QList<int>>>("runs");  // a, b (0 = fill, 1 = line), x1, y1, x2, y2
    QTest::newRow("plain") << 0 << true << QPoint(40, 60) << QList<QList<int>>{{0, 1, 10, 20, 40, 60}};
    QTest::newRow("mirrored") << 50 << true << QPoint(40, 60) << QList<QList<int>>{{1, 0, 10, 20, 40, 60}};
    QTest::newRow("peak at 40 % down") << 20 << true << QPoint(40, 60)
                                       << QList<QList<int>>{{0, 1, 10, 20, 40, 36}, {1, 0, 10, 36, 40, 60}};
    QTest::newRow("peak dragged up") << 20 << true << QPoint(40, 0)
                                     << QList<QList<int>>{{1, 0, 10, 21, 40, 12}, {0, 1, 10, 13, 40, -1}};
    QTest::newRow("peak to the right") << 25 << false << QPoint(50, 60)
                                       << QList<QList<int>>{{0, 1, 10, 20, 30, 60}, {1, 0, 30, 20, 50, 60}};
    QTest::newRow("peak to the left") << 25 << false << QPoint(0, 60)
                                      << QList<QList<int>>{{1, 0, 11, 20, 5, 60}, {0, 1, 6, 20, -1, 60}};
  }
  void dispatch() {
    QFETCH(int, centre);
    QFETCH(bool, down);
    QFETCH(QPoint, release);
    QFETCH(QList<QList<int>>, runs);
    const GradientPlan plan = PlanGradient(kRed, false, kBlue, false, QPoint(10, 20), release, QPointF(release), centre, down);
    QVERIFY(!plan.blend);
    QCOMPARE(plan.runs.size(), size_t(runs.size()));
    for (int i = 0; i < runs.size(); ++i) {
      const QList<int>& r = runs[i];
      const GradientRun expected{r[0] ? kBlue : kRed, r[1] ? kBlue : kRed, r[2], r[3], r[4], r[5], plan.runs[i].w0,
                                 plan.runs[i].span};
      QCOMPARE(plan.runs[size_t(i)] == expected, true);
    }
  }

  void surfaceFillTakesOnlyTheConnectedArea() {
    Bitmap b(30, 10);
    for (int y = 0; y < 10; ++y) b.SetPixel(15, y, 0);  // a wall: white on both sides
    Canvas c(b);
    c.brush = Brush::Solid(kRed);
    c.FloodFill(3, 3, c.Pixel(3, 3), FillStyle::fsSurface);
    QCOMPARE(b.Pixel(0, 9), kRed);
    QCOMPARE(b.Pixel(20, 5), Colour(0xFFFFFF));
    // A border colour that does not enclose the point: the fill reaches the edges.
    Bitmap open(30, 10);
    open.SetPixel(5, 5, kBlue);
    Canvas co(open);
    co.brush = Brush::Solid(kRed);
    co.FloodFill(20, 2, kBlue, FillStyle::fsBorder);
    QCOMPARE(open.Pixel(0, 0), kRed);
    QCOMPARE(open.Pixel(29, 9), kRed);
    QCOMPARE(open.Pixel(5, 5), kBlue);
  }

  // Long thin areas: no recursion to overflow, no time spent per seed.
  void thinAreasFillQuickly_data() {
    QTest::addColumn<Bitmap>("picture");
    QTest::addColumn<QPoint>("seed");
    QTest::addColumn<QPoint>("last");  // a pixel at the far end of the area
    QTest::newRow("20000 x 1") << Bitmap(20000, 1) << QPoint(0, 0) << QPoint(19999, 0);
    QTest::newRow("1 x 20000") << Bitmap(1, 20000) << QPoint(0, 19999) << QPoint(0, 0);
    const Bitmap spiral = Spiral(801);
    QTest::newRow("one-pixel spiral") << spiral << QPoint(0, 0) << QPoint(400, 400);
  }
  void thinAreasFillQuickly() {
    QFETCH(Bitmap, picture);
    QFETCH(QPoint, seed);
    QFETCH(QPoint, last);
    QCOMPARE(picture.Pixel(last.x(), last.y()), Colour(0xFFFFFF));
    Canvas c(picture);
    c.brush = Brush::Solid(kRed);
    QElapsedTimer t;
    t.start();
    c.FloodFill(seed.x(), seed.y(), 0xFFFFFF, FillStyle::fsSurface);
    QVERIFY2(t.elapsed() < 2000, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(picture.Pixel(last.x(), last.y()), kRed);
  }
};

QTEST_GUILESS_MAIN(TestGradientFill)
#include "test_gradient_fill.moc"
