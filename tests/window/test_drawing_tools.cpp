// The drawing tools in the window: transparency and smoothing of committed
// figures, the fill and the gradient, the grid and snapping.
#include <QApplication>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include "WindowTestSupport.h"
#include "drawing/TG.h"
#include "platform/OptionControls.h"

namespace {

// Works the drawing tools of a running editor with synthetic mouse events and checks the pixels,
// history lines and controls that result. Send delivers one event straight to the picture control
// and returns after it is handled, so a test can look at the editor between a press and its
// release. Drag and Click build whole gestures from it. Each test starts an editor of its own, and
// most put in a small bitmap with SetPicture first, so that exact coordinates and colours can be
// expected.
void Send(TFormMain& f, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint p) {
  QMouseEvent e(type, QPointF(p), QPointF(f.Image->mapToGlobal(p)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(f.Image, &e);
}

// A left drag on the picture control, view pixels.
void Drag(TFormMain& f, QPoint from, QPoint to) {
  // A move carries no button of its own but reports the left one as held; the release reports none
  // held any more. The stop halfway gives the tool a live figure to redraw before the final point.
  Send(f, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
  Send(f, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, (from + to) / 2);
  Send(f, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
  Send(f, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
}

void Click(TFormMain& f, QPoint p) {
  Send(f, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, p);
  Send(f, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, p);
}

Bitmap Filled(int width, int height, Colour c) {
  Bitmap b(width, height);
  b.Fill(c);
  return b;
}

// The control is fitted again after the bitmap is replaced, because the new picture may differ in
// size. This records no step: the first command after it is still number 1 in the history.
void SetPicture(TFormMain& f, const Bitmap& b) {
  f.Image->SetPicture(b);
  f.FitPictureControl();
}

}  // namespace

class TestDrawingTools : public QObject {
  Q_OBJECT
 private slots:
  // Starts from a 4-bit picture, so that committing a blended figure has to change the format as
  // well as the pixels, and the menu's format mark with it.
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
    // Black at 50 percent over white: 255 * 50 / 100 = 127.5, cut to 127.
    QCOMPARE(editor->Picture().Pixel(10, 10), RGB(127, 127, 127));  // black outline, half transparent
    // Inside the outline nothing is painted.
    QCOMPARE(editor->Picture().Pixel(20, 15), Colour(0xFFFFFF));
    // The figure fully transparent: it is gone, its step stays.
    editor->TrackBar1->setValue(100);
    Drag(*editor, QPoint(40, 5), QPoint(55, 30));
    QCOMPARE(editor->Picture().Pixel(40, 5), Colour(0xFFFFFF));
    // Two of the three lines are the two figures, the invisible one included.
    QCOMPARE(editor->undobox->count(), 3);
  }

  // Half transparent, a curve drawn as the pointer goes and a gradient laid
  // at the release each blend toward the picture as it was under them, from
  // the first segment to the last of a stroke longer than any part kept at
  // once, and leave the rest alone.
  void transparentStrokesBlendWhereTheyGo() {
    RunningEditor editor;
    SetPicture(*editor, Bitmap(400, 60));
    editor->TrackBar1->setValue(50);
    editor->CheckBox1->setChecked(true);
    editor->Curve->click();
    Send(*editor, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(5, 10));
    for (int x = 25; x <= 385; x += 20) Send(*editor, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(x, 10));
    Send(*editor, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(385, 10));
    for (int x : {6, 150, 380}) QCOMPARE(editor->Picture().Pixel(x, 10), RGB(127, 127, 127));
    QCOMPARE(editor->Picture().Pixel(200, 40), Colour(0xFFFFFF));
    editor->SetFillColour(RGB(255, 0, 0));
    editor->SetLineColour(RGB(255, 0, 0));
    editor->Grad->click();
    Drag(*editor, QPoint(100, 30), QPoint(199, 49));
    QCOMPARE(editor->Picture().Pixel(150, 40), RGB(255, 127, 127));
    QCOMPARE(editor->Picture().Pixel(250, 40), Colour(0xFFFFFF));
  }

  // The live checkered rectangle shows its cell count; the commit hides it.
  void cellLabelFollowsTheLiveFigure() {
    RunningEditor editor;
    editor->RectangleButton->click();
    editor->Check->click();
    Send(*editor, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(0, 0));
    Send(*editor, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(40, 30));  // to (41, 31)
    QVERIFY(editor->Label18->isVisible());
    QCOMPARE(editor->Label18->text(), QStringLiteral("4 X 3"));
    Send(*editor, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(40, 30));
    QVERIFY(!editor->Label18->isVisible());
    // The figure's outer edges are at x = 0 and x = 40, so black at x = 10 is an inner cell line
    // and shows that the cells were committed too.
    QCOMPARE(editor->Picture().Pixel(10, 15), Colour(0));
  }

  void renderedLineHasGreyEdges() {
    RunningEditor editor;
    SetPicture(*editor, Bitmap(80, 60));
    QVERIFY(editor->CheckBox3->isEnabled());
    editor->CheckBox3->setChecked(true);
    editor->LineButton->click();
    Drag(*editor, QPoint(5, 10), QPoint(70, 40));
    // Counts pixels that are neither black nor white; a line drawn without smoothing on this white
    // picture would have none.
    int grey = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 80; ++x) {
        const Colour c = editor->Picture().Pixel(x, y);
        if (c != 0xFFFFFF && c != 0) ++grey;
      }
    QVERIFY(grey > 30);
    // Two points well off the line, to show that smoothing touches only its neighbourhood.
    QCOMPARE(editor->Picture().Pixel(70, 10), Colour(0xFFFFFF));
    QCOMPARE(editor->Picture().Pixel(5, 50), Colour(0xFFFFFF));
    QVERIFY(editor->Panel9->isVisible());
  }

  // A smoothed line carries the ink of the line drawn 2.4 times larger with
  // a pen 2.4 times wider and averaged back: a one-pixel black line on
  // white is about 212 dark in every column (2 enlarged pixels), not 106.
  void renderedLineKeepsTheInkOfItsEnlargedPen_data() {
    QTest::addColumn<int>("width");
    for (int w = 1; w <= 4; ++w) QTest::newRow(qPrintable(QStringLiteral("width %1").arg(w))) << w;
  }
  void renderedLineKeepsTheInkOfItsEnlargedPen() {
    QFETCH(int, width);
    RunningEditor editor;
    SetPicture(*editor, Bitmap(80, 40));
    editor->CheckBox3->setChecked(true);
    editor->PenWidth->setValue(width);
    editor->LineButton->click();
    Drag(*editor, QPoint(5, 20), QPoint(60, 20));  // released at (61, 20): the pixel under the pointer

    // The model: the line on the enlarged white picture, shrunk by area averaging.
    const int enlarged = int(float(width) * 2.4f);
    Bitmap big(192, 96);
    Canvas c(big);
    c.pen = Pen::Extended(PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_JOIN_MITER, enlarged, 0);
    c.MoveTo(12, 48);
    c.LineTo(146, 48);
    Bitmap model(80, 40);
    Canvas shrink(model);
    shrink.stretchMode = StretchMode::smHalftone;
    shrink.StretchDraw(Rect{0, 0, 80, 40}, big);
    const Bitmap& b = editor->Picture();
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 80; ++x)
        QVERIFY2(std::abs(GreenOf(b.Pixel(x, y)) - GreenOf(model.Pixel(x, y))) <= 1,
                 qPrintable(QStringLiteral("(%1, %2): %3, the model %4")
                                .arg(x).arg(y).arg(GreenOf(b.Pixel(x, y))).arg(GreenOf(model.Pixel(x, y)))));
    int ink = 0;
    for (int y = 0; y < 40; ++y) ink += 255 - GreenOf(b.Pixel(30, y));
    QVERIFY2(std::abs(ink - 255 * enlarged * 5 / 12) <= 4, qPrintable(QString::number(ink)));
  }

  void fillToolFillsAtAClick() {
    RunningEditor editor;
    Bitmap b(40, 30);
    // A black column at x = 20 splits the picture, so a fill started on the left can reach (0, 29)
    // but not (30, 5).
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
    // Starts the picking: the next click on the picture takes the colour under it for Shape4
    // instead of filling, and ends the picking. The click after that fills again.
    editor->Shape4MouseUp();
    Send(*editor, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(20, 3));
    QVERIFY(editor->ColourPicking());
    Click(*editor, QPoint(20, 3));
    QCOMPARE(editor->Shape4->GetBrush().colour, Colour(0));
    QVERIFY(!editor->ColourPicking());
    editor->SetFillColour(RGB(0, 0, 255));
    Click(*editor, QPoint(30, 5));
    // The fill runs up to the black column just picked as the border, so the red half stays red.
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
    // Two bands over the 40 rows from 10 to 49: rows 10 to 29 in the fill colour, rows 30 to 49 in
    // the line colour. The checks sit on the corners of the bands and just outside the area.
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
    // The peak was set to 30 beforehand, so the 0 below can only come from the change of shape.
    editor->GradT->Button(1)->click();
    QCOMPARE(editor->center->value(), 0);
    QVERIFY(!editor->center->isEnabled());
  }

  // The dots come and go with the box, the menu and the dialog; the
  // control paints them over the picture, which never holds them.
  void gridDotsAreShownNotHeld() {
    RunningEditor editor;
    const Colour paint = RGB(10, 20, 30), dot = RGB(245, 235, 225);
    const Bitmap b = Filled(25, 25, paint);
    SetPicture(*editor, b);
    auto shownDots = [&](int step) {
      const QImage shown = editor->Image->RenderView(QRect(0, 0, 25, 25));
      for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 25; ++x) {
          const bool onDot = step > 0 && x % step == 0 && y % step == 0;
          if ((shown.pixel(x, y) & 0xFFFFFF) != (ColourToPixel32(onDot ? dot : paint) & 0xFFFFFF)) return false;
        }
      return editor->Picture() == b;
    };
    QVERIFY(shownDots(0));
    editor->Grid->click();
    QVERIFY(editor->GridMarksShown() && editor->N92->isEnabled() && editor->N16->isEnabled());
    QVERIFY(shownDots(10));
    editor->UNDO(nullptr, QStringLiteral("Проверка"));
    QVERIFY(editor->SnapshotBitmap(1) == b);
    // "Отображать сетку" unticked: the dots go, the grid still snaps.
    editor->N92->trigger();
    QVERIFY(shownDots(0));
    editor->N92->trigger();
    QVERIFY(shownDots(10));
    SetShowModalHook([&](QDialog*) {
      editor->G->S->setValue(20);
      return mrOk;
    });
    editor->Grid1->trigger();
    QCOMPARE(editor->Grid->text(), QStringLiteral("Сетка(20)"));
    QVERIFY(shownDots(20));
    editor->NGDef->trigger();
    QCOMPARE(editor->Grid->text(), QStringLiteral("Сетка(10)"));
    QVERIFY(shownDots(10));
    editor->Grid->click();
    QVERIFY(!editor->GridMarksShown());
    QVERIFY(shownDots(0));
  }

  // While a rectangle is dragged over the grid the control shows the dots
  // and the inverted band; the picture and the press's step hold neither,
  // and the release draws the figure alone.
  void theDragShowsTheBandOverThePicture() {
    RunningEditor editor;
    const Colour paint = RGB(10, 20, 30), inverted = RGB(245, 235, 225);
    const Bitmap b = Filled(60, 40, paint);
    SetPicture(*editor, b);
    editor->Grid->click();
    editor->RectangleButton->click();
    Send(*editor, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(12, 12));
    Send(*editor, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(25, 20));
    Send(*editor, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(38, 28));  // (10, 10) - (40, 30)
    QVERIFY(editor->Picture() == b);
    QVERIFY(editor->SnapshotBitmap(editor->currentStep) == b);
    const QImage shown = editor->Image->RenderView(QRect(0, 0, 60, 40));
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 60; ++x) {
        const bool band = (x == 10 || x == 39 || y == 10 || y == 29) && x >= 10 && x < 40 && y >= 10 && y < 30;
        const bool dot = x % 10 == 0 && y % 10 == 0;
        QCOMPARE(shown.pixel(x, y) & 0xFFFFFF, ColourToPixel32(band != dot ? inverted : paint) & 0xFFFFFF);
      }
    Send(*editor, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(38, 28));
    QVERIFY(editor->Image->Overlay().Figure().empty());
    QCOMPARE(editor->Picture().Pixel(10, 10), Colour(0));
    QCOMPARE(editor->Picture().Pixel(50, 30), paint);  // a dot's place: the picture's own colour
    QCOMPARE(editor->Picture().Pixel(0, 0), paint);
  }

