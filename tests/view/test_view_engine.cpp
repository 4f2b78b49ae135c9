// The numbers of the view: zoom steps and the fit, wheel scrolling, overlay
// placement, edge handle drags and releases, the size dialog's arithmetic.
#include <QTest>
#include <random>

#include "picture/Canvas.h"
#include "picture/Coordinates.h"
#include "view/engine/EdgeHandles.h"
#include "view/engine/Overlay.h"
#include "view/engine/PictureSize.h"
#include "view/engine/ReducedView.h"
#include "view/engine/Zoom.h"

class TestViewEngine : public QObject {
  Q_OBJECT
 private slots:
  void theReducedViewIsTheHalftoneStretch_data();
  void theReducedViewIsTheHalftoneStretch();
  void theReducedViewFollowsChanges();
  void theOverlayInvertsItsPixelsOnly();
  void theReducedViewShowsTheOverlay_data();
  void theReducedViewShowsTheOverlay();
  void zoomSteps_data();
  void zoomSteps();
  void fitOfBigAndTinyPictures();
  void boxRowAfterLayout();
  void wheelScrollPositions_data();
  void wheelScrollPositions();
  void selectionStaysOverItsPixels();
  void handlesMoveInWholePicturePixels();
  void shiftDragKeepsTheProportion();
  void releases_data();
  void releases();
  void sizeTexts();
  void proportionalAndPercent();
  void sizeLimits();
  void resizedKeepsTheTopLeft();
  void stretchedOverThreadsMatchesSmallPieces();
};

namespace {
Bitmap Noise(int w, int h, unsigned seed) {
  Bitmap b(w, h);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.Row32(y)[x] = 0xFF000000u | (rng() & 0xFFFFFF);
  return b;
}

// Dots every 10 pixels and a live figure of two areas: a frame's top edge
// and a block whose mask inverts every other pixel, the red only.
view::Overlay SampleOverlay(int step) {
  view::Overlay o;
  o.SetGridStep(step);
  Bitmap edge(60, 2);
  edge.Fill(0xFFFFFF);
  Bitmap block(9, 7);
  block.Fill(0);
  for (int y = 0; y < 7; ++y)
    for (int x = (y & 1); x < 9; x += 2) block.SetPixel(x, y, 0x0000FF);
  std::vector<view::InvertedArea> areas;
  areas.push_back({{5, 3, 65, 5}, edge});
  areas.push_back({{31, 40, 40, 47}, block});
  o.SetFigure(std::move(areas));
  return o;
}

// What the picture would hold with the overlay drawn into it.
Bitmap WithOverlay(Bitmap picture, const view::Overlay& o) {
  picture.SetFormat(PixelFormat::pf24bit);
  o.ApplyTo(picture, 0, 0);
  return picture;
}
}  // namespace

void TestViewEngine::zoomSteps_data() {
  QTest::addColumn<bool>("in");
  QTest::addColumn<float>("from");
  QTest::addColumn<bool>("beep");
  QTest::addColumn<float>("to");
  QTest::addColumn<int>("row");
  QTest::newRow("100% in") << true << 1.0f << false << 2.0f << 2;
  QTest::newRow("100% out beeps") << false << 1.0f << true << 1.0f << 0;
  QTest::newRow("50% in") << true << 0.5f << false << 1.0f << 1;
  QTest::newRow("50% out beeps") << false << 0.5f << true << 0.5f << 0;
  QTest::newRow("800% in") << true << 8.0f << false << 9.0f << 9;
  QTest::newRow("900% in beeps") << true << 9.0f << true << 9.0f << 0;
  QTest::newRow("900% out") << false << 9.0f << false << 8.0f << 8;
  QTest::newRow("fit 2.7 in") << true << 2.7f << false << 3.0f << 3;
  QTest::newRow("fit 2.7 out") << false << 2.7f << false << 1.0f << 1;
  QTest::newRow("fit 0.3 in") << true << 0.3f << false << 1.0f << 1;
  QTest::newRow("fit 0.902 out beeps") << false << 0.902f << true << 0.902f << 0;
  QTest::newRow("fit 22.8 in beeps") << true << 22.8f << true << 22.8f << 0;
  QTest::newRow("fit 22.8 out: no row") << false << 22.8f << false << 21.0f << kZoomBoxNoItem;
  QTest::newRow("11 out: 10 has no row") << false << 11.0f << false << 10.0f << kZoomBoxNoItem;
  QTest::newRow("10 out") << false << 10.0f << false << 9.0f << 9;
}

