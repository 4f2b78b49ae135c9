// The floating selection and the clipboard in the real window: making a
// selection with a right drag, moving, cloning, deleting, saving it, and
// exchanging pictures through the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>

#include "formats/GifRead.h"
#include "objects/SelectionFrame.h"
#include "window/WindowTestSupport.h"

namespace {

// `p` is in the widget's own coordinates, and the global point is derived from it. `button` is the
// one that changed and `buttons` those held afterwards, so a move passes NoButton with the held
// one. sendEvent runs the handlers before it returns, so a test can check the window on its next
// line.
void Send(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint p,
          Qt::KeyboardModifiers m = {}) {
  QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, m);
  QApplication::sendEvent(w, &e);
}

// A right drag on the picture from `from` to `to` (view pixels).
void RightDrag(TFormMain& f, QPoint from, QPoint to) {
  Send(f.Image, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, from);
  Send(f.Image, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, (from + to) / 2);
  Send(f.Image, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, to);
  Send(f.Image, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, to);
}

// A picture where every pixel differs from its neighbours.
void PaintPattern(TFormMain& f) {
  // The pixels are written straight into the editor's bitmap, past the history, so painting adds
  // no step to undobox; the control is then asked to repaint.
  Bitmap& b = f.Picture();
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, Colour((x * 7) | ((y * 5) << 8) | (((x + y) & 0xFF) << 16)));
  f.Image->update();
}

// Cuts `r` out at its own size. Right and bottom are exclusive, so {10, 20, 50, 60} gives 40 by 40
// pixels, columns 10 to 49 and rows 20 to 59.
Bitmap Crop(const Bitmap& b, const Rect& r) {
  Bitmap out(r.Width(), r.Height());
  Canvas(out).CopyRect({0, 0, r.Width(), r.Height()}, b, r);
  return out;
}

void SetZoom(TFormMain& f, float zoom) {
  f.zoomFactor = zoom;
  f.ApplyZoom();
}

bool AllWhite(const Bitmap& b, const Rect& r) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (b.Pixel(x, y) != 0xFFFFFF) return false;
  return true;
}

}  // namespace

// Every test builds its own RunningEditor, so picture, selection and history start afresh, while
// the clipboard belongs to the application and would carry over. The tests send mouse events,
// trigger actions or call handlers, then compare the floating fragment (Image1), its frame
// (Shape3), the picture and the length of undobox.
class TestSelectionWindow : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls init before each test function and each data row, so the editor built there
  // starts with no picture on the clipboard; pasteFollowsTheClipboard relies on that for its first
  // check.
  void init() { QApplication::clipboard()->clear(); }
  void rightClickShowsTheMenuAndSelectsNothing();
  void rightDragTakesTheFragment();
  void rightPressHidesTheSelection();
  void ctrlMovesTheRubberBandKeepingItsSize();
  void movingAt300PercentStepsThreePixels();
  void ctrlPressWhitensTheSourceAtOnce();
  void cloningRecordsAStepPerInsertion();
  void releaseInsertsOrOpensTheMenu();
  void deleteAt200PercentWhitensTheSelection();
  void selectAllCropAndShowAgain();
  void savingTheSelection_data();
  void savingTheSelection();
  void copyWithoutSelectionTakesTheWholePicture();
  void pasteAt200PercentInsertsOneToOne();
  void pastingOnePixelShowsAThreePixelFrame();
  void pasteFollowsTheClipboard();
  void replacePictureAndCut();
};

void TestSelectionWindow::rightClickShowsTheMenuAndSelectsNothing() {
  RunningEditor editor;
  TFormMain& f = *editor;
  Send(f.Image, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(20, 20));
  Send(f.Image, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPoint(20, 20));
  QVERIFY(f.PopupMenu6->isVisible());
  f.PopupMenu6->close();
  QVERIFY(!f.FloatingSelectionShown());
  QVERIFY(f.Shape3->isHidden());
}

