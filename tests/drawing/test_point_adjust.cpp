// The adjustments a pointer point goes through before it reaches a figure.
#include <QTest>

#include "drawing/engine/PointAdjust.h"

// Checks the point adjustments one at a time from tables, then goes through AdjustPoint to check
// the order in which they combine. View points are in zoomed units while press points are in
// picture pixels, so the two can be compared only after scaling by the zoom. Each _data slot fills
// the table for the slot of the same name, which runs once per row. SnapSettings is declared as a
// metatype because it serves as a column of the snapping table.
Q_DECLARE_METATYPE(SnapSettings)

class TestPointAdjust : public QObject {
  Q_OBJECT
 private slots:
  void onePixelStep_data();
  void onePixelStep();
  void axisLock_data();
  void axisLock();
  void diagonalLock_data();
  void diagonalLock();
  void snapping_data();
  void snapping();
  void chainOrder();
};

// A coordinate moves on by one picture pixel, which is zoom view units, only when its pixel lies
// beyond the press pixel. x and y are judged separately.
void TestPointAdjust::onePixelStep_data() {
  QTest::addColumn<QPoint>("view");
  QTest::addColumn<QPoint>("press");
  QTest::addColumn<float>("zoom");
  QTest::addColumn<QPoint>("expected");
  QTest::newRow("right and down at 100%") << QPoint(20, 15) << QPoint(10, 10) << 1.0f << QPoint(21, 16);
  QTest::newRow("left and up unchanged") << QPoint(5, 3) << QPoint(10, 10) << 1.0f << QPoint(5, 3);
  QTest::newRow("same pixel unchanged") << QPoint(10, 10) << QPoint(10, 10) << 1.0f << QPoint(10, 10);
  QTest::newRow("only x beyond") << QPoint(60, 40) << QPoint(50, 50) << 1.0f << QPoint(61, 40);
  // At 300 % view 33 is pixel 11; stepping adds a whole pixel's width.
  QTest::newRow("300%") << QPoint(33, 34) << QPoint(10, 10) << 3.0f << QPoint(36, 37);
  // View 31 is pixel 10, the press pixel: no step.
  QTest::newRow("300% inside press pixel") << QPoint(31, 32) << QPoint(10, 10) << 3.0f << QPoint(31, 32);
  // At 50 % the step is half a view pixel, truncated away.
  QTest::newRow("50%") << QPoint(30, 30) << QPoint(10, 10) << 0.5f << QPoint(30, 30);
  // 30 / 1.5 = 20 is beyond pixel 10, so 1.5 is added and 31.5 is cut to 31.
  QTest::newRow("150%") << QPoint(30, 30) << QPoint(10, 10) << 1.5f << QPoint(31, 31);
}

void TestPointAdjust::onePixelStep() {
  QFETCH(QPoint, view);
  QFETCH(QPoint, press);
  QFETCH(float, zoom);
  QFETCH(QPoint, expected);
  QCOMPARE(OnePixelStep(view, press, zoom), expected);
}

// The coordinate with the smaller offset from the press is replaced by the press line; the other
// is kept as it came.
void TestPointAdjust::axisLock_data() {
  QTest::addColumn<QPoint>("view");
  QTest::addColumn<QPoint>("press");
  QTest::addColumn<float>("zoom");
  QTest::addColumn<QPoint>("expected");
  QTest::newRow("tie is horizontal") << QPoint(11, 11) << QPoint(0, 0) << 1.0f << QPoint(11, 0);
  QTest::newRow("mostly vertical") << QPoint(12, 30) << QPoint(10, 10) << 1.0f << QPoint(10, 30);
  QTest::newRow("mostly horizontal") << QPoint(40, 13) << QPoint(10, 10) << 1.0f << QPoint(40, 10);
  // Offsets are compared by size without sign: 9 up beats 2 left, so y is kept. With signs, -2
  // would beat -9 and x would be kept instead.
  QTest::newRow("up and left") << QPoint(8, 1) << QPoint(10, 10) << 1.0f << QPoint(10, 1);
  // The press line is in view units at the zoom: pixel 10 at 300 % is view 30.
  QTest::newRow("300% vertical") << QPoint(33, 60) << QPoint(10, 10) << 3.0f << QPoint(30, 60);
  // Press 5 is view 7.5, and the locked y becomes 7.
  QTest::newRow("150% press line truncated") << QPoint(40, 5) << QPoint(5, 5) << 1.5f << QPoint(40, 7);
}

