// Drawing figures with the pointer on a real main window: the live figure,
// the commit, the keys that act on a drag, the nudge panel and the re-render.
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <functional>

#include "WindowTestSupport.h"
#include "platform/Controls.h"
#include "platform/Cursors.h"

namespace {

// The picture as a fresh editor shows it, with `draw` done on it using the
// pen and brush a committed figure gets.
Bitmap Expected(TFormMain& form, const std::function<void(Canvas&)>& draw, const Bitmap* base = nullptr) {
  Bitmap b = base ? *base : Bitmap(225, 217);
  Canvas c(b);
  c.pen = form.currentPen;
  c.brush = form.Shape6->GetBrush();
  draw(c);
  return b;
}

QString FirstDifference(const Bitmap& a, const Bitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height())
    return QStringLiteral("size %1x%2 vs %3x%4").arg(a.Width()).arg(a.Height()).arg(b.Width()).arg(b.Height());
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y))
        return QStringLiteral("(%1, %2): %3 vs %4").arg(x).arg(y).arg(a.Pixel(x, y), 6, 16, QLatin1Char('0')).arg(
            b.Pixel(x, y), 6, 16, QLatin1Char('0'));
  return QString();
}

#define COMPARE_PICTURE(actual, expected)                           \
  do {                                                              \
    const QString diff = FirstDifference(actual, expected);         \
    QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("picture differs at ") + diff)); \
  } while (0)

// Pointer events sent straight to the picture control (QTest would take
// (0, 0) for "the middle of the widget").
void Send(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers m,
          QPoint p) {
  QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, m);
  QApplication::sendEvent(w, &e);
}
void Press(TFormMain& f, QPoint p, Qt::KeyboardModifiers m = {}) {
  Send(f.Image, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, m, p);
}
void Move(TFormMain& f, QPoint p, Qt::MouseButtons held = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
  Send(f.Image, QEvent::MouseMove, Qt::NoButton, held, m, p);
}
void Release(TFormMain& f, QPoint p, Qt::KeyboardModifiers m = {}) {
  Send(f.Image, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, m, p);
}
void Drag(TFormMain& f, QPoint from, QPoint to) {
  Press(f, from);
  Move(f, (from + to) / 2);
  Move(f, to);
  Release(f, to);
}

// A drag from `from` that copies the live figure with ENTER at each of
// `copies` and ends with the live figure at `live`, the button still held.
void DragWithEnterCopies(TFormMain& f, QPoint from, const QList<QPoint>& copies, QPoint live) {
  Press(f, from);
  for (const QPoint& p : copies) {
    Move(f, p);
    QTest::keyClick(&f, Qt::Key_Return);
  }
  Move(f, live);
}

// Adds up the area of every paint event a widget gets.
struct PaintedArea : QObject {
  long long area = 0;
  QRect bounds;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      const QRegion& r = static_cast<QPaintEvent*>(e)->region();
      for (const QRect& rect : r) area += (long long)rect.width() * rect.height();
      bounds |= r.boundingRect();
    }
    return false;
  }
};

}  // namespace

Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class TestFigure : public QObject {
  Q_OBJECT
 private slots:
  void rectangleIncludesPixelUnderPointer();
  void diagonalLockOnRelease_data();
  void diagonalLockOnRelease();
  void axisLockTieIsHorizontal();
  void escapeRestoresPicture();
  void keysDuringARightDragLeaveTheLastFigure_data();
  void keysDuringARightDragLeaveTheLastFigure();
  void enterCommitsCopiesWhileDragging();
  void escapeAfterEnterKeepsTheCopies();
  void enterCopiesOutliveTheNextAdjustment_data();
  void enterCopiesOutliveTheNextAdjustment();
  void nudgesMoveOneFigure();
  void threeFiguresUndoneByTheKeys();
  void undoWaitsForTheEndOfADrag();
  void swatchReRendersWithNewPen();
  void samePixelTakesStepBack();
  void curveSegmentBySegment_data();
  void curveSegmentBySegment();
  void ctrlPressMovesLastFigure();
  void escapeAfterCtrlPressPutsTheFigureBack_data();
  void escapeAfterCtrlPressPutsTheFigureBack();
  void ctrlKeyMovesLiveFigure();
  void arrowKeysMoveAnchor();
  void swatchLeavesOtherStepsAlone();
  void zoomedPointerUsesOnePixel();
  void middleButtonPans();
  void liveFigureRepaintsOnlyNearIt();
  void anotherButtonTakesNoPartInADrag_data();
  void anotherButtonTakesNoPartInADrag();
  void closingDuringADragLeavesTheLiveFigureOut();
  void ctrlRightPressLeavesTheLastFigure();
  void choosingTheCurveLeavesTheLastFigure();
};

