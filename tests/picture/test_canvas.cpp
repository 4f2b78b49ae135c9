// Drawing on a bitmap: the coordinate conventions, the inverting pen mode,
// brushes, flood fill, copies and text.
#include <QtTest>
#include <random>

#include "picture/Canvas.h"
#include "picture/Palette.h"
#include "support_picture.h"

// Draws through Canvas on bitmaps and judges the result by their pixels, often against a second
// drawing made another way: copied instead of inverted, whole instead of clipped, or painted by a
// plain loop. DrawFigure, kFigures and kPens give several tests a shared stock of shapes and pens,
// while ChangedBox and CountPixels measure what was drawn. Tests with a _data partner take their
// rows from it. A Canvas draws into the Bitmap it was made from, so the tests read that bitmap
// straight after a call. Rect and Pen are declared as meta types because table columns hold them.
Q_DECLARE_METATYPE(Rect)
Q_DECLARE_METATYPE(Pen)

namespace {

// A new kind needs a case in DrawFigure and an entry in kFigures, and one in IsFilledKind if the
// brush fills it.
enum class Figure {
  Line, LineDiagonal, LineSteep, PolylineCrossing, PolylineFoldBack, PolygonStar, Rectangle, RoundRect, Ellipse,
  Arc, Pie, Chord, Bezier
};

// Draws one figure of each kind in the area (8, 8) to (56, 56).
void DrawFigure(Canvas& c, Figure f) {
  // There is no default: a kind without a case draws nothing, which notXor reports because it
  // requires the picture to change.
  switch (f) {
    case Figure::Line: c.MoveTo(8, 20); c.LineTo(55, 20); break;
    case Figure::LineDiagonal: c.MoveTo(8, 8); c.LineTo(50, 40); break;
    case Figure::LineSteep: c.MoveTo(40, 55); c.LineTo(30, 9); break;
    case Figure::PolylineCrossing: c.Polyline({{10, 10}, {50, 50}, {50, 10}, {10, 50}, {30, 5}}); break;
    // The second segment runs back along row 30 from x 50 to x 20, so those pixels lie on the path
    // twice within one call.
    case Figure::PolylineFoldBack: c.Polyline({{10, 30}, {50, 30}, {20, 30}, {20, 50}}); break;
    // The edges of this star cross each other, so pen pixels are shared by edges that do not
    // follow one another.
    case Figure::PolygonStar: c.Polygon({{32, 8}, {44, 54}, {8, 24}, {56, 24}, {20, 54}}); break;
    case Figure::Rectangle: c.Rectangle(10, 12, 50, 44); break;
    case Figure::RoundRect: c.RoundRect(10, 12, 50, 44, 16, 12); break;
    case Figure::Ellipse: c.Ellipse(9, 14, 53, 47); break;
    case Figure::Arc: c.Arc(8, 8, 56, 50, 56, 10, 8, 40); break;
    case Figure::Pie: c.Pie(8, 8, 56, 50, 56, 10, 8, 40); break;
    // The two radials are those of the arc and the pie in exchanged order, so the chord takes the
    // opposite part of the ellipse.
    case Figure::Chord: c.Chord(8, 8, 56, 50, 8, 40, 56, 10); break;
    // The control points reach y -10 and y 80, outside a picture 64 pixels high, while the curve
    // itself stays between its end rows 50 and 10.
    case Figure::Bezier: c.PolyBezier({{8, 50}, {20, -10}, {60, 80}, {40, 10}}); break;
  }
}

// The names become the first half of the row names in notXor. The list is also walked by
// nullBrushPenDrawsNothing.
const std::pair<const char*, Figure> kFigures[] = {
    {"line", Figure::Line},           {"diagonal line", Figure::LineDiagonal},
    {"steep line", Figure::LineSteep}, {"crossing polyline", Figure::PolylineCrossing},
    {"polyline folding back", Figure::PolylineFoldBack}, {"star polygon", Figure::PolygonStar},
    {"rectangle", Figure::Rectangle}, {"round rect", Figure::RoundRect},
    {"ellipse", Figure::Ellipse},     {"arc", Figure::Arc},
    {"pie", Figure::Pie},             {"chord", Figure::Chord},
    {"bezier", Figure::Bezier}};

// Lambdas called on the spot set single fields of a default Pen. In the calls of Pen::Extended the
// bare 1, 4 and 2 are the dash style, combined with the flags for type, cap and join.
const std::pair<const char*, Pen> kPens[] = {
    {"cosmetic", Pen{}},
    {"cosmetic dash", [] { Pen p; p.style = PenStyle::psDash; return p; }()},
    {"cosmetic dot", [] { Pen p; p.style = PenStyle::psDot; return p; }()},
    {"alternate", [] { Pen p; p.style = PenStyle::psAlternate; p.width = 6; return p; }()},
    {"wide 7", [] { Pen p; p.width = 7; return p; }()},
    {"wide dash-dot 4", [] { Pen p; p.width = 4; p.style = PenStyle::psDashDot; return p; }()},
    {"ext round/round 6", Pen::Extended(PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_JOIN_ROUND, 6, 0)},
    {"ext flat/bevel 6", Pen::Extended(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_BEVEL, 6, 0)},
    {"ext flat/miter 9", Pen::Extended(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER, 9, 0)},
    {"ext square/miter 5", Pen::Extended(PS_GEOMETRIC | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 5, 0)},
    {"ext round/miter dash 5", Pen::Extended(PS_GEOMETRIC | 1 | PS_ENDCAP_ROUND | PS_JOIN_MITER, 5, 0)},
    {"ext flat/round dash-dot-dot 3", Pen::Extended(PS_GEOMETRIC | 4 | PS_ENDCAP_FLAT | PS_JOIN_ROUND, 3, 0)},
    {"ext cosmetic dot", Pen::Extended(2, 1, 0)},
};

// Figures whose inside takes the brush. For the open ones a solid brush changes nothing, so notXor
// skips that pass for them.
bool IsFilledKind(Figure f) {
  return f == Figure::PolygonStar || f == Figure::Rectangle || f == Figure::RoundRect || f == Figure::Ellipse ||
         f == Figure::Pie || f == Figure::Chord;
}

}  // namespace

// The tests share no state: each builds its own bitmaps, so they can run alone or in another
// order. Many expected values rely on a new Bitmap being white and on the default pen being one
// pixel wide and black.
class TestCanvas : public QObject {
  Q_OBJECT

 private slots:
  // --- conventions ---------------------------------------------------------
  void conventions_data() {
    // The number picks the case in conventions(), so rows and cases must be changed together. A
    // number without a case would draw nothing and give an empty box.
    QTest::addColumn<int>("op");
    // Right and bottom are exclusive: {10, 10, 21, 16} stands for columns 10 to 20 and rows 10 to
    // 15.
    QTest::addColumn<Rect>("covered");
    // The pixels drawn in black on white must have exactly this bounding box.
    QTest::newRow("rectangle (10,10)-(21,16)") << 0 << Rect{10, 10, 21, 16};
    QTest::newRow("fill rect (10,10)-(21,16)") << 1 << Rect{10, 10, 21, 16};
    // From (5, 5) to (15, 5) the last pixel drawn is at x 14, hence the right side 15, and the
    // single row 5 gives the bottom 6.
    QTest::newRow("line to leaves its end out") << 2 << Rect{5, 5, 15, 6};
    QTest::newRow("diagonal line to leaves its end out") << 3 << Rect{5, 5, 15, 15};
    QTest::newRow("ellipse inside its box") << 4 << Rect{10, 10, 31, 26};
    // The pen is 5 wide here, yet the box is the one expected for the one-pixel pen: a wide
    // outline grows inwards.
    QTest::newRow("wide ellipse inside its box") << 5 << Rect{10, 10, 31, 26};
    QTest::newRow("wide rectangle inside its box") << 6 << Rect{10, 10, 31, 26};
    QTest::newRow("round rect inside its box") << 7 << Rect{10, 10, 31, 26};
    // The last point is (19, 20). Without it the lowest pixel is at y 19 and the bottom is 20,
    // while the corner at x 19 is drawn and makes the right side 20.
    QTest::newRow("polyline leaves its last point out") << 8 << Rect{5, 5, 20, 20};
    // Unlike the polyline, the closed figure does draw its vertex (20, 20), so the box ends at 21
    // both ways.
    QTest::newRow("polygon reaches every vertex") << 9 << Rect{5, 5, 21, 21};
    QTest::newRow("rectangle with reversed corners") << 10 << Rect{10, 10, 21, 16};
    // Without an outline the brush itself has to reach all four sides of the box.
    QTest::newRow("filled ellipse without pen inside its box") << 11 << Rect{10, 10, 31, 26};
    QTest::newRow("3D frame inside its box") << 12 << Rect{10, 10, 21, 16};
    QTest::newRow("frame rect (10,10)-(21,16)") << 13 << Rect{10, 10, 21, 16};
  }
  void conventions() {
    QFETCH(int, op);
    QFETCH(Rect, covered);
    Bitmap b(40, 40);
    Canvas c(b);
    c.pen.colour = 0;
    // With the brush cleared only the pen leaves ink. The cases that need a brush set their own.
    c.brush = Brush::Clear();
    switch (op) {
      case 0: c.Rectangle(10, 10, 21, 16); break;
      case 1: c.brush = Brush::Solid(0); c.FillRect({10, 10, 21, 16}); break;
      case 2: c.MoveTo(5, 5); c.LineTo(15, 5); break;
      case 3: c.MoveTo(5, 5); c.LineTo(15, 15); break;
      case 4: c.Ellipse(10, 10, 31, 26); break;
      case 5: c.pen = Pen::Extended(PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_JOIN_ROUND, 5, 0); c.Ellipse(10, 10, 31, 26); break;
      case 6: c.pen = Pen::Extended(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER, 4, 0); c.Rectangle(10, 10, 31, 26); break;
      case 7: c.pen.width = 3; c.RoundRect(10, 10, 31, 26, 8, 8); break;
      case 8: c.Polyline({{5, 5}, {19, 5}, {19, 20}}); break;
      case 9: c.Polygon({{5, 5}, {20, 5}, {20, 20}}); break;
      case 10: c.Rectangle(21, 16, 10, 10); break;
      case 11: c.pen.style = PenStyle::psClear; c.brush = Brush::Solid(0); c.Ellipse(10, 10, 31, 26); break;
      case 12: c.Frame3D({10, 10, 21, 16}, 0, 0, 2); break;
      case 13: c.brush = Brush::Solid(0); c.FrameRect({10, 10, 21, 16}); break;
    }
    // Only the extent is compared: a figure with holes or missing pixels inside would still pass
    // here. Other tests look at the inside.
    QCOMPARE(ChangedBox(b), covered);
  }