// The press point belongs to the selection and the release point does not: dragging from (10, 20)
// to (50, 60) takes columns 10 to 49 and rows 20 to 59.
void TestSelectionWindow::rightDragTakesTheFragment() {
  RunningEditor editor;
  TFormMain& f = *editor;
  PaintPattern(f);
  const Bitmap before = f.Picture();
  Send(f.Image, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(10, 20));
  Send(f.Image, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, QPoint(50, 60));
  // The rubber band while the button is held.
  QVERIFY(!f.Shape3->isHidden());
  // The band starts one pixel outside the press point and, 41 pixels wide, ends at column 49,
  // short of the pointer at 50. After the release the frame is 42 wide, columns 9 to 50, a pixel
  // clear of the fragment on every side.
  QCOMPARE(f.Shape3->geometry(), QRect(9, 19, 41, 41));
  Send(f.Image, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPoint(50, 60));
  QVERIFY(!f.PopupMenu6->isVisible());
  QVERIFY(f.FloatingSelectionShown());
  QCOMPARE(f.selectionSize, QSize(40, 40));
  QCOMPARE(f.Image1->geometry(), QRect(10, 20, 40, 40));
  QCOMPARE(f.Shape3->geometry(), QRect(9, 19, 42, 42));
  QVERIFY(f.Image1->Picture() == Crop(before, {10, 20, 50, 60}));
  QVERIFY(f.Picture() == before);  // selecting changes nothing
  QCOMPARE(f.undobox->count(), 1);

  // Dragged up and left of the press point.
  RightDrag(f, QPoint(80, 90), QPoint(60, 70));
  // The corners are put in order, so the smaller coordinates become the top left: (80, 90) to (60,
  // 70) gives a 20 by 20 fragment at (60, 70).
  QCOMPARE(f.Image1->geometry(), QRect(60, 70, 20, 20));
  QCOMPARE(f.Shape3->geometry(), QRect(59, 69, 22, 22));
  QVERIFY(f.Image1->Picture() == Crop(before, {60, 70, 80, 90}));
}

// CTRL pressed during a right drag moves the band with the pointer, keeping
// its size; the selection is taken where the band was let go.
void TestSelectionWindow::ctrlMovesTheRubberBandKeepingItsSize() {
  RunningEditor editor;
  TFormMain& f = *editor;
  PaintPattern(f);
  const Bitmap before = f.Picture();
  Send(f.Image, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(10, 20));
  Send(f.Image, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, QPoint(50, 60));
  // The key goes down with the pointer at (50, 60), and the shift is counted from there. The moves
  // that follow carry ControlModifier as well, as real ones would.
  QTest::keyPress(f.Image, Qt::Key_Control);
  Send(f.Image, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, QPoint(60, 75), Qt::ControlModifier);
  Send(f.Image, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, QPoint(70, 90), Qt::ControlModifier);
  // From (50, 60) to (70, 90) is a shift of (20, 30), which takes the band from (9, 19) to (29,
  // 49) and leaves it 41 by 41.
  QCOMPARE(f.Shape3->geometry(), QRect(29, 49, 41, 41));
  Send(f.Image, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPoint(70, 90), Qt::ControlModifier);
  QTest::keyRelease(f.Image, Qt::Key_Control);
  QVERIFY(f.FloatingSelectionShown());
  QCOMPARE(f.Image1->geometry(), QRect(30, 50, 40, 40));
  QVERIFY(f.Image1->Picture() == Crop(before, {30, 50, 70, 90}));
  QVERIFY(f.Picture() == before);
}

void TestSelectionWindow::rightPressHidesTheSelection() {
  RunningEditor editor;
  TFormMain& f = *editor;
  RightDrag(f, QPoint(10, 10), QPoint(40, 40));
  QVERIFY(f.FloatingSelectionShown());
  Send(f.Image, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(60, 60));
  QVERIFY(!f.FloatingSelectionShown());  // before the band moves
  Send(f.Image, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPoint(60, 60));
  f.PopupMenu6->close();
}