void TestFigure::rectangleIncludesPixelUnderPointer() {
  AppFolder folder;
  Answers answers;
  auto form = StartEditor();
  form->RectangleButton->click();
  Press(*form, QPoint(10, 10));
  QCOMPARE(form->StatusBar1->Text(0), QStringLiteral("Начальная точка: (10, 10)"));
  QVERIFY(form->Panel12->isVisible());
  Move(*form, QPoint(14, 12));
  Move(*form, QPoint(20, 15));
  QCOMPARE(form->StatusBar1->Text(2), QStringLiteral("(11 X 6)"));
  QCOMPARE(form->StatusBar1->Text(1), QStringLiteral("Позиция: (21, 16)"));
  Release(*form, QPoint(20, 15));
  QCOMPARE(form->startPoint, QPoint(10, 10));
  QCOMPARE(form->endPoint, QPoint(21, 16));
  COMPARE_PICTURE(form->Picture(), Expected(*form, [](Canvas& c) { c.Rectangle(10, 10, 21, 16); }));
  QCOMPARE(form->Picture().Pixel(20, 15), Colour(0));
  QCOMPARE(form->Picture().Pixel(21, 16), Colour(0xFFFFFF));
  QVERIFY(form->Panel9->isVisible());
  QVERIFY(!form->Panel12->isVisible());
  QCOMPARE(form->activeObjectKind, QStringLiteral("fig"));
  QCOMPARE(HistoryLines(*form), QStringList({QString(), QStringLiteral("1. Рисование")}));
  QCOMPARE(form->StatusBar1->Text(2), QString());
}

void TestFigure::diagonalLockOnRelease_data() {
  QTest::addColumn<QPoint>("pointer");
  QTest::addColumn<QPoint>("end");
  QTest::newRow("down-right, larger offset wins") << QPoint(60, 80) << QPoint(81, 81);
  QTest::newRow("down-left") << QPoint(40, 80) << QPoint(19, 81);
  QTest::newRow("up-right") << QPoint(60, 40) << QPoint(61, 39);
}

void TestFigure::diagonalLockOnRelease() {
  QFETCH(QPoint, pointer);
  QFETCH(QPoint, end);
  AppFolder folder;
  Answers answers;
  auto form = StartEditor();
  // The live figure follows the pointer unlocked; SHIFT held at the release
  // locks the committed figure, and the live one leaves no trace.
  Press(*form, QPoint(50, 50));
  Move(*form, pointer);
  Release(*form, pointer, Qt::ShiftModifier);
  QCOMPARE(form->endPoint, end);
  COMPARE_PICTURE(form->Picture(), Expected(*form, [&](Canvas& c) {
                    c.MoveTo(50, 50);
                    c.LineTo(end.x(), end.y());
                  }));
}

void TestFigure::axisLockTieIsHorizontal() {
  AppFolder folder;
  Answers answers;
  auto form = StartEditor();
  form->ButtonXY->click();
  QVERIFY(form->ButtonXY->isChecked());
  form->ButtonD->click();  // one lock at a time
  QVERIFY(!form->ButtonXY->isChecked());
  form->ButtonXY->click();
  QVERIFY(!form->ButtonD->isChecked());
  Drag(*form, QPoint(0, 0), QPoint(10, 10));
  QCOMPARE(form->endPoint, QPoint(11, 0));
  COMPARE_PICTURE(form->Picture(), Expected(*form, [](Canvas& c) {
                    c.MoveTo(0, 0);
                    c.LineTo(11, 0);
                  }));
}

void TestFigure::escapeRestoresPicture() {
  AppFolder folder;
  Answers answers;
  auto form = StartEditor();
  form->EllipseButton->click();
  Drag(*form, QPoint(5, 5), QPoint(60, 40));
  const Bitmap before = form->Picture();
  Press(*form, QPoint(30, 30));
  Move(*form, QPoint(90, 70));
  // The live figure is shown over the picture, never drawn into it.
  COMPARE_PICTURE(form->Picture(), before);
  QVERIFY(!form->Image->Overlay().Figure().empty());
  QTest::keyClick(form.get(), Qt::Key_Escape);
  QVERIFY(!form->drawingActive);
  QVERIFY(form->Image->Overlay().Figure().empty());
  COMPARE_PICTURE(form->Picture(), before);
  // The step of the press can be redone; its line stays.
  QVERIFY(form->currentStep < form->topStep);
  QVERIFY(HistoryLines(*form).contains(QStringLiteral("2. Рисование")));
  // The release that follows draws nothing.
  Release(*form, QPoint(90, 70));
  COMPARE_PICTURE(form->Picture(), before);
}