  // A one-pixel ellipse or rounded rectangle reaches all four sides of its
  // box and is as symmetric as the box, thin and small ones too; filled,
  // its brush stays inside the outline and leaves no hole.
  void roundFiguresFillTheirBoxSymmetrically_data() {
    QTest::addColumn<Rect>("box");
    QTest::addColumn<QSize>("corner");  // none: an ellipse
    QTest::newRow("ellipse 2 x 2") << Rect{5, 5, 7, 7} << QSize();
    QTest::newRow("ellipse 4 x 12") << Rect{5, 5, 9, 17} << QSize();
    QTest::newRow("ellipse 13 x 4") << Rect{5, 5, 18, 9} << QSize();
    QTest::newRow("ellipse 10 x 7") << Rect{5, 5, 15, 12} << QSize();
    QTest::newRow("ellipse 17 x 17") << Rect{5, 5, 22, 22} << QSize();
    QTest::newRow("ellipse 6 x 30") << Rect{5, 5, 11, 35} << QSize();
    QTest::newRow("ellipse 41 x 28") << Rect{5, 5, 46, 33} << QSize();
    QTest::newRow("round rect 9 x 2, corners 5 x 6") << Rect{5, 5, 14, 7} << QSize(5, 6);
    // The corner is 13 wide on a figure only 12 wide, so it has to be cut down to the box without
    // losing the symmetry.
    QTest::newRow("round rect 12 x 8, corners 13 x 3") << Rect{5, 5, 17, 13} << QSize(13, 3);
    QTest::newRow("round rect 11 x 11, corners 13 x 6") << Rect{5, 5, 16, 16} << QSize(13, 6);
    // A negative corner width must give the same box and symmetry as any other.
    QTest::newRow("round rect 9 x 14, corners -13 x 11") << Rect{5, 5, 14, 19} << QSize(-13, 11);
    QTest::newRow("round rect 20 x 9, corners 8 x 8") << Rect{5, 5, 25, 14} << QSize(8, 8);
  }
  void roundFiguresFillTheirBoxSymmetrically() {
    QFETCH(Rect, box);
    QFETCH(QSize, corner);
    // The first pass draws the outline alone, the second adds the red brush and the two checks for
    // it.
    for (bool filled : {false, true}) {
      // The boxes begin at 5 and five more pixels follow on the right and below, so ink outside
      // the box would show. The margin also gives the flood fill a white way round the figure.
      Bitmap b(box.right + 5, box.bottom + 5);
      Canvas c(b);
      c.brush = filled ? Brush::Solid(RGB(255, 0, 0)) : Brush::Clear();
      if (corner.isNull())
        c.Ellipse(box.left, box.top, box.right, box.bottom);
      else
        c.RoundRect(box.left, box.top, box.right, box.bottom, corner.width(), corner.height());
      const Rect got = ChangedBox(b);
      QVERIFY2(got == box, qPrintable(QString("drawn in %1,%2-%3,%4").arg(got.left).arg(got.top).arg(got.right).arg(got.bottom)));
      for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
          const Colour p = b.Pixel(x, y);
          // The mirror of column x is left + right - 1 - x, as the right side is exclusive: in a
          // box from 5 to 9, column 5 pairs with column 8.
          if (b.Pixel(box.left + box.right - 1 - x, y) != p || b.Pixel(x, box.top + box.bottom - 1 - y) != p)
            QFAIL(qPrintable(QString("pixel (%1, %2) has no mirror image").arg(x).arg(y)));
        }
      // Without a brush the inside is still white, which the check for holes below would count as
      // a failure.
      if (!filled) continue;
      // A second canvas on the same bitmap: it pours green round the figure and leaves the pen and
      // brush of the first alone.
      Canvas outside(b);
      outside.brush = Brush::Solid(RGB(0, 255, 0));
      outside.FloodFill(0, 0, 0xFFFFFF, FillStyle::fsSurface);
      // White that the fill could not reach from the corner would be a hole between the outline
      // and the brush.
      QCOMPARE(CountPixels(b, 0xFFFFFF), 0);
      // Red touching green means the black outline does not separate the brush from the outside.
      // The margin of five keeps the neighbours of a box pixel inside the picture.
      for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
          if (b.Pixel(x, y) == RGB(255, 0, 0))
            for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
              if (b.Pixel(x + d.x(), y + d.y()) == RGB(0, 255, 0))
                QFAIL(qPrintable(QString("brush at (%1, %2) outside the outline").arg(x).arg(y)));
    }
  }

  // The one-pixel arc figures take their pixels from the ellipse's outline:
  // a full turn is the ellipse itself, and the upper half of a thin box
  // reaches the box's sides and top.
  void arcFiguresFollowTheEllipse_data() {
    QTest::addColumn<Rect>("box");
    QTest::newRow("4 x 12") << Rect{5, 5, 9, 17};
    QTest::newRow("13 x 4") << Rect{5, 5, 18, 9};
    QTest::newRow("10 x 7") << Rect{5, 5, 15, 12};
    QTest::newRow("17 x 17") << Rect{5, 5, 22, 22};
  }
  void arcFiguresFollowTheEllipse() {
    QFETCH(Rect, box);
    // The second bitmap is copied while the first is still white, so both start equal and differ
    // only by what is drawn.
    Bitmap ellipse(box.right + 10, box.bottom + 10), arc = ellipse;
    Canvas ce(ellipse), ca(arc);
    ce.brush = Brush::Clear();
    ce.Ellipse(box.left, box.top, box.right, box.bottom);
    // Both radials go through the same point, so start and end of the arc coincide: this has to
    // mean the full turn and not an empty arc.
    ca.Arc(box.left, box.top, box.right, box.bottom, box.right, box.top, box.right, box.top);
    QVERIFY(arc == ellipse);
    // The row in the middle of the box, 11 for the box from 5 to 17. The radials below run along
    // it to the right and then to the left, which counter-clockwise leaves the upper half.
    const int mid = (box.top + box.bottom) / 2;
    for (int kind : {0, 1}) {
      Bitmap b(box.right + 10, box.bottom + 10);
      Canvas c(b);
      c.brush = Brush::Clear();
      if (kind == 0)
        c.Pie(box.left, box.top, box.right, box.bottom, box.right + 5, mid, box.left - 6, mid);
      else
        c.Chord(box.left, box.top, box.right, box.bottom, box.right + 5, mid, box.left - 6, mid);
      const Rect got = ChangedBox(b);
      // The bottom is not compared, because the figure ends near the middle of the box.
      QVERIFY2(got.left == box.left && got.top == box.top && got.right == box.right,
               qPrintable(QString("%1 drawn in %2,%3-%4,%5").arg(kind ? "chord" : "pie").arg(got.left).arg(got.top)
                              .arg(got.right).arg(got.bottom)));
    }
  }

  // A wide pen keeps a pie or chord inside its box, the sharp corners of
  // mitred joins included.
  void wideMitredPieAndChordStayInTheBox_data() {
    // 0 draws a pie and 1 a chord.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    // The box used below has its centre at (60, 55). The radials point straight down and straight
    // right, and counter-clockwise that is the lower right quarter.
    QTest::newRow("pie, lower right quarter") << 0 << 9 << QPoint(60, 90) << QPoint(100, 55);
    QTest::newRow("pie, upper right quarter") << 0 << 15 << QPoint(100, 55) << QPoint(60, 20);
    QTest::newRow("chord, upper right quarter") << 1 << 9 << QPoint(100, 55) << QPoint(60, 20);
    QTest::newRow("chord, lower right quarter") << 1 << 9 << QPoint(60, 90) << QPoint(100, 55);
  }
  void wideMitredPieAndChordStayInTheBox() {
    QFETCH(int, kind);
    QFETCH(int, width);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    Bitmap b(120, 120);
    Canvas c(b);
    // A mitred join runs out to a point beyond the path, further the sharper the angle is, so the
    // corners are where a wide pen could leave the box.
    c.pen = Pen::Extended(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER, width, 0);
    c.brush = Brush::Solid(RGB(255, 0, 0));
    // The box keeps at least 20 pixels from the picture's edges, so anything drawn outside it
    // would still be recorded and measured.
    const Rect box{20, 20, 100, 90};
    if (kind == 0)
      c.Pie(box.left, box.top, box.right, box.bottom, from.x(), from.y(), to.x(), to.y());
    else
      c.Chord(box.left, box.top, box.right, box.bottom, from.x(), from.y(), to.x(), to.y());
    const Rect got = ChangedBox(b);
    // An empty result would pass the next check without anything having been drawn.
    QVERIFY(!got.IsEmpty());
    // Cutting the drawn area to the box must not change it, which is so only when it lies inside.
    QVERIFY2(got.Intersected(box) == got,
             qPrintable(QString("drawn in %1,%2-%3,%4").arg(got.left).arg(got.top).arg(got.right).arg(got.bottom)));
  }

  // A filled pie or chord with a one-pixel pen: the brush stays inside the
  // pen's outline and leaves no pixel inside it unpainted.
  void pieAndChordBrushFillsTheOutlineExactly() {
    // Failures are counted over all 624 figures (13 widths, 6 heights, 2 kinds, 4 radials) and
    // reported once, with the first one described.
    int failures = 0;
    QString first;
    for (int w = 8; w <= 20; ++w)
      for (int h : {3, 5, 7, 9, 15, 21})
        for (int kind : {0, 1})
          for (int q = 0; q < 4; ++q) {
            Bitmap b(w + 20, h + 20);
            Canvas c(b);
            c.brush = Brush::Solid(RGB(255, 0, 0));
            const int l = 10, t = 10, r = 10 + w, bt = 10 + h;
            // The four points lie round the box counter-clockwise, from the upper right to the
            // lower right, and slightly off its corners, so the radials have uneven slopes.
            const QPoint radial[4] = {{r + 5, t - 3}, {l - 4, t + 1}, {l + 1, bt + 6}, {r + 2, bt - 1}};
            // The second radial is one to three places further on: three for w 8, one for w 9, two
            // for w 10. It is never the first radial again, which would be a full turn.
            const QPoint p1 = radial[q], p2 = radial[(q + 1 + w % 3) % 4];
            if (kind == 0)
              c.Pie(l, t, r, bt, p1.x(), p1.y(), p2.x(), p2.y());
            else
              c.Chord(l, t, r, bt, p1.x(), p1.y(), p2.x(), p2.y());
            // The outside, as far as it reaches from a corner.
            Canvas outside(b);
            outside.brush = Brush::Solid(RGB(0, 255, 0));
            outside.FloodFill(0, 0, 0xFFFFFF, FillStyle::fsSurface);
            // Any white left after the outside was filled is enclosed by the figure and was missed
            // by the brush.
            bool bad = CountPixels(b, 0xFFFFFF) > 0;
            // The outermost rows and columns are left out so that the four neighbours can be read.
            for (int y = 1; y + 1 < b.Height(); ++y)
              for (int x = 1; x + 1 < b.Width(); ++x)
                if (b.Pixel(x, y) == RGB(255, 0, 0))
                  for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
                    bad = bad || b.Pixel(x + d.x(), y + d.y()) == RGB(0, 255, 0);
            // The counter goes up only for a bad figure, and the text is taken only while it was
            // still 0.
            if (bad && failures++ == 0)
              first = QString("%1 %2 x %3, radials %4").arg(kind ? "chord" : "pie").arg(w).arg(h).arg(q);
          }
    QVERIFY2(failures == 0, qPrintable(QString::number(failures) + " figures, the first " + first));
  }

  void rectangleOutlineAndInterior() {
    Bitmap b(40, 40);
    Canvas c(b);
    c.pen.colour = 0;
    c.brush = Brush::Solid(RGB(0, 0, 255));
    c.Rectangle(10, 10, 21, 16);
    // The rectangle ends at (21, 16) exclusive, so the outline lies in columns 10 and 20 and rows
    // 10 and 15, corners included.
    for (int x = 10; x <= 20; ++x) {
      QCOMPARE(b.Pixel(x, 10), Colour(0));
      QCOMPARE(b.Pixel(x, 15), Colour(0));
    }
    for (int y = 11; y <= 14; ++y) {
      QCOMPARE(b.Pixel(10, y), Colour(0));
      QCOMPARE(b.Pixel(20, y), Colour(0));
      for (int x = 11; x <= 19; ++x) QCOMPARE(b.Pixel(x, y), RGB(0, 0, 255));
    }
  }

  void frameRectIsOnePixelInTheBrush() {
    Bitmap b(40, 40);
    Canvas c(b);
    c.brush = Brush::Solid(RGB(0, 0, 255));
    c.FrameRect({10, 10, 21, 16});
    // The frame is 11 wide and 6 high: two rows of 11, and two columns of the 4 pixels between
    // them, so the corners count once.
    QCOMPARE(CountPixels(b, RGB(0, 0, 255)), 2 * 11 + 2 * 4);
    QCOMPARE(b.Pixel(15, 12), Colour(0xFFFFFF));
    // A frame far larger than the picture: only its visible sides, at once.
    const CpuTimer timer;
    c.brush = Brush::Solid(RGB(255, 0, 0));
    // Only the top side, row 30, crosses the picture. The sides are 4000000000 apart, more than an
    // int holds, so the width cannot be computed in int.
    c.FrameRect({-2000000000, 30, 2000000000, 2000000000});
    // Only the left side, column 35, crosses the picture. It meets the first frame's row at (35,
    // 30).
    c.FrameRect({35, -2000000000, 2000000000, 2000000000});
    QVERIFY(timer.elapsed() < 5000);
    QCOMPARE(CountPixels(b, RGB(255, 0, 0)), 40 + 39);  // a row and a column, one pixel shared
  }

  void frame3DColoursItsEdges() {
    Bitmap b(10, 9);
    Canvas c(b);
    const Colour R = RGB(255, 0, 0), B = RGB(0, 0, 255), W = 0xFFFFFF;
    // The box is 6 wide and 5 high. Two rings leave just the two middle pixels of its third row
    // untouched.
    c.Frame3D({2, 2, 8, 7}, R, B, 2);
    // Top and left edges in the first colour, bottom and right in the second
    // (which takes the top-right and bottom-left corners), two rings deep.
    const Colour want[5][6] = {{R, R, R, R, R, B},
                               {R, R, R, R, B, B},
                               {R, R, W, W, B, B},
                               {R, B, B, B, B, B},
                               {B, B, B, B, B, B}};
    // The whole bitmap is compared, so a pixel drawn outside the box fails as well.
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 10; ++x) {
        const bool inside = x >= 2 && x < 8 && y >= 2 && y < 7;
        QCOMPARE(b.Pixel(x, y), inside ? want[y - 2][x - 2] : W);
      }
  }

  // Frames of every depth, thin rings included, against a walk ring by ring;
  // drawn twice in the inverting mode they leave no trace.
  void frame3DRings() {
    const Colour T = RGB(255, 0, 0), B = RGB(0, 0, 255);
    // The boxes include one a single pixel wide, one a single pixel high and one that starts at
    // the picture's corner. Depth 7 is more than any of them has rings for.
    for (const Rect& box : {Rect{1, 1, 8, 6}, Rect{2, 3, 3, 9}, Rect{0, 0, 12, 12}, Rect{3, 2, 9, 3}})
      for (int depth : {1, 2, 3, 7}) {
        Bitmap want(14, 14);
        // Ring k lies k pixels inside the box on each side. Here r and b are the last column and
        // row themselves, not one past them.
        for (int k = 0; k < depth; ++k) {
          const int l = box.left + k, t = box.top + k, r = box.right - 1 - k, b = box.bottom - 1 - k;
          // Nothing is left of the box: for {1, 1, 8, 6} this happens at k 3, where the bottom row
          // 2 is above the top row 4.
          if (r < l || b < t) break;
          // A ring only one pixel wide or high has no separate edges and goes entirely to the
          // second colour. In {1, 1, 8, 6} that is ring 2, columns 3 to 5 of row 3.
          if (r == l || b == t) {
            for (int y = t; y <= b; ++y)
              for (int x = l; x <= r; ++x) want.SetPixel(x, y, B);
            break;
          }
          // The loop stops before the last column, which the loop for the right side paints with
          // both its corners. This way no pixel is set twice.
          for (int x = l; x < r; ++x) want.SetPixel(x, t, T), want.SetPixel(x, b, B);
          for (int y = t + 1; y < b; ++y) want.SetPixel(l, y, T);
          for (int y = t; y <= b; ++y) want.SetPixel(r, y, B);
        }
        Bitmap got(14, 14);
        Canvas c(got);
        c.Frame3D(box, T, B, depth);
        QVERIFY2(got == want, qPrintable(QString("box %1,%2-%3,%4 depth %5")
                                             .arg(box.left).arg(box.top).arg(box.right).arg(box.bottom).arg(depth)));
        const Bitmap noise = NoisePicture(14, 14, 3);
        Bitmap twice = noise;
        Canvas ct(twice);
        // The frame follows the pen's mode although its colours come from the arguments.
        ct.pen.mode = PenMode::pmNotXor;
        ct.Frame3D(box, T, B, depth);
        ct.Frame3D(box, T, B, depth);
        QVERIFY(twice == noise);
      }
  }

  void lineToMovesThePen() {
    Bitmap b(20, 20);
    Canvas c(b);
    c.MoveTo(2, 2);
    // The line leaves out its end (10, 2), but the pen position moves there and the next line
    // starts on that pixel.
    c.LineTo(10, 2);
    c.LineTo(10, 9);
    QCOMPARE(c.PenPos(), QPoint(10, 9));
    QCOMPARE(b.Pixel(10, 2), Colour(0));  // drawn by the second line
    // The end of the last line stays white, since no further line begins there.
    QCOMPARE(b.Pixel(10, 9), Colour(0xFFFFFF));
  }

  void arcDirection_data() {
    QTest::addColumn<int>("kind");  // 0 arc, 1 pie, 2 chord
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    // The two flags say which quarters must hold ink. The other two quarters are not examined.
    QTest::addColumn<bool>("upperRight");
    QTest::addColumn<bool>("lowerLeft");
    // Counter-clockwise from the first radial to the second, on the box (0, 0, 41, 41).
    QTest::newRow("arc east to north") << 0 << QPoint(40, 20) << QPoint(20, 0) << true << false;
    // The same two points in the other order give the remaining three quarters: from north over
    // west and south to east.
    QTest::newRow("arc north to east") << 0 << QPoint(20, 0) << QPoint(40, 20) << false << true;
    QTest::newRow("pie east to north") << 1 << QPoint(40, 20) << QPoint(20, 0) << true << false;
    QTest::newRow("pie north to east") << 1 << QPoint(20, 0) << QPoint(40, 20) << false << true;
    // From west to south the turn covers only the lower left quarter.
    QTest::newRow("chord west to south") << 2 << QPoint(0, 20) << QPoint(20, 40) << false << true;
  }
  void arcDirection() {
    QFETCH(int, kind);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, upperRight);
    QFETCH(bool, lowerLeft);
    Bitmap b(41, 41);
    Canvas c(b);
    c.brush = Brush::Solid(0);
    if (kind == 0) c.Arc(0, 0, 41, 41, from.x(), from.y(), to.x(), to.y());
    if (kind == 1) c.Pie(0, 0, 41, 41, from.x(), from.y(), to.x(), to.y());
    if (kind == 2) c.Chord(0, 0, 41, 41, from.x(), from.y(), to.x(), to.y());
    // Looks for a black pixel in an area whose right and bottom are exclusive.
    auto inked = [&](int x0, int y0, int x1, int y1) {
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
          if (b.Pixel(x, y) == 0) return true;
      return false;
    };
    // The quarters leave out rows and columns 19 to 21 round the centre (20, 20), as ink on the
    // axes would belong to both neighbours.
    QCOMPARE(inked(22, 0, 41, 19), upperRight);
    QCOMPARE(inked(0, 22, 19, 41), lowerLeft);
    QVERIFY(ChangedBox(b).Intersected({0, 0, 41, 41}) == ChangedBox(b));  // inside the box
    // A pixel ten columns and ten rows from the centre lies well inside the radius, so only the
    // brush can have painted it.
    if (kind == 1) QCOMPARE(b.Pixel(upperRight ? 30 : 10, upperRight ? 10 : 30), Colour(0));  // the pie is filled
  }

  // --- the inverting mode ------------------------------------------------
  void notXor_data() {
    // The figure travels as an int because only Rect and Pen are declared as meta types above. The
    // test casts it back.
    QTest::addColumn<int>("figure");
    QTest::addColumn<Pen>("pen");
    // Pairs every figure with every pen: 13 times 13, or 169 rows.
    for (const auto& [fname, f] : kFigures)
      for (const auto& [pname, p] : kPens)
        QTest::newRow(QByteArray(fname) + " / " + pname) << int(f) << p;
  }
  void notXor() {
    QFETCH(int, figure);
    QFETCH(Pen, pen);
    const Figure f = Figure(figure);
    // Twice restores every pixel of a noisy picture, with and without a brush.
    for (const Brush& brush : {Brush::Clear(), Brush::Hatch(BrushStyle::bsDiagCross, RGB(200, 30, 60)),
                               Brush::Solid(RGB(10, 200, 90))}) {
      const Bitmap original = NoisePicture(64, 64);
      Bitmap b = original;
      Canvas c(b);
      c.pen = pen;
      c.pen.mode = PenMode::pmNotXor;
      c.brush = brush;
      DrawFigure(c, f);
      // A figure that draws nothing would also "restore" the picture, so the first drawing has to
      // leave a mark.
      QVERIFY(!(b == original));
      // This alone does not prove that a pixel is inverted once per call: two inversions in each
      // of two calls cancel out as well. The comparison on white below finds those.
      DrawFigure(c, f);
      QVERIFY2(b == original, "drawing twice must restore the picture");
    }
    // Once on white, the inverting mode covers exactly what copying covers:
    // no pixel of the pen, of the brush, or under both, is inverted twice.
    for (const Brush& brush : {Brush::Clear(), Brush::Solid(RGB(128, 128, 128))}) {
      if (brush.style != BrushStyle::bsClear && !IsFilledKind(f)) continue;
      // On white one inversion gives the pen's own colour: black on 0xFFFFFF gives 0. A second one
      // turns it back to 0xFFFFFF, so a pixel painted twice shows up as a gap.
      Bitmap copied(64, 64), inverted(64, 64);
      Canvas cc(copied), ci(inverted);
      cc.pen = pen;
      cc.brush = brush;
      ci.pen = pen;
      // The mode is the only difference between the two canvases.
      ci.pen.mode = PenMode::pmNotXor;
      ci.brush = brush;
      DrawFigure(cc, f);
      DrawFigure(ci, f);
      QVERIFY2(copied == inverted, "a pixel was inverted more than once");
    }
  }

  // Figures reaching far beyond the picture: the part inside is the same as
  // that part of the whole figure drawn on a picture large enough for it.
  void clippedFiguresMatchTheWholeFigure() {
    // 704 is 88 times 8, so moving a figure by it keeps the hatch in step with the figure. The big
    // picture gets this margin on all sides, enough for the furthest point at -650 or 700.
    const int off = 704;  // a whole number of hatch cells
    for (const auto& [pname, pen] : kPens) {
      Bitmap small(64, 48), big(64 + 2 * off, 48 + 2 * off);
      Canvas cs(small), cb(big);
      cs.pen = cb.pen = pen;
      cs.brush = cb.brush = Brush::Hatch(BrushStyle::bsCross, RGB(0, 200, 0));
      // The shift d is added to each coordinate, so the same figures are drawn on the small
      // picture with 0 and on the big one with off.
      auto draw = [](Canvas& c, int d) {
        c.MoveTo(-650 + d, -400 + d);
        c.LineTo(700 + d, 300 + d);
        // The starts lie outside the small picture. With the dashed pens the pattern must be
        // counted from there and not from the picture's edge, or the two drawings would differ.
        c.Polyline({{-600 + d, 40 + d}, {30 + d, 20 + d}, {30 + d, 690 + d}});
        c.Ellipse(-300 + d, -200 + d, 40 + d, 30 + d);
        c.Rectangle(50 + d, -500 + d, 600 + d, 45 + d);
        c.Frame3D({-40 + d, 20 + d, 50 + d, 630 + d}, RGB(255, 0, 0), RGB(0, 0, 255), 4);
      };
      draw(cs, 0);
      draw(cb, off);
      Bitmap crop(64, 48);
      Canvas cc(crop);
      // Cuts out of the big picture the 64 x 48 pixels that correspond to the small one.
      cc.CopyRect(crop.Bounds(), big, {off, off, off + 64, off + 48});
      QVERIFY2(crop == small, pname);
    }
    // Lines across absurd distances end at once.
    Bitmap b(64, 64);
    Canvas c(b);
    const CpuTimer timer;
    c.MoveTo(-1000000000, 5);
    // The line is 2000000000 pixels long and only 64 columns of it can be seen, so the work must
    // depend on the visible part.
    c.LineTo(1000000000, 7);
    c.pen.style = PenStyle::psDot;
    c.Polyline({{-2000000000, -2000000000}, {2000000000, 2000000000}, {0, 2000000000}});
    c.Ellipse(-1000000000, -1000000000, 1000000000, 1000000030);
    c.PolyBezier({{-1000000000, 0}, {0, 1000000000}, {1000000000, -1000000000}, {30, 30}});
    c.pen = Pen::Extended(PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_JOIN_ROUND, 5, 0);
    c.Ellipse(-1000000000, -1000000000, 1000000000, 1000000030);
    c.MoveTo(-2000000000, 9);
    c.LineTo(2000000000, 9);
    Bitmap framed(64, 64);
    Canvas cf(framed);
    // With this depth the rings cover the whole picture, and each pixel takes the colour of the
    // side nearest to it.
    cf.Frame3D({-2000000000, -2000000000, 2000000000, 2000000000}, 0, RGB(0, 0, 255), 2000000000);
    // Its rings cover rows 40 to 89, so the picture below row 39 takes the colour of the top edge.
    cf.Frame3D({-2000000000, 40, 2000000000, 2000000000}, RGB(0, 255, 0), 0, 50);
    // A walk along any of these lines would take minutes under the
    // sanitizers; the clipped figures take a second or two of the process's
    // time, more when every core is shared with other tests.
    QVERIFY(timer.elapsed() < 20000);
    // For this pixel the bottom side is the nearest, slightly closer than the right one, hence the
    // second colour. The second frame begins one row lower.
    QCOMPARE(framed.Pixel(30, 39), RGB(0, 0, 255));  // deep inside the first frame's bottom-right half
    QCOMPARE(framed.Pixel(30, 45), RGB(0, 255, 0));  // the top edge of the second
    // The last line runs along row 9 through all 64 columns, which alone gives this many black
    // pixels.
    QVERIFY(CountPixels(b, 0) >= 64);
  }

  // Random figures, pens and brushes, partly off the picture: drawn twice
  // in the inverting mode they leave no trace.
  void randomFiguresDrawnTwiceLeaveNoTrace() {
    // The fixed seed repeats the same rounds on each run, so the number in a failure message leads
    // back to the figure. One more call of rng in the loop changes all that follows.
    std::mt19937 rng(2024);
    // From -100 to 199, on a picture 64 pixels wide and high.
    auto coord = [&] { return int(rng() % 300) - 100; };
    const Bitmap original = NoisePicture(64, 64, 21);
    for (int round = 0; round < 300; ++round) {
      // The test for 5 comes first: round 0 and round 35 use 8 bits, round 7 uses 4 bits and round
      // 1 uses 24.
      const PixelFormat format = round % 5 == 0 ? PixelFormat::pf8bit : round % 7 == 0 ? PixelFormat::pf4bit
                                                                                       : PixelFormat::pf24bit;
      const Bitmap start = original.Converted(format);
      Bitmap b = start;
      Canvas c(b);
      const uint32_t caps[] = {PS_ENDCAP_ROUND, PS_ENDCAP_SQUARE, PS_ENDCAP_FLAT};
      const uint32_t joins[] = {PS_JOIN_ROUND, PS_JOIN_BEVEL, PS_JOIN_MITER};
      // Styles 0 to 4, any cap and join, and widths from 1 to 12.
      c.pen = Pen::Extended(PS_GEOMETRIC | (rng() % 5) | caps[rng() % 3] | joins[rng() % 3], int(rng() % 12) + 1,
                            rng() & 0xFFFFFF);
      if (rng() % 3 == 0) {  // a one-pixel pen of any style
        const PenStyle styles[] = {PenStyle::psSolid, PenStyle::psDash, PenStyle::psDot, PenStyle::psDashDot,
                                   PenStyle::psDashDotDot, PenStyle::psAlternate};
        c.pen = Pen{};
        c.pen.style = styles[rng() % 6];
        c.pen.colour = rng() & 0xFFFFFF;
      }
      c.pen.mode = PenMode::pmNotXor;
      // All four brushes are made in each round, so the count of random numbers used does not
      // depend on which one is picked.
      const Brush brushes[] = {Brush::Clear(), Brush::Solid(rng() & 0xFFFFFF),
                               Brush::Hatch(BrushStyle(2 + rng() % 6), rng() & 0xFFFFFF), Brush::Pattern(NoisePicture(5, 3))};
      c.brush = brushes[rng() % 4];
      // Two to eight points. The pie and the rounded rectangle read from this list too, and the
      // pie needs two of them.
      std::vector<QPoint> pts(size_t(rng() % 7) + 2);
      for (QPoint& p : pts) p = {coord(), coord()};
      const int kind = int(rng() % 6);
      // The corners are not sorted, so boxes with left and right or top and bottom exchanged occur
      // as well.
      const int l = coord(), t = coord(), r = coord(), bt = coord();
      // Takes no random numbers itself, so repeated calls draw exactly the same figure.
      auto draw = [&](Canvas& cv) {
        switch (kind) {
          case 0: cv.Polyline(pts); break;
          case 1: cv.Polygon(pts); break;
          case 2: cv.Ellipse(l, t, r, bt); break;
          case 3: cv.Pie(l, t, r, bt, pts[0].x(), pts[0].y(), pts[1].x(), pts[1].y()); break;
          case 4: cv.RoundRect(l, t, r, bt, pts[0].x(), pts[0].y()); break;
          case 5: cv.Rectangle(l, t, r, bt); break;
        }
      };
      draw(c);
      draw(c);
      QVERIFY2(b == start, qPrintable(QString("round %1").arg(round)));
      // On white, inverting any colour gives that colour: once in the
      // inverting mode must look exactly like once in the copy mode.
      Bitmap inverted(64, 64), copied(64, 64);
      Canvas ci(inverted), cc(copied);
      ci.pen = cc.pen = c.pen;
      // Everything but the mode stays as it was chosen for this round.
      cc.pen.mode = PenMode::pmCopy;
      ci.brush = cc.brush = c.brush;
      draw(ci);
      draw(cc);
      QVERIFY2(inverted == copied, qPrintable(QString("round %1: a pixel inverted twice").arg(round)));
    }
  }

  // The "not" mode inverts every pixel a figure covers, whatever its colours:
  // like the inverting mode with black, and on the index bits of an indexed
  // picture whatever its palette holds.
  void notModeInvertsWhateverTheColours() {
    for (Figure f : {Figure::Ellipse, Figure::PolylineCrossing, Figure::Rectangle, Figure::Pie}) {
      for (const Pen& pen : {Pen{}, Pen::Extended(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER, 6, 0)}) {
        const Bitmap original = NoisePicture(64, 64, 5);
        Bitmap notted = original, xored = original;
        Canvas cn(notted), cx(xored);
        cn.pen = pen;
        cn.pen.colour = RGB(200, 100, 50);
        // Inverting with black gives the plain complement, which is what "not" gives with any
        // colour: 0x123456 becomes 0xEDCBA9 either way. The other canvas therefore uses black for
        // both pen and brush.
        cn.pen.mode = PenMode::pmNot;
        cn.brush = Brush::Hatch(BrushStyle::bsCross, RGB(10, 250, 30));
        cx.pen = pen;
        cx.pen.colour = 0;
        cx.pen.mode = PenMode::pmNotXor;
        cx.brush = Brush::Hatch(BrushStyle::bsCross, 0);
        DrawFigure(cn, f);
        DrawFigure(cx, f);
        QVERIFY(notted == xored);
        QVERIFY(!(notted == original));
        DrawFigure(cn, f);
        // Inverting again restores the picture, as the complement of the complement is the pixel
        // itself.
        QVERIFY(notted == original);
      }
    }
    // An 8-bit picture whose palette runs backwards: black is index 255.
    std::vector<Colour> backwards(HalftonePalette256().rbegin(), HalftonePalette256().rend());
    // With black at the end of the palette, a routine that took index 0 for black would give other
    // indices here.
    Bitmap eight(40, 40, PixelFormat::pf8bit, backwards);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) eight.SetIndex(x, y, (x * 7 + y * 3) & 0xFF);
    const Bitmap before = eight;
    Canvas c8(eight);
    c8.pen.mode = PenMode::pmNot;
    c8.brush = Brush::Solid(RGB(255, 0, 0));
    c8.Rectangle(5, 6, 30, 33);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x)
      {
        // Pen and brush together cover the whole rectangle, so one test serves for outline and
        // inside.
        const bool inside = Rect{5, 6, 30, 33}.Contains(x, y);
        // Compares the indices and not the colours: 0 must become 255 whatever the palette holds
        // at either place.
        QCOMPARE(eight.Index(x, y), inside ? before.Index(x, y) ^ 0xFF : before.Index(x, y));
      }
  }

  void nullBrushPenDrawsNothing() {
    Bitmap b(64, 64);
    const Bitmap white = b;
    Canvas c(b);
    c.brush = Brush::Clear();
    for (int width : {1, 5}) {
      // With the last argument false the pen must leave no ink, although its colour is black and
      // its width is 1 or 5.
      c.pen = Pen::Extended(PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_JOIN_MITER, width, 0, false);
      for (const auto& fig : kFigures) DrawFigure(c, fig.second);
      c.pen.style = PenStyle::psClear;
    }
    Pen clear;
    clear.style = PenStyle::psClear;
    // The same for a default pen that was only given the clear style.
    c.pen = clear;
    for (const auto& fig : kFigures) DrawFigure(c, fig.second);
    QVERIFY(b == white);
  }

  void notXorOnIndexedPictures_data() {
    QTest::addColumn<int>("bits");
    QTest::newRow("4 bits") << 4;
    QTest::newRow("8 bits") << 8;
  }
  void notXorOnIndexedPictures() {
    QFETCH(int, bits);
    // The cast works because the formats are numbered by their bits per pixel.
    const Bitmap original = NoisePicture(64, 64).Converted(PixelFormat(bits));
    Bitmap b = original;
    Canvas c(b);
    c.pen = Pen::Extended(PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_JOIN_ROUND, 5, 0);
    c.pen.mode = PenMode::pmNotXor;
    c.brush = Brush::Clear();
    for (int k = 0; k < 2; ++k) {
      c.Ellipse(5, 5, 60, 50);
      c.MoveTo(0, 0);
      c.LineTo(63, 40);
      // Checked after the first pass only: the second one has to undo this change.
      if (k == 0) QVERIFY(!(b == original));
    }
    QVERIFY(b == original);
    // Drawing must not turn the indexed picture into one with more colours.
    QCOMPARE(b.Format(), PixelFormat(bits));
  }

  void drawingOnIndexedPictureTouchesOnlyTheFigure() {
    Bitmap b = NoisePicture(300, 200).Converted(PixelFormat::pf8bit);
    const Bitmap before = b;
    Canvas c(b);
    c.pen.colour = RGB(255, 0, 0);
    c.brush = Brush::Solid(RGB(0, 0, 255));
    c.Rectangle(100, 50, 110, 58);
    // The colours come back exactly, so the palette of the converted picture must contain pure red
    // and pure blue.
    QCOMPARE(b.Pixel(100, 50), RGB(255, 0, 0));
    QCOMPARE(b.Pixel(105, 54), RGB(0, 0, 255));
    // Outside the figure the indices are compared, which would also catch a change between two
    // entries of the same colour.
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x)
        if (!Rect{100, 50, 110, 58}.Contains(x, y)) QCOMPARE(b.Index(x, y), before.Index(x, y));
  }

  // --- brushes -------------------------------------------------------------
  void hatchesFollowTheOrigin_data() {
    QTest::addColumn<int>("style");
    // (0, 0) marks the two crossed hatches, which have no single direction.
    QTest::addColumn<QPoint>("step");  // a painted pixel's neighbour along the lines
    QTest::newRow("horizontal") << int(BrushStyle::bsHorizontal) << QPoint(1, 0);
    QTest::newRow("vertical") << int(BrushStyle::bsVertical) << QPoint(0, 1);
    QTest::newRow("forward diagonal") << int(BrushStyle::bsFDiagonal) << QPoint(1, 1);
    QTest::newRow("backward diagonal") << int(BrushStyle::bsBDiagonal) << QPoint(1, -1);
    QTest::newRow("cross") << int(BrushStyle::bsCross) << QPoint(0, 0);
    QTest::newRow("diagonal cross") << int(BrushStyle::bsDiagCross) << QPoint(0, 0);
  }
  void hatchesFollowTheOrigin() {
    QFETCH(int, style);
    QFETCH(QPoint, step);
    const Brush hatch = Brush::Hatch(BrushStyle(style), RGB(0, 0, 0));
    // The same hatch through figures at different places: the same pixels
    // wherever both figures lie, each a pure function of (x mod 8, y mod 8).
    Bitmap a(64, 64), b(64, 64), whole(64, 64);
    Canvas ca(a), cb(b), cw(whole);
    ca.brush = cb.brush = cw.brush = hatch;
    // Without a pen the ink comes from the brush alone.
    ca.pen.style = cb.pen.style = PenStyle::psClear;
    ca.Ellipse(3, 5, 50, 44);
    cb.Rectangle(13, 9, 61, 63);
    // The reference: the hatch over the whole picture, with no shape cutting it.
    cw.FillRect({0, 0, 64, 64});
    int painted = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const bool on = whole.Pixel(x, y) == 0;
        painted += on;
        // The pattern repeats every 8 pixels from the picture's corner: (13, 10) must equal (5,
        // 2).
        QCOMPARE(on, whole.Pixel(x % 8, y % 8) == 0);
        // A figure may paint only where the reference is painted, so its own position does not
        // shift the lines.
        if (a.Pixel(x, y) == 0) QVERIFY(on);
        if (b.Pixel(x, y) == 0) QVERIFY(on);
        // Inside the rectangle the opposite holds too: no hatch pixel may be missing. The area is
        // one pixel smaller on each side than the rectangle drawn.
        if (Rect{14, 10, 60, 62}.Contains(x, y)) QCOMPARE(b.Pixel(x, y) == 0, on);
      }
    // Guards against an empty and against a solid result. The cross, with 960 of 4096 pixels,
    // stays below the limit of 1365.
    QVERIFY(painted > 0 && painted < 64 * 64 / 3);
    const bool cross = step == QPoint(0, 0);
    // The border is left out because the neighbours on all sides are read.
    for (int y = 1; y < 63; ++y)
      for (int x = 1; x < 63; ++x) {
        if (whole.Pixel(x, y) != 0) continue;
        if (!cross) {
          QCOMPARE(whole.Pixel(x + step.x(), y + step.y()), Colour(0));
        } else {
          // Counts in how many of the four directions both neighbours are painted. A pixel on a
          // line has at least one, a stray dot has none.
          const int lines = (whole.Pixel(x + 1, y) == 0 && whole.Pixel(x - 1, y) == 0) +
                            (whole.Pixel(x, y + 1) == 0 && whole.Pixel(x, y - 1) == 0) +
                            (whole.Pixel(x + 1, y + 1) == 0 && whole.Pixel(x - 1, y - 1) == 0) +
                            (whole.Pixel(x + 1, y - 1) == 0 && whole.Pixel(x - 1, y + 1) == 0);
          QVERIFY(lines >= 1);
        }
      }
    if (style == int(BrushStyle::bsCross)) {
      // Eight rows and eight columns of 64 pixels, less the 64 crossings counted twice: 960.
      QCOMPARE(CountPixels(whole, 0), 64 * 8 + 64 * 8 - 64);  // one row and one column in 8
    }
  }

  void hatchLeavesTheGapsAlone() {
    Bitmap b(16, 16);
    b.Fill(RGB(1, 2, 3));
    Canvas c(b);
    c.brush = Brush::Hatch(BrushStyle::bsHorizontal, RGB(250, 0, 0));
    c.FillRect({0, 0, 16, 16});
    // Two of the 16 rows carry a line, 32 pixels in all. The rest keeps the colour that was there,
    // as the hatch has no background of its own.
    QCOMPARE(CountPixels(b, RGB(250, 0, 0)), 32);
    QCOMPARE(CountPixels(b, RGB(1, 2, 3)), 16 * 16 - 32);
  }

  void patternTilesFromTheOriginAndOutlivesItsSource() {
    Brush brush;
    {
      Bitmap tile(3, 5);
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x) tile.SetPixel(x, y, RGB(x * 80, y * 50, 7));
      // The tile is destroyed at the end of this block, before the brush is first used, so the
      // brush must keep the pixels alive itself.
      brush = Brush::Pattern(tile);
    }
    Bitmap b(40, 30);
    Canvas c(b);
    c.brush = brush;
    c.pen.style = PenStyle::psClear;
    c.Rectangle(7, 4, 33, 29);
    // Tiles are counted from the picture's corner and not from the rectangle's: (7, 4) shows tile
    // pixel (1, 4), which is RGB(80, 200, 7).
    for (int y = 4; y < 29; ++y)
      for (int x = 7; x < 33; ++x) QCOMPARE(b.Pixel(x, y), RGB((x % 3) * 80, (y % 5) * 50, 7));
    QCOMPARE(b.Pixel(6, 4), Colour(0xFFFFFF));
    // A flood fill tiles the same way.
    Bitmap f(20, 20);
    Canvas cf(f);
    cf.brush = brush;
    // The picture is all white, so the fill reaches every pixel and the whole of it can be
    // compared.
    cf.FloodFill(11, 13, 0xFFFFFF, FillStyle::fsSurface);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) QCOMPARE(f.Pixel(x, y), RGB((x % 3) * 80, (y % 5) * 50, 7));
  }

  // A rectangle big enough to be shared out over threads gives the same
  // tiling, hatching and palette indices as a small one, band seams included.
  void bigFillsMatchTheBrushEverywhere_data() {
    QTest::addColumn<int>("format");
    QTest::newRow("24 bits") << 24;
    QTest::newRow("8 bits") << 8;
  }
  void bigFillsMatchTheBrushEverywhere() {
    QFETCH(int, format);
    Bitmap tile(7, 5);
    // The sides 7 and 5 do not divide the 8 pixels of a hatch cell, so the two brushes have
    // different periods.
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) tile.SetPixel(x, y, (x + y) % 2 ? RGB(255, 0, 0) : RGB(0, 0, 255));
    for (const Brush& brush : {Brush::Pattern(tile), Brush::Hatch(BrushStyle::bsDiagCross, RGB(0, 0, 255))}) {
      Bitmap big(1301, 997, PixelFormat(format));
      Canvas c(big);
      c.brush = brush;
      // Leaves a white border of 3 and 2 pixels at the left and top and of 1 at the right and
      // bottom, where overrunning would show.
      c.FillRect({3, 2, 1300, 996});
      // One period of both brushes: 7 x 5 tiles, 8 x 8 hatch cells.
      Bitmap piece(56, 40, PixelFormat(format));
      Canvas p(piece);
      p.brush = brush;
      // 56 is the least common multiple of 7 and 8, and 40 that of 5 and 8, so this piece repeats
      // without a seam for both brushes.
      p.FillRect({0, 0, 56, 40});
      for (int y = 0; y < 997; ++y)
        for (int x = 0; x < 1301; ++x) {
          const bool inside = x >= 3 && x < 1300 && y >= 2 && y < 996;
          // Pixel (100, 50) of the big picture has to equal (44, 10) of the piece.
          const Colour want = inside ? piece.Pixel(x % 56, y % 40) : Colour(0xFFFFFF);
          if (big.Pixel(x, y) != want) QFAIL(qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
        }
    }
  }

  // --- flood fill ----------------------------------------------------------
  void floodFillSurfaceFillsOnlyTheConnectedArea() {
    Bitmap b(50, 30);
    Canvas c(b);
    c.pen.colour = 0;
    c.MoveTo(25, 0);
    // The line leaves out its end at y 30, which is below the picture, so the wall still reaches
    // the last row 29 and is closed.
    c.LineTo(25, 30);  // two white halves
    c.brush = Brush::Solid(RGB(0, 255, 0));
    c.FloodFill(3, 3, 0xFFFFFF, FillStyle::fsSurface);
    // The part left of the wall: columns 0 to 24 in all 30 rows.
    QCOMPARE(CountPixels(b, RGB(0, 255, 0)), 25 * 30);
    QCOMPARE(b.Pixel(30, 3), Colour(0xFFFFFF));
    QCOMPARE(b.Pixel(25, 3), Colour(0));
    // A point not of the colour fills nothing.
    c.brush = Brush::Solid(RGB(255, 0, 0));
    // The start lies on the black wall and not on white, so there is no area to fill.
    c.FloodFill(25, 3, 0xFFFFFF, FillStyle::fsSurface);
    QCOMPARE(CountPixels(b, RGB(255, 0, 0)), 0);
  }

  void floodFillBorder() {
    // A ring closed on three sides: not enclosed, so the fill reaches the edges.
    Bitmap b(40, 40);
    b.Fill(RGB(90, 90, 90));
    Canvas c(b);
    c.pen.colour = RGB(255, 0, 0);
    c.Polyline({{30, 10}, {10, 10}, {10, 30}, {31, 30}});
    c.brush = Brush::Solid(RGB(0, 0, 255));
    // In this mode the colour given is the one that stops the fill. Any other colour is painted
    // over, whereas fsSurface fills only the colour given.
    c.FloodFill(20, 20, RGB(255, 0, 0), FillStyle::fsBorder);
    for (QPoint p : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 39), QPoint(39, 39), QPoint(20, 20)})
      QCOMPARE(b.Pixel(p.x(), p.y()), RGB(0, 0, 255));
    // The wall must be whole afterwards: 20 pixels at the top (x 30 down to 11), 20 at the left
    // and 21 at the bottom, where the end at x 31 is left out.
    QCOMPARE(CountPixels(b, RGB(255, 0, 0)), 20 + 20 + 21);
    // Enclosed: only the inside, over every colour in it.
    Bitmap e(40, 40);
    Canvas ce(e);
    ce.pen.colour = RGB(255, 0, 0);
    ce.brush = Brush::Clear();
    ce.Rectangle(10, 10, 30, 30);
    // A dot of another colour inside: it is not the border colour, so the fill must cover it too.
    e.SetPixel(15, 15, RGB(1, 1, 1));
    ce.brush = Brush::Solid(RGB(0, 0, 255));
    ce.FloodFill(20, 20, RGB(255, 0, 0), FillStyle::fsBorder);
    // The outline takes columns and rows 10 to 29, which leaves 18 by 18 pixels inside, the dot
    // among them.
    QCOMPARE(CountPixels(e, RGB(0, 0, 255)), 18 * 18);
    QCOMPARE(e.Pixel(5, 5), Colour(0xFFFFFF));
  }

  void floodFillWithBrushOfTheSameColourEnds() {
    Bitmap b(64, 64);
    Canvas c(b);
    c.brush = Brush::Solid(0xFFFFFF);
    // A painted pixel looks the same as an unpainted one here, so the fill cannot tell from the
    // colour where it has already been.
    c.FloodFill(5, 5, 0xFFFFFF, FillStyle::fsSurface);
    QVERIFY(b == Bitmap(64, 64));
    c.brush = Brush::Hatch(BrushStyle::bsCross, 0);
    c.FloodFill(5, 5, 0xFFFFFF, FillStyle::fsSurface);
    // The gaps of the hatch stay white and still match the colour sought. The fill must
    // nevertheless end, with the 960 pixels of the cross over the whole picture.
    QCOMPARE(CountPixels(b, 0), 64 * 8 * 2 - 64);
    Bitmap w(64, 64);
    Canvas cw(w);
    cw.brush = Brush::Hatch(BrushStyle::bsVertical, RGB(9, 9, 9));
    // The lines just painted have the border colour, but they must not stop the fill: what counts
    // is the picture as it was before.
    cw.FloodFill(5, 5, RGB(9, 9, 9), FillStyle::fsBorder);  // the hatch's own colour is the border
    // Eight full columns of 64 pixels: the fill got past its own lines to both sides of the
    // picture.
    QCOMPARE(CountPixels(w, RGB(9, 9, 9)), 64 * 8);
  }

  void floodFillIndexed() {
    Bitmap b(30, 30, PixelFormat::pf4bit);
    Canvas c(b);
    c.pen.colour = 0;
    c.brush = Brush::Clear();
    c.Ellipse(5, 5, 25, 25);
    c.brush = Brush::Solid(RGB(255, 0, 0));
    // The start colour is looked for in a picture that stores palette indices, and the fill has to
    // match it there.
    c.FloodFill(15, 15, 0xFFFFFF, FillStyle::fsSurface);
    QCOMPARE(b.Pixel(15, 15), RGB(255, 0, 0));
    QCOMPARE(b.Pixel(1, 1), Colour(0xFFFFFF));
    QCOMPARE(b.Format(), PixelFormat::pf4bit);
  }

  void floodFillLargeMaze() {
    // A 4000 x 4000 serpentine with notches and shortcuts: one winding
    // area of about ten million pixels, far beyond any recursion depth.
    const int n = 4000;
    Bitmap b(n, n);
    // Walls stand in rows 2, 5, 8 and so on, each closed but for the openings chosen below.
    for (int y = 2; y < n; y += 3) {  // corridors two rows high between walls
      // Writes the stored 32-bit pixels of the row directly, which is why the colour goes through
      // ColourToPixel32.
      uint32_t* row = b.Row32(y);
      const int k = y / 3;
      // The opening is at the right end for even walls and at the left end for odd ones, so the
      // way winds to and fro.
      const int gap = k % 2 == 0 ? n - 1 : 0;
      // Every third wall also has an opening at each x that leaves 3 when divided by 7: the
      // shortcuts, which make the area branch and meet again.
      for (int x = 0; x < n; ++x)
        if (x != gap && !(x % 7 == 3 && k % 3 == 0)) row[x] = ColourToPixel32(0);
    }
    // A notch takes the upper row of a two-row corridor and leaves the lower one open, so it
    // narrows the way without closing it.
    for (int y = 3; y < n; y += 3)  // pockets: notches hanging from each wall
      for (int x = 5; x < n - 1; x += 11) b.SetPixel(x, y, 0);
    // Counted before the fill, since the fill must turn exactly these pixels blue.
    const int white = CountPixels(b, 0xFFFFFF);
    Canvas c(b);
    c.brush = Brush::Solid(RGB(0, 128, 255));
    const CpuTimer timer;
    c.FloodFill(0, 0, 0xFFFFFF, FillStyle::fsSurface);
    // Read before the counting below, so that only the fill is measured.
    const qint64 ms = timer.elapsed();
    // No white is left, so the whole maze was reached from its corner.
    QCOMPARE(CountPixels(b, 0xFFFFFF), 0);
    QCOMPARE(CountPixels(b, RGB(0, 128, 255)), white);
    QVERIFY2(ms < 60000, qPrintable(QString("took %1 ms").arg(ms)));
  }

  // --- copies --------------------------------------------------------------
  void halftoneAveragesEachBlockExactly() {
    const Bitmap src = NoisePicture(25, 20, 3);
    for (bool sameCanvas : {false, true}) {
      // In the second pass the picture is shrunk into its own corner, and src keeps the original
      // for the comparison.
      Bitmap dst = sameCanvas ? src : Bitmap(5, 4);
      Canvas c(dst);
      c.stretchMode = StretchMode::smHalftone;
      c.CopyRect({0, 0, 5, 4}, sameCanvas ? dst : src, {0, 0, 25, 20});
      for (int by = 0; by < 4; ++by)
        for (int bx = 0; bx < 5; ++bx) {
          int sum[3] = {};
          for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
              const Colour p = src.Pixel(bx * 5 + x, by * 5 + y);
              sum[0] += RedOf(p);
              sum[1] += GreenOf(p);
              sum[2] += BlueOf(p);
            }
          // Adding 12 before dividing by 25 rounds to the nearest value: a sum of 262 gives 10 and
          // a sum of 263 gives 11.
          const Colour want = RGB((sum[0] + 12) / 25, (sum[1] + 12) / 25, (sum[2] + 12) / 25);
          QCOMPARE(dst.Pixel(bx, by), want);
        }
      if (sameCanvas) QCOMPARE(dst.Pixel(10, 10), src.Pixel(10, 10));  // outside the target rectangle
    }
  }

  void halftoneByAFraction() {
    // 12 -> 5 columns: every output pixel weighs 2.4 source pixels.
    Bitmap src(12, 3);
    for (int x = 0; x < 12; ++x)
      for (int y = 0; y < 3; ++y) src.SetPixel(x, y, x < 6 ? RGB(200, 100, 0) : RGB(0, 100, 200));
    Bitmap dst(5, 1);
    Canvas c(dst);
    c.stretchMode = StretchMode::smHalftone;
    c.CopyRect({0, 0, 5, 1}, src, {0, 0, 12, 3});
    QCOMPARE(dst.Pixel(0, 0), RGB(200, 100, 0));
    QCOMPARE(dst.Pixel(1, 0), RGB(200, 100, 0));
    // This column covers source columns 4.8 to 7.2 and the colours change at 6, so both weigh the
    // same: the mean of 200 and 0 is 100.
    QCOMPARE(dst.Pixel(2, 0), RGB(100, 100, 100));  // 1.2 of each side
    QCOMPARE(dst.Pixel(4, 0), RGB(0, 100, 200));

    // Sums too large for 32 bits: 65537 x 260 source pixels onto one.
    const int w = 65537, h = 260, split = 30000;
    Bitmap big(w, h);
    for (int y = 0; y < h; ++y) {
      // All rows are alike: 30000 pixels of the first colour, then 35537 of the second.
      uint32_t* row = big.Row32(y);
      std::fill(row, row + split, ColourToPixel32(RGB(200, 0, 0)));
      std::fill(row + split, row + w, ColourToPixel32(RGB(10, 20, 30)));
    }
    Bitmap one(1, 1);
    Canvas c1(one);
    c1.stretchMode = StretchMode::smHalftone;
    c1.StretchDraw({0, 0, 1, 1}, big);
    // The expected mean, rounded to the nearest value in 64-bit integers. The number of rows
    // cancels out, so one row is enough. For red it is 6355370 / 65537, about 96.97, hence 97.
    auto mean = [&](int left, int right) {
      const int64_t n = int64_t(w);
      return int((int64_t(split) * left * 2 + int64_t(w - split) * right * 2 + n) / (2 * n));
    };
    QCOMPARE(one.Pixel(0, 0), RGB(mean(200, 10), mean(0, 20), mean(0, 30)));
  }

  // A stretched copy reaching beyond the target: the part inside is that
  // part of the whole stretched picture, in both stretch modes.
  void stretchedCopyClipsToTheTarget() {
    const Bitmap src = NoisePicture(37, 23, 8);
    for (StretchMode mode : {StretchMode::smHalftone, StretchMode::smColorOnColor}) {
      Bitmap whole(90, 70), part(40, 30);
      Canvas cw(whole), cp(part);
      cw.stretchMode = cp.stretchMode = mode;
      cw.CopyRect({3, 2, 88, 67}, src, {0, 0, 37, 23});
      // The same target moved by 30 to the left and 25 up, from (-27, -23) to (58, 42), so it
      // sticks out of the 40 x 30 picture on all four sides.
      cp.CopyRect({3 - 30, 2 - 25, 88 - 30, 67 - 25}, src, {0, 0, 37, 23});
      // Requires the sampling to follow the whole target rectangle: scaling only the visible part
      // would choose other source pixels.
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) QCOMPARE(part.Pixel(x, y), whole.Pixel(x + 30, y + 25));
      // Absurd rectangles end at once and draw only what is inside.
      const CpuTimer timer;
      // The target is 4000000000 wide, more than an int can hold.
      cp.CopyRect({-2000000000, -2000000000, 2000000000, 2000000000}, src, {0, 0, 37, 23});
      // Here the source rectangle is the huge one, and nearly all of it lies outside the source
      // picture.
      cp.CopyRect({0, 0, 40, 30}, src, {-2000000000, 0, 2000000000, 23});
      QVERIFY(timer.elapsed() < 5000);
    }
  }

  void stretchWithoutHalftoneTakesNearestPixels() {
    Bitmap src(2, 1);
    src.SetPixel(0, 0, RGB(255, 0, 0));
    src.SetPixel(1, 0, RGB(0, 0, 255));
    Bitmap dst(6, 2);
    Canvas c(dst);
    // The stretch mode is left at its default, which must not mix the two colours.
    c.StretchDraw({0, 0, 6, 2}, src);
    for (int x = 0; x < 6; ++x) QCOMPARE(dst.Pixel(x, 1), x < 3 ? RGB(255, 0, 0) : RGB(0, 0, 255));
  }

  void copyRectClipsToBothBitmaps() {
    const Bitmap src = NoisePicture(10, 10, 5);
    Bitmap dst(8, 8);
    dst.Fill(RGB(7, 7, 7));
    Canvas c(dst);
    // Source rectangle reaches beyond the source, destination beyond the target.
    c.CopyRect({4, -2, 14, 8}, src, {-3, 0, 7, 10});
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        // Target column 4 belongs to source column -3 and target row -2 to source row 0. So x 7
        // shows source column 0, and y 0 shows source row 2.
        const int sx = x - 4 - 3, sy = y + 2;
        // Columns 4 to 6 belong to source columns -3 to -1, which do not exist: there the target
        // keeps its old colour.
        const Colour want = (sx >= 0 && sx < 10 && sy < 10) ? src.Pixel(sx, sy) : RGB(7, 7, 7);
        QCOMPARE(dst.Pixel(x, y), want);
      }
    c.Draw(6, 6, src);  // at a point
    // Placed at (6, 6), only the first 2 x 2 pixels of the source fit into the 8 x 8 target.
    QCOMPARE(dst.Pixel(7, 7), src.Pixel(1, 1));
    QCOMPARE(dst.Pixel(5, 5), RGB(7, 7, 7));
    // At the ends of the coordinate range: nothing to draw, and no overflow.
    const Bitmap before = dst;
    // Adding the source width of 10 to this position would go past the largest int.
    c.Draw(2147483640, 0, src);
    c.Draw(0, 2147483640, src);
    c.Draw(-2147483647, -2147483647, src);
    QVERIFY(dst == before);
  }

  void copyOntoItselfReadsThePictureAsItWas() {
    const Bitmap original = NoisePicture(20, 16, 12);
    for (PixelFormat f : {PixelFormat::pf24bit, PixelFormat::pf8bit}) {
      const Bitmap start = original.Converted(f);
      Bitmap b = start;
      Canvas c(b);
      // The target lies three pixels right of and two below its source, so a plain copy from top
      // left to bottom right would read pixels it had already overwritten.
      c.CopyRect({3, 2, 15, 12}, b, {0, 0, 12, 10});  // overlapping, shifted right and down
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x) {
          const bool moved = x >= 3 && x < 15 && y >= 2 && y < 12;
          // The expected values come from the untouched copy.
          QCOMPARE(b.Pixel(x, y), moved ? start.Pixel(x - 3, y - 2) : start.Pixel(x, y));
        }
    }
  }

  void copyRectMirrors() {
    const Bitmap src = NoisePicture(9, 4, 11);
    Bitmap dst(9, 4);
    Canvas c(dst);
    // Left and right are exchanged in the target, which asks for a mirrored copy: column 0 shows
    // source column 8.
    c.CopyRect({9, 0, 0, 4}, src, {0, 0, 9, 4});
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 9; ++x) QCOMPARE(dst.Pixel(x, y), src.Pixel(8 - x, y));
  }

  void copyModes() {
    const Bitmap original = NoisePicture(20, 20, 2);
    Bitmap b = original;
    Canvas c(b);
    c.copyMode = CopyMode::cmDstInvert;
    // The inversion works on what is already in the target, so the picture can serve as its own
    // source.
    c.CopyRect(b.Bounds(), b, b.Bounds());
    const Colour p = original.Pixel(3, 4);
    QCOMPARE(b.Pixel(3, 4), RGB(255 - RedOf(p), 255 - GreenOf(p), 255 - BlueOf(p)));
    c.CopyRect(b.Bounds(), b, b.Bounds());
    QVERIFY(b == original);
    c.copyMode = CopyMode::cmWhiteness;
    // The result is white whatever the source holds. The source only has to be given.
    c.CopyRect({2, 2, 5, 5}, original, {0, 0, 3, 3});
    // The nine new white pixels come on top of any that the noise already had.
    QCOMPARE(CountPixels(b, 0xFFFFFF), 9 + CountPixels(original, 0xFFFFFF));
    QCOMPARE(b.Pixel(4, 4), Colour(0xFFFFFF));
    // Indexed: the index bits are inverted.
    Bitmap four(4, 1, PixelFormat::pf4bit);
    four.SetPixel(0, 0, 0);
    four.SetPixel(1, 0, RGB(128, 0, 0));
    Canvas c4(four);
    c4.copyMode = CopyMode::cmDstInvert;
    c4.CopyRect(four.Bounds(), four, four.Bounds());
    // Black has index 0 and becomes 15, dark red has 1 and becomes 14, and the untouched white
    // pixel goes from 15 to 0: each is the index with its four bits inverted.
    QCOMPARE(four.Index(0, 0), 15);
    QCOMPARE(four.Index(1, 0), 14);
    QCOMPARE(four.Index(2, 0), 0);
  }

  void copyFromIndexedAndIntoIndexed() {
    Bitmap indexed = NoisePicture(16, 16, 4).Converted(PixelFormat::pf8bit);
    Bitmap rgb(16, 16);
    Canvas c(rgb);
    c.Draw(0, 0, indexed);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) QCOMPARE(rgb.Pixel(x, y), indexed.Pixel(x, y));
    Bitmap four(16, 16, PixelFormat::pf4bit);
    Canvas c4(four);
    c4.Draw(0, 0, NoisePicture(16, 16, 4));
    // Drawing into a palette picture must pick the same entries as converting the whole picture
    // does.
    QVERIFY(four == NoisePicture(16, 16, 4).Converted(PixelFormat::pf4bit));
  }

  // --- text ----------------------------------------------------------------
  void textHeight_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    // A positive height is the height of the whole cell and has to be met exactly.
    QTest::newRow("cell height 18") << 18 << 18 << 18;
    QTest::newRow("cell height 40") << 40 << 40 << 40;
    // A negative height means the characters without the leading above them, so the cell comes out
    // somewhat higher than 16. How much depends on the face, hence a range.
    QTest::newRow("character height 16") << -16 << 17 << 20;
  }
  void textHeight() {
    QFETCH(int, height);
    QFETCH(int, low);
    QFETCH(int, high);
    Bitmap b(10, 10);
    Canvas c(b);
    c.font.height = height;
    const int h = c.TextHeight("Wg");
    QVERIFY2(h >= low && h <= high, qPrintable(QString::number(h)));
  }

  void textWidthAndSpacing() {
    Bitmap b(10, 10);
    Canvas c(b);
    c.font.height = 18;
    const int w = c.TextWidth("Hello");
    QVERIFY(w > 20 && w < 80);
    c.charExtra = 3;
    // The extra is added after each of the five letters, the last one included: 5 times 3 is 15.
    QCOMPARE(c.TextWidth("Hello"), w + 15);
    c.charExtra = -2;
    QCOMPARE(c.TextWidth("Hello"), w - 10);
    c.charExtra = 0;
    c.font.weight = 700;
    // Bold may be just as wide as regular in some faces, so only narrower is wrong.
    QVERIFY(c.TextWidth("Hello") >= w);
    // A character width narrower or wider than the face's own.
    c.font.weight = 400;
    c.font.width = 4;
    // The regular width averages more than 4 pixels a letter, so a set width of 4 must make the
    // text clearly narrower.
    QVERIFY2(c.TextWidth("Hello") < w * 3 / 4, qPrintable(QString::number(c.TextWidth("Hello"))));
    c.font.width = 16;
    QVERIFY(c.TextWidth("Hello") > w * 3 / 2);
    // The character width stretches the letters sideways only.
    QCOMPARE(c.TextHeight("Hello"), 18);
  }

  void textCellBackgroundOnlyWithSolidBrush() {
    Bitmap b(120, 40);
    Canvas c(b);
    c.font.height = 18;
    c.font.colour = 0;
    c.brush = Brush::Solid(RGB(0, 255, 0));
    c.TextOut(10, 5, "Mig");
    const int w = c.TextWidth("Mig");
    const Rect cell{10, 5, 10 + w, 5 + 18};
    QVERIFY(ChangedBox(b).Intersected(cell) == ChangedBox(b));
    QVERIFY(CountPixels(b, 0) > 20);
    // Letters and background together make up the whole cell, so no pixel is missed and none has a
    // blended colour.
    QCOMPARE(CountPixels(b, RGB(0, 255, 0)) + CountPixels(b, 0), w * 18);
    Bitmap clear(120, 40);
    Canvas cc(clear);
    cc.font = c.font;
    // A hatch brush counts as no background: none of its colour may appear, and the letters must
    // be the same as before.
    cc.brush = Brush::Hatch(BrushStyle::bsCross, RGB(0, 255, 0));
    cc.TextOut(10, 5, "Mig");
    QCOMPARE(CountPixels(clear, RGB(0, 255, 0)), 0);
    QCOMPARE(CountPixels(clear, 0), CountPixels(b, 0));
  }

  void textEscapementTurnsAboutTheStart() {
    Bitmap b(200, 200);
    Canvas c(b);
    c.font.height = 20;
    c.brush = Brush::Clear();
    // The angle is in tenths of a degree, counter-clockwise.
    c.font.escapement = 900;  // straight up
    c.TextOut(100, 150, "Turned");
    const Rect box = ChangedBox(b);
    QVERIFY(!box.IsEmpty());
    // The text begins at (100, 150) and runs upwards for more than 40 pixels. The cell, 20 high,
    // now lies to the right of x 100. The limits leave a little room for the shapes of the
    // letters.
    QVERIFY2(box.bottom <= 152 && box.top < 110 && box.left >= 99 && box.right <= 125,
             qPrintable(QString("%1 %2 %3 %4").arg(box.left).arg(box.top).arg(box.right).arg(box.bottom)));
  }

  // Text far outside the picture, up to the ends of the coordinate range,
  // draws nothing and leaves the pen at the text's end as far as it goes.
  void textFarOutsideThePicture() {
    Bitmap b(60, 30);
    Canvas c(b);
    c.font.height = 18;
    c.brush = Brush::Solid(RGB(0, 255, 0));
    for (int escapement : {0, 450, 900}) {
      c.font.escapement = escapement;
      c.TextOut(2147483640, 5, "Hello");
      // The start plus the text's width would pass the largest int, so the position stops there.
      // The same point is expected for all three angles, so turned text also moves the pen
      // sideways only.
      QCOMPARE(c.PenPos(), QPoint(2147483647, 5));
      c.TextOut(-2147483000, 5, "Hello");
      c.TextOut(5, 2147483000, "Hello");
      c.TextOut(1000000000, -1000000000, "Hello");
    }
    // Neither letters nor the green cell background may have left a pixel, at any of the angles.
    QVERIFY(b == Bitmap(60, 30));
    c.font.escapement = 0;
    // The text ends at x 8, so a start left of the picture must not drop the whole text.
    c.TextOut(-c.TextWidth("Hello") + 8, 2, "Hello");  // only its last letters show
    QVERIFY(!(b == Bitmap(60, 30)));
  }

  void textStylesChangeThePixels() {
    // Renders the same word in the same place. Only what tweak does to the font differs, so a
    // difference in the pixels comes from that setting.
    auto render = [](auto tweak) {
      Bitmap b(160, 40);
      Canvas c(b);
      c.font.height = 24;
      c.brush = Brush::Clear();
      tweak(c.font);
      c.TextOut(4, 4, "Style");
      return b;
    };
    const Bitmap plain = render([](Font&) {});
    const int plainInk = CountPixels(plain, 0);
    QVERIFY(CountPixels(render([](Font& f) { f.weight = 700; }), 0) > plainInk);
    QVERIFY(CountPixels(render([](Font& f) { f.underline = true; }), 0) > plainInk);
    // Slanted letters may cover as many pixels as upright ones, so the pictures are compared and
    // not the counts.
    QVERIFY(!(render([](Font& f) { f.italic = true; }) == plain));
    Bitmap eight = plain.Converted(PixelFormat::pf8bit);
    Canvas c8(eight);
    c8.font.height = 24;
    c8.font.colour = RGB(255, 0, 0);
    c8.brush = Brush::Clear();
    // Red letters go exactly over the black ones already in this copy.
    c8.TextOut(4, 4, "Style");
    // The same number of pixels as in the 24-bit picture: the letters have the same shape on a
    // palette picture.
    QCOMPARE(CountPixels(eight, RGB(255, 0, 0)), plainInk);
  }

  // Large letters at a slant keep hard edges like any other text: every
  // pixel is the picture's, the cell's or the text colour, also on a
  // palette picture, where smoothed edges would mix unrelated indices.
  void slantedLargeTextHasHardEdges_data() {
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("escapement");
    QTest::addColumn<bool>("cell");
    QTest::newRow("24 bits, 30 degrees") << 24 << 300 << false;
    QTest::newRow("24 bits, 45 degrees, with the cell") << 24 << 450 << true;
    QTest::newRow("8 bits, 30 degrees") << 8 << 300 << false;
    QTest::newRow("4 bits, 80 degrees, with the cell") << 4 << 800 << true;
  }
  // The three colours are far apart and are expected back exactly, also at 4 and 8 bits, so a
  // mixed edge pixel could not be taken for one of them.
  void slantedLargeTextHasHardEdges() {
    QFETCH(int, bits);
    QFETCH(int, escapement);
    QFETCH(bool, cell);
    Bitmap b(300, 300, PixelFormat(bits));
    Canvas c(b);
    c.font.height = 100;
    c.font.escapement = escapement;
    c.font.colour = RGB(255, 0, 0);
    c.font.underline = true;
    c.brush = cell ? Brush::Solid(RGB(0, 0, 255)) : Brush::Clear();
    c.TextOut(40, 230, "Wg");
    const int ink = CountPixels(b, RGB(255, 0, 0)), background = CountPixels(b, RGB(0, 0, 255));
    // Makes sure that large letters were really drawn, since a blank picture would pass the sum
    // below.
    QVERIFY(ink > 1000);
    // The three counts must add up to all 90000 pixels: a single pixel of a fourth colour makes
    // the sum too small.
    QCOMPARE(ink + background + CountPixels(b, 0xFFFFFF), 300 * 300);
  }
};

QTEST_MAIN(TestCanvas)
#include "test_canvas.moc"