void TestViewEngine::zoomSteps() {
  QFETCH(bool, in);
  QFETCH(float, from);
  QFETCH(bool, beep);
  QFETCH(float, to);
  QFETCH(int, row);
  const ZoomStep s = in ? ZoomIn(from) : ZoomOut(from);
  QCOMPARE(s.beep, beep);
  QCOMPARE(s.zoom, to);
  if (!beep) QCOMPARE(s.boxIndex, row);
}

void TestViewEngine::fitOfBigAndTinyPictures() {
  const float big = ZoomOfBoxRow(kZoomBoxFit, 911, 489, 1000, 500);
  QCOMPARE(big, float(489.0 / 510.0) < float(911.0 / 1010.0) ? float(489.0 / 510.0) : float(911.0 / 1010.0));
  QVERIFY(qAbs(big - 0.902f) < 0.001f);
  QCOMPARE(ZoomIn(big).zoom, 1.0f);
  const float tiny = ZoomOfBoxRow(kZoomBoxFit, 911, 489, 30, 10);
  QCOMPARE(tiny, float(911.0 / 40.0));
  QVERIFY(qAbs(tiny - 22.775f) < 0.001f);
  // Stepping out of it walks down the whole factors with no row shown.
  float z = tiny;
  QList<float> walk;
  for (int i = 0; i < 14; ++i) {
    const ZoomStep s = ZoomOut(z);
    z = s.zoom;
    walk << z;
    QCOMPARE(s.boxIndex, z <= 9.0f ? int(z) : kZoomBoxNoItem);
  }
  QCOMPARE(walk.mid(0, 3), (QList<float>{21, 20, 19}));
  QCOMPARE(walk.last(), 8.0f);  // the fourteenth step: a row again from 9 on
  // The other rows, and a work area with no room left.
  QCOMPARE(ZoomOfBoxRow(0, 911, 489, 30, 10), 0.5f);
  QCOMPARE(ZoomOfBoxRow(7, 911, 489, 30, 10), 7.0f);
  QVERIFY(FitZoom(0, 0, 16384, 16384) > 0.0f);
  // The largest picture still shows at the fit within the work area.
  const float f = FitZoom(1200, 800, 16384, 16384);
  QVERIFY(PictureToView(16384, f) <= 800);
}

void TestViewEngine::boxRowAfterLayout() {
  QCOMPARE(ZoomBoxRowAfterLayout(kZoomBoxFit, 1.0f), kZoomBoxFit);
  QCOMPARE(ZoomBoxRowAfterLayout(kZoomBoxHalf, 1.0f), kZoomBoxHalf);
  QCOMPARE(ZoomBoxRowAfterLayout(3, 1.0f), 1);
  QCOMPARE(ZoomBoxRowAfterLayout(kZoomBoxNoItem, 4.0f), 4);
  QCOMPARE(ZoomBoxRowAfterLayout(5, 21.0f), kZoomBoxNoItem);
}

void TestViewEngine::wheelScrollPositions_data() {
  QTest::addColumn<int>("control");
  QTest::addColumn<int>("client");
  QTest::addColumn<bool>("centre");
  QTest::addColumn<bool>("corner");
  QTest::addColumn<int>("expected");
  QTest::newRow("no key: stays") << 3000 << 901 << false << false << 0;
  QTest::newRow("SHIFT: centred") << 3000 << 901 << true << false << 1049;
  QTest::newRow("CTRL: far end") << 3000 << 901 << false << true << 2099;
  QTest::newRow("both: far end wins") << 3000 << 901 << true << true << 2099;
  QTest::newRow("fits: untouched") << 800 << 901 << true << true << 0;
  QTest::newRow("equal: untouched") << 901 << 901 << false << true << 0;
}