void TestFigure::keysDuringARightDragLeaveTheLastFigure_data() {
  QTest::addColumn<int>("key");
  QTest::newRow("ESC") << int(Qt::Key_Escape);
  QTest::newRow("ENTER") << int(Qt::Key_Return);
}

void TestFigure::keysDuringARightDragLeaveTheLastFigure() {
  QFETCH(int, key);
  AppFolder folder;
  Answers answers;
  auto form = StartEditor();
  form->RectangleButton->click();
  Drag(*form, QPoint(5, 5), QPoint(60, 40));
  const Bitmap drawn = form->Picture();
  const QStringList lines = HistoryLines(*form);
  const int step = form->currentStep, top = form->topStep;
  // A right drag records no step and draws no figure: the key has nothing
  // of its own to take back or to copy.
  Send(form->Image, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {}, QPoint(100, 100));
  Move(*form, QPoint(130, 120), Qt::RightButton);
  QTest::keyClick(form.get(), Qt::Key(key));
  Send(form->Image, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, {}, QPoint(130, 120));
  COMPARE_PICTURE(form->Picture(), drawn);
  QCOMPARE(HistoryLines(*form), lines);
  QCOMPARE(form->currentStep, step);
  QCOMPARE(form->topStep, top);
  QVERIFY(!form->drawingActive);
}

void TestFigure::enterCommitsCopiesWhileDragging() {
  AppFolder folder;
  Answers answers;
  auto form = StartEditor();
  form->RectangleButton->click();
  const QPoint ends[] = {QPoint(40, 30), QPoint(70, 50), QPoint(100, 90), QPoint(130, 120)};
  Press(*form, QPoint(10, 10));
  for (int i = 0; i < 3; ++i) {
    Move(*form, ends[i]);
    QTest::keyClick(form.get(), Qt::Key_Return);
    QVERIFY(form->drawingActive);
  }
  Move(*form, ends[3]);
  // Three copies in the picture, the live figure shown inverted over them.
  auto copies = [&](Canvas& c, int n) {
    for (int i = 0; i < n; ++i) c.Rectangle(10, 10, ends[i].x() + 1, ends[i].y() + 1);
  };
  const Bitmap three = Expected(*form, [&](Canvas& c) { copies(c, 3); });
  Bitmap live = three;
  {
    Canvas c(live);
    c.brush = Brush::Clear();
    c.pen.width = form->PenWidth->value();
    c.pen.mode = PenMode::pmNotXor;
    c.Rectangle(10, 10, ends[3].x() + 1, ends[3].y() + 1);
  }
  COMPARE_PICTURE(form->Picture(), three);
  const Bitmap shown = Bitmap::FromQImage(form->Image->RenderView(QRect(0, 0, live.Width(), live.Height())));
  COMPARE_PICTURE(shown, live);
  Release(*form, ends[3]);
  COMPARE_PICTURE(form->Picture(), Expected(*form, [&](Canvas& c) { copies(c, 4); }));
}

void TestFigure::escapeAfterEnterKeepsTheCopies() {
  AppFolder folder;
  Answers answers;
  auto form = StartEditor();
  form->RectangleButton->click();
  DragWithEnterCopies(*form, QPoint(10, 10), {QPoint(40, 30), QPoint(70, 50)}, QPoint(100, 90));
  // ESC gives up the live figure only: both copies stay.
  QTest::keyClick(form.get(), Qt::Key_Escape);
  QVERIFY(!form->drawingActive);
  COMPARE_PICTURE(form->Picture(), Expected(*form, [](Canvas& c) {
                    c.Rectangle(10, 10, 41, 31);
                    c.Rectangle(10, 10, 71, 51);
                  }));
  // Undo takes the copies back one by one.
  form->Undo1Click(form->ToolButton14);
  COMPARE_PICTURE(form->Picture(), Expected(*form, [](Canvas& c) { c.Rectangle(10, 10, 41, 31); }));
}

void TestFigure::enterCopiesOutliveTheNextAdjustment_data() {
  QTest::addColumn<int>("action");
  QTest::addColumn<QPoint>("shift");
  QTest::newRow("nudge right") << 0 << QPoint(1, 0);
  QTest::newRow("nudge up") << 1 << QPoint(0, -1);
  QTest::newRow("swatch") << 2 << QPoint(0, 0);
  QTest::newRow("re-render button") << 3 << QPoint(0, 0);
}

