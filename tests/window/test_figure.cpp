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
  RunningEditor editor;
  editor->RectangleButton->click();
  Press(*editor, QPoint(10, 10));
  QCOMPARE(editor->StatusBar1->Text(0), QStringLiteral("Начальная точка: (10, 10)"));
  QVERIFY(editor->Panel12->isVisible());
  Move(*editor, QPoint(14, 12));
  Move(*editor, QPoint(20, 15));
  QCOMPARE(editor->StatusBar1->Text(2), QStringLiteral("(11 X 6)"));
  QCOMPARE(editor->StatusBar1->Text(1), QStringLiteral("Позиция: (21, 16)"));
  Release(*editor, QPoint(20, 15));
  QCOMPARE(editor->startPoint, QPoint(10, 10));
  QCOMPARE(editor->endPoint, QPoint(21, 16));
  COMPARE_PICTURE(editor->Picture(), Expected(*editor, [](Canvas& c) { c.Rectangle(10, 10, 21, 16); }));
  QCOMPARE(editor->Picture().Pixel(20, 15), Colour(0));
  QCOMPARE(editor->Picture().Pixel(21, 16), Colour(0xFFFFFF));
  QVERIFY(editor->Panel9->isVisible());
  QVERIFY(!editor->Panel12->isVisible());
  QCOMPARE(editor->activeObjectKind, QStringLiteral("fig"));
  QCOMPARE(HistoryLines(*editor), QStringList({QString(), QStringLiteral("1. Рисование")}));
  QCOMPARE(editor->StatusBar1->Text(2), QString());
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
  RunningEditor editor;
  // The live figure follows the pointer unlocked; SHIFT held at the release
  // locks the committed figure, and the live one leaves no trace.
  Press(*editor, QPoint(50, 50));
  Move(*editor, pointer);
  Release(*editor, pointer, Qt::ShiftModifier);
  QCOMPARE(editor->endPoint, end);
  COMPARE_PICTURE(editor->Picture(), Expected(*editor, [&](Canvas& c) {
                    c.MoveTo(50, 50);
                    c.LineTo(end.x(), end.y());
                  }));
}

void TestFigure::axisLockTieIsHorizontal() {
  RunningEditor editor;
  editor->ButtonXY->click();
  QVERIFY(editor->ButtonXY->isChecked());
  editor->ButtonD->click();  // one lock at a time
  QVERIFY(!editor->ButtonXY->isChecked());
  editor->ButtonXY->click();
  QVERIFY(!editor->ButtonD->isChecked());
  Drag(*editor, QPoint(0, 0), QPoint(10, 10));
  QCOMPARE(editor->endPoint, QPoint(11, 0));
  COMPARE_PICTURE(editor->Picture(), Expected(*editor, [](Canvas& c) {
                    c.MoveTo(0, 0);
                    c.LineTo(11, 0);
                  }));
}

void TestFigure::escapeRestoresPicture() {
  RunningEditor editor;
  editor->EllipseButton->click();
  Drag(*editor, QPoint(5, 5), QPoint(60, 40));
  const Bitmap before = editor->Picture();
  Press(*editor, QPoint(30, 30));
  Move(*editor, QPoint(90, 70));
  QVERIFY(!(editor->Picture() == before));
  QTest::keyClick(editor.form.get(), Qt::Key_Escape);
  QVERIFY(!editor->drawingActive);
  COMPARE_PICTURE(editor->Picture(), before);
  // The step of the press can be redone; its line stays.
  QVERIFY(editor->currentStep < editor->topStep);
  QVERIFY(HistoryLines(*editor).contains(QStringLiteral("2. Рисование")));
  // The release that follows draws nothing.
  Release(*editor, QPoint(90, 70));
  COMPARE_PICTURE(editor->Picture(), before);
}

void TestFigure::keysDuringARightDragLeaveTheLastFigure_data() {
  QTest::addColumn<int>("key");
  QTest::newRow("ESC") << int(Qt::Key_Escape);
  QTest::newRow("ENTER") << int(Qt::Key_Return);
}

