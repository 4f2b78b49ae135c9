// The geometry of the floating selection and of the text object, and the
// pictures that cross the clipboard.
#include <QPainter>
#include <QTest>

#include "objects/engine/ClipboardImage.h"
#include "objects/engine/SelectionGeometry.h"
#include "objects/engine/TextLayout.h"
#include "picture/Coordinates.h"

using namespace objects;

// Checks the functions that turn sizes, angles, pointer positions and zoom into the numbers used
// to place a selection or a text, and the conversions between the picture and a clipboard image.
// Many checks are tables: a slot ending in _data fills rows of inputs and expected results, and
// the slot of the same name runs once for each row. Press points are in picture pixels while
// pointers and edges are in view pixels, so the expected values also fix which way a conversion
// rounds. The slots share no state.
class TestObjectsEngine : public QObject {
  Q_OBJECT
 private slots:
  void textBox_data();
  void textBox();
  void spacingAndStretch();
  void logFont();
  void rubberBand_data();
  void rubberBand();
  void bandSelection_data();
  void bandSelection();
  void draggedEdge_data();
  void draggedEdge();
  void insertPoint();
  void clipboardImage();
};

void TestObjectsEngine::textBox_data() {
  QTest::addColumn<int>("W");
  QTest::addColumn<int>("H");
  QTest::addColumn<int>("angle");
  QTest::addColumn<QSize>("box");
  QTest::addColumn<QPoint>("start");
  // The sine of 90 x 3.1416 / 180 is just below 1: the products truncate.
  QTest::newRow("90") << 100 << 18 << 90 << QSize(17, 99) << QPoint(0, 99);
  QTest::newRow("-90") << 100 << 18 << -90 << QSize(17, 99) << QPoint(17, 0);
  // Each product is cut before the sum: 100 x 0.7071 gives 70 and 18 x 0.7071 gives 12, hence 82,
  // where cutting the full sum of 83.4 would give 83. The start lies 70 down, the cut height of
  // the text's run.
  QTest::newRow("45") << 100 << 18 << 45 << QSize(82, 82) << QPoint(0, 70);
  QTest::newRow("15") << 100 << 18 << 15 << QSize(100, 42) << QPoint(0, 25);
  QTest::newRow("0") << 100 << 18 << 0 << QSize(100, 18) << QPoint(0, 0);
  // With a negative angle the text runs downward, so the start moves right by 18 x 0.7071, cut to
  // 12, and stays at the top.
  QTest::newRow("-45") << 100 << 18 << -45 << QSize(82, 82) << QPoint(12, 0);
  QTest::newRow("empty text") << 0 << 18 << 0 << QSize(0, 18) << QPoint(0, 0);
}

void TestObjectsEngine::textBox() {
  QFETCH(int, W);
  QFETCH(int, H);
  QFETCH(int, angle);
  const TextBox b = LayOutText(W, H, angle);
  QTEST(b.size, "box");
  QTEST(b.start, "start");
}

void TestObjectsEngine::spacingAndStretch() {
  // The expected values fit size x spacing / 20 cut toward zero: 12 x -5 / 20 is -3, and 20 x 19 /
  // 20 is 19.
  QCOMPARE(CharacterSpacing(12, -5), -3);
  QCOMPARE(CharacterSpacing(10, -5), -2);  // -2.5 toward zero
  QCOMPARE(CharacterSpacing(10, 5), 2);
  QCOMPARE(CharacterSpacing(20, 19), 19);
  QCOMPARE(TextCellHeight(12), 18);
  QCOMPARE(TextCellHeight(13), 19);
  // 30 x 0.699999988 (the factor in single precision) is just under 21.
  QCOMPARE(TextCellHeight(20), 30);
  QCOMPARE(StretchedWidth(30, kDefaultStretchFactor), 20);
  // Nine steps down from 0.7 in single precision.
  float factor = kDefaultStretchFactor;
  for (int i = 0; i < 9; ++i) factor -= 0.05f;
  // A range instead of an exact 0.25, because every subtraction in single precision may add a
  // rounding error.
  QVERIFY(factor > 0.249f && factor < 0.251f);
}