void TestFigure::enterCopiesOutliveTheNextAdjustment() {
  QFETCH(int, action);
  QFETCH(QPoint, shift);
  AppFolder folder;
  Answers answers;
  auto form = StartEditor();
  form->LineButton->click();
  DragWithEnterCopies(*form, QPoint(10, 10), {QPoint(40, 30), QPoint(70, 50)}, QPoint(100, 90));
  Release(*form, QPoint(100, 90));
  QVERIFY(form->Panel9->isVisible());
  Bitmap copies(225, 217);
  {
    Canvas c(copies);
    c.pen = form->currentPen;
    c.MoveTo(10, 10);
    c.LineTo(41, 31);
    c.MoveTo(10, 10);
    c.LineTo(71, 51);
  }
  form->PenWidth->setValue(3);
  switch (action) {
    case 0: form->UpDown9->Press(UpDownDirection::Up); break;
    case 1: form->UpDown5->Press(UpDownDirection::Up); break;
    case 2: QTest::mouseClick(form->Shape6, Qt::LeftButton, {}, QPoint(5, 5)); break;
    case 3: form->ToolButton15->click(); break;
  }
  // Only the last figure moves and takes the new pen; both copies stay as
  // they were drawn.
  const QPoint s = QPoint(10, 10) + shift, e = QPoint(101, 91) + shift;
  COMPARE_PICTURE(form->Picture(),
                  Expected(*form,
                           [&](Canvas& c) {
                             c.MoveTo(s.x(), s.y());
                             c.LineTo(e.x(), e.y());
                           },
                           &copies));
  // Undo takes the last figure away and leaves the copies.
  form->Undo1Click(form->ToolButton14);
  COMPARE_PICTURE(form->Picture(), copies);
}

void TestFigure::nudgesMoveOneFigure() {
  AppFolder folder;
  Answers answers;
  auto form = StartEditor();
  form->RectangleButton->click();
  Drag(*form, QPoint(20, 20), QPoint(50, 40));
  for (int i = 0; i < 5; ++i) form->UpDown5->Press(UpDownDirection::Up);
  form->UpDown9->Press(UpDownDirection::Down);
  QCOMPARE(form->startPoint, QPoint(19, 15));
  QCOMPARE(form->endPoint, QPoint(50, 36));
  COMPARE_PICTURE(form->Picture(), Expected(*form, [](Canvas& c) { c.Rectangle(19, 15, 50, 36); }));
  QVERIFY(form->Panel9->isVisible());
  // The re-render takes the figure's own line out of the list; undo still
  // takes the figure back.
  QVERIFY(!HistoryLines(*form).contains(QStringLiteral("1. Рисование")));
  form->Undo1Click(form->ToolButton14);
  COMPARE_PICTURE(form->Picture(), Bitmap(225, 217));
}