void TestPointAdjust::axisLock() {
  QFETCH(QPoint, view);
  QFETCH(QPoint, press);
  QFETCH(float, zoom);
  QFETCH(QPoint, expected);
  QCOMPARE(AxisLock(view, press, zoom), expected);
}

// In these rows the larger signed offset sets the distance. The other coordinate gets the same
// offset when both signs agree, and the opposite one when they differ.
void TestPointAdjust::diagonalLock_data() {
  QTest::addColumn<QPoint>("view");
  QTest::addColumn<QPoint>("press");
  QTest::addColumn<float>("zoom");
  QTest::addColumn<QPoint>("expected");
  // Points as they arrive after the one-pixel step.
  QTest::newRow("both positive, larger wins") << QPoint(61, 81) << QPoint(50, 50) << 1.0f << QPoint(81, 81);
  // Offsets -10 and 31: y keeps its 31, and x becomes 50 - 31 = 19.
  QTest::newRow("left and down") << QPoint(40, 81) << QPoint(50, 50) << 1.0f << QPoint(19, 81);
  QTest::newRow("right and up") << QPoint(61, 40) << QPoint(50, 50) << 1.0f << QPoint(61, 39);
  // Of -5 and -20 the larger with its sign is -5, so the point lands 5 back on both axes, not 20.
  QTest::newRow("both negative follow main diagonal") << QPoint(45, 30) << QPoint(50, 50) << 1.0f << QPoint(45, 45);
  // A zero offset beside a positive one counts as the opposite sign: x becomes 50 - 20 = 30.
  QTest::newRow("straight down goes down-left") << QPoint(50, 70) << QPoint(50, 50) << 1.0f << QPoint(30, 70);
  QTest::newRow("straight right goes up-right") << QPoint(70, 50) << QPoint(50, 50) << 1.0f << QPoint(70, 30);
  QTest::newRow("at the press") << QPoint(50, 50) << QPoint(50, 50) << 1.0f << QPoint(50, 50);
  // At 200 % the press pixel (10, 10) is view (20, 20).
  QTest::newRow("200%") << QPoint(31, 27) << QPoint(10, 10) << 2.0f << QPoint(31, 31);
  // 150 %: press pixel 5 is view 7.5, not truncated before the offset.
  QTest::newRow("150% unrounded origin") << QPoint(20, 12) << QPoint(5, 5) << 1.5f << QPoint(20, 20);
}

void TestPointAdjust::diagonalLock() {
  QFETCH(QPoint, view);
  QFETCH(QPoint, press);
  QFETCH(float, zoom);
  QFETCH(QPoint, expected);
  QCOMPARE(DiagonalLock(view, press, zoom), expected);
}

// The view size is in zoomed units, so a test at another zoom must scale it. Settings not assigned
// here, such as a grid step, keep their SnapSettings defaults.
static SnapSettings Snap(bool border, bool grid, bool clamp, int w = 200, int h = 100, bool useX = true, bool useY = true) {
  SnapSettings s;
  s.border = border;
  s.grid = grid;
  s.clamp = clamp;
  s.viewWidth = w;
  s.viewHeight = h;
  s.useX = useX;
  s.useY = useY;
  return s;
}

