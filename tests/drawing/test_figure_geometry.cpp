// The figures of the line, rectangle and ellipse tools on a canvas, and the
// rectangles a live figure repaints.
#include <QTest>

#include "drawing/engine/FigureGeometry.h"

// Tests which figure the tool settings select, which pixels it covers on a canvas, and whether the
// repaint rectangles contain all of them. Most tests draw on a small bitmap, keep a copy from
// before and compare the two pixel by pixel. The drawing and repaint functions take the end of the
// drag first and its start second, an order that is easy to swap by mistake. The declaration below
// lets FigureKind travel through the test data columns and has to come before their use.
Q_DECLARE_METATYPE(FigureKind)

namespace {

// Options of one kind, the rest as a fresh tool page leaves them.
FigureOptions OptionsFor(FigureKind kind) {
  // Only kind is set, so the tests depend on the defaults of FigureOptions for everything else.
  FigureOptions o;
  o.kind = kind;
  return o;
}

// Every pixel that differs between a and b lies in one of the rectangles.
bool Covered(const Bitmap& a, const Bitmap& b, const std::vector<Rect>& region, QString* where) {
  // Both bitmaps must have the same size, as the bounds come from a alone. The search stops at the
  // first uncovered pixel, and where is written only in that case.
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      if (a.Pixel(x, y) == b.Pixel(x, y)) continue;
      bool inside = false;
      for (const Rect& r : region) inside = inside || r.Contains(x, y);
      if (!inside) {
        *where = QStringLiteral("(%1, %2)").arg(x).arg(y);
        return false;
      }
    }
  return true;
}

int CountDifferent(const Bitmap& a, const Bitmap& b) {
  int n = 0;
  // Each comparison adds 0 or 1 to the total.
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) n += a.Pixel(x, y) != b.Pixel(x, y);
  return n;
}

}  // namespace

class TestFigureGeometry : public QObject {
  Q_OBJECT
 private slots:
  void choose_data();
  void choose();
  void committedRectangleCoversDrag();
  void liveFigureDrawnTwiceVanishes_data();
  void liveFigureDrawnTwiceVanishes();
  void dirtyRegionCoversEveryChange_data();
  void dirtyRegionCoversEveryChange();
  void dirtyRegionHugsOutline();
};

void TestFigureGeometry::choose_data() {
  QTest::addColumn<int>("family");
  QTest::addColumn<bool>("brush");
  QTest::addColumn<bool>("arc");
  QTest::addColumn<bool>("arrow");
  QTest::addColumn<bool>("poly");
  QTest::addColumn<FigureKind>("expected");
  QTest::newRow("line") << 0 << false << false << false << false << FigureKind::Line;
  // Uses the rectangle family on purpose: the brush flag must win over the family.
  QTest::newRow("brush draws nothing") << 1 << true << false << false << false << FigureKind::None;
  // With both buttons set, the arc is the one chosen.
  QTest::newRow("arc before arrow") << 0 << false << true << true << false << FigureKind::Arc;
  QTest::newRow("arrow") << 0 << false << false << true << false << FigureKind::Arrow;
  QTest::newRow("polygon") << 0 << false << false << false << true << FigureKind::Polygon;
  QTest::newRow("rectangle") << 1 << false << false << false << false << FigureKind::Rectangle;
  // The family decides, not a stale arc button.
  QTest::newRow("ellipse") << 2 << false << true << false << false << FigureKind::Ellipse;
  QTest::newRow("rounded rectangle") << 3 << false << false << false << false << FigureKind::RoundRect;
}

void TestFigureGeometry::choose() {
  QFETCH(int, family);
  QFETCH(bool, brush);
  QFETCH(bool, arc);
  QFETCH(bool, arrow);
  QFETCH(bool, poly);
  QFETCH(FigureKind, expected);
  QCOMPARE(ChooseFigure(family, brush, arc, arrow, poly), expected);
}

