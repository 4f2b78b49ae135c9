// The arithmetic of the tool options: values dragged with the pointer, the
// star's shape limit and the polygons of the rhombus set.
#include <QTest>

#include "drawing/engine/FigureGeometry.h"
#include "drawing/engine/ToolOptions.h"

using Points = std::vector<QPoint>;
// QFETCH and addColumn pass a column's value through QVariant, which takes a type of our own only
// once it is declared as a metatype.
Q_DECLARE_METATYPE(Points)
Q_DECLARE_METATYPE(FigureKind)

class TestToolOptions : public QObject {
  Q_OBJECT

 private slots:
  void valueDrag_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<double>("perPixel");
    QTest::addColumn<QList<int>>("moves");  // pointer positions after the press at 100
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<int>("high");  // the range is 3 to high
    // The fraction is carried, not lost between moves: 3 pixels make 5.75, still 5, and 6 make
    // 6.5, shown as 6.
    QTest::newRow("a quarter: 12 pixels in small steps add 3")
        << 5 << 0.25 << QList<int>{101, 103, 106, 109, 112} << QList<int>{5, 5, 6, 7, 8} << 15;
    // Rounds down in this direction too: one pixel left gives 21.5 and so 21, five give 19.5 and
    // so 19.
    QTest::newRow("a half, leftward") << 22 << 0.5 << QList<int>{99, 98, 95} << QList<int>{21, 21, 19} << 99;
    QTest::newRow("one a pixel") << 50 << 1.0 << QList<int>{110, 90} << QList<int>{60, 40} << 99;
    // Past a limit the drag counts from where the pointer is. At 200 the value stops at 15, and 4
    // pixels back give 14; counted from the press at 100, 196 would still give 15.
    QTest::newRow("held at the limits, back at once")
        << 14 << 0.25 << QList<int>{200, 196, 0, 4} << QList<int>{15, 14, 3, 4} << 15;
  }
  void valueDrag() {
    QFETCH(int, start);
    QFETCH(double, perPixel);
    QFETCH(QList<int>, moves);
    QFETCH(QList<int>, values);
    QFETCH(int, high);
    ValueDrag d;
    d.Start(start, 100);
    // One ValueDrag serves the whole row, so the order of the moves matters to the values
    // expected.
    for (int i = 0; i < moves.size(); ++i) QCOMPARE(d.Move(moves[i], perPixel, 3, high), values[i]);
  }

  // The three results lie on 8 * corners + 12, for instance 8 * 5 + 12 = 52.
  void starShapeFollowsTheCorners() {
    QCOMPARE(StarShapeMaximum(3), 36);
    QCOMPARE(StarShapeMaximum(5), 52);
    QCOMPARE(StarShapeMaximum(15), 132);
  }

  void rhombusSet_data() {
    QTest::addColumn<bool>("b1");
    QTest::addColumn<bool>("b3");
    QTest::addColumn<bool>("b4");
    QTest::addColumn<Points>("points");
    // S = (50, 20), E = (80, 50): C = (50, 50), V = (50, 80), H = (20, 50).
    const QPoint s(50, 20), e(80, 50), c(50, 50), v(50, 80), h(20, 50);
    QTest::newRow("all: the rhombus") << true << true << true << Points{s, e, v, h};
    QTest::newRow("b1 and b3") << true << true << false << Points{s, e, c, v, h};
    QTest::newRow("b1 and b4") << true << false << true << Points{s, e, v, c, h};
    QTest::newRow("b3 and b4") << false << true << true << Points{s, e, v, h, c};
    // The order of the points makes the bow tie: the side from E to H crosses the one from V back
    // to S at C.
    QTest::newRow("b3: a bow tie") << false << true << false << Points{s, e, h, v};
    QTest::newRow("none: S, E, C") << false << false << false << Points{s, e, c};
    QTest::newRow("b1: a triangle to H") << true << false << false << Points{s, e, h};
    QTest::newRow("b4: a triangle to V") << false << false << true << Points{s, e, v};
  }
  void rhombusSet() {
    QFETCH(bool, b1);
    QFETCH(bool, b3);
    QFETCH(bool, b4);
    QFETCH(Points, points);
    QCOMPARE(AssembledPolygon(QPoint(50, 20), QPoint(80, 50), b1, b3, b4), points);
  }

  // The rhombus drawn by the renderer has its corners and stays in its dirty box.
  void rhombusIsDrawnInsideItsBox() {
    Bitmap b(120, 120);
    Canvas c(b);
    c.pen = Pen::Extended(0, 1, 0);
    c.brush = Brush::Clear();
    FigureOptions o;
    o.kind = FigureKind::Polygon;
    o.polygonSet = o.b1 = o.b3 = o.b4 = true;
    // The points go in as E, then S, the reverse of AssembledPolygon's order above. Swapped, they
    // would put the other two corners elsewhere.
    DrawFigureOn(c, o, QPoint(80, 50), QPoint(50, 20));
    for (QPoint corner : {QPoint(50, 20), QPoint(80, 50), QPoint(50, 80), QPoint(20, 50)})
      QCOMPARE(b.Pixel(corner.x(), corner.y()), Colour(0));
    const Rect box = FigureDirtyRect(o, QPoint(80, 50), QPoint(50, 20), 1, QSize(120, 120));
    // Whatever is no longer white counts as drawn. The box's right and bottom edges are exclusive.
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 120; ++x)
        if (b.Pixel(x, y) != 0xFFFFFF) QVERIFY(x >= box.left && x < box.right && y >= box.top && y < box.bottom);
  }
};

QTEST_GUILESS_MAIN(TestToolOptions)
#include "test_tool_options.moc"