void TestSelectionWindow::movingAt300PercentStepsThreePixels() {
  RunningEditor editor;
  TFormMain& f = *editor;
  PaintPattern(f);
  SetZoom(f, 3.0f);
  RightDrag(f, QPoint(30, 30), QPoint(90, 60));
  QCOMPARE(f.Image1->pos(), QPoint(30, 30));
  QCOMPARE(f.Image1->size(), QSize(60, 30));
  Send(f.Image1, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(5, 5));
  QList<int> lefts;
  for (int x = 6; x <= 12; ++x) {
    // Positions are relative to Image1, which moves under the pointer. Taking off its shift so far
    // makes the pointer advance one view pixel a step: once the fragment is at 33, x = 9 is sent
    // as 6.
    Send(f.Image1, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(x - (f.Image1->x() - 30), 5));
    lefts << f.Image1->x();
  }
  // The pointer's distance from the press at 5 runs from 1 to 7 and is cut down to a multiple of
  // three, one picture pixel at this zoom: 1 and 2 give 0, 3 to 5 give 3, 6 and 7 give 6.
  QCOMPARE(lefts, (QList<int>{30, 30, 33, 33, 33, 36, 36}));
  Send(f.Image1, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(12 - 6, 5));
  QCOMPARE(f.Shape3->geometry().topLeft(), f.Image1->pos() - QPoint(1, 1));
  // Inserted at picture pixels: view 36 / 3.
  const Bitmap fragment = f.Image1->Picture();
  f.Image1DblClick(f.Image1);
  // Vertically 30 / 3 gives 10. The fragment is kept in picture pixels, so it fills 20 by 10 from
  // there, up to (32, 20) exclusive.
  QCOMPARE(f.insertPoint, QPoint(12, 10));
  QVERIFY(Crop(f.Picture(), {12, 10, 32, 20}) == fragment);
}

// CTRL with a left press on the fragment turns the move into a cut: the place it came from goes
// white before any movement.
void TestSelectionWindow::ctrlPressWhitensTheSourceAtOnce() {
  RunningEditor editor;
  TFormMain& f = *editor;
  PaintPattern(f);
  const Bitmap before = f.Picture();
  RightDrag(f, QPoint(10, 10), QPoint(40, 30));
  Send(f.Image1, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(2, 2), Qt::ControlModifier);
  QVERIFY(AllWhite(f.Picture(), {10, 10, 40, 30}));
  QCOMPARE(f.Picture().Pixel(9, 10), before.Pixel(9, 10));
  QCOMPARE(f.Picture().Pixel(40, 29), before.Pixel(40, 29));
  QVERIFY(f.Shape3->isHidden());
  QCOMPARE(f.undobox->count(), 1);  // no step for the whitening
  // Pressed at 2 and moved to 62, the fragment shifts by 60, from 10 to 70. It now sits under the
  // pointer, so the release is again at (2, 2).
  Send(f.Image1, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(62, 2));
  Send(f.Image1, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(2, 2));
  QVERIFY(!f.Shape3->isHidden());
  f.Image1DblClick(f.Image1);
  QVERIFY(Crop(f.Picture(), {70, 10, 100, 30}) == Crop(before, {10, 10, 40, 30}));
  // Undoing the insertion brings back the picture with the white area.
  f.Undo1Click(f.Undo1);
  QVERIFY(AllWhite(f.Picture(), {10, 10, 40, 30}));
  QVERIFY(Crop(f.Picture(), {70, 10, 100, 30}) == Crop(before, {70, 10, 100, 30}));
}

