// The drawing tools in the window: transparency and smoothing of committed
// figures, the fill and the gradient, the grid and snapping.
#include <QApplication>
#include <QMouseEvent>
#include <QSlider>

#include "WindowTestSupport.h"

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
};

KV_WINDOW_TEST_MAIN(TestDrawingTools)
#include "test_drawing_tools.moc"
