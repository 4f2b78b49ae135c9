// The geometry of each figure kind with its options: where its pixels land,
// the status and cell texts, that the live figure (drawn twice in the
// inverting mode) leaves the picture as it was, and that the live figure the
// view shows inverts the very pixels drawing it into the picture would.
#include <QTest>
#include <functional>

#include "drawing/engine/FigureGeometry.h"
#include "drawing/engine/LiveFigure.h"
#include "drawing/engine/Luminance.h"

using Setup = std::function<void(FigureOptions&)>;
Q_DECLARE_METATYPE(Setup)

namespace {

constexpr Colour kWhite = 0xFFFFFF;

struct Drawn {
  Bitmap picture;
  FigureDrawn result;
};

// The figure in black, one-pixel pen and clear brush (or the brush given),
// on a white 200 x 200 picture.
Drawn DrawOnWhite(const FigureOptions& o, QPoint start, QPoint end, Brush brush = Brush::Clear()) {
  Drawn d{Bitmap(200, 200), {}};
  Canvas c(d.picture);
  c.pen = Pen{};
  c.brush = brush;
  FigureOptions sized = o;
  sized.target = QSize(200, 200);
  d.result = DrawFigureOn(c, sized, end, start);
  return d;
}

int Changed(const Bitmap& b, Colour background = kWhite) {
  int n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) n += b.Pixel(x, y) != background;
  return n;
}

// The picture with the live figure's areas laid over it, as the view shows it.
Bitmap Shown(Bitmap picture, const LiveFigure& live) {
  for (const view::InvertedArea& a : live.areas)
    for (int y = a.area.top; y < a.area.bottom; ++y)
      for (int x = a.area.left; x < a.area.right; ++x)
        picture.Row32(y)[x] ^= a.mask.Row32(y - a.area.top)[x - a.area.left] & 0xFFFFFF;
  return picture;
}

FigureOptions Kind(FigureKind k) {
  FigureOptions o;
  o.kind = k;
  return o;
}

}  // namespace