void TestObjectsEngine::logFont() {
  const LogFont f = MakeLogFont(QStringLiteral("Liberation Serif"), 20, true, kDefaultStretchFactor, -45, 700, true, false);
  QCOMPARE(f.height, 30);
  // With the stretch flag set, the width comes from the cell height and the factor, 30 x 0.7 cut
  // to 20. Without the flag it is 0, as checked below for Arial.
  QCOMPARE(f.width, 20);
  QCOMPARE(f.escapement, -450);
  QCOMPARE(f.charSet, 1);
  QCOMPARE(f.weight, 700);
  QVERIFY(f.italic && !f.underline);
  QCOMPARE(MakeLogFont(QStringLiteral("Arial"), 20, false, 0.7f, 0, 0, false, false).width, 0);
  // A Windows LOGFONT holds 32 characters of face name with the closing zero, so 40 letters are
  // cut to 31.
  QCOMPARE(MakeLogFont(QString(40, QLatin1Char('x')), 12, false, 0.7f, 0, 0, false, false).faceName.size(), 31);
}

void TestObjectsEngine::rubberBand_data() {
  QTest::addColumn<QPoint>("press");
  QTest::addColumn<QPoint>("pointer");
  QTest::addColumn<float>("zoom");
  QTest::addColumn<bool>("shown");
  QTest::addColumn<QRect>("band");
  // The band starts one pixel outside the press point, 10 - 1 = 9, and reaches the pointer: 50 - 9
  // = 41.
  QTest::newRow("100%") << QPoint(10, 20) << QPoint(50, 60) << 1.0f << true << QRect(9, 19, 41, 41);
  // Along the picture's edge the band does not step out of it.
  QTest::newRow("from the top edge") << QPoint(10, 0) << QPoint(50, 60) << 1.0f << true << QRect(10, 0, 41, 61);
  QTest::newRow("300%") << QPoint(10, 10) << QPoint(60, 45) << 3.0f << true << QRect(29, 29, 31, 16);
  // Still in the press pixel's column.
  QTest::newRow("no width at 300%") << QPoint(10, 10) << QPoint(32, 45) << 3.0f << false << QRect(29, 29, 3, 16);
  // The press corner stays the origin and the size turns negative: 10 - 29 = -19 and 5 - 29 = -24.
  QTest::newRow("up and left") << QPoint(30, 30) << QPoint(10, 5) << 1.0f << true << QRect(29, 29, -19, -24);
}

void TestObjectsEngine::rubberBand() {
  QFETCH(QPoint, press);
  QFETCH(QPoint, pointer);
  QFETCH(float, zoom);
  const RubberBand b = PlaceRubberBand(press, pointer.x(), pointer.y(), zoom);
  QTEST(b.shown, "shown");
  QTEST(QRect(b.left, b.top, b.width, b.height), "band");
}

void TestObjectsEngine::bandSelection_data() {
  QTest::addColumn<QPoint>("press");
  QTest::addColumn<QPoint>("release");
  QTest::addColumn<float>("zoom");
  QTest::addColumn<QRect>("selectionRect");  // left, top, right, bottom as x, y, x2, y2
  QTest::addColumn<QSize>("size");
  QTest::addColumn<QPoint>("origin");
  QTest::newRow("100%") << QPoint(10, 20) << QPoint(50, 60) << 1.0f << QRect(QPoint(10, 20), QPoint(50, 60))
                        << QSize(40, 40) << QPoint(10, 20);
  // The rectangle keeps the release point in view pixels, while the size is counted in whole
  // picture pixels: 31 / 2 is 15, less 5 gives 10.
  QTest::newRow("200%") << QPoint(5, 5) << QPoint(31, 40) << 2.0f << QRect(QPoint(10, 10), QPoint(31, 40))
                        << QSize(10, 15) << QPoint(5, 5);
  QTest::newRow("swapped") << QPoint(30, 30) << QPoint(10, 5) << 1.0f << QRect(QPoint(10, 5), QPoint(30, 30))
                           << QSize(20, 25) << QPoint(10, 5);
  QTest::newRow("a click") << QPoint(7, 7) << QPoint(7, 7) << 1.0f << QRect(QPoint(7, 7), QPoint(7, 7)) << QSize(0, 0)
                           << QPoint(7, 7);
}