void TestSelectionWindow::cloningRecordsAStepPerInsertion() {
  RunningEditor editor;
  TFormMain& f = *editor;
  PaintPattern(f);
  RightDrag(f, QPoint(10, 10), QPoint(30, 30));
  // With the fragment at (100, 100) and no zoom, its pixel (5, 5) falls on picture pixel (105,
  // 105), the one measured below.
  f.Image1->move(100, 100);
  f.TrackBar1->setValue(50);
  const int before = f.undobox->count();
  f.Image1DblClick(f.Image1);
  const Bitmap once = f.Picture();
  f.Image1DblClick(f.Image1);
  QCOMPARE(f.undobox->count(), before + 2);
  QVERIFY(f.undobox->item(before)->text().endsWith(QStringLiteral("Вставка")));
  QVERIFY(f.undobox->item(before + 1)->text().endsWith(QStringLiteral("Вставка")));
  QVERIFY(f.FloatingSelectionShown());  // cloning is on
  QCOMPARE(f.activeObjectKind, QStringLiteral("sel"));
  // The second insertion blends over the first: the fragment shows more strongly.
  const Colour target = f.Image1->Picture().Pixel(5, 5);
  // Sums the channel differences between picture pixel (105, 105) and the fragment pixel laid over
  // it. In red the picture starts at 223 and the fragment has 105, 118 apart; going halfway each
  // time, that falls to about 59 and then 30.
  auto distance = [&](const Bitmap& b) {
    const Colour c = b.Pixel(105, 105);
    return std::abs(int(c & 0xFF) - int(target & 0xFF)) + std::abs(int((c >> 8) & 0xFF) - int((target >> 8) & 0xFF)) +
           std::abs(int((c >> 16) & 0xFF) - int((target >> 16) & 0xFF));
  };
  // Above zero after one insertion means the fragment was mixed in and did not replace the
  // picture; otherwise the second could bring it no nearer.
  QVERIFY(distance(once) > 0);
  QVERIFY(distance(f.Picture()) < distance(once));

  // Without cloning the insertion lets the selection go.
  f.N14->setChecked(false);
  f.Image1DblClick(f.Image1);
  QVERIFY(!f.FloatingSelectionShown());
  QVERIFY(f.Shape3->isHidden());
}

void TestSelectionWindow::releaseInsertsOrOpensTheMenu() {
  RunningEditor editor;
  TFormMain& f = *editor;
  PaintPattern(f);
  RightDrag(f, QPoint(10, 10), QPoint(30, 30));
  Send(f.Image1, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(3, 3));
  Send(f.Image1, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPoint(3, 3));
  QVERIFY(f.PopupMenu1->isVisible());
  f.PopupMenu1->close();
  const int steps = f.undobox->count();
  // By default a release inserts nothing; with "Вставка по отпусканию клавиши" it does.
  Send(f.Image1, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(3, 3));
  Send(f.Image1, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(3, 3));
  QCOMPARE(f.undobox->count(), steps);
  f.N13->trigger();
  Send(f.Image1, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(3, 3));
  Send(f.Image1, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(3, 3));
  QCOMPARE(f.undobox->count(), steps + 1);
  // ENTER inserts too.
  QTest::keyClick(&f, Qt::Key_Return);
  // This counts on cloning being on by default, which kept the fragment after the insertion above.
  QCOMPARE(f.undobox->count(), steps + 2);
}