  // Blending needs the pixels under the dots. On white a dot is black, and half-transparent black
  // over it would stay black instead of giving 127.
  void transparentFigureOverTheGridLeavesNoDots() {
    RunningEditor editor;
    SetPicture(*editor, Bitmap(60, 40));
    editor->Grid->click();
    editor->TrackBar1->setValue(50);
    editor->CheckBox1->setChecked(true);
    editor->RectangleButton->click();
    Drag(*editor, QPoint(12, 12), QPoint(38, 28));  // snapped to (10, 10) - (40, 30)
    QCOMPARE(editor->startPoint, QPoint(10, 10));
    QCOMPARE(editor->endPoint, QPoint(40, 30));
    QVERIFY(!editor->Panel9->isVisible());  // no nudging while the dots are shown
    // The dots are taken off first, so that every pixel can be compared with the plain figure.
    editor->Grid->click();
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 60; ++x) {
        // The end point is exclusive: a figure to (40, 30) has its last column at 39 and its last
        // row at 29.
        const bool outline = (x == 10 || x == 39 || y == 10 || y == 29) && x >= 10 && x < 40 && y >= 10 && y < 30;
        QCOMPARE(editor->Picture().Pixel(x, y), outline ? RGB(127, 127, 127) : Colour(0xFFFFFF));
      }
  }

  // The button is still down when the box is clicked, so the click is refused with one beep and
  // the box stays unticked. The release afterwards ends the drag.
  void gridBoxBeepsDuringADrag() {
    RunningEditor editor;
    editor->RectangleButton->click();
    Send(*editor, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(5, 5));
    editor->Grid->click();
    QVERIFY(!editor->Grid->isChecked());
    QCOMPARE(editor.answers.beeps, 1);
    Send(*editor, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(20, 20));
  }
};

// The platform is set to offscreen before the application object is made, since Qt reads it then;
// a value already in the environment is kept.
KV_WINDOW_TEST_MAIN(TestDrawingTools)
#include "test_drawing_tools.moc"
