// The grid's dots in the picture.
#include <QTest>

#include "drawing/engine/Grid.h"

// Inverts the grid dots of a varied picture twice: the first pass may change only the step
// crossings, and the second must restore every pixel.
class TestGrid : public QObject {
  Q_OBJECT
 private slots:
  void dotsEveryStepAndBackAgain() {
    Bitmap b(25, 25);
    for (int y = 0; y < 25; ++y)
      for (int x = 0; x < 25; ++x) b.SetPixel(x, y, RGB(x * 9, y * 9, 77));
    const Bitmap before = b;
    InvertGridDots(b, 10);
    int dots = 0;
    for (int y = 0; y < 25; ++y)
      for (int x = 0; x < 25; ++x) {
        if (b.Pixel(x, y) == before.Pixel(x, y)) continue;
        ++dots;
        QVERIFY(x % 10 == 0 && y % 10 == 0);
        QCOMPARE(b.Pixel(x, y), before.Pixel(x, y) ^ 0xFFFFFFu);
      }
    // The multiples of 10 below 25 are 0, 10 and 20, giving 3 x 3 dots.
    QCOMPARE(dots, 9);
    InvertGridDots(b, 10);
    QVERIFY(b == before);
  }
};

QTEST_GUILESS_MAIN(TestGrid)
#include "test_grid.moc"
