// The text object in the real window: the preview, the toolbar's
// settings, the insertion and the list of earlier texts.
#include <QApplication>
#include "platform/FaceBoxes.h"
#include <QMouseEvent>

#include "objects/engine/TextLayout.h"
#include "window/WindowTestSupport.h"

namespace {

void Type(TFormMain& f, const QString& text) {
  f.Memo1->setFocus();
  f.Memo1->setPlainText(text);
}

// The pixels of a bitmap that are not the colour.
int CountNot(const Bitmap& b, Colour c) {
  int n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) n += b.Pixel(x, y) != c;
  return n;
}

void Send(QWidget* w, QEvent::Type type, Qt::MouseButtons buttons, QPoint p) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// A left drag on the work area, in its own coordinates (a click when it ends where it began).
void DragOnWorkArea(TFormMain& f, QPoint from, QPoint to) {
  Send(f.workArea, QEvent::MouseButtonPress, Qt::LeftButton, from);
  Send(f.workArea, QEvent::MouseMove, Qt::LeftButton, to);
  Send(f.workArea, QEvent::MouseButtonRelease, Qt::NoButton, to);
}

Rect InkBounds(const Bitmap& b, Colour ink) {
  Rect r{b.Width(), b.Height(), 0, 0};
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) == ink) r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1), std::max(r.bottom, y + 1)};
  return r;
}

}  // namespace

class TestTextWindow : public QObject {
  Q_OBJECT
 private slots:
  void previewIsTheTextsBox();
  void turnedPreviewRisesFromTheLowerLeft();
  void toolbarSettingsReachTheFont();
  void insertionDrawsAndListsTheTextOnce();
  void opaqueBackgroundWarnsOnEqualColours();
  void colourChangesRenderThePreviewAgain();
  void choosingAFigureToolHidesThePreview();
  void aClickOnTheEmptyAreaHidesThePreview();
};

void TestTextWindow::previewIsTheTextsBox() {
  RunningEditor editor;
  TFormMain& f = *editor;
  f.SetFillColour(0x000000);
  Type(f, QStringLiteral("Korvelin"));
  QVERIFY(!f.Text->isHidden());
  QCOMPARE(f.textLogFont.height, 18);
  QCOMPARE(f.textLogFont.charSet, 1);
  Canvas measure(f.temp1);
  measure.font = objects::CanvasFont(f.textLogFont, 0);
  const int W = measure.TextWidth(QStringLiteral("Korvelin"));
  QCOMPARE(f.Text->Picture().Width(), W);
  QCOMPARE(f.Text->Picture().Height(), 18);
  // The background is the transparent key; the text is in the fill colour.
  QCOMPARE(f.Text->TransparentKey(), std::optional<Colour>(Colour(0xFFFFF9)));
  QCOMPARE(f.Text->Picture().Pixel(0, 0), Colour(0xFFFFF9));
  QVERIFY(CountNot(f.Text->Picture(), 0xFFFFF9) > 20);
  // At 200 % the preview shows twice the size.
  f.zoomFactor = 2.0f;
  f.ApplyZoom();
  QCOMPARE(f.Text->size(), QSize(2 * W, 36));
}

void TestTextWindow::turnedPreviewRisesFromTheLowerLeft() {
  RunningEditor editor;
  TFormMain& f = *editor;
  f.SetFillColour(0x000000);
  f.SIZE->setValue(30);
  Type(f, QStringLiteral("HHHHHHHH"));
  const Bitmap flat = f.Text->Picture();
  f.an->setValue(45);
  const Bitmap& turned = f.Text->Picture();
  const objects::TextBox box = objects::LayOutText(flat.Width(), flat.Height(), 45);
  QCOMPARE(QSize(turned.Width(), turned.Height()), box.size);
  // The ink runs from the lower left up to the upper right: the other two
  // corners stay clear.
  const int w = turned.Width(), h = turned.Height();
  auto inkIn = [&](int x0, int y0) {
    int n = 0;
    for (int y = y0; y < y0 + h / 4; ++y)
      for (int x = x0; x < x0 + w / 4; ++x) n += turned.Pixel(x, y) == 0x000000;
    return n;
  };
  QVERIFY(inkIn(0, h - h / 4) > 0);
  QVERIFY(inkIn(w - w / 4, 0) > 0);
  QCOMPARE(inkIn(0, 0), 0);
  QCOMPARE(inkIn(w - w / 4, h - h / 4), 0);
  // The direction items set the angle.
  f.N66->trigger();
  QCOMPARE(f.an->value(), -90);
  QCOMPARE(f.textLogFont.escapement, -900);
  f.N65->trigger();
  QCOMPARE(f.an->value(), 0);
}