void TestFigureGeometry::committedRectangleCoversDrag() {
  // A rectangle from (10, 10) to (21, 16) with a 1-pixel pen: outline on
  // columns 10 and 20, rows 10 and 15; the inside filled with the brush.
  Bitmap b(40, 30);
  Canvas c(b);
  c.pen = Pen::Extended(0, 1, RGB(0, 0, 0));
  c.brush = Brush::Solid(RGB(255, 0, 0));
  DrawFigureOn(c, OptionsFor(FigureKind::Rectangle), QPoint(21, 16), QPoint(10, 10));
  QCOMPARE(b.Pixel(10, 10), RGB(0, 0, 0));
  QCOMPARE(b.Pixel(20, 15), RGB(0, 0, 0));
  // The far corner of the drag is exclusive: column 21 and row 16 stay white, as the next check
  // confirms for the top edge.
  QCOMPARE(b.Pixel(21, 16), RGB(255, 255, 255));
  QCOMPARE(b.Pixel(21, 10), RGB(255, 255, 255));
  QCOMPARE(b.Pixel(15, 12), RGB(255, 0, 0));
  QCOMPARE(b.Pixel(9, 9), RGB(255, 255, 255));
  // The same figure dragged the other way covers the same pixels.
  Bitmap b2(40, 30);
  Canvas c2(b2);
  c2.pen = c.pen;
  c2.brush = c.brush;
  // Start and end trade places here. The result must not depend on the direction, so the corners
  // have to be put in order before the exclusive edge is applied.
  DrawFigureOn(c2, OptionsFor(FigureKind::Rectangle), QPoint(10, 10), QPoint(21, 16));
  QVERIFY(b == b2);
}

void TestFigureGeometry::liveFigureDrawnTwiceVanishes_data() {
  QTest::addColumn<FigureKind>("kind");
  QTest::addColumn<int>("width");
  QTest::newRow("line") << FigureKind::Line << 1;
  QTest::newRow("thick line") << FigureKind::Line << 7;
  QTest::newRow("rectangle") << FigureKind::Rectangle << 1;
  QTest::newRow("thick rectangle") << FigureKind::Rectangle << 5;
  QTest::newRow("ellipse") << FigureKind::Ellipse << 1;
  QTest::newRow("thick ellipse") << FigureKind::Ellipse << 4;
}

void TestFigureGeometry::liveFigureDrawnTwiceVanishes() {
  QFETCH(FigureKind, kind);
  QFETCH(int, width);
  Bitmap b(80, 60);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x) b.SetPixel(x, y, RGB(x * 3, y * 4, (x ^ y) & 0xFF));
  const Bitmap before = b;
  Canvas c(b);
  // Without a brush just the outline is drawn, so the pen mode alone decides each changed pixel.
  c.brush = Brush::Clear();
  c.pen = Pen::Extended(PS_GEOMETRIC | PS_JOIN_MITER, width, 0);
  // This mode stores the complement of pen XOR picture. With a black pen that is the complement of
  // the picture, and a second pass brings the first value back: 0x123456 becomes 0xEDCBA9 and then
  // 0x123456 again.
  c.pen.mode = PenMode::pmNotXor;
  DrawFigureOn(c, OptionsFor(kind), QPoint(66, 41), QPoint(12, 9));
  // Black in the inverting mode turns what it covers into its complement.
  QVERIFY(CountDifferent(before, b) > 0);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x)
      if (b.Pixel(x, y) != before.Pixel(x, y)) QCOMPARE(b.Pixel(x, y), before.Pixel(x, y) ^ 0xFFFFFFu);
  // Must repeat the first call exactly, with the same points, pen and mode; any pixel covered in
  // just one of the two passes would stay inverted.
  DrawFigureOn(c, OptionsFor(kind), QPoint(66, 41), QPoint(12, 9));
  QVERIFY(b == before);
}