void TestFigure::keysDuringARightDragLeaveTheLastFigure() {
  QFETCH(int, key);
  RunningEditor editor;
  editor->RectangleButton->click();
  Drag(*editor, QPoint(5, 5), QPoint(60, 40));
  const Bitmap drawn = editor->Picture();
  const QStringList lines = HistoryLines(*editor);
  const int step = editor->currentStep, top = editor->topStep;
  // A right drag records no step and draws no figure: the key has nothing
  // of its own to take back or to copy.
  Send(editor->Image, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {}, QPoint(100, 100));
  Move(*editor, QPoint(130, 120), Qt::RightButton);
  QTest::keyClick(editor.form.get(), Qt::Key(key));
  Send(editor->Image, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, {}, QPoint(130, 120));
  COMPARE_PICTURE(editor->Picture(), drawn);
  QCOMPARE(HistoryLines(*editor), lines);
  QCOMPARE(editor->currentStep, step);
  QCOMPARE(editor->topStep, top);
  QVERIFY(!editor->drawingActive);
}

void TestFigure::enterCommitsCopiesWhileDragging() {
  RunningEditor editor;
  editor->RectangleButton->click();
  const QPoint ends[] = {QPoint(40, 30), QPoint(70, 50), QPoint(100, 90), QPoint(130, 120)};
  Press(*editor, QPoint(10, 10));
  for (int i = 0; i < 3; ++i) {
    Move(*editor, ends[i]);
    QTest::keyClick(editor.form.get(), Qt::Key_Return);
    QVERIFY(editor->drawingActive);
  }
  Move(*editor, ends[3]);
  // Three copies in the picture, the live figure inverted over them.
  auto copies = [&](Canvas& c, int n) {
    for (int i = 0; i < n; ++i) c.Rectangle(10, 10, ends[i].x() + 1, ends[i].y() + 1);
  };
  const Bitmap three = Expected(*editor, [&](Canvas& c) { copies(c, 3); });
  Bitmap live = three;
  {
    Canvas c(live);
    c.brush = Brush::Clear();
    c.pen.width = editor->PenWidth->value();
    c.pen.mode = PenMode::pmNotXor;
    c.Rectangle(10, 10, ends[3].x() + 1, ends[3].y() + 1);
  }
  COMPARE_PICTURE(editor->Picture(), live);
  Release(*editor, ends[3]);
  COMPARE_PICTURE(editor->Picture(), Expected(*editor, [&](Canvas& c) { copies(c, 4); }));
}

void TestFigure::escapeAfterEnterKeepsTheCopies() {
  RunningEditor editor;
  editor->RectangleButton->click();
  DragWithEnterCopies(*editor, QPoint(10, 10), {QPoint(40, 30), QPoint(70, 50)}, QPoint(100, 90));
  // ESC gives up the live figure only: both copies stay.
  QTest::keyClick(editor.form.get(), Qt::Key_Escape);
  QVERIFY(!editor->drawingActive);
  COMPARE_PICTURE(editor->Picture(), Expected(*editor, [](Canvas& c) {
                    c.Rectangle(10, 10, 41, 31);
                    c.Rectangle(10, 10, 71, 51);
                  }));
  // Undo takes the copies back one by one.
  editor->Undo1Click(editor->ToolButton14);
  COMPARE_PICTURE(editor->Picture(), Expected(*editor, [](Canvas& c) { c.Rectangle(10, 10, 41, 31); }));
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
  RunningEditor editor;
  editor->LineButton->click();
  DragWithEnterCopies(*editor, QPoint(10, 10), {QPoint(40, 30), QPoint(70, 50)}, QPoint(100, 90));
  Release(*editor, QPoint(100, 90));
  QVERIFY(editor->Panel9->isVisible());
  Bitmap copies(225, 217);
  {
    Canvas c(copies);
    c.pen = editor->currentPen;
    c.MoveTo(10, 10);
    c.LineTo(41, 31);
    c.MoveTo(10, 10);
    c.LineTo(71, 51);
  }
  editor->PenWidth->setValue(3);
  switch (action) {
    case 0: editor->UpDown9->Press(UpDownDirection::Up); break;
    case 1: editor->UpDown5->Press(UpDownDirection::Up); break;
    case 2: QTest::mouseClick(editor->Shape6, Qt::LeftButton, {}, QPoint(5, 5)); break;
    case 3: editor->ToolButton15->click(); break;
  }
  // Only the last figure moves and takes the new pen; both copies stay as
  // they were drawn.
  const QPoint s = QPoint(10, 10) + shift, e = QPoint(101, 91) + shift;
  COMPARE_PICTURE(editor->Picture(),
                  Expected(*editor,
                           [&](Canvas& c) {
                             c.MoveTo(s.x(), s.y());
                             c.LineTo(e.x(), e.y());
                           },
                           &copies));
  // Undo takes the last figure away and leaves the copies.
  editor->Undo1Click(editor->ToolButton14);
  COMPARE_PICTURE(editor->Picture(), copies);
}