void TestViewEngine::wheelScrollPositions() {
  QFETCH(int, control);
  QFETCH(int, client);
  QFETCH(bool, centre);
  QFETCH(bool, corner);
  QFETCH(int, expected);
  QCOMPARE(WheelScrollPosition(0, control, client, centre, corner), expected);
}

// At every zoom of the box, each view pixel of the selection's control
// shows the picture pixel it covers, and the frame lies one view pixel
// outside the control on every side.
void TestViewEngine::selectionStaysOverItsPixels() {
  const int ox = 13, oy = 7, w = 21, h = 9;
  for (int z = 1; z <= 9; ++z) {
    const float zoom = float(z);
    const SelectionOverlay o = PlaceSelectionOverlay(ox, oy, w, h, zoom);
    for (int u = 0; u < o.image.Width(); ++u)
      QCOMPARE(ViewToPicture(o.image.left + u, zoom), ox + ViewToPicture(u, zoom));
    for (int u = 0; u < o.image.Height(); ++u)
      QCOMPARE(ViewToPicture(o.image.top + u, zoom), oy + ViewToPicture(u, zoom));
    QCOMPARE(ViewToPicture(o.image.right - 1, zoom), ox + w - 1);
    QCOMPARE(ViewToPicture(o.image.bottom - 1, zoom), oy + h - 1);
    QCOMPARE(o.frame, o.image.Inflated(1));
  }
  // 50 %: an odd origin starts within its view pixel; the frame still
  // surrounds the control by one view pixel.
  const SelectionOverlay half = PlaceSelectionOverlay(ox, oy, w, h, 0.5f);
  QCOMPARE(half.image, (Rect{6, 3, 16, 7}));
  QCOMPARE(half.frame, half.image.Inflated(1));
  // A fraction (a fit): the control still starts on the origin's first view pixel.
  const SelectionOverlay f = PlaceSelectionOverlay(ox, oy, w, h, 0.902f);
  QCOMPARE(f.image.left, PictureToView(ox, 0.902f));
  QCOMPARE(f.image.Width(), PictureToView(w, 0.902f));
}

void TestViewEngine::handlesMoveInWholePicturePixels() {
  // 200 x 100 at 300 %: a pointer inside a handle counts in steps of 3.
  QCOMPARE(AlignToPicturePixel(0, 3.0f), 0);
  QCOMPARE(AlignToPicturePixel(2, 3.0f), 0);
  QCOMPARE(AlignToPicturePixel(4, 3.0f), 3);
  QCOMPARE(AlignToPicturePixel(-4, 3.0f), -3);
  const Rect image{0, 0, 600, 300};
  EdgeHandles h = HandlesAround(image);
  QCOMPARE(h, (EdgeHandles{600, 300, 300, 600, 600, 300}));
  const int grab = AlignToPicturePixel(1, 3.0f);
  for (int pointer = 1; pointer < 14; ++pointer) {
    EdgeHandles moved = h;
    DragHandle(moved, EdgeHandleKind::Right, AlignToPicturePixel(pointer, 3.0f) - grab, 0, false, 200, 100, 0, 0);
    QCOMPARE(moved.rightLeft % 3, 0);
    QCOMPARE(moved.cornerLeft, moved.rightLeft);
    QCOMPARE(moved.bottomWidth, moved.rightLeft);
    QCOMPARE(moved.rightHeight, 300);  // the other edge stays
  }
  // The corner drags both edges; the handles follow it.
  DragHandle(h, EdgeHandleKind::Corner, -30, 12, false, 200, 100, 0, 0);
  QCOMPARE(h, (EdgeHandles{570, 312, 312, 570, 570, 312}));
}