void TestTextWindow::toolbarSettingsReachTheFont() {
  RunningEditor editor;
  TFormMain& f = *editor;
  Type(f, QStringLiteral("abc"));
  f.SIZE->setValue(20);
  f.stretch->click();
  QVERIFY(f.UpDAction->isVisible());
  QTRY_VERIFY(f.UpD->isVisibleTo(f.ToolBar3));  // once the toolbar is laid out again
  QCOMPARE(f.textLogFont.height, 30);
  QCOMPARE(f.textLogFont.width, 20);
  f.UpD->Press(UpDownDirection::Up);
  QCOMPARE(f.stretchFactor, 0.7f + 0.05f);
  f.stretch->click();
  QCOMPARE(f.textLogFont.width, 0);
  // Boldness: down is bold (or semi-bold), up is 200.
  f.Bold->click();
  QCOMPARE(f.textLogFont.weight, 700);
  f.Bold->click();
  QCOMPARE(f.textLogFont.weight, 200);
  f.N46->trigger();
  QCOMPARE(f.textLogFont.weight, 600);
  QVERIFY(f.Bold->isChecked());
  QCOMPARE(f.Bold->toolTip(), QStringLiteral("Полужирный"));
  f.Ital->click();
  QVERIFY(f.textLogFont.italic);
  // The size by tens keeps its own position.
  f.UpDown1->Press(UpDownDirection::Up);
  QCOMPARE(f.SIZE->value(), 22);
  // Dragging the label "Размер" sideways changes the size; a double click sets 12.
  QTest::mousePress(f.SizeLabel, Qt::LeftButton, {}, QPoint(5, 5));
  QMouseEvent drag(QEvent::MouseMove, QPointF(10, 5), QPointF(f.SizeLabel->mapToGlobal(QPoint(10, 5))), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(f.SizeLabel, &drag);
  QCOMPARE(f.SIZE->value(), 27);
  QTest::mouseDClick(f.SizeLabel, Qt::LeftButton);
  QCOMPARE(f.SIZE->value(), 12);
  // Capitals and small letters.
  f.N15->trigger();
  QCOMPARE(f.Memo1->toPlainText(), QStringLiteral("ABC"));
  f.N17->trigger();
  QCOMPARE(f.Memo1->toPlainText(), QStringLiteral("abc"));
}

void TestTextWindow::insertionDrawsAndListsTheTextOnce() {
  RunningEditor editor;
  TFormMain& f = *editor;
  f.SetFillColour(0x0000FF);
  Type(f, QStringLiteral("Текст"));
  f.Text->move(40, 30);
  f.textPosition = QPoint(40, 30);
  f.TextDblClick(f.Text);
  QCOMPARE(f.undobox->item(f.undobox->count() - 1)->text(), QStringLiteral("1. Текст: Текст"));
  const Rect ink = InkBounds(f.Picture(), 0x0000FF);
  QVERIFY(!ink.IsEmpty());
  QVERIFY(ink.left >= 40 && ink.top >= 30 && ink.bottom <= 30 + 18);
  QCOMPARE(f.insertPoint, QPoint(40, 30));
  QCOMPARE(f.activeObjectKind, QStringLiteral("txt"));
  // The same pixels as the preview showed.
  const Bitmap& preview = f.Text->Picture();
  for (int y = 0; y < preview.Height(); ++y)
    for (int x = 0; x < preview.Width(); ++x)
      QCOMPARE(f.Picture().Pixel(40 + x, 30 + y) == 0x0000FF, preview.Pixel(x, y) == 0x0000FF);
  f.TextDblClick(f.Text);
  QCOMPARE(f.memo1Items, QStringList{QStringLiteral("Текст")});
  // Without cloning the preview goes and the field empties.
  f.N14->setChecked(false);
  f.TextDblClick(f.Text);
  QVERIFY(f.Text->isHidden());
  QVERIFY(f.Memo1->toPlainText().isEmpty());
  QCOMPARE(f.memo1Items.size(), 1);
  // An empty text is recorded and never listed.
  f.TextDblClick(f.Text);
  QCOMPARE(f.undobox->item(f.undobox->count() - 1)->text(), QStringLiteral("4. Текст: "));
  QCOMPARE(f.memo1Items.size(), 1);
}

void TestTextWindow::opaqueBackgroundWarnsOnEqualColours() {
  RunningEditor editor;
  TFormMain& f = *editor;
  f.SetFillColour(0x123456);
  f.SetLineColour(0x123456);
  Type(f, QStringLiteral("x"));
  f.N54->trigger();
  QCOMPARE(editor.answers.messages.size(), 1);
  QCOMPARE(editor.answers.messages[0].text, QStringLiteral(" Текст не будет виден, т. к. цвета текста и фона совпадают."));
  QCOMPARE(editor.answers.messages[0].caption, QStringLiteral("Предупреждение"));
  QCOMPARE(f.Text->TransparentKey(), std::nullopt);
  QCOMPARE(CountNot(f.Text->Picture(), 0x123456), 0);
}

void TestTextWindow::colourChangesRenderThePreviewAgain() {
  RunningEditor editor;
  TFormMain& f = *editor;
  f.SetFillColour(0x000000);
  f.SetLineColour(0x00FF00);
  Type(f, QStringLiteral("HHH"));
  f.N54->trigger();  // the opaque background shows the line colour
  QCOMPARE(f.Text->Picture().Pixel(0, 0), Colour(0x00FF00));
  const int all = f.Text->Picture().Width() * f.Text->Picture().Height();
  f.SetFillColour(0x0000FF);
  QVERIFY(CountNot(f.Text->Picture(), 0x0000FF) < all);  // red ink
  QCOMPARE(CountNot(f.Text->Picture(), 0x000000), all);  // no black ink left
  f.SetLineColour(0xFF0000);
  QCOMPARE(f.Text->Picture().Pixel(0, 0), Colour(0xFF0000));
  // A hidden preview stays hidden.
  f.Text->hide();
  f.SetFillColour(0x00FFFF);
  QVERIFY(f.Text->isHidden());
}

void TestTextWindow::choosingAFigureToolHidesThePreview() {
  RunningEditor editor;
  TFormMain& f = *editor;
  for (QToolButton* tool : {f.RectangleButton, f.LineButton, f.Fill}) {
    Type(f, QStringLiteral("x"));
    QVERIFY(!f.Text->isHidden());
    tool->click();
    QVERIFY2(f.Text->isHidden(), qPrintable(tool->objectName()));
  }
}

// A click on the grey area beside the picture cancels the preview, with
// any tool; a drag there is no click and draws nothing either.
void TestTextWindow::aClickOnTheEmptyAreaHidesThePreview() {
  RunningEditor editor;
  TFormMain& f = *editor;
  f.Image->SetPicture(Bitmap(100, 80));
  f.FitPictureControl();
  const QPoint grey = f.Image->geometry().topRight() + QPoint(40, 30);
  const Bitmap before = f.Picture();
  for (QToolButton* tool : {f.RectangleButton, f.LineButton, f.Pic}) {
    tool->click();
    Type(f, QStringLiteral("x"));
    DragOnWorkArea(f, grey, grey + QPoint(60, 0));
    QVERIFY2(!f.Text->isHidden(), qPrintable(tool->objectName()));
    DragOnWorkArea(f, grey, grey + QPoint(1, 1));
    QVERIFY2(f.Text->isHidden(), qPrintable(tool->objectName()));
    QCOMPARE(QApplication::focusWidget(), f.ScrollBox1);
    QVERIFY(f.Picture() == before);
  }
}

KV_WINDOW_TEST_MAIN(TestTextWindow)
#include "test_text_window.moc"