void TestFigure::threeFiguresUndoneByTheKeys() {
  AppFolder folder;
  Answers answers;
  auto form = StartEditor();
  form->RectangleButton->click();
  Drag(*form, QPoint(10, 10), QPoint(30, 30));
  form->EllipseButton->click();
  Drag(*form, QPoint(50, 10), QPoint(80, 40));
  form->LineButton->click();
  Drag(*form, QPoint(10, 100), QPoint(120, 150));
  // The keys reach the menu items while the picture has the focus.
  form->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form.get()));
  form->ScrollBox1->setFocus();
  QTest::keyClick(form->ScrollBox1, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(form->ScrollBox1, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(form->StatusBar1->Text(5), QStringLiteral("<-- 1  История  2 -->"));
  const Bitmap one = Expected(*form, [](Canvas& c) { c.Rectangle(10, 10, 31, 31); });
  COMPARE_PICTURE(form->Picture(), one);
  QTest::keyClick(form->ScrollBox1, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
  COMPARE_PICTURE(form->Picture(), Expected(*form, [](Canvas& c) { c.Ellipse(50, 10, 81, 41); }, &one));
  QCOMPARE(form->StatusBar1->Text(5), QStringLiteral("<-- 2  История  1 -->"));
  QVERIFY(form->Memo1->toPlainText().isEmpty());
}

void TestFigure::undoWaitsForTheEndOfADrag() {
  AppFolder folder;
  Answers answers;
  auto form = StartEditor();
  form->RectangleButton->click();
  Drag(*form, QPoint(10, 10), QPoint(30, 30));
  const Bitmap first = form->Picture();
  Press(*form, QPoint(50, 50));
  Move(*form, QPoint(80, 70));
  const int step = form->currentStep;
  // Ctrl+Z or Ctrl+S in the middle of a drag: nothing but a beep, and the figure
  // ends as it would have.
  form->Undo1->trigger();
  form->Redo->setEnabled(true);
  form->Redo->trigger();
  // Nor is the picture saved with the live figure in it.
  form->pictureFileName = folder.Path("drag.bmp");
  form->Save1->trigger();
  QVERIFY(!QFileInfo::exists(folder.Path("drag.bmp")));
  QCOMPARE(answers.beeps, 3);
  QCOMPARE(form->currentStep, step);
  Move(*form, QPoint(90, 80));
  Release(*form, QPoint(90, 80));
  COMPARE_PICTURE(form->Picture(), Expected(*form, [](Canvas& c) { c.Rectangle(50, 50, 91, 81); }, &first));
  form->Undo1->trigger();
  COMPARE_PICTURE(form->Picture(), first);
}

void TestFigure::swatchReRendersWithNewPen() {
  AppFolder folder;
  Answers answers;
  auto form = StartEditor();
  form->RectangleButton->click();
  Drag(*form, QPoint(30, 30), QPoint(80, 60));
  form->PenWidth->setValue(5);
  QCOMPARE(form->Shape6->GetPen().width, 5);
  QTest::mouseClick(form->Shape6, Qt::LeftButton, {}, QPoint(5, 5));
  COMPARE_PICTURE(form->Picture(), Expected(*form, [](Canvas& c) { c.Rectangle(30, 30, 81, 61); }));
  QCOMPARE(form->currentPen.width, 5);
  QVERIFY(form->Panel9->isVisible());
  QVERIFY(!form->drawingActive);
  // The re-open button draws it once more, in the same place.
  form->ToolButton15->click();
  COMPARE_PICTURE(form->Picture(), Expected(*form, [](Canvas& c) { c.Rectangle(30, 30, 81, 61); }));
}

void TestFigure::samePixelTakesStepBack() {
  AppFolder folder;
  Answers answers;
  auto form = StartEditor();
  form->RectangleButton->click();
  Press(*form, QPoint(40, 40));
  Release(*form, QPoint(40, 40));
  QVERIFY(!form->Panel9->isVisible());
  QVERIFY(!form->drawingActive);
  QVERIFY(form->currentStep < form->topStep);  // the press's step was taken back
  COMPARE_PICTURE(form->Picture(), Expected(*form, [](Canvas& c) { c.Rectangle(40, 40, 40, 40); }));
}

void TestFigure::curveSegmentBySegment_data() {
  QTest::addColumn<bool>("closed");
  QTest::newRow("open") << false;
  QTest::newRow("closed") << true;
}

void TestFigure::curveSegmentBySegment() {
  QFETCH(bool, closed);
  AppFolder folder;
  Answers answers;
  auto form = StartEditor();
  form->Curve->click();
  form->closeCurve->setChecked(closed);
  form->PenWidth->setValue(2);
  Press(*form, QPoint(10, 10));
  // Each move draws one piece straight into the picture.
  Move(*form, QPoint(40, 10));
  COMPARE_PICTURE(form->Picture(), Expected(*form, [](Canvas& c) {
                    c.MoveTo(10, 10);
                    c.LineTo(41, 10);
                  }));
  Move(*form, QPoint(40, 40));
  Move(*form, QPoint(10, 40));
  Release(*form, QPoint(10, 40));
  COMPARE_PICTURE(form->Picture(), Expected(*form, [&](Canvas& c) {
                    c.MoveTo(10, 10);
                    c.LineTo(41, 10);
                    c.LineTo(41, 41);
                    c.LineTo(10, 41);
                    if (closed) {
                      c.MoveTo(10, 10);
                      c.LineTo(10, 41);
                    }
                  }));
  // A curve is not adjustable afterwards.
  QVERIFY(!form->Panel9->isVisible());
  QCOMPARE(HistoryLines(*form), QStringList({QString(), QStringLiteral("1. Рисование")}));
}

void TestFigure::ctrlPressMovesLastFigure() {
  AppFolder folder;
  Answers answers;
  auto form = StartEditor();
  form->RectangleButton->click();
  Drag(*form, QPoint(20, 20), QPoint(49, 39));  // (20, 20) to (50, 40)
  form->UpDown5->Press(UpDownDirection::Down);   // (20, 21) to (50, 41)
  // CTRL+press takes the figure back up; dragging moves it, size kept,
  // its end following the pointer.
  Press(*form, QPoint(50, 41), Qt::ControlModifier);
  QVERIFY(form->moveFigureMode);
  Move(*form, QPoint(79, 60));
  Release(*form, QPoint(79, 60));
  QCOMPARE(form->endPoint, QPoint(80, 61));
  QCOMPARE(form->startPoint, QPoint(50, 41));
  COMPARE_PICTURE(form->Picture(), Expected(*form, [](Canvas& c) { c.Rectangle(50, 41, 80, 61); }));
  QVERIFY(form->Panel9->isVisible());
}

void TestFigure::escapeAfterCtrlPressPutsTheFigureBack_data() {
  QTest::addColumn<bool>("moved");
  QTest::newRow("before a move") << false;
  QTest::newRow("after a move") << true;
}

void TestFigure::escapeAfterCtrlPressPutsTheFigureBack() {
  QFETCH(bool, moved);
  AppFolder folder;
  Answers answers;
  auto form = StartEditor();
  form->RectangleButton->click();
  Drag(*form, QPoint(20, 20), QPoint(49, 39));  // (20, 20) to (50, 40)
  const Bitmap drawn = form->Picture();
  // Moving the figure with CTRL and giving up with ESC leaves it where it
  // was, with no trace of the move and still adjustable.
  Press(*form, QPoint(50, 40), Qt::ControlModifier);
  if (moved) Move(*form, QPoint(90, 70), Qt::LeftButton, Qt::ControlModifier);
  QTest::keyClick(form.get(), Qt::Key_Escape);
  Release(*form, moved ? QPoint(90, 70) : QPoint(50, 40));
  QVERIFY(!form->drawingActive);
  COMPARE_PICTURE(form->Picture(), drawn);
  QCOMPARE(form->startPoint, QPoint(20, 20));
  QCOMPARE(form->endPoint, QPoint(50, 40));
  QVERIFY(form->Panel9->isVisible());
  // A nudge still moves that one figure.
  form->UpDown9->Press(UpDownDirection::Up);
  COMPARE_PICTURE(form->Picture(), Expected(*form, [](Canvas& c) { c.Rectangle(21, 20, 51, 40); }));
}

void TestFigure::ctrlKeyMovesLiveFigure() {
  AppFolder folder;
  Answers answers;
  auto form = StartEditor();
  form->RectangleButton->click();
  Press(*form, QPoint(10, 10));
  Move(*form, QPoint(39, 29));  // (10, 10) to (40, 30)
  QTest::keyPress(form.get(), Qt::Key_Control);
  QVERIFY(form->moveFigureMode);
  // Held, the figure keeps its size and follows the pointer.
  Move(*form, QPoint(59, 69), Qt::LeftButton, Qt::ControlModifier);
  QCOMPARE(form->startPoint, QPoint(30, 50));
  QCOMPARE(form->endPoint, QPoint(60, 70));
  QTest::keyRelease(form.get(), Qt::Key_Control);
  QVERIFY(!form->moveFigureMode);
  // Released, the end follows the pointer again from the moved start.
  Move(*form, QPoint(79, 79));
  Release(*form, QPoint(79, 79));
  QCOMPARE(form->startPoint, QPoint(30, 50));
  QCOMPARE(form->endPoint, QPoint(80, 80));
  COMPARE_PICTURE(form->Picture(), Expected(*form, [](Canvas& c) { c.Rectangle(30, 50, 80, 80); }));
}

void TestFigure::arrowKeysMoveAnchor() {
  AppFolder folder;
  Answers answers;
  auto form = StartEditor();
  form->RectangleButton->click();
  Press(*form, QPoint(50, 60));
  Move(*form, QPoint(80, 90));
  QTest::keyClick(form.get(), Qt::Key_Up);
  QCOMPARE(form->pressPoint, QPoint(50, 0));
  QTest::keyClick(form.get(), Qt::Key_Right);
  QCOMPARE(form->pressPoint, QPoint(form->Image->width(), 0));
  QTest::keyClick(form.get(), Qt::Key_Left);
  QTest::keyClick(form.get(), Qt::Key_Down);
  QCOMPARE(form->pressPoint, QPoint(0, form->Image->height()));
  // The size text measures from the new anchor; the figure keeps its start.
  Move(*form, QPoint(80, 90));
  QCOMPARE(form->StatusBar1->Text(2), QStringLiteral("(81 X 127)"));
  QCOMPARE(form->startPoint, QPoint(50, 60));
  // Without a drag the arrows are not taken.
  Release(*form, QPoint(80, 90));
  const QPoint anchor = form->pressPoint;
  QTest::keyClick(form.get(), Qt::Key_Up);
  QCOMPARE(form->pressPoint, anchor);
}

void TestFigure::swatchLeavesOtherStepsAlone() {
  AppFolder folder;
  Answers answers;
  auto form = StartEditor();
  form->RectangleButton->click();
  Drag(*form, QPoint(30, 30), QPoint(80, 60));
  // Another command: its step hides the nudge panel.
  ChangePicture(*form, QStringLiteral("Заливка"), RGB(0, 0, 255), Rect{100, 100, 140, 140});
  QVERIFY(!form->Panel9->isVisible());
  const Bitmap before = form->Picture();
  const int step = form->currentStep;
  QTest::mouseClick(form->Shape6, Qt::LeftButton, {}, QPoint(5, 5));
  COMPARE_PICTURE(form->Picture(), before);
  QCOMPARE(form->currentStep, step);
  QVERIFY(HistoryLines(*form).contains(QStringLiteral("2. Заливка")));
}

void TestFigure::zoomedPointerUsesOnePixel() {
  AppFolder folder;
  Answers answers;
  auto form = StartEditor();
  form->zoomFactor = 3.0f;
  form->FitPictureControl();
  form->RectangleButton->click();
  Press(*form, QPoint(31, 32));  // pixel (10, 10)
  QCOMPARE(form->StatusBar1->Text(0), QStringLiteral("Начальная точка: (10, 10)"));
  Move(*form, QPoint(61, 47));  // pixel (20, 15), stepped to view (64, 50): pixel (21, 16)
  QCOMPARE(form->StatusBar1->Text(1), QStringLiteral("Позиция: (21, 17)"));
  QCOMPARE(form->StatusBar1->Text(2), QStringLiteral("(11 X 6)"));
  Release(*form, QPoint(61, 47));
  QCOMPARE(form->endPoint, QPoint(21, 16));
  COMPARE_PICTURE(form->Picture(), Expected(*form, [](Canvas& c) { c.Rectangle(10, 10, 21, 16); }));
}

void TestFigure::middleButtonPans() {
  AppFolder folder;
  Answers answers;
  auto form = StartEditor();
  form->Image->SetPicture(Bitmap(3000, 3000));
  form->FitPictureControl();
  QCoreApplication::processEvents();
  QScrollBar* h = form->ScrollBox1->horizontalScrollBar();
  QScrollBar* v = form->ScrollBox1->verticalScrollBar();
  h->setValue(500);
  v->setValue(400);
  const Bitmap before = form->Picture();
  Send(form->Image, QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, {}, QPoint(800, 700));
  QCOMPARE(form->Image->CursorIndex(), crSizeAll);
  Move(*form, QPoint(760, 690), Qt::MiddleButton);
  QCOMPARE(h->value(), 540);
  QCOMPARE(v->value(), 410);
  Send(form->Image, QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, {}, QPoint(760, 690));
  QCOMPARE(form->Image->CursorIndex(), crFigure);
  QCOMPARE(form->currentStep, 0);
  QVERIFY(form->Picture() == before);
}

void TestFigure::liveFigureRepaintsOnlyNearIt() {
  AppFolder folder;
  Answers answers;
  auto form = StartEditor();
  form->Image->SetPicture(Bitmap(2000, 1500));
  form->FitPictureControl();
  form->RectangleButton->click();
  QCoreApplication::processEvents();
  Press(*form, QPoint(20, 20));
  Move(*form, QPoint(500, 400));
  QCoreApplication::processEvents();
  PaintedArea painted;
  form->Image->installEventFilter(&painted);
  Move(*form, QPoint(504, 397));
  QCoreApplication::processEvents();
  form->Image->removeEventFilter(&painted);
  // The old and the new outline, a few pixels wide, not the 485 x 380 box.
  QVERIFY(painted.area > 0);
  QVERIFY2(painted.area < 40000, qPrintable(QString::number(painted.area)));
  QVERIFY(painted.bounds.contains(QPoint(20, 20)));
  QVERIFY(painted.bounds.contains(QPoint(504, 397)));
  Release(*form, QPoint(504, 397));
}

void TestFigure::anotherButtonTakesNoPartInADrag_data() {
  QTest::addColumn<int>("other");
  QTest::newRow("right") << int(Qt::RightButton);
  QTest::newRow("middle") << int(Qt::MiddleButton);
}

// A second button pressed and let go while the left one draws neither ends
// the drag (the live figure would stay inverted in the picture), nor starts
// a rubber band or panning, nor moves the figure's anchor.
void TestFigure::anotherButtonTakesNoPartInADrag() {
  QFETCH(int, other);
  const auto button = Qt::MouseButton(other);
  AppFolder folder;
  Answers answers;
  auto form = StartEditor();
  form->RectangleButton->click();
  form->Shape6->SetBrush(Brush::Solid(0x00C000));
  Press(*form, QPoint(20, 20));
  Move(*form, QPoint(50, 40));
  Send(form->Image, QEvent::MouseButtonPress, button, Qt::LeftButton | button, {}, QPoint(120, 100));
  Move(*form, QPoint(125, 105), Qt::LeftButton | button);
  Send(form->Image, QEvent::MouseButtonRelease, button, Qt::LeftButton, {}, QPoint(125, 105));
  QVERIFY(form->drawingActive);
  Move(*form, QPoint(90, 60));
  Release(*form, QPoint(90, 60));
  QVERIFY(!form->drawingActive);
  COMPARE_PICTURE(form->Picture(), Expected(*form, [](Canvas& c) { c.Rectangle(20, 20, 91, 61); }));
  QCOMPARE(HistoryLines(*form), (QStringList{QString(), QStringLiteral("1. Рисование")}));
  QVERIFY(form->Panel9->isVisible());
  QCOMPARE(form->ScrollBox1->horizontalScrollBar()->value(), 0);
  QCOMPARE(form->Image->CursorIndex(), crFigure);
  // The next drag of the other button is its own again.
  if (button == Qt::RightButton) {
    Send(form->Image, QEvent::MouseButtonPress, button, button, {}, QPoint(100, 100));
    QVERIFY(form->drawingActive);
    Send(form->Image, QEvent::MouseButtonRelease, button, Qt::NoButton, {}, QPoint(120, 110));
    QVERIFY(!form->drawingActive);
  } else {
    Send(form->Image, QEvent::MouseButtonPress, button, button, {}, QPoint(100, 100));
    QCOMPARE(form->Image->CursorIndex(), crSizeAll);
    Send(form->Image, QEvent::MouseButtonRelease, button, Qt::NoButton, {}, QPoint(100, 100));
  }
  answers.replies = {mrNo};
}

// The window manager may close the window while a button is held: the live
// figure, inverted over the picture, is neither saved nor left behind.
void TestFigure::closingDuringADragLeavesTheLiveFigureOut() {
  AppFolder folder;
  Answers answers;
  const QString path = folder.Path("picture.bmp");
  Bitmap original(225, 217);
  original.Fill(0x336699);
  WriteTestBmp(original, path);
  auto form = StartEditor(path);
  form->RectangleButton->click();
  Press(*form, QPoint(20, 20));
  Move(*form, QPoint(80, 60));
  answers.replies = {mrCancel};
  QVERIFY(!form->close());
  QVERIFY(!form->drawingActive);
  COMPARE_PICTURE(form->Picture(), original);
  Move(*form, QPoint(90, 70));
  Release(*form, QPoint(90, 70));
  COMPARE_PICTURE(form->Picture(), original);

  Press(*form, QPoint(30, 30));
  Move(*form, QPoint(100, 80));
  answers.replies = {mrYes};
  QVERIFY(form->close());
  COMPARE_PICTURE(ReadTestBmp(path), original);
}

// Only a left press takes the last figure up to move it: a right drag has no
// live figure, so a figure taken up by it would be gone with its step.
void TestFigure::ctrlRightPressLeavesTheLastFigure() {
  AppFolder folder;
  Answers answers;
  auto form = StartEditor();
  form->RectangleButton->click();
  Drag(*form, QPoint(20, 20), QPoint(49, 39));
  const Bitmap drawn = form->Picture();
  const QStringList lines = HistoryLines(*form);
  Send(form->Image, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, Qt::ControlModifier, QPoint(100, 100));
  Move(*form, QPoint(130, 120), Qt::RightButton, Qt::ControlModifier);
  Send(form->Image, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, Qt::ControlModifier, QPoint(130, 120));
  QVERIFY(!form->drawingActive);
  COMPARE_PICTURE(form->Picture(), drawn);
  QCOMPARE(HistoryLines(*form), lines);
  QCOMPARE(form->Image->CursorIndex(), crFigure);
  // The figure's step is still the last one: undo takes the figure away.
  form->Undo1Click(form->Undo1);
  COMPARE_PICTURE(form->Picture(), Bitmap(225, 217));
}

// A curve goes straight into the picture and cannot be drawn again: with it
// chosen, the swatch would take the last figure back and draw nothing.
void TestFigure::choosingTheCurveLeavesTheLastFigure() {
  AppFolder folder;
  Answers answers;
  auto form = StartEditor();
  form->RectangleButton->click();
  Drag(*form, QPoint(20, 20), QPoint(49, 39));
  const Bitmap drawn = form->Picture();
  QVERIFY(form->Panel9->isVisible());
  form->Curve->click();
  QVERIFY(!form->Panel9->isVisible());
  QTest::mouseClick(form->Shape6, Qt::LeftButton, {}, QPoint(5, 5));
  COMPARE_PICTURE(form->Picture(), drawn);
  QCOMPARE(HistoryLines(*form), (QStringList{QString(), QStringLiteral("1. Рисование")}));
}

KV_WINDOW_TEST_MAIN(TestFigure)
#include "test_figure.moc"
