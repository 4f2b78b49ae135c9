// The pattern fills in the window: a tile repeated from the picture's
// top-left corner, and the subtraction that takes the last step back inside
// a figure.
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>

#include "window/WindowTestSupport.h"

namespace {

// Drives the editor's window through its menu actions and synthetic mouse events, then reads the
// resulting pixels and brushes. A test picks a pattern from the fill menu, and where the result
// shows in the picture it draws a rectangle and compares the inside with the pattern. The menu's
// popup handler is called directly before an item's enabled state is first read. Every test builds
// its own editor, but the clipboard belongs to the whole process.
void Send(TFormMain& f, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint p) {
  QMouseEvent e(type, QPointF(p), QPointF(f.Image->mapToGlobal(p)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(f.Image, &e);
}

// The button states follow Qt's rules: a move has no causing button, and a release no longer lists
// the released one as held.
void DrawRectangle(TFormMain& f, QPoint from, QPoint to) {
  f.RectangleButton->click();
  Send(f, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
  Send(f, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
  Send(f, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
}

}  // namespace

class TestPatternFills : public QObject {
  Q_OBJECT
 private slots:
  void clipboardTileRepeatsFromThePictureOrigin() {
    RunningEditor editor;
    Bitmap tile(10, 10);
    // The colour depends on both x and y, so a tile shifted by one pixel on either axis fails the
    // comparison.
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) tile.SetPixel(x, y, RGB(x * 20, y * 20, 100));
    QApplication::clipboard()->setImage(tile.Image());
    editor->PopupMenu12Popup();
    QVERIFY(editor->N99->isEnabled());
    editor->N99->trigger();
    DrawRectangle(*editor, QPoint(13, 17), QPoint(58, 49));
    const Bitmap& b = editor->Picture();
    // The loops stay inside the outline. Pixel (15, 19) must be tile pixel (5, 9); a tile starting
    // at the figure's corner (13, 17) would give (2, 2).
    for (int y = 19; y < 47; ++y)
      for (int x = 15; x < 56; ++x) QCOMPARE(b.Pixel(x, y), tile.Pixel(x % 10, y % 10));
  }

  void subtractionTakesTheLastStepBackInsideTheFigure() {
    RunningEditor editor;
    editor->PopupMenu12Popup();
    QVERIFY(!editor->N91->isEnabled());
    ChangePicture(*editor, QStringLiteral("Рисование"), 0x000000, {10, 10, 60, 40});
    QVERIFY(editor->N91->isEnabled());
    editor->N91->trigger();
    // The figure is taller than the black area of rows 10 to 39 but narrower, so black must remain
    // on both sides of it.
    DrawRectangle(*editor, QPoint(20, 5), QPoint(40, 50));
    const Bitmap& b = editor->Picture();
    for (int y = 10; y < 40; ++y) {
      for (int x = 21; x < 40; ++x) QCOMPARE(b.Pixel(x, y), Colour(0xFFFFFF));
      QCOMPARE(b.Pixel(15, y), Colour(0));  // outside the figure the step stays
      QCOMPARE(b.Pixel(50, y), Colour(0));
    }
    editor->Undo1Click(editor->ToolButton14);
    editor->PopupMenu12Popup();
    QVERIFY(!editor->N91->isEnabled());
  }

  void textPatternStaysWhenTheTextChanges() {
    RunningEditor editor;
    editor->Memo1->setFocus();
    editor->Memo1->setPlainText(QStringLiteral("Ab"));
    QVERIFY(!editor->Text->isHidden());
    editor->PopupMenu12Popup();
    QVERIFY(editor->q10->isEnabled());
    editor->q10->trigger();
    // Copied by value, so the later comparisons show whether the brush's own pattern changed.
    const Bitmap made = *editor->Shape6->GetBrush().pattern;
    QVERIFY(made == editor->Text->Picture());
    editor->Memo1->setPlainText(QStringLiteral("Abcdef"));
    QVERIFY(!(editor->Text->Picture() == made));
    QVERIFY(*editor->Shape6->GetBrush().pattern == made);
    editor->N122->trigger();  // choosing it again takes the new text
    QVERIFY(*editor->Shape6->GetBrush().pattern == editor->Text->Picture());
  }

  void stencilTileKeepsItsKeyColour() {
    RunningEditor editor;
    editor->Pic->click();
    editor->PopupMenu12Popup();
    QVERIFY(editor->q9->isEnabled());
    QVERIFY(!editor->q10->isEnabled());
    editor->q9->trigger();
    const Brush brush = editor->Shape6->GetBrush();
    QCOMPARE(brush.style, BrushStyle::bsPattern);
    // Equality over the whole stencil picture means that no pixel was dropped or recoloured on the
    // way into the brush.
    QVERIFY(*brush.pattern == editor->Image3->Picture());
    // The enlarged tile sits in a separate brush, its width cut to a whole number; the shape's
    // brush keeps the original size.
    QCOMPARE(editor->scaledPatternBrush.pattern->Width(), int(editor->Image3->Picture().Width() * 2.4));
  }
};

KV_WINDOW_TEST_MAIN(TestPatternFills)
#include "test_pattern_fills.moc"