void TestFigure::nudgesMoveOneFigure() {
  RunningEditor editor;
  editor->RectangleButton->click();
  Drag(*editor, QPoint(20, 20), QPoint(50, 40));
  for (int i = 0; i < 5; ++i) editor->UpDown5->Press(UpDownDirection::Up);
  editor->UpDown9->Press(UpDownDirection::Down);
  QCOMPARE(editor->startPoint, QPoint(19, 15));
  QCOMPARE(editor->endPoint, QPoint(50, 36));
  COMPARE_PICTURE(editor->Picture(), Expected(*editor, [](Canvas& c) { c.Rectangle(19, 15, 50, 36); }));
  QVERIFY(editor->Panel9->isVisible());
  // The re-render takes the figure's own line out of the list; undo still
  // takes the figure back.
  QVERIFY(!HistoryLines(*editor).contains(QStringLiteral("1. Рисование")));
  editor->Undo1Click(editor->ToolButton14);
  COMPARE_PICTURE(editor->Picture(), Bitmap(225, 217));
}

void TestFigure::threeFiguresUndoneByTheKeys() {
  RunningEditor editor;
  editor->RectangleButton->click();
  Drag(*editor, QPoint(10, 10), QPoint(30, 30));
  editor->EllipseButton->click();
  Drag(*editor, QPoint(50, 10), QPoint(80, 40));
  editor->LineButton->click();
  Drag(*editor, QPoint(10, 100), QPoint(120, 150));
  // The keys reach the menu items while the picture has the focus.
  editor->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(editor.form.get()));
  editor->ScrollBox1->setFocus();
  QTest::keyClick(editor->ScrollBox1, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(editor->ScrollBox1, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(editor->StatusBar1->Text(5), QStringLiteral("<-- 1  История  2 -->"));
  const Bitmap one = Expected(*editor, [](Canvas& c) { c.Rectangle(10, 10, 31, 31); });
  COMPARE_PICTURE(editor->Picture(), one);
  QTest::keyClick(editor->ScrollBox1, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
  COMPARE_PICTURE(editor->Picture(), Expected(*editor, [](Canvas& c) { c.Ellipse(50, 10, 81, 41); }, &one));
  QCOMPARE(editor->StatusBar1->Text(5), QStringLiteral("<-- 2  История  1 -->"));
  QVERIFY(editor->Memo1->toPlainText().isEmpty());
}

void TestFigure::undoWaitsForTheEndOfADrag() {
  RunningEditor editor;
  editor->RectangleButton->click();
  Drag(*editor, QPoint(10, 10), QPoint(30, 30));
  const Bitmap first = editor->Picture();
  Press(*editor, QPoint(50, 50));
  Move(*editor, QPoint(80, 70));
  const int step = editor->currentStep;
  // Ctrl+Z or Ctrl+S in the middle of a drag: nothing but a beep, and the figure
  // ends as it would have.
  editor->Undo1->trigger();
  editor->Redo->setEnabled(true);
  editor->Redo->trigger();
  // Nor is the picture saved with the live figure in it.
  editor->pictureFileName = editor.folder.Path("drag.bmp");
  editor->Save1->trigger();
  QVERIFY(!QFileInfo::exists(editor.folder.Path("drag.bmp")));
  QCOMPARE(editor.answers.beeps, 3);
  QCOMPARE(editor->currentStep, step);
  Move(*editor, QPoint(90, 80));
  Release(*editor, QPoint(90, 80));
  COMPARE_PICTURE(editor->Picture(), Expected(*editor, [](Canvas& c) { c.Rectangle(50, 50, 91, 81); }, &first));
  editor->Undo1->trigger();
  COMPARE_PICTURE(editor->Picture(), first);
}

void TestFigure::swatchReRendersWithNewPen() {
  RunningEditor editor;
  editor->RectangleButton->click();
  Drag(*editor, QPoint(30, 30), QPoint(80, 60));
  editor->PenWidth->setValue(5);
  QCOMPARE(editor->Shape6->GetPen().width, 5);
  QTest::mouseClick(editor->Shape6, Qt::LeftButton, {}, QPoint(5, 5));
  COMPARE_PICTURE(editor->Picture(), Expected(*editor, [](Canvas& c) { c.Rectangle(30, 30, 81, 61); }));
  QCOMPARE(editor->currentPen.width, 5);
  QVERIFY(editor->Panel9->isVisible());
  QVERIFY(!editor->drawingActive);
  // The re-open button draws it once more, in the same place.
  editor->ToolButton15->click();
  COMPARE_PICTURE(editor->Picture(), Expected(*editor, [](Canvas& c) { c.Rectangle(30, 30, 81, 61); }));
}

void TestFigure::samePixelTakesStepBack() {
  RunningEditor editor;
  editor->RectangleButton->click();
  Press(*editor, QPoint(40, 40));
  Release(*editor, QPoint(40, 40));
  QVERIFY(!editor->Panel9->isVisible());
  QVERIFY(!editor->drawingActive);
  QVERIFY(editor->currentStep < editor->topStep);  // the press's step was taken back
  COMPARE_PICTURE(editor->Picture(), Expected(*editor, [](Canvas& c) { c.Rectangle(40, 40, 40, 40); }));
}

void TestFigure::curveSegmentBySegment_data() {
  QTest::addColumn<bool>("closed");
  QTest::newRow("open") << false;
  QTest::newRow("closed") << true;
}

void TestFigure::curveSegmentBySegment() {
  QFETCH(bool, closed);
  RunningEditor editor;
  editor->Curve->click();
  editor->closeCurve->setChecked(closed);
  editor->PenWidth->setValue(2);
  Press(*editor, QPoint(10, 10));
  // Each move draws one piece straight into the picture.
  Move(*editor, QPoint(40, 10));
  COMPARE_PICTURE(editor->Picture(), Expected(*editor, [](Canvas& c) {
                    c.MoveTo(10, 10);
                    c.LineTo(41, 10);
                  }));
  Move(*editor, QPoint(40, 40));
  Move(*editor, QPoint(10, 40));
  Release(*editor, QPoint(10, 40));
  COMPARE_PICTURE(editor->Picture(), Expected(*editor, [&](Canvas& c) {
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
  QVERIFY(!editor->Panel9->isVisible());
  QCOMPARE(HistoryLines(*editor), QStringList({QString(), QStringLiteral("1. Рисование")}));
}

void TestFigure::ctrlPressMovesLastFigure() {
  RunningEditor editor;
  editor->RectangleButton->click();
  Drag(*editor, QPoint(20, 20), QPoint(49, 39));  // (20, 20) to (50, 40)
  editor->UpDown5->Press(UpDownDirection::Down);   // (20, 21) to (50, 41)
  // CTRL+press takes the figure back up; dragging moves it, size kept,
  // its end following the pointer.
  Press(*editor, QPoint(50, 41), Qt::ControlModifier);
  QVERIFY(editor->moveFigureMode);
  Move(*editor, QPoint(79, 60));
  Release(*editor, QPoint(79, 60));
  QCOMPARE(editor->endPoint, QPoint(80, 61));
  QCOMPARE(editor->startPoint, QPoint(50, 41));
  COMPARE_PICTURE(editor->Picture(), Expected(*editor, [](Canvas& c) { c.Rectangle(50, 41, 80, 61); }));
  QVERIFY(editor->Panel9->isVisible());
}

void TestFigure::escapeAfterCtrlPressPutsTheFigureBack_data() {
  QTest::addColumn<bool>("moved");
  QTest::newRow("before a move") << false;
  QTest::newRow("after a move") << true;
}

void TestFigure::escapeAfterCtrlPressPutsTheFigureBack() {
  QFETCH(bool, moved);
  RunningEditor editor;
  editor->RectangleButton->click();
  Drag(*editor, QPoint(20, 20), QPoint(49, 39));  // (20, 20) to (50, 40)
  const Bitmap drawn = editor->Picture();
  // Moving the figure with CTRL and giving up with ESC leaves it where it
  // was, with no trace of the move and still adjustable.
  Press(*editor, QPoint(50, 40), Qt::ControlModifier);
  if (moved) Move(*editor, QPoint(90, 70), Qt::LeftButton, Qt::ControlModifier);
  QTest::keyClick(editor.form.get(), Qt::Key_Escape);
  Release(*editor, moved ? QPoint(90, 70) : QPoint(50, 40));
  QVERIFY(!editor->drawingActive);
  COMPARE_PICTURE(editor->Picture(), drawn);
  QCOMPARE(editor->startPoint, QPoint(20, 20));
  QCOMPARE(editor->endPoint, QPoint(50, 40));
  QVERIFY(editor->Panel9->isVisible());
  // A nudge still moves that one figure.
  editor->UpDown9->Press(UpDownDirection::Up);
  COMPARE_PICTURE(editor->Picture(), Expected(*editor, [](Canvas& c) { c.Rectangle(21, 20, 51, 40); }));
}

void TestFigure::ctrlKeyMovesLiveFigure() {
  RunningEditor editor;
  editor->RectangleButton->click();
  Press(*editor, QPoint(10, 10));
  Move(*editor, QPoint(39, 29));  // (10, 10) to (40, 30)
  QTest::keyPress(editor.form.get(), Qt::Key_Control);
  QVERIFY(editor->moveFigureMode);
  // Held, the figure keeps its size and follows the pointer.
  Move(*editor, QPoint(59, 69), Qt::LeftButton, Qt::ControlModifier);
  QCOMPARE(editor->startPoint, QPoint(30, 50));
  QCOMPARE(editor->endPoint, QPoint(60, 70));
  QTest::keyRelease(editor.form.get(), Qt::Key_Control);
  QVERIFY(!editor->moveFigureMode);
  // Released, the end follows the pointer again from the moved start.
  Move(*editor, QPoint(79, 79));
  Release(*editor, QPoint(79, 79));
  QCOMPARE(editor->startPoint, QPoint(30, 50));
  QCOMPARE(editor->endPoint, QPoint(80, 80));
  COMPARE_PICTURE(editor->Picture(), Expected(*editor, [](Canvas& c) { c.Rectangle(30, 50, 80, 80); }));
}

void TestFigure::arrowKeysMoveAnchor() {
  RunningEditor editor;
  editor->RectangleButton->click();
  Press(*editor, QPoint(50, 60));
  Move(*editor, QPoint(80, 90));
  QTest::keyClick(editor.form.get(), Qt::Key_Up);
  QCOMPARE(editor->pressPoint, QPoint(50, 0));
  QTest::keyClick(editor.form.get(), Qt::Key_Right);
  QCOMPARE(editor->pressPoint, QPoint(editor->Image->width(), 0));
  QTest::keyClick(editor.form.get(), Qt::Key_Left);
  QTest::keyClick(editor.form.get(), Qt::Key_Down);
  QCOMPARE(editor->pressPoint, QPoint(0, editor->Image->height()));
  // The size text measures from the new anchor; the figure keeps its start.
  Move(*editor, QPoint(80, 90));
  QCOMPARE(editor->StatusBar1->Text(2), QStringLiteral("(81 X 127)"));
  QCOMPARE(editor->startPoint, QPoint(50, 60));
  // Without a drag the arrows are not taken.
  Release(*editor, QPoint(80, 90));
  const QPoint anchor = editor->pressPoint;
  QTest::keyClick(editor.form.get(), Qt::Key_Up);
  QCOMPARE(editor->pressPoint, anchor);
}

void TestFigure::swatchLeavesOtherStepsAlone() {
  RunningEditor editor;
  editor->RectangleButton->click();
  Drag(*editor, QPoint(30, 30), QPoint(80, 60));
  // Another command: its step hides the nudge panel.
  ChangePicture(*editor, QStringLiteral("Заливка"), RGB(0, 0, 255), Rect{100, 100, 140, 140});
  QVERIFY(!editor->Panel9->isVisible());
  const Bitmap before = editor->Picture();
  const int step = editor->currentStep;
  QTest::mouseClick(editor->Shape6, Qt::LeftButton, {}, QPoint(5, 5));
  COMPARE_PICTURE(editor->Picture(), before);
  QCOMPARE(editor->currentStep, step);
  QVERIFY(HistoryLines(*editor).contains(QStringLiteral("2. Заливка")));
}

void TestFigure::zoomedPointerUsesOnePixel() {
  RunningEditor editor;
  editor->zoomFactor = 3.0f;
  editor->FitPictureControl();
  editor->RectangleButton->click();
  Press(*editor, QPoint(31, 32));  // pixel (10, 10)
  QCOMPARE(editor->StatusBar1->Text(0), QStringLiteral("Начальная точка: (10, 10)"));
  Move(*editor, QPoint(61, 47));  // pixel (20, 15), stepped to view (64, 50): pixel (21, 16)
  QCOMPARE(editor->StatusBar1->Text(1), QStringLiteral("Позиция: (21, 17)"));
  QCOMPARE(editor->StatusBar1->Text(2), QStringLiteral("(11 X 6)"));
  Release(*editor, QPoint(61, 47));
  QCOMPARE(editor->endPoint, QPoint(21, 16));
  COMPARE_PICTURE(editor->Picture(), Expected(*editor, [](Canvas& c) { c.Rectangle(10, 10, 21, 16); }));
}

void TestFigure::middleButtonPans() {
  RunningEditor editor;
  editor->Image->SetPicture(Bitmap(3000, 3000));
  editor->FitPictureControl();
  QCoreApplication::processEvents();
  QScrollBar* h = editor->ScrollBox1->horizontalScrollBar();
  QScrollBar* v = editor->ScrollBox1->verticalScrollBar();
  h->setValue(500);
  v->setValue(400);
  const Bitmap before = editor->Picture();
  Send(editor->Image, QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, {}, QPoint(800, 700));
  QCOMPARE(editor->Image->CursorIndex(), crSizeAll);
  Move(*editor, QPoint(760, 690), Qt::MiddleButton);
  QCOMPARE(h->value(), 540);
  QCOMPARE(v->value(), 410);
  Send(editor->Image, QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, {}, QPoint(760, 690));
  QCOMPARE(editor->Image->CursorIndex(), crFigure);
  QCOMPARE(editor->currentStep, 0);
  QVERIFY(editor->Picture() == before);
}

void TestFigure::liveFigureRepaintsOnlyNearIt() {
  RunningEditor editor;
  editor->Image->SetPicture(Bitmap(2000, 1500));
  editor->FitPictureControl();
  editor->RectangleButton->click();
  QCoreApplication::processEvents();
  Press(*editor, QPoint(20, 20));
  Move(*editor, QPoint(500, 400));
  QCoreApplication::processEvents();
  PaintedArea painted;
  editor->Image->installEventFilter(&painted);
  Move(*editor, QPoint(504, 397));
  QCoreApplication::processEvents();
  editor->Image->removeEventFilter(&painted);
  // The old and the new outline, a few pixels wide, not the 485 x 380 box.
  QVERIFY(painted.area > 0);
  QVERIFY2(painted.area < 40000, qPrintable(QString::number(painted.area)));
  QVERIFY(painted.bounds.contains(QPoint(20, 20)));
  QVERIFY(painted.bounds.contains(QPoint(504, 397)));
  Release(*editor, QPoint(504, 397));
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
  RunningEditor editor;
  editor->RectangleButton->click();
  editor->Shape6->SetBrush(Brush::Solid(0x00C000));
  Press(*editor, QPoint(20, 20));
  Move(*editor, QPoint(50, 40));
  Send(editor->Image, QEvent::MouseButtonPress, button, Qt::LeftButton | button, {}, QPoint(120, 100));
  Move(*editor, QPoint(125, 105), Qt::LeftButton | button);
  Send(editor->Image, QEvent::MouseButtonRelease, button, Qt::LeftButton, {}, QPoint(125, 105));
  QVERIFY(editor->drawingActive);
  Move(*editor, QPoint(90, 60));
  Release(*editor, QPoint(90, 60));
  QVERIFY(!editor->drawingActive);
  COMPARE_PICTURE(editor->Picture(), Expected(*editor, [](Canvas& c) { c.Rectangle(20, 20, 91, 61); }));
  QCOMPARE(HistoryLines(*editor), (QStringList{QString(), QStringLiteral("1. Рисование")}));
  QVERIFY(editor->Panel9->isVisible());
  QCOMPARE(editor->ScrollBox1->horizontalScrollBar()->value(), 0);
  QCOMPARE(editor->Image->CursorIndex(), crFigure);
  // The next drag of the other button is its own again.
  if (button == Qt::RightButton) {
    Send(editor->Image, QEvent::MouseButtonPress, button, button, {}, QPoint(100, 100));
    QVERIFY(editor->drawingActive);
    Send(editor->Image, QEvent::MouseButtonRelease, button, Qt::NoButton, {}, QPoint(120, 110));
    QVERIFY(!editor->drawingActive);
  } else {
    Send(editor->Image, QEvent::MouseButtonPress, button, button, {}, QPoint(100, 100));
    QCOMPARE(editor->Image->CursorIndex(), crSizeAll);
    Send(editor->Image, QEvent::MouseButtonRelease, button, Qt::NoButton, {}, QPoint(100, 100));
  }
  editor.answers.replies = {mrNo};
}

// The window manager may close the window while a button is held: the live
// figure, inverted over the picture, is neither saved nor left behind.
void TestFigure::closingDuringADragLeavesTheLiveFigureOut() {
  RunningEditor editor(kStartLater);
  const QString path = editor.folder.Path("picture.bmp");
  Bitmap original(225, 217);
  original.Fill(0x336699);
  WriteTestBmp(original, path);
  editor.Start(path);
  editor->RectangleButton->click();
  Press(*editor, QPoint(20, 20));
  Move(*editor, QPoint(80, 60));
  editor.answers.replies = {mrCancel};
  QVERIFY(!editor->close());
  QVERIFY(!editor->drawingActive);
  COMPARE_PICTURE(editor->Picture(), original);
  Move(*editor, QPoint(90, 70));
  Release(*editor, QPoint(90, 70));
  COMPARE_PICTURE(editor->Picture(), original);

  Press(*editor, QPoint(30, 30));
  Move(*editor, QPoint(100, 80));
  editor.answers.replies = {mrYes};
  QVERIFY(editor->close());
  COMPARE_PICTURE(ReadTestBmp(path), original);
}

// Only a left press takes the last figure up to move it: a right drag has no
// live figure, so a figure taken up by it would be gone with its step.
void TestFigure::ctrlRightPressLeavesTheLastFigure() {
  RunningEditor editor;
  editor->RectangleButton->click();
  Drag(*editor, QPoint(20, 20), QPoint(49, 39));
  const Bitmap drawn = editor->Picture();
  const QStringList lines = HistoryLines(*editor);
  Send(editor->Image, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, Qt::ControlModifier,
       QPoint(100, 100));
  Move(*editor, QPoint(130, 120), Qt::RightButton, Qt::ControlModifier);
  Send(editor->Image, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, Qt::ControlModifier, QPoint(130, 120));
  QVERIFY(!editor->drawingActive);
  COMPARE_PICTURE(editor->Picture(), drawn);
  QCOMPARE(HistoryLines(*editor), lines);
  QCOMPARE(editor->Image->CursorIndex(), crFigure);
  // The figure's step is still the last one: undo takes the figure away.
  editor->Undo1Click(editor->Undo1);
  COMPARE_PICTURE(editor->Picture(), Bitmap(225, 217));
}

// A curve goes straight into the picture and cannot be drawn again: with it
// chosen, the swatch would take the last figure back and draw nothing.
void TestFigure::choosingTheCurveLeavesTheLastFigure() {
  RunningEditor editor;
  editor->RectangleButton->click();
  Drag(*editor, QPoint(20, 20), QPoint(49, 39));
  const Bitmap drawn = editor->Picture();
  QVERIFY(editor->Panel9->isVisible());
  editor->Curve->click();
  QVERIFY(!editor->Panel9->isVisible());
  QTest::mouseClick(editor->Shape6, Qt::LeftButton, {}, QPoint(5, 5));
  COMPARE_PICTURE(editor->Picture(), drawn);
  QCOMPARE(HistoryLines(*editor), (QStringList{QString(), QStringLiteral("1. Рисование")}));
}

KV_WINDOW_TEST_MAIN(TestFigure)
#include "test_figure.moc"