void TestSelectionWindow::deleteAt200PercentWhitensTheSelection() {
  RunningEditor editor;
  TFormMain& f = *editor;
  PaintPattern(f);
  const Bitmap before = f.Picture();
  SetZoom(f, 2.0f);
  // At zoom 2 the end point (61, 81) is 30.5 and 40.5 in the picture and is cut down, so the
  // selection covers columns 10 to 29 and rows 20 to 39.
  RightDrag(f, QPoint(20, 40), QPoint(61, 81));
  f.Del->trigger();
  QVERIFY(!f.FloatingSelectionShown());
  QVERIFY(f.undobox->item(f.undobox->count() - 1)->text().endsWith(QStringLiteral("Очиска рисунка")));
  for (int y = 0; y < before.Height(); ++y)
    for (int x = 0; x < before.Width(); ++x) {
      const bool inside = x >= 10 && x < 30 && y >= 20 && y < 40;
      if (f.Picture().Pixel(x, y) != (inside ? Colour(0xFFFFFF) : before.Pixel(x, y)))
        QFAIL(qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
    }
  // Without a selection the whole picture turns white.
  f.Del->trigger();
  QVERIFY(AllWhite(f.Picture(), f.Picture().Bounds()));
}

void TestSelectionWindow::selectAllCropAndShowAgain() {
  RunningEditor editor;
  TFormMain& f = *editor;
  PaintPattern(f);
  const Bitmap before = f.Picture();
  f.N19->trigger();
  QVERIFY(f.FloatingSelectionShown());
  QCOMPARE(f.selectionSize, QSize(f.pictureWidth, f.pictureHeight));
  QCOMPARE(f.Shape3->geometry(), f.Image->geometry().adjusted(-1, -1, 1, 1));
  QVERIFY(f.Image1->Picture() == before);

  // The new drag replaces the selection of everything, so the crop that follows takes 40 by 25
  // pixels.
  RightDrag(f, QPoint(10, 20), QPoint(50, 45));
  f.N2->trigger();
  QCOMPARE(f.pictureWidth, 40);
  QCOMPARE(f.pictureHeight, 25);
  QVERIFY(f.Picture() == Crop(before, {10, 20, 50, 45}));
  QVERIFY(!f.FloatingSelectionShown());
  QVERIFY(f.undobox->item(f.undobox->count() - 1)->text().endsWith(QStringLiteral("?")));
  // "Показать выделение" brings the last selection back as it was.
  f.N84->trigger();
  QVERIFY(f.FloatingSelectionShown());
  QCOMPARE(f.Image1->size(), QSize(40, 25));
  // A click on the empty work area cancels it.
  const QPoint empty(f.Image->width() + 30, 10);
  Send(f.workArea, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, empty);
  Send(f.workArea, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, empty);
  QVERIFY(!f.FloatingSelectionShown());
}

// The filter supplies an extension only when the typed name has none; a typed one decides the
// format whatever the filter says. `filter` counts from 1: BMP, JPEG, GIF.
void TestSelectionWindow::savingTheSelection_data() {
  QTest::addColumn<int>("filter");
  QTest::addColumn<QString>("chosen");
  QTest::addColumn<QString>("written");
  QTest::newRow("BMP") << 1 << QStringLiteral("part.bmp") << QStringLiteral("part.bmp");
  QTest::newRow("JPEG") << 2 << QStringLiteral("part") << QStringLiteral("part.jpg");
  QTest::newRow("GIF") << 3 << QStringLiteral("part") << QStringLiteral("part.gif");
  QTest::newRow("GIF filter, a typed .bmp wins") << 3 << QStringLiteral("part.bmp") << QStringLiteral("part.bmp");
  QTest::newRow("BMP filter, a typed .gif wins") << 1 << QStringLiteral("part.gif") << QStringLiteral("part.gif");
}

void TestSelectionWindow::savingTheSelection() {
  QFETCH(int, filter);
  QFETCH(QString, chosen);
  QFETCH(QString, written);
  RunningEditor editor;
  TFormMain& f = *editor;
  // Four flat colours: every writer keeps them close.
  Bitmap& b = f.Picture();
  // Colour keeps red in its lowest byte, so the quarters are red and green on the left, blue and
  // black on the right, from top to bottom.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) b.SetPixel(x, y, x < 20 ? (y < 20 ? 0x0000FF : 0x00FF00) : (y < 20 ? 0xFF0000 : 0));
  RightDrag(f, QPoint(0, 0), QPoint(40, 40));
  const QString path = editor.folder.Path(chosen);
  // The hook answers in place of the file dialog; returning true accepts the name and filter it
  // set. It captures locals by reference, so it may run only while this function does.
  SetFileDialogHook([&](TOpenDialog& d) {
    d.FileName = path;
    d.FilterIndex = filter;
    return true;
  });
  f.PSaveS->trigger();
  const QString out = editor.folder.Path(written);
  QVERIFY(QFileInfo::exists(out));
  if (written != chosen) QVERIFY(!QFileInfo::exists(path));
  QCOMPARE(f.windowTitle(), QStringLiteral("Vostrela's KORVELIN  ") + out);
  QCOMPARE(f.pictureFileName, out);
  QImage read(out);
  QVERIFY(!read.isNull());
  QCOMPARE(read.size(), QSize(40, 40));
  const QList<QPair<QPoint, QRgb>> probes{{{5, 5}, qRgb(255, 0, 0)}, {{5, 30}, qRgb(0, 255, 0)},
                                          {{30, 5}, qRgb(0, 0, 255)}, {{30, 30}, qRgb(0, 0, 0)}};
  // The probes lie well inside the quarters, away from the borders at 20 where JPEG smears
  // colours. The limit of 12 on the summed channel differences leaves room for its loss.
  for (const auto& [p, rgb] : probes) {
    const QRgb c = read.pixel(p);
    QVERIFY2(std::abs(qRed(c) - qRed(rgb)) + std::abs(qGreen(c) - qGreen(rgb)) + std::abs(qBlue(c) - qBlue(rgb)) < 12,
             qPrintable(QString::number(c, 16)));
  }

  // Saving over it asks first: No asks for another name, Cancel stops.
  int dialogs = 0;
  SetFileDialogHook([&](TOpenDialog& d) {
    ++dialogs;
    d.FileName = out;
    d.FilterIndex = 1;
    return true;
  });
  const QDateTime stamp = QFileInfo(out).lastModified();
  // The replies are used in order: No brings the dialog up a second time, Cancel on the second
  // question ends it. That makes two dialogs and two messages, and an unchanged time stamp shows
  // the file was not written.
  editor.answers.replies = {mrNo, mrCancel};
  f.PSaveS->trigger();
  QCOMPARE(dialogs, 2);
  QCOMPARE(editor.answers.messages.size(), 2);
  QCOMPARE(editor.answers.messages[0].text, QStringLiteral("Вы хотите записать поверх существующего файла ?"));
  QCOMPARE(editor.answers.messages[0].caption, QStringLiteral("VK Korvelin"));
  QCOMPARE(QFileInfo(out).lastModified(), stamp);
}

void TestSelectionWindow::copyWithoutSelectionTakesTheWholePicture() {
  RunningEditor editor;
  TFormMain& f = *editor;
  PaintPattern(f);
  const Bitmap plain = f.Picture();
  // The grid's dots are shown over the picture, never in it; the copy has none.
  f.Grid->click();
  QVERIFY(f.GridMarksShown());
  QVERIFY(f.Picture() == plain);
  f.Copy1->trigger();
  const QImage copied = QApplication::clipboard()->image();
  QCOMPARE(copied.size(), QSize(f.pictureWidth, f.pictureHeight));
  QVERIFY(Bitmap::FromQImage(copied) == plain);
  // Nor does a crop to the whole picture.
  f.N2->trigger();
  f.Grid->click();
  QVERIFY(f.Picture() == plain);
  QVERIFY(f.ToolButton8->isEnabled());
  // With a selection the fragment goes.
  const int steps = f.undobox->count();
  // The selected 20 by 10 fragment now takes the place of the whole picture on the clipboard.
  RightDrag(f, QPoint(5, 5), QPoint(25, 15));
  f.ToolButton7->click();
  QVERIFY(Bitmap::FromQImage(QApplication::clipboard()->image()) == f.Image1->Picture());
  QCOMPARE(f.undobox->count(), steps);  // copying records nothing
}

void TestSelectionWindow::pasteAt200PercentInsertsOneToOne() {
  RunningEditor editor;
  TFormMain& f = *editor;
  QImage source(10, 6, QImage::Format_RGB32);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x) source.setPixel(x, y, qRgb(x * 20, y * 40, 99));
  QApplication::clipboard()->setImage(source);
  SetZoom(f, 2.0f);
  f.Paste1->trigger();
  QVERIFY(f.FloatingSelectionShown());
  QCOMPARE(f.Image1->size(), QSize(20, 12));
  // One pixel in from the corner leaves room for the frame, which then starts at (0, 0) and is 22
  // by 14.
  QCOMPARE(f.Image1->pos(), QPoint(1, 1));
  QCOMPARE(f.Shape3->geometry(), QRect(0, 0, 22, 14));
  QCOMPARE(f.undobox->count(), 1);
  // View (40, 20) is picture (20, 10), so the fragment ends before column 30. That pixel staying
  // white shows it was not inserted at its doubled size.
  f.Image1->move(40, 20);
  f.Image1DblClick(f.Image1);
  QVERIFY(Crop(f.Picture(), {20, 10, 30, 16}) == Bitmap::FromQImage(source));
  QCOMPARE(f.Picture().Pixel(30, 10), Colour(0xFFFFFF));
}