void TestObjectsEngine::bandSelection() {
  QFETCH(QPoint, press);
  QFETCH(QPoint, release);
  QFETCH(float, zoom);
  QFETCH(QRect, selectionRect);
  const BandSelection s = SelectionFromBand(press, release.x(), release.y(), zoom, QPoint(3, 4));
  // QRect counts its last pixel, so its width is x2 - x + 1; taking 1 off again gives back the x2
  // and y2 of the row.
  QCOMPARE(s.selectionRect, (Rect{selectionRect.left(), selectionRect.top(), selectionRect.x() + selectionRect.width() - 1,
                                  selectionRect.y() + selectionRect.height() - 1}));
  QTEST(s.selectionSize, "size");
  QTEST(s.selectionOrigin, "origin");
  // A swap moves the frame one pixel outside the new top-left corner.
  QCOMPARE(s.frameMoved, release.x() < PictureToView(press.x(), zoom));
  if (s.frameMoved) QCOMPARE(s.frameTopLeft, QPoint(selectionRect.left() - 1, selectionRect.top() - 1));
}

void TestObjectsEngine::draggedEdge_data() {
  QTest::addColumn<int>("edge");
  QTest::addColumn<int>("travel");
  QTest::addColumn<float>("zoom");
  QTest::addColumn<int>("step");
  QTest::addColumn<int>("expected");
  QTest::newRow("100%") << 40 << 7 << 1.0f << 0 << 47;
  // At 300 % the selection moves in steps of three view pixels.
  QTest::newRow("300% +1") << 30 << 1 << 3.0f << 0 << 30;
  QTest::newRow("300% +2") << 30 << 2 << 3.0f << 0 << 30;
  QTest::newRow("300% +3") << 30 << 3 << 3.0f << 0 << 33;
  QTest::newRow("300% +5") << 30 << 5 << 3.0f << 0 << 33;
  // The edge itself is rounded down, not the travel: 30 - 1 = 29 falls to 27, the multiple of 3
  // below it.
  QTest::newRow("300% -1") << 30 << -1 << 3.0f << 0 << 27;
  QTest::newRow("grid 10") << 40 << 17 << 1.0f << 10 << 50;
  // The grid step is in picture pixels, so at 200 % the lines are 20 view pixels apart and 57
  // falls back to 40.
  QTest::newRow("grid 10 at 200%") << 40 << 17 << 2.0f << 10 << 40;
}

void TestObjectsEngine::draggedEdge() {
  QFETCH(int, edge);
  QFETCH(int, travel);
  QFETCH(float, zoom);
  QFETCH(int, step);
  QTEST(DraggedEdge(edge, 10 + travel, 10, zoom, step), "expected");
}

void TestObjectsEngine::insertPoint() {
  QCOMPARE(InsertPointOf(QPoint(31, 62), QPoint(0, 0), 3.0f), QPoint(10, 20));
  // A fragment may hang over the left edge, so a negative position must come through without being
  // clamped.
  QCOMPARE(InsertPointOf(QPoint(-5, 4), QPoint(0, 0), 1.0f), QPoint(-5, 4));
  QCOMPARE(PictureRectOf(Rect{10, 10, 31, 41}, 2.0f), (Rect{5, 5, 15, 20}));
}

void TestObjectsEngine::clipboardImage() {
  // Transparent parts lie on white; opaque ones keep their colour.
  QImage argb(4, 2, QImage::Format_ARGB32);
  argb.fill(Qt::transparent);
  argb.setPixel(1, 1, qRgba(10, 20, 30, 255));
  const Bitmap b = PictureFromClipboardImage(argb);
  QCOMPARE(b.Width(), 4);
  QCOMPARE(b.Pixel(0, 0), Colour(0xFFFFFF));
  // Colour keeps red in the lowest byte, so red 10, green 20, blue 30 reads 0x1E140A.
  QCOMPARE(b.Pixel(1, 1), Colour(0x1E140A));
  QVERIFY(PictureFromClipboardImage(QImage()).IsEmpty());
  Bitmap picture(3, 3);
  picture.SetPixel(2, 2, 0x0000FF);
  // One red pixel in a corner makes the round trip sensitive to swapped red and blue and to a
  // mirrored image.
  QCOMPARE(PictureFromClipboardImage(ClipboardImageOf(picture)), picture);
}

// The guiless main creates no GUI application, so tests added here must do without widgets,
// pixmaps and the clipboard itself.
QTEST_GUILESS_MAIN(TestObjectsEngine)
#include "test_objects_engine.moc"