void TestViewEngine::shiftDragKeepsTheProportion() {
  EdgeHandles h = HandlesAround({0, 0, 200, 100});
  DragHandle(h, EdgeHandleKind::Right, 100, 0, true, 200, 100, 0, 0);
  QCOMPARE(h.cornerLeft, 300);
  QCOMPARE(h.bottomTop, 150);
  QCOMPARE(h.cornerTop, 150);
  QCOMPARE(h.rightHeight, 150);
  EdgeHandles b = HandlesAround({4, 6, 204, 106});
  DragHandle(b, EdgeHandleKind::Bottom, 0, -50, true, 200, 100, 4, 6);
  QCOMPARE(b.bottomTop, 56);
  QCOMPARE(b.rightLeft, 104);
  QCOMPARE(b.bottomWidth, 100);
  QCOMPARE(b.cornerLeft, 104);
}

void TestViewEngine::releases_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<float>("zoom");
  QTest::addColumn<int>("cornerLeft");
  QTest::addColumn<int>("cornerTop");
  QTest::addColumn<bool>("alt");
  QTest::addColumn<bool>("anchorBottom");
  QTest::addColumn<bool>("anchorRight");
  QTest::addColumn<bool>("unchanged");
  QTest::addColumn<QRect>("result");  // width, height as the size; dx, dy as the position
  const int R = int(EdgeHandleKind::Right), B = int(EdgeHandleKind::Bottom), C = int(EdgeHandleKind::Corner);
  // The picture is 200 x 100 in every row.
  QTest::newRow("no move") << C << 1.0f << 200 << 100 << false << false << false << true << QRect(0, 0, 200, 100);
  QTest::newRow("no move at 300%") << B << 3.0f << 600 << 300 << true << true << true << true << QRect(0, 0, 200, 100);
  QTest::newRow("BOT 100 -> 140") << B << 1.0f << 200 << 140 << false << false << false << false
                                  << QRect(0, 0, 200, 140);
  QTest::newRow("BOT 100 -> 140 anchored below") << B << 1.0f << 200 << 140 << false << true << false << false
                                                 << QRect(0, 40, 200, 140);
  QTest::newRow("RIGHT 200 -> 150 anchored right") << R << 1.0f << 150 << 100 << false << false << true << false
                                                   << QRect(-50, 0, 150, 100);
  QTest::newRow("ALT BOT to row 30") << B << 1.0f << 200 << 30 << true << false << false << false
                                     << QRect(0, -35, 200, 65);
  QTest::newRow("ALT RIGHT to column 50 at 200%") << R << 2.0f << 100 << 200 << true << false << false << false
                                                  << QRect(-52, 0, 147, 100);
  QTest::newRow("ALT on the corner does nothing special") << C << 1.0f << 150 << 30 << true << false << false << false
                                                          << QRect(0, 0, 150, 30);
  // At a fit of 0.21 the picture shows 42 x 21 view pixels: a side not
  // dragged keeps its size, and a release in place changes nothing.
  QTest::newRow("no move at a fit") << C << 0.21f << 42 << 21 << false << false << false << true
                                    << QRect(0, 0, 200, 100);
  QTest::newRow("BOT at a fit keeps the width") << B << 0.21f << 42 << 10 << false << false << false << false
                                                << QRect(0, 0, 200, 47);
  QTest::newRow("corner at 300% off the pixel grid") << C << 3.0f << 301 << 152 << false << true << true << false
                                                     << QRect(-100, -50, 100, 50);
}

void TestViewEngine::releases() {
  QFETCH(int, kind);
  QFETCH(float, zoom);
  QFETCH(int, cornerLeft);
  QFETCH(int, cornerTop);
  QFETCH(bool, alt);
  QFETCH(bool, anchorBottom);
  QFETCH(bool, anchorRight);
  QFETCH(bool, unchanged);
  QFETCH(QRect, result);
  EdgeReleaseInput in;
  in.kind = EdgeHandleKind(kind);
  in.handles.cornerLeft = cornerLeft;
  in.handles.cornerTop = cornerTop;
  in.zoom = zoom;
  in.pictureWidth = in.oldWidth = 200;
  in.pictureHeight = in.oldHeight = 100;
  in.alt = alt;
  in.anchorBottom = anchorBottom;
  in.anchorRight = anchorRight;
  const EdgeRelease r = ReleaseEdgeHandle(in);
  QCOMPARE(r.unchanged, unchanged);
  QCOMPARE(QRect(r.dx, r.dy, r.width, r.height), result);
}