// The frame adds a pixel on each side, 1 + 2 = 3, so even the smallest fragment has a border
// around it.
void TestSelectionWindow::pastingOnePixelShowsAThreePixelFrame() {
  RunningEditor editor;
  TFormMain& f = *editor;
  QImage dot(1, 1, QImage::Format_RGB32);
  dot.fill(qRgb(1, 2, 3));
  QApplication::clipboard()->setImage(dot);
  f.Paste1->trigger();
  QCOMPARE(f.Image1->size(), QSize(1, 1));
  QCOMPARE(f.Shape3->size(), QSize(3, 3));
}

// ToolButton8 is enabled only while the clipboard holds a picture. Text does not count: pasting
// then beeps once and shows no fragment.
void TestSelectionWindow::pasteFollowsTheClipboard() {
  RunningEditor editor;
  TFormMain& f = *editor;
  QVERIFY(!f.ToolButton8->isEnabled());
  QApplication::clipboard()->setText(QStringLiteral("no picture"));
  QVERIFY(!f.ToolButton8->isEnabled());
  f.Paste1->trigger();
  QCOMPARE(editor.answers.beeps, 1);
  QVERIFY(!f.FloatingSelectionShown());
  QImage one(2, 2, QImage::Format_RGB32);
  one.fill(Qt::red);
  QApplication::clipboard()->setImage(one);
  QVERIFY(f.ToolButton8->isEnabled());
  QApplication::clipboard()->clear();
  QVERIFY(!f.ToolButton8->isEnabled());
}

