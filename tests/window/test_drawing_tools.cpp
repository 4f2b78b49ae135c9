// The drawing tools in the window: transparency and smoothing of committed
// figures, the fill and the gradient, the grid and snapping.
#include <QApplication>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include "WindowTestSupport.h"
#include "platform/OptionControls.h"

namespace {

void Send(TFormMain& f, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint p) {
  QMouseEvent e(type, QPointF(p), QPointF(f.Image->mapToGlobal(p)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(f.Image, &e);
}

// A left drag on the picture control, view pixels.
void Drag(TFormMain& f, QPoint from, QPoint to) {
  Send(f, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
  Send(f, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, (from + to) / 2);
  Send(f, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
  Send(f, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
}

void Click(TFormMain& f, QPoint p) {
  Send(f, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, p);
  Send(f, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, p);
}

void SetPicture(TFormMain& f, const Bitmap& b) {
  f.Image->SetPicture(b);
  f.FitPictureControl();
}

}  // namespace

class TestDrawingTools : public QObject {
  Q_OBJECT
 private slots:
  void transparentFigureMakesPictureTrueColour() {
    RunningEditor editor;
    Bitmap white(60, 40);
    SetPicture(*editor, white.Converted(PixelFormat::pf4bit));
    editor->TrackBar1->setValue(50);
    editor->CheckBox1->setChecked(true);
    editor->RectangleButton->click();
    Drag(*editor, QPoint(10, 10), QPoint(30, 20));
    QCOMPARE(editor->Picture().Format(), PixelFormat::pf24bit);
    QVERIFY(editor->N24bit1->isChecked());
    QCOMPARE(editor->Picture().Pixel(10, 10), RGB(127, 127, 127));  // black outline, half transparent
    QCOMPARE(editor->Picture().Pixel(20, 15), Colour(0xFFFFFF));
    // The figure fully transparent: it is gone, its step stays.
    editor->TrackBar1->setValue(100);
    Drag(*editor, QPoint(40, 5), QPoint(55, 30));
    QCOMPARE(editor->Picture().Pixel(40, 5), Colour(0xFFFFFF));
    QCOMPARE(editor->undobox->count(), 3);
  }

  void renderedLineHasGreyEdges() {
    RunningEditor editor;
    SetPicture(*editor, Bitmap(80, 60));
    editor->CheckBox3->setChecked(true);
    editor->LineButton->click();
    Drag(*editor, QPoint(5, 10), QPoint(70, 40));
    int grey = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 80; ++x) {
        const Colour c = editor->Picture().Pixel(x, y);
        if (c != 0xFFFFFF && c != 0) ++grey;
      }
    QVERIFY(grey > 30);
    QCOMPARE(editor->Picture().Pixel(70, 10), Colour(0xFFFFFF));
    QCOMPARE(editor->Picture().Pixel(5, 50), Colour(0xFFFFFF));
    QVERIFY(editor->Panel9->isVisible());
  }

  void fillToolFillsAtAClick() {
    RunningEditor editor;
    Bitmap b(40, 30);
    for (int y = 0; y < 30; ++y) b.SetPixel(20, y, 0);
    SetPicture(*editor, b);
    editor->SetFillColour(RGB(255, 0, 0));
    editor->Fill->click();
    Click(*editor, QPoint(5, 5));
    QCOMPARE(editor->Picture().Pixel(0, 29), RGB(255, 0, 0));
    QCOMPARE(editor->Picture().Pixel(30, 5), Colour(0xFFFFFF));
    QCOMPARE(HistoryLines(*editor).last(), QStringLiteral("1. Заливка"));
    // "До цвета": the border colour is taken from the picture through Shape4.
    editor->fill1->click();
    QVERIFY(editor->Shape4->isVisible() && !editor->Memo7->isVisible());
    editor->Shape4MouseUp();
    Send(*editor, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(20, 3));
    QVERIFY(editor->ColourPicking());
    Click(*editor, QPoint(20, 3));
    QCOMPARE(editor->Shape4->GetBrush().colour, Colour(0));
    QVERIFY(!editor->ColourPicking());
    editor->SetFillColour(RGB(0, 0, 255));
    Click(*editor, QPoint(30, 5));
    QCOMPARE(editor->Picture().Pixel(39, 29), RGB(0, 0, 255));
    QCOMPARE(editor->Picture().Pixel(5, 5), RGB(255, 0, 0));
  }

  void gradientDragDrawsBands() {
    RunningEditor editor;
    SetPicture(*editor, Bitmap(60, 60));
    editor->SetFillColour(RGB(255, 0, 0));
    editor->SetLineColour(RGB(0, 0, 255));
    editor->Grad->click();
    editor->st->click();
    QVERIFY(!editor->sts->isHidden());
    editor->sts->setValue(2);
    Drag(*editor, QPoint(10, 10), QPoint(49, 49));  // to (50, 50) with the pixel under the pointer
    QCOMPARE(editor->Picture().Pixel(10, 10), RGB(255, 0, 0));
    QCOMPARE(editor->Picture().Pixel(49, 29), RGB(255, 0, 0));
    QCOMPARE(editor->Picture().Pixel(10, 30), RGB(0, 0, 255));
    QCOMPARE(editor->Picture().Pixel(49, 49), RGB(0, 0, 255));
    QCOMPARE(editor->Picture().Pixel(50, 50), Colour(0xFFFFFF));
    QCOMPARE(editor->Picture().Pixel(9, 9), Colour(0xFFFFFF));
    // Three corners: the peak cannot be moved.
    editor->center->setValue(30);
    editor->GradT->Button(1)->click();
    QCOMPARE(editor->center->value(), 0);
    QVERIFY(!editor->center->isEnabled());
  }
};

KV_WINDOW_TEST_MAIN(TestDrawingTools)
#include "test_drawing_tools.moc"
