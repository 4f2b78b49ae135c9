// The arithmetic of moving and re-rendering a figure: the supersampled
// start point, the start point of a figure moved with CTRL, the nudge of an
// inserted object.
#include <QTest>

#include "drawing/engine/FigureMove.h"
#include "drawing/engine/Supersampling.h"

// Feeds tables of points and zooms to three point functions and compares the integer results
// exactly. Qt Test calls each _data slot first to fill a table, then runs the slot of the same
// name once per row, so the two names must stay paired. The rows share no state, so they can be
// reordered or extended freely. Fractional zooms and negative values are there to pin down at
// which step a fraction is dropped.
class TestFigureMove : public QObject {
  Q_OBJECT
 private slots:
  void supersampledStart_data();
  void supersampledStart();
  void movedFigureStart_data();
  void movedFigureStart();
  void nudgedInsertPoint_data();
  void nudgedInsertPoint();
};

void TestFigureMove::supersampledStart_data() {
  QTest::addColumn<QPoint>("point");
  QTest::addColumn<float>("zoom");
  QTest::addColumn<QPoint>("fromPicture");  // SupersampledPoint(point)
  QTest::addColumn<QPoint>("fromView");     // SupersampledViewPoint(point, zoom)
  // 2.4f is a little above 2.4: whole results stay whole, nothing rounds up.
  QTest::newRow("whole products") << QPoint(5, 10) << 1.0f << QPoint(12, 24) << QPoint(12, 24);
  QTest::newRow("fractions truncated") << QPoint(1, 3) << 1.0f << QPoint(2, 7) << QPoint(2, 7);
  QTest::newRow("negative toward zero") << QPoint(-3, -1) << 1.0f << QPoint(-7, -2) << QPoint(-7, -2);
  // In the view column 7 / 3 x 2.4 = 5.6 gives 5. Cutting 7 / 3 to 2 first would give 4, so the
  // division has to keep its fraction.
  QTest::newRow("at 300%") << QPoint(7, 31) << 3.0f << QPoint(16, 74) << QPoint(5, 24);
  // 7 / 0.5 x 2.4 = 33.6 gives 33. Doubling the already truncated 16 would give 32, so the view
  // result cannot be computed from the picture result.
  QTest::newRow("at 50%") << QPoint(7, 1) << 0.5f << QPoint(16, 2) << QPoint(33, 4);
  QTest::newRow("origin") << QPoint(0, 0) << 2.0f << QPoint(0, 0) << QPoint(0, 0);
}

void TestFigureMove::supersampledStart() {
  // QFETCH finds a column by name and type, so each local must match its addColumn call.
  QFETCH(QPoint, point);
  QFETCH(float, zoom);
  QFETCH(QPoint, fromPicture);
  QFETCH(QPoint, fromView);
  QCOMPARE(SupersampledPoint(point), fromPicture);
  QCOMPARE(SupersampledViewPoint(point, zoom), fromView);
}

void TestFigureMove::movedFigureStart_data() {
  QTest::addColumn<QPoint>("view");
  QTest::addColumn<float>("zoom");
  QTest::addColumn<QPoint>("originStart");
  QTest::addColumn<QPoint>("originEnd");
  QTest::addColumn<QPoint>("expected");
  // The start moves by the pointer's distance from the old end: 30 - 20 + 10 = 20 and 25 - 15 + 10
  // = 20.
  QTest::newRow("follows the pointer at 100%") << QPoint(30, 25) << 1.0f << QPoint(10, 10) << QPoint(20, 15)
                                               << QPoint(20, 20);
  QTest::newRow("no movement keeps the start") << QPoint(20, 15) << 1.0f << QPoint(10, 10) << QPoint(20, 15)
                                               << QPoint(10, 10);
  // 31 / 3 - 20 = -9.67 and 40 / 3 - 10 = 3.33: truncated toward zero, not down.
  QTest::newRow("at 300% toward zero") << QPoint(31, 40) << 3.0f << QPoint(10, 10) << QPoint(20, 10)
                                       << QPoint(1, 13);
  QTest::newRow("at 50%") << QPoint(15, 9) << 0.5f << QPoint(0, 0) << QPoint(20, 20) << QPoint(10, -2);
  // -5 - 10 + 4 = -11 and -12 - 10 + 6 = -16: the start is not clamped to the picture.
  QTest::newRow("beyond the picture's top-left") << QPoint(-5, -12) << 1.0f << QPoint(4, 6) << QPoint(10, 10)
                                                 << QPoint(-11, -16);
}

void TestFigureMove::movedFigureStart() {
  QFETCH(QPoint, view);
  QFETCH(float, zoom);
  QFETCH(QPoint, originStart);
  QFETCH(QPoint, originEnd);
  QFETCH(QPoint, expected);
  QCOMPARE(MovedFigureStart(view, zoom, originStart, originEnd), expected);
}

void TestFigureMove::nudgedInsertPoint_data() {
  QTest::addColumn<QPoint>("point");
  QTest::addColumn<QPoint>("step");
  QTest::addColumn<float>("zoom");
  QTest::addColumn<QPoint>("expected");
  QTest::newRow("one pixel at 100%") << QPoint(10, 10) << QPoint(1, -1) << 1.0f << QPoint(11, 9);
  // Here the zoom multiplies: one step is three view units, so 10 - 3 = 7 and 10 + 3 = 13.
  QTest::newRow("three pixels at 300%") << QPoint(10, 10) << QPoint(-1, 1) << 3.0f << QPoint(7, 13);
  // At 50% a step of half a pixel is lost to the truncation, as it always was.
  QTest::newRow("nothing at 50%") << QPoint(10, 10) << QPoint(1, 1) << 0.5f << QPoint(10, 10);
  // -0.5 becomes 0; rounding down would move the point to -1.
  QTest::newRow("negative toward zero") << QPoint(0, 0) << QPoint(-1, -1) << 0.5f << QPoint(0, 0);
  QTest::newRow("at 150%") << QPoint(-3, 4) << QPoint(-1, 1) << 1.5f << QPoint(-4, 5);
}

void TestFigureMove::nudgedInsertPoint() {
  QFETCH(QPoint, point);
  QFETCH(QPoint, step);
  QFETCH(float, zoom);
  QFETCH(QPoint, expected);
  QCOMPARE(NudgedInsertPoint(point, step.x(), step.y(), zoom), expected);
}

QTEST_APPLESS_MAIN(TestFigureMove)
#include "test_figure_move.moc"