void TestPointAdjust::snapping_data() {
  QTest::addColumn<QPoint>("view");
  QTest::addColumn<SnapSettings>("settings");
  QTest::addColumn<float>("zoom");
  QTest::addColumn<QPoint>("expected");
  QTest::newRow("all off") << QPoint(14, 3) << SnapSettings{} << 1.0f << QPoint(14, 3);
  QTest::newRow("grid rounds down") << QPoint(14, 44) << Snap(false, true, false) << 1.0f << QPoint(10, 40);
  QTest::newRow("grid halfway rounds up") << QPoint(15, 45) << Snap(false, true, false) << 1.0f << QPoint(20, 50);
  // Rounding happens in picture pixels: 29 / 2 = 14.5 goes to 10, which is view 20, while 30 / 2 =
  // 15 goes to 20, which is view 40.
  QTest::newRow("grid 200% below half") << QPoint(29, 30) << Snap(false, true, false) << 2.0f << QPoint(20, 40);
  QTest::newRow("border near left and top") << QPoint(9, 7) << Snap(true, false, false) << 1.0f << QPoint(0, 0);
  // 193 is 7 short of the edge and snaps to the width itself, 200, not to the last pixel, 199.
  QTest::newRow("border near right edge") << QPoint(193, 50) << Snap(true, false, false) << 1.0f << QPoint(200, 50);
  QTest::newRow("border away from edges") << QPoint(100, 50) << Snap(true, false, false) << 1.0f << QPoint(100, 50);
  // 19 view units at 200% are 9.5 picture pixels, near enough to the left edge to snap.
  QTest::newRow("border distance in picture pixels") << QPoint(19, 50) << Snap(true, false, false, 400, 200) << 2.0f
                                                     << QPoint(0, 50);
  // With x switched off it stays at 14, although the grid alone would take it to 10.
  QTest::newRow("only y leaves x") << QPoint(14, 44) << Snap(true, true, false, 200, 100, false, true) << 1.0f
                                   << QPoint(14, 40);
  QTest::newRow("only x leaves y") << QPoint(14, 44) << Snap(false, true, false, 200, 100, true, false) << 1.0f
                                   << QPoint(10, 44);
}

void TestPointAdjust::snapping() {
  QFETCH(QPoint, view);
  QFETCH(SnapSettings, settings);
  QFETCH(float, zoom);
  QFETCH(QPoint, expected);
  QCOMPARE(SnapToBordersAndGrid(view, settings, zoom), expected);
}

void TestPointAdjust::chainOrder() {
  // The clamp acts only when asked, and after the snapping.
  SnapSettings s = Snap(false, false, true, 200, 100);
  QCOMPARE(ClampToControl(QPoint(250, 130), s), QPoint(200, 100));
  // x is in use, yet -5 stays: the clamp limits the far edges only. y stays at 130 because it is
  // switched off.
  QCOMPARE(ClampToControl(QPoint(-5, 130), Snap(false, false, true, 200, 100, true, false)), QPoint(-5, 130));
  QCOMPARE(ClampToControl(QPoint(250, 130), SnapSettings{}), QPoint(250, 130));

  // One-pixel step first, then the diagonal lock: the worked SHIFT case.
  AdjustOptions o;
  // The one-pixel step is on by default, so only the lock has to be set here.
  o.diagonalLock = true;
  // (60, 80) steps to (61, 81), and the larger offset, 31, gives (81, 81). Locking before stepping
  // would start from 30 instead.
  QCOMPARE(AdjustPoint(QPoint(60, 80), QPoint(50, 50), 1.0f, o), QPoint(81, 81));
  // x lies left of the press and is not stepped; y steps to 81, so x becomes 50 - 31 = 19.
  QCOMPARE(AdjustPoint(QPoint(40, 80), QPoint(50, 50), 1.0f, o), QPoint(19, 81));
  QCOMPARE(AdjustPoint(QPoint(60, 40), QPoint(50, 50), 1.0f, o), QPoint(61, 39));

  // The axis lock sees the stepped point: (10, 10) becomes (11, 11), a tie.
  AdjustOptions axis;
  axis.axisLock = true;
  QCOMPARE(AdjustPoint(QPoint(10, 10), QPoint(0, 0), 1.0f, axis), QPoint(11, 0));

  // Without the step (a right drag) nothing moves.
  AdjustOptions right;
  right.onePixelStep = false;
  QCOMPARE(AdjustPoint(QPoint(20, 15), QPoint(10, 10), 1.0f, right), QPoint(20, 15));

  // The grid snap comes after the step: 14 steps to 15, which rounds up to 20.
  AdjustOptions grid;
  // Without the step 14 would round down to 10, so this case tells the two orders apart.
  grid.snap = Snap(false, true, false);
  QCOMPARE(AdjustPoint(QPoint(14, 14), QPoint(0, 0), 1.0f, grid), QPoint(20, 20));
}

QTEST_GUILESS_MAIN(TestPointAdjust)
#include "test_point_adjust.moc"