void TestFigureGeometry::dirtyRegionCoversEveryChange_data() {
  QTest::addColumn<FigureKind>("kind");
  QTest::addColumn<int>("width");
  QTest::addColumn<bool>("filled");
  QTest::addColumn<QPoint>("start");
  QTest::addColumn<QPoint>("end");
  const struct {
    const char* name;
    FigureKind kind;
  } kinds[] = {{"line", FigureKind::Line}, {"rectangle", FigureKind::Rectangle}, {"ellipse", FigureKind::Ellipse}};
  const struct {
    const char* name;
    QPoint s, e;
  } drags[] = {{"down-right", {5, 7}, {150, 90}},   {"up-left", {150, 90}, {5, 7}},
               {"steep", {60, 2}, {64, 110}},       {"flat", {3, 50}, {170, 53}},
               {"beyond the edges", {-20, -9}, {190, 130}}, {"tiny", {40, 40}, {41, 42}}};
  // Three kinds, three widths, two fillings and six drags make 108 rows, each with its own name.
  for (const auto& k : kinds)
    for (int width : {1, 3, 12})
      for (bool filled : {false, true})
        for (const auto& d : drags)
          QTest::addRow("%s w%d %s %s", k.name, width, filled ? "filled" : "outline", d.name)
              << k.kind << width << filled << d.s << d.e;
}

void TestFigureGeometry::dirtyRegionCoversEveryChange() {
  QFETCH(FigureKind, kind);
  QFETCH(int, width);
  QFETCH(bool, filled);
  QFETCH(QPoint, start);
  QFETCH(QPoint, end);
  Bitmap b(180, 120);
  const Bitmap before = b;
  Canvas c(b);
  c.brush = filled ? Brush::Solid(RGB(0, 200, 0)) : Brush::Clear();
  // The join style changes how far a thick corner reaches, so each style is drawn and checked on
  // its own.
  for (uint32_t join : {PS_JOIN_MITER, PS_JOIN_ROUND, PS_JOIN_BEVEL}) {
    // Each round starts from the blank picture; otherwise changes left by the previous join would
    // be charged to this one. The canvas is then set to the restored bitmap before drawing.
    b = before;
    c.SetTarget(b);
    c.pen = Pen::Extended(PS_GEOMETRIC | join | PS_ENDCAP_ROUND, width, 0);
    DrawFigureOn(c, OptionsFor(kind), end, start);
    // The region gets the same points, width and filling as the drawing. Its last argument tells
    // whether the corners are mitred, since those can reach further out than round or bevelled
    // ones.
    const auto region =
        FigureDirtyRegion(OptionsFor(kind), end, start, width, filled, QSize(180, 120), join == PS_JOIN_MITER);
    QString where;
    QVERIFY2(Covered(before, b, region, &where), qPrintable(QStringLiteral("changed outside the region at ") + where));
    // Cutting a rectangle to the picture must leave it as it was, so none may reach outside, even
    // when the drag does.
    for (const Rect& r : region) QVERIFY(r.Intersected(Rect{0, 0, 180, 120}) == r);
  }
}

void TestFigureGeometry::dirtyRegionHugsOutline() {
  // A large unfilled rectangle repaints its edges, not its inside.
  const auto region = FigureDirtyRegion(OptionsFor(FigureKind::Rectangle), QPoint(4000, 3000), QPoint(1000, 1000), 1,
                                        false, QSize(6000, 4000));
  long long area = 0;
  for (const Rect& r : region) {
    // Overlapping rectangles are counted twice, so the sum also limits wasted repainting.
    area += (long long)r.Width() * r.Height();
    // The centre of the dragged box, the point furthest from its top and bottom edges.
    QVERIFY(!r.Contains(2500, 2000));
  }
  // The outline is about 10 000 pixels long, so the limit allows bands of 40 pixels on average.
  QVERIFY2(area < 400000, qPrintable(QString::number(area)));  // the box holds 6 000 000
  // Filled, the whole box.
  const auto filled = FigureDirtyRegion(OptionsFor(FigureKind::Rectangle), QPoint(4000, 3000), QPoint(1000, 1000), 1,
                                        true, QSize(6000, 4000));
  // With the inside painted too, splitting the box would gain nothing, so a single rectangle is
  // expected.
  QCOMPARE(filled.size(), size_t(1));
  QVERIFY(filled[0].Contains(2500, 2000));
  // The brush tool draws nothing and repaints nothing.
  QVERIFY(FigureDirtyRegion(OptionsFor(FigureKind::None), QPoint(40, 30), QPoint(1, 1), 1, true, QSize(60, 40)).empty());
}

QTEST_GUILESS_MAIN(TestFigureGeometry)
#include "test_figure_geometry.moc"