void TestViewEngine::sizeTexts() {
  QCOMPARE(EdgeSizeText(640, 480), QStringLiteral("Размеры: 640 X 480"));
  QCOMPARE(EdgeSizeText(301.0 / 3, 150), QStringLiteral("Размеры: 100 X 150"));
  QCOMPARE(EdgeHintNumber(140.0f), QStringLiteral("140"));
  QCOMPARE(EdgeHintNumber(100.5f), QStringLiteral("100.5"));
  QCOMPARE(EdgeHintNumber(float(301) / 3.0f), QStringLiteral("100.333336"));
}

void TestViewEngine::proportionalAndPercent() {
  QCOMPARE(ProportionalSide(480, 320, 640), 240);  // width 320 of 640 x 480
  QCOMPARE(ProportionalSide(640, 240, 480), 320);
  QCOMPARE(ProportionalSide(3, 7, 10), 2);         // truncated
  QCOMPARE(ProportionalSide(480, 320, 0), 480);
  QCOMPARE(ProportionalSide(9999, 9999, 1), 99980001);  // no overflow on the way
  QCOMPARE(SideAtPercent(640, 50), 320);
  QCOMPARE(SideAtPercent(225, 33), 74);
  QCOMPARE(SideAtPercent(9999, 9999), 999800);
}

void TestViewEngine::sizeLimits() {
  QVERIFY(PictureSizeAllowed(1, 1));
  QVERIFY(PictureSizeAllowed(16384, 16384));
  QVERIFY(PictureSizeAllowed(int64_t(1) << 28, 1));
  QVERIFY(!PictureSizeAllowed(16384, 16385));
  QVERIFY(!PictureSizeAllowed((int64_t(1) << 28) + 1, 1));
  QVERIFY(!PictureSizeAllowed(0, 100));
  QVERIFY(!PictureSizeAllowed(100, -3));
  QVERIFY(!PictureSizeAllowed(int64_t(1) << 40, int64_t(1) << 40));  // the product would overflow 32 bits
  QVERIFY(PictureSizeRefusal(0, 5).contains(QStringLiteral("0 X 5")));
}

// "Изменить размер" from 200 x 100 to 300 x 50: the top 50 rows, a white
// band on the right; with an offset (an anchor) the picture moves.
void TestViewEngine::resizedKeepsTheTopLeft() {
  const Bitmap old = Noise(200, 100, 1);
  const Bitmap r = ResizedPicture(old, 300, 50);
  QCOMPARE(r.Width(), 300);
  QCOMPARE(r.Height(), 50);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 300; ++x) QCOMPARE(r.Pixel(x, y), x < 200 ? old.Pixel(x, y) : Colour(0xFFFFFF));
  const Bitmap shifted = ResizedPicture(old, 200, 140, 0, 40);
  for (int y = 0; y < 140; ++y) QCOMPARE(shifted.Pixel(7, y), y < 40 ? Colour(0xFFFFFF) : old.Pixel(7, y - 40));
  QVERIFY_THROWS_EXCEPTION(std::runtime_error, ResizedPicture(old, 0, 10));
}

// A stretch large enough to be shared out over threads gives the pixels of
// the same stretch made in small pieces, one at a time.
void TestViewEngine::stretchedOverThreadsMatchesSmallPieces() {
  const Bitmap old = Noise(1501, 997, 2);
  for (QSize size : {QSize(700, 451), QSize(2003, 1500)}) {
    const Bitmap whole = StretchedPicture(old, size.width(), size.height());
    QCOMPARE(whole.Width(), size.width());
    for (int top = 0; top < size.height(); top += 97) {
      Bitmap piece(size.width(), 3);
      Canvas c(piece);
      c.stretchMode = StretchMode::smHalftone;
      c.CopyRect({0, -top, size.width(), size.height() - top}, old, old.Bounds());
      for (int y = 0; y < 3 && top + y < size.height(); ++y)
        QVERIFY(std::equal(piece.Row32(y), piece.Row32(y) + size.width(), whole.Row32(top + y)));
    }
  }
}