void TestSelectionWindow::replacePictureAndCut() {
  RunningEditor editor;
  TFormMain& f = *editor;
  PaintPattern(f);
  QImage source(30, 20, QImage::Format_RGB32);
  source.fill(qRgb(0, 128, 255));
  QApplication::clipboard()->setImage(source);
  f.N95->trigger();
  QCOMPARE(f.pictureWidth, 30);
  QCOMPARE(f.pictureHeight, 20);
  QVERIFY(f.Picture() == Bitmap::FromQImage(source));
  QVERIFY(!f.FloatingSelectionShown());

  // Cut with no selection copies the whole picture and whitens it.
  PaintPattern(f);
  const Bitmap before = f.Picture();
  f.Cut1->trigger();
  QVERIFY(Bitmap::FromQImage(QApplication::clipboard()->image()) == before);
  QVERIFY(AllWhite(f.Picture(), f.Picture().Bounds()));
  // Deleting a pasted fragment lets it go and leaves the picture alone.
  PaintPattern(f);
  const Bitmap painted = f.Picture();
  // The clipboard still holds the picture that Cut put there. A pasted fragment has no source area
  // in the picture, so deleting it whitens nothing, unlike a selection made by a drag.
  f.Paste1->trigger();
  f.Del->trigger();
  QVERIFY(!f.FloatingSelectionShown());
  QVERIFY(f.Picture() == painted);
}

KV_WINDOW_TEST_MAIN(TestSelectionWindow)
#include "test_selection_window.moc"