class TestFigureKinds : public QObject {
  Q_OBJECT
 private slots:
  // The cases that show each figure's geometry: black pixels that must be
  // there, white ones that must not, and the status text.
  void geometry_data() {
    QTest::addColumn<FigureOptions>("options");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QList<QPoint>>("black");
    QTest::addColumn<QList<QPoint>>("white");
    QTest::addColumn<QString>("status");

    FigureOptions sector = Kind(FigureKind::Arc);
    sector.arcKind = ArcKind::Sector;
    sector.arcOpening = 90;
    // R = 50 around the positive x axis, about -45 to +45 degrees.
    QTest::newRow("sector") << sector << QPoint(100, 100) << QPoint(150, 100) << true
                            << QList<QPoint>{{140, 100}, {120, 90}, {120, 110}, {148, 100}}
                            << QList<QPoint>{{100, 140}, {100, 60}, {60, 100}, {120, 70}, {120, 130}}
                            << QStringLiteral("R=50 a=-0");

    FigureOptions circle = Kind(FigureKind::Arc);
    circle.arcKind = ArcKind::Circle;
    circle.divide = true;
    circle.sectors = 4;
    // The first spoke runs to E, the others every quarter turn.
    QTest::newRow("circle in four") << circle << QPoint(100, 100) << QPoint(100, 60) << false
                                    << QList<QPoint>{{100, 70}, {130, 100}, {100, 130}, {70, 100}, {100, 60}}
                                    << QList<QPoint>{{115, 85}, {85, 115}} << QStringLiteral("R=40");

    FigureOptions pentagon = Kind(FigureKind::Polygon);
    // r = 50, the first vertex at E, the others every 72 degrees clockwise.
    QTest::newRow("pentagon") << pentagon << QPoint(100, 100) << QPoint(100, 50) << false
                              << QList<QPoint>{{100, 50}, {147, 84}, {129, 140}, {52, 84}}
                              << QList<QPoint>{{100, 100}, {100, 49}} << QStringLiteral("R=50");

    FigureOptions star = Kind(FigureKind::Polygon);
    star.star = true;
    star.starShape = 50;
    // r = 100: points at 100 alternate with inner corners at 50.
    QTest::newRow("star") << star << QPoint(100, 100) << QPoint(100, 0) << false
                          << QList<QPoint>{{100, 0}, {129, 60}, {195, 69}}
                          << QList<QPoint>{{100, 100}, {100, 45}} << QStringLiteral("R=50");

    FigureOptions arrow = Kind(FigureKind::Arrow);
    arrow.arrowKind = 2;
    arrow.arrowLength = 20;
    // A triangle head at E filled with the line colour, barbs 30 degrees off the shaft.
    QTest::newRow("arrow head") << arrow << QPoint(20, 100) << QPoint(150, 100) << false
                                << QList<QPoint>{{145, 100}, {135, 104}, {135, 96}, {40, 100}}
                                << QList<QPoint>{{135, 112}, {160, 100}} << QString();

    FigureOptions centred = Kind(FigureKind::Ellipse);
    centred.fromCentre = true;
    QTest::newRow("ellipse from centre") << centred << QPoint(100, 100) << QPoint(150, 130) << false
                                         << QList<QPoint>{{50, 100}, {149, 100}, {100, 70}}
                                         << QList<QPoint>{{100, 100}} << QString();

    FigureOptions stripe = Kind(FigureKind::Rectangle);
    stripe.stripe = true;
    // Taller than wide: across the whole width.
    QTest::newRow("stripe") << stripe << QPoint(90, 20) << QPoint(100, 120) << false
                            << QList<QPoint>{{0, 70}, {199, 70}, {50, 20}}
                            << QList<QPoint>{{50, 70}} << QString();
  }
  void geometry() {
    QFETCH(FigureOptions, options);
    QFETCH(QPoint, start);
    QFETCH(QPoint, end);
    QFETCH(bool, filled);
    QFETCH(QList<QPoint>, black);
    QFETCH(QList<QPoint>, white);
    QFETCH(QString, status);
    const Drawn d = DrawOnWhite(options, start, end, filled ? Brush::Solid(0) : Brush::Clear());
    for (QPoint p : black) QVERIFY2(d.picture.Pixel(p.x(), p.y()) == 0, qPrintable(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y())));
    for (QPoint p : white)
      QVERIFY2(d.picture.Pixel(p.x(), p.y()) == kWhite, qPrintable(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y())));
    QCOMPARE(d.result.status, status);
  }

  void shortArrowHasNoHead() {
    FigureOptions arrow = Kind(FigureKind::Arrow);
    arrow.arrowKind = 2;
    const Drawn a = DrawOnWhite(arrow, QPoint(10, 10), QPoint(16, 16));
    const Drawn line = DrawOnWhite(Kind(FigureKind::Line), QPoint(10, 10), QPoint(16, 16));
    QVERIFY(a.picture == line.picture);
    // One pixel longer than 9 gets the head.
    QVERIFY(!(DrawOnWhite(arrow, QPoint(10, 10), QPoint(20, 10)).picture ==
              DrawOnWhite(Kind(FigureKind::Line), QPoint(10, 10), QPoint(20, 10)).picture));
  }

  void regularSixPointedStarFolds() {
    FigureOptions star = Kind(FigureKind::Polygon);
    star.star = star.starRegular = true;
    star.corners = 6;
    const Drawn d = DrawOnWhite(star, QPoint(100, 100), QPoint(150, 100));
    // Every corner lands on one of two points: the figure is a segment.
    QVERIFY(Changed(d.picture) > 0);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x)
        if (d.picture.Pixel(x, y) != kWhite) QCOMPARE(y, 100);
    // Five corners give the pentagram: filled, its points are, the
    // pentagon inside its crossings is not (alternate filling).
    star.corners = 5;
    const Drawn five = DrawOnWhite(star, QPoint(100, 100), QPoint(100, 50), Brush::Solid(0));
    QCOMPARE(five.picture.Pixel(100, 55), Colour(0));
    QCOMPARE(five.picture.Pixel(100, 100), kWhite);
  }

  void checkeredCells() {
    FigureOptions cells = Kind(FigureKind::Rectangle);
    cells.checkered = true;
    const Drawn d = DrawOnWhite(cells, QPoint(0, 0), QPoint(41, 31));
    QVERIFY(d.result.cells);
    QCOMPARE(d.result.cellText, QStringLiteral("4 X 3"));
    QCOMPARE(d.result.cellOrigin, QPoint(0, 0));
    for (int x : {10, 20, 30}) QCOMPARE(d.picture.Pixel(x, 15), Colour(0));
    for (int y : {10, 20}) QCOMPARE(d.picture.Pixel(15, y), Colour(0));
    QCOMPARE(d.picture.Pixel(15, 25), kWhite);
    QCOMPARE(d.picture.Pixel(35, 15), kWhite);
    cells.cellsX = false;
    QCOMPARE(DrawOnWhite(cells, QPoint(0, 0), QPoint(41, 31)).result.cellText, QStringLiteral("1 X 3"));
  }

  void bevelOnlyAboveFivePixels_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("bevel");
    QTest::newRow("5 pixels") << 5 << false;
    QTest::newRow("6 pixels") << 6 << true;
  }
  void bevelOnlyAboveFivePixels() {
    QFETCH(int, height);
    QFETCH(bool, bevel);
    const Colour grey = RGB(128, 128, 128);
    for (bool round : {false, true}) {
      FigureOptions button = Kind(FigureKind::Rectangle);
      button.d3 = true;
      button.d3Round = round;
      button.fillColour = grey;
      const Drawn d = DrawOnWhite(button, QPoint(10, 10), QPoint(60, 10 + height), Brush::Solid(grey));
      // No outline either way: the corner is the fill's.
      const Colour corner = d.picture.Pixel(10, 10), farCorner = d.picture.Pixel(58, 8 + height);
      QCOMPARE(corner != grey, bevel);
      if (bevel) QVERIFY(RedOf(corner) > 128 && RedOf(farCorner) < 128);  // the light from the top left
      QCOMPARE(d.picture.Pixel(30, 10 + height / 2) == grey || bevel, true);
    }
  }

  void luminanceShift() {
    QCOMPARE(ShiftLuminance(RGB(128, 128, 128), 22), RGB(150, 150, 150));
    QCOMPARE(ShiftLuminance(RGB(128, 128, 128), -22), RGB(104, 104, 104));
    QCOMPARE(ShiftLuminance(RGB(0, 0, 0), -22), RGB(0, 0, 0));
    QCOMPARE(ShiftLuminance(RGB(255, 255, 255), 22), RGB(255, 255, 255));
    const Colour lighter = ShiftLuminance(RGB(200, 40, 40), 22);
    QVERIFY(RedOf(lighter) > 200 && GreenOf(lighter) > 40 && GreenOf(lighter) == BlueOf(lighter));
  }

  // Every kind with its options, drawn as the live figure: black in the
  // inverting mode, twice, gives the picture back; the dirty rectangle
  // holds every pixel it changed.
  void liveFigureLeavesNothing_data() {
    QTest::addColumn<Setup>("setup");
    auto row = [](const char* name, Setup s) { QTest::newRow(name) << s; };
    row("line with end dot", [](FigureOptions& o) { o.kind = FigureKind::Line; o.endDot = true; });
    for (int k = 0; k < 3; ++k)
      row(k == 0 ? "open arrow" : k == 1 ? "notched arrow" : "triangle arrow", [k](FigureOptions& o) {
        o.kind = FigureKind::Arrow;
        o.arrowKind = k;
      });
    for (int k = 0; k < 4; ++k)
      row(k == 0 ? "arc" : k == 1 ? "sector" : k == 2 ? "segment" : "divided circle", [k](FigureOptions& o) {
        o.kind = FigureKind::Arc;
        o.arcKind = ArcKind(k);
        o.arcCentre = o.divide = true;
      });
    row("polygon with centre", [](FigureOptions& o) { o.kind = FigureKind::Polygon; o.polygonCentre = true; o.corners = 7; });
    row("star", [](FigureOptions& o) { o.kind = FigureKind::Polygon; o.star = true; o.starShape = 30; });
    row("pentagram", [](FigureOptions& o) { o.kind = FigureKind::Polygon; o.star = o.starRegular = true; });
    row("rhombus", [](FigureOptions& o) { o.kind = FigureKind::Polygon; o.polygonSet = o.b1 = o.b3 = o.b4 = true; });
    row("ellipse from centre", [](FigureOptions& o) { o.kind = FigureKind::Ellipse; o.fromCentre = o.ellipseCentre = true; });
    row("ellipse centre", [](FigureOptions& o) { o.kind = FigureKind::Ellipse; o.ellipseCentre = true; });
    row("round rectangle by circle", [](FigureOptions& o) { o.kind = FigureKind::RoundRect; o.roundByCircle = true; });
    row("3D rounded", [](FigureOptions& o) { o.kind = FigureKind::Rectangle; o.d3 = o.d3Round = true; o.d3Depth = 4; });
    row("3D lit from below", [](FigureOptions& o) { o.kind = FigureKind::Rectangle; o.d3 = o.lightBottomRight = true; });
    row("checkered stripe", [](FigureOptions& o) { o.kind = FigureKind::Rectangle; o.checkered = o.stripe = true; });
    row("plain rectangle", [](FigureOptions& o) { o.kind = FigureKind::Rectangle; });
    row("plain line", [](FigureOptions& o) { o.kind = FigureKind::Line; });
  }
  void liveFigureLeavesNothing() {
    QFETCH(Setup, setup);
    FigureOptions o;
    setup(o);
    o.target = QSize(120, 90);
    o.lineColour = RGB(200, 0, 0);
    o.fillColour = RGB(30, 160, 90);
    Bitmap b(120, 90);
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 120; ++x) b.SetPixel(x, y, RGB(x * 2, y * 2, (x ^ y) & 0xFF));
    const Bitmap before = b;
    Canvas c(b);
    c.brush = Brush::Clear();
    c.pen = Pen::Extended(PS_GEOMETRIC | PS_JOIN_MITER, 3, 0);
    c.pen.mode = PenMode::pmNotXor;
    const QPoint start(60, 45), end(95, 25);
    const FigureDrawn drawn = DrawFigureOn(c, o, end, start);
    QVERIFY(!(b == before));
    // The view's live figure: the same pixels, the same texts; of a part
    // shown, that part alone.
    const LiveFigure live = DrawLiveFigure(o, end, start, c.pen, c.brush, {0, 0, 120, 90});
    QVERIFY(Shown(before, live) == b);
    QCOMPARE(live.drawn.status, drawn.status);
    QCOMPARE(live.drawn.cellText, drawn.cellText);
    const Rect part{70, 20, 100, 40};
    const Bitmap partly = Shown(before, DrawLiveFigure(o, end, start, c.pen, c.brush, part));
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 120; ++x) QCOMPARE(partly.Pixel(x, y), (part.Contains(x, y) ? b : before).Pixel(x, y));
    const Rect dirty = FigureDirtyRect(o, end, start, 3, QSize(120, 90));
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 120; ++x)
        if (b.Pixel(x, y) != before.Pixel(x, y)) QVERIFY2(dirty.Contains(x, y), qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
    QCOMPARE(c.brush.style, BrushStyle::bsClear);  // the arrow head's brush does not stay
    DrawFigureOn(c, o, end, start);
    QVERIFY(b == before);
  }
};

QTEST_GUILESS_MAIN(TestFigureKinds)
#include "test_figure_kinds.moc"