namespace {
bool SameRows(const QImage& view, const Bitmap& expected, const QRect& part) {
  for (int y = part.top(); y <= part.bottom(); ++y)
    for (int x = part.left(); x <= part.right(); ++x)
      if ((view.pixel(x, y) & 0xFFFFFF) != (ColourToPixel32(expected.Pixel(x, y)) & 0xFFFFFF)) return false;
  return true;
}
}  // namespace

// Made in the pieces the paints ask for, the reduction is the halftone
// stretch of the whole picture, for every format.
void TestViewEngine::theReducedViewIsTheHalftoneStretch_data() {
  QTest::addColumn<int>("format");
  QTest::addColumn<QSize>("size");
  QTest::newRow("24 bits, 26 %") << 24 << QSize(260, 181);
  QTest::newRow("8 bits, 26 %") << 8 << QSize(260, 181);
  QTest::newRow("4 bits, 50 %") << 4 << QSize(500, 348);
  QTest::newRow("24 bits, 99 %") << 24 << QSize(990, 689);
}
void TestViewEngine::theReducedViewIsTheHalftoneStretch() {
  QFETCH(int, format);
  QFETCH(QSize, size);
  Bitmap picture = Noise(1000, 697, 5);
  picture.SetFormat(PixelFormat(format));
  const Bitmap expected = StretchedPicture(picture, size.width(), size.height());
  view::ReducedView reduced;
  const QRect pieces[] = {{0, 0, 50, 40}, {30, 20, 200, 100}, {0, 100, size.width(), size.height() - 100},
                          {0, 0, size.width(), size.height()}};
  for (const QRect& part : pieces) {
    const QImage& view = reduced.Ready(picture, size, part);
    QCOMPARE(view.size(), size);
    QVERIFY(SameRows(view, expected, part));
  }
  QCOMPARE(reduced.Valid(), QRegion(0, 0, size.width(), size.height()));
}

// A change told by its rectangle is reduced anew there alone; a change
// nobody told of makes the whole reduction anew; telling of a rectangle
// whose pixels were not written (the live figure repainted) costs nothing.
void TestViewEngine::theReducedViewFollowsChanges() {
  Bitmap picture(400, 300);
  const QSize size(100, 75);
  view::ReducedView reduced;
  const QRect all(0, 0, 100, 75);
  reduced.Ready(picture, size, all);
  auto fill = [&](const Rect& r, Colour c) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) picture.SetPixel(x, y, c);
  };
  auto shown = [&](int x, int y) { return reduced.Ready(picture, size, all).pixel(x, y) & 0xFFFFFF; };
  reduced.Damage({0, 0, 400, 300});
  QCOMPARE(reduced.Ready(picture, size, {0, 0, 1, 1}).pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
  QCOMPARE(reduced.Valid(), QRegion(all));
  // Told: rows 40 ... 43 of the view are made anew, the rest is kept.
  fill({0, 160, 400, 172}, 0x000000);
  fill({0, 0, 4, 4}, 0x0000FF);  // not told
  reduced.Damage({0, 160, 400, 172});
  QCOMPARE(shown(10, 41), 0u);
  QCOMPARE(shown(0, 0), 0xFFFFFFu);
  // Not told: all of it anew.
  fill({396, 296, 400, 300}, 0x00FF00);
  QCOMPARE(shown(99, 74), 0x00FF00u);
  QCOMPARE(shown(0, 0), 0xFF0000u);
  // A repaint of the live figure: the reduction stays as it is.
  const QImage before = reduced.Ready(picture, size, all).copy();
  reduced.Damage({0, 0, 400, 300});
  QCOMPARE(reduced.Valid(), QRegion(all));
  QVERIFY(reduced.Ready(picture, size, all) == before);
  // Another size is another reduction.
  QCOMPARE(reduced.Ready(picture, QSize(200, 150), {0, 0, 1, 1}).size(), QSize(200, 150));
  QCOMPARE(reduced.Valid(), QRegion(0, 0, 1, 1));
}

// The dots fall on multiples of the step in picture coordinates whatever
// part of the picture is at hand; the figure's masks flip their own bits
// and nothing else; a row of the screen at any zoom shows the same.
void TestViewEngine::theOverlayInvertsItsPixelsOnly() {
  const Bitmap picture = Noise(80, 60, 3);
  const view::Overlay o = SampleOverlay(10);
  const Bitmap whole = WithOverlay(picture, o);
  int changed = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x) {
      const Colour before = picture.Pixel(x, y), after = whole.Pixel(x, y);
      const bool dot = x % 10 == 0 && y % 10 == 0;
      const bool edge = x >= 5 && x < 65 && y >= 3 && y < 5;
      const bool block = x >= 31 && x < 40 && y >= 40 && y < 47 && ((x - 31) & 1) == ((y - 40) & 1);
      const Colour flip = (dot ? 0xFFFFFFu : 0) ^ (edge ? 0xFFFFFFu : 0) ^ (block ? 0x0000FFu : 0);
      QCOMPARE(after, before ^ flip);
      changed += after != before;
    }
  QVERIFY(changed > 100);
  // A part with its own origin.
  Bitmap part(23, 31);
  Canvas(part).CopyRect(part.Bounds(), picture, {7, 13, 30, 44});
  o.ApplyTo(part, 7, 13);
  for (int y = 0; y < 31; ++y)
    for (int x = 0; x < 23; ++x) QCOMPARE(part.Pixel(x, y), whole.Pixel(x + 7, y + 13));
  // A screen row at 3 x, with columns beyond the picture on both sides.
  for (int row : {0, 4, 10, 41, 59}) {
    std::vector<int> columns;
    std::vector<uint32_t> pixels;
    for (int v = -2; v < 80 * 3 + 4; ++v) {
      const int c = v >= 0 && v / 3 < 80 ? v / 3 : -1;
      columns.push_back(c);
      pixels.push_back(c < 0 ? 0xFF123456u : picture.Row32(row)[c]);
    }
    o.ApplyToRow(pixels.data(), columns.data(), int(pixels.size()), row);
    for (size_t i = 0; i < pixels.size(); ++i)
      QCOMPARE(pixels[i], columns[i] < 0 ? 0xFF123456u : whole.Row32(row)[columns[i]]);
  }
}

void TestViewEngine::theReducedViewShowsTheOverlay_data() {
  QTest::addColumn<int>("format");
  QTest::addColumn<int>("step");
  QTest::newRow("24 bits, dots and figure") << 24 << 10;
  QTest::newRow("8 bits, dots and figure") << 8 << 10;
  QTest::newRow("24 bits, figure only") << 24 << 0;
}

// Below full size the view averages the picture as if it held the overlay,
// piece by piece as the screen asks for it; a changed overlay is shown once
// its areas are forgotten.
void TestViewEngine::theReducedViewShowsTheOverlay() {
  QFETCH(int, format);
  QFETCH(int, step);
  Bitmap picture = Noise(300, 210, 8);
  picture.SetFormat(PixelFormat(format));
  const QSize size(77, 53);
  view::Overlay o = SampleOverlay(step);
  const Bitmap expected = StretchedPicture(WithOverlay(picture, o), size.width(), size.height());
  view::ReducedView reduced;
  const QRect all(0, 0, size.width(), size.height());
  for (const QRect& part : {QRect(0, 0, 20, 9), QRect(5, 5, 40, 40), all})
    QVERIFY(SameRows(reduced.Ready(picture, size, part, &o), expected, part));
  o.ClearFigure();
  reduced.Forget({5, 3, 65, 5});
  reduced.Forget({31, 40, 40, 47});
  const Bitmap without = StretchedPicture(WithOverlay(picture, o), size.width(), size.height());
  QVERIFY(SameRows(reduced.Ready(picture, size, all, &o), without, all));
}

QTEST_APPLESS_MAIN(TestViewEngine)
#include "test_view_engine.moc"
