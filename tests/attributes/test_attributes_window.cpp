// The attribute bar of a real main window: the pen the figures get, the
// fill, and every way of choosing the two colours.
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include "../window/WindowTestSupport.h"
#include "../picture/support_picture.h"
#include "attributes/THTMLColor.h"
#include "attributes/engine/ColourChoice.h"
#include "platform/ColorDialog.h"
#include "picture/Palette.h"
#include "platform/Cursors.h"

namespace {

void Send(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint p) {
  QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
void Click(QWidget* w, QPoint p, Qt::MouseButton button = Qt::LeftButton) {
  Send(w, QEvent::MouseButtonPress, button, button, p);
  Send(w, QEvent::MouseButtonRelease, button, Qt::NoButton, p);
}
void DragRectangle(TFormMain& f, QPoint from, QPoint to) {
  f.RectangleButton->click();
  Send(f.Image, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
  Send(f.Image, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
  Send(f.Image, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
}
// The middle of palette swatch (column, row).
QPoint Swatch(int column, int row) { return {1 + column * 11 + 5, 1 + row * 11 + 5}; }

}  // namespace

class TestAttributesWindow : public QObject {
  Q_OBJECT

 private slots:
  void startsWithSolidBlackOnWhite() {
    RunningEditor form;
    QCOMPARE(form->PenWidth->value(), 1);
    QCOMPARE(form->PenWidth->maximum(), 25);
    QCOMPARE(form->penJoin, uint32_t(PS_JOIN_MITER));
    QVERIFY(form->N89->isChecked() && form->N36->isChecked() && form->q7->isChecked());
    QCOMPARE(form->Shape6->GetBrush().style, BrushStyle::bsSolid);
    QCOMPARE(form->Shape6->GetBrush().colour, Colour(0xFFFFFF));
    QCOMPARE(form->currentPen.colour, Colour(0));
    QCOMPARE(form->recentColours, QList<Colour>({0xFFFFFF, 0x000000}));
    QCOMPARE(form->fillSwatch, 1);
    QCOMPARE(form->lineSwatch, 2);
    // Two entries and "Нет" in each colour menu.
    QCOMPARE(form->PopupMenu9->actions().size(), 3);
    QCOMPARE(form->PopupMenu9->actions().last(), form->NoColor);
    QCOMPARE(form->Label21->text(), QStringLiteral("Прозрачность, %"));
    form->TrackBar1->setValue(35);
    QCOMPARE(form->Label21->text(), QStringLiteral("Прозрачность 35%"));
    form->TrackBar1->setValue(0);
    QCOMPARE(form->Label21->text(), QStringLiteral("Прозрачность 0%"));
    QVERIFY(form->CheckBox1->isChecked() && form->CheckBox2->isChecked());
    form.answers.replies = {mrNo};
    QVERIFY(form->close());
  }

  // Width 1 is cosmetic whatever the caps and joins; the alternate type at
  // any width; the style word the line type gives.
  void thePenFollowsTypeWidthCapsAndJoins() {
    RunningEditor form;
    form->w3->trigger();  // dash
    form->N36->trigger(); // flat caps
    form->N88->trigger(); // bevel
    QCOMPARE(form->penFlags, 1u);
    QCOMPARE(form->currentPen.styleWord, 1u);
    form->PenWidth->setValue(5);
    QCOMPARE(form->penFlags, PS_GEOMETRIC | 1u | PS_ENDCAP_FLAT | PS_JOIN_BEVEL);
    QCOMPARE(form->Shape6->GetPen().width, 5);
    form->w6->trigger();  // alternate
    QCOMPARE(form->penStyle, 8);
    QCOMPARE(form->penFlags, 8u);
    form->w1->trigger();
    QCOMPARE(form->penStyle, 4);
    form->N87->trigger();
    form->N36->trigger();
    QCOMPARE(form->penFlags, PS_GEOMETRIC | 4u | PS_ENDCAP_ROUND | PS_JOIN_ROUND);
    QVERIFY(form->N87->isChecked() && !form->N89->isChecked());
    // The arrow keys leave the width alone.
    QTest::keyClick(form->PenWidth, Qt::Key_Up);
    QCOMPARE(form->PenWidth->value(), 5);
    form.answers.replies = {mrNo};
    QVERIFY(form->close());
  }

  // Dragging the handle: a quarter of a width per pixel upward, kept within
  // 1 to 25; a double click gives 1.
  void theWidthHandleDrags() {
    RunningEditor form;
    QWidget* handle = form->Image6;
    Send(handle, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {4, 40});
    for (int y = 39; y >= 30; --y) Send(handle, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {4, y});
    QCOMPARE(form->PenWidth->value(), 3);  // 1 + 10 / 4
    Send(handle, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {4, -400});
    QCOMPARE(form->PenWidth->value(), 25);
    Send(handle, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {4, -404});  // the fraction stays in range
    Send(handle, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {4, -396});
    QCOMPARE(form->PenWidth->value(), 23);
    Send(handle, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {4, -396});
    QTest::mouseDClick(handle, Qt::LeftButton, {}, {4, 4});
    QCOMPARE(form->PenWidth->value(), 1);
    form.answers.replies = {mrNo};
    QVERIFY(form->close());
  }

  // The handle's arrows: a click on the upper one steps the width up, on
  // the lower one down, within 1 to 25; a press that moves is a drag.
  void theWidthHandleArrowsStep() {
    RunningEditor form;
    QWidget* handle = form->Image6;
    const QPoint up(4, 4), down(4, handle->height() - 4);
    auto click = [&](QPoint at, QPoint release) {
      Send(handle, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
      if (release != at) Send(handle, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, release);
      Send(handle, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, release);
    };
    click(up, up);
    click(up, up + QPoint(1, 1));  // a hand's tremble is still a click
    QCOMPARE(form->PenWidth->value(), 3);
    QCOMPARE(form->PenSize->text(), QStringLiteral("3"));
    click(down, down);
    QCOMPARE(form->PenWidth->value(), 2);
    form->PenWidth->setValue(10);
    click(down, down + QPoint(0, 8));  // dragged down two widths: no step besides
    QCOMPARE(form->PenWidth->value(), 8);
    form->PenWidth->setValue(1);
    click(down, down);
    QCOMPARE(form->PenWidth->value(), 1);
    form->PenWidth->setValue(25);
    click(up, up);
    QCOMPARE(form->PenWidth->value(), 25);
    // The right button neither steps nor drags.
    form->PenWidth->setValue(5);
    Send(handle, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, down);
    Send(handle, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, down);
    QCOMPARE(form->PenWidth->value(), 5);
    form.answers.replies = {mrNo};
    QVERIFY(form->close());
  }

  // Each hatch of the fill menu: the swatch paints the very pixels a canvas
  // fills with that brush (the cells laid from the swatch's corner).
  void swatchShowsTheHatchThePictureGets() {
    RunningEditor form;
    Click(form->Image2, Swatch(10, 2));  // 00AF30: green fill
    const Colour green = RGB(0x00, 0xAF, 0x30);
    for (QAction* item : {form->q1, form->q2, form->q3, form->q4, form->q5, form->q6}) {
      item->trigger();
      const Brush brush = form->Shape6->GetBrush();
      QVERIFY(brush.style >= BrushStyle::bsHorizontal && brush.style <= BrushStyle::bsDiagCross);
      QCOMPARE(brush.colour, green);
      const QImage shown = form->Shape6->grab().toImage();
      Bitmap expected(shown.width(), shown.height());
      Canvas c(expected);
      c.brush = brush;
      c.FillRect({0, 0, shown.width(), shown.height()});
      const int inset = form->Shape6->GetPen().width + 2;  // inside the outline
      int painted = 0;
      for (int y = inset; y < shown.height() - inset; ++y)
        for (int x = inset; x < shown.width() - inset; ++x) {
          const bool hatch = expected.Pixel(x, y) == green;
          painted += hatch;
          QVERIFY2(((shown.pixel(x, y) & 0xFFFFFF) == (QColor(0x00, 0xAF, 0x30).rgb() & 0xFFFFFF)) == hatch,
                   qPrintable(QStringLiteral("%1 at %2,%3").arg(item->objectName()).arg(x).arg(y)));
        }
      QVERIFY(painted > 20);
    }
  }

  // Red, a 5-pixel dashed pen with flat caps and a cross hatch: the committed
  // rectangle is what a canvas draws with that pen and brush.
  void figuresAreDrawnWithTheAttributes() {
    RunningEditor form;
    Click(form->Image2, Swatch(0, 0), Qt::RightButton);  // a white line first: a change to see
    Click(form->Image2, Swatch(24, 2), Qt::RightButton);  // DF0020: red
    form->w3->trigger();
    form->PenWidth->setValue(5);
    form->q2->trigger();
    Click(form->Image2, Swatch(10, 2));  // 00AF30: green hatch
    DragRectangle(*form, {20, 20}, {120, 90});
    Bitmap expected(225, 217);
    Canvas c(expected);
    c.pen = Pen::Extended(PS_GEOMETRIC | 1u | PS_JOIN_MITER, 5, RGB(0xDF, 0x00, 0x20));
    c.brush = Brush::Hatch(BrushStyle::bsCross, RGB(0x00, 0xAF, 0x30));
    c.Rectangle(20, 20, 121, 91);
    QVERIFY(form->Picture() == expected);
    QVERIFY(CountPixels(form->Picture(), RGB(0xDF, 0x00, 0x20)) > 300);
    QVERIFY(CountPixels(form->Picture(), RGB(0x00, 0xAF, 0x30)) > 300);
    // The dashes leave gaps in the outline: white pixels on the top edge.
    int gaps = 0;
    for (int x = 25; x < 115; ++x) gaps += form->Picture().Pixel(x, 21) == 0xFFFFFF;
    QVERIFY(gaps > 5);
    // The swatch draws the figure again with the attributes now in force.
    form->w5->trigger();
    form->q7->trigger();
    Click(form->Image2, Swatch(0, 4), Qt::RightButton);  // black line
    QTest::mouseClick(form->Shape6, Qt::LeftButton, {}, QPoint(5, 5));
    expected = Bitmap(225, 217);
    c.pen = Pen::Extended(PS_GEOMETRIC | PS_JOIN_MITER, 5, 0);
    c.brush = Brush::Solid(RGB(0x00, 0xAF, 0x30));
    c.Rectangle(20, 20, 121, 91);
    QVERIFY(form->Picture() == expected);
    form.answers.replies = {mrNo};
    QVERIFY(form->close());
  }

  // "Нет" for the line: no outline on the swatch or on the figure; a line
  // colour chosen afterwards makes it visible again. "Нет" for the fill
  // leaves the inside of the figure alone.
  void noneDrawsNothing() {
    RunningEditor form;
    for (int width : {1, 4}) {
      form->PenWidth->setValue(width);
      form->NoColor2->trigger();
      QVERIFY(!form->Shape6->GetPen().extendedBrushSolid);
      QCOMPARE(form->lineSwatch, 0);
      form->q7->trigger();
      Click(form->Image2, Swatch(7, 2));  // F0F000 fill
      DragRectangle(*form, {10, 10}, {60, 50});
      QCOMPARE(CountPixels(form->Picture(), 0x000000), 0);
      QVERIFY(CountPixels(form->Picture(), RGB(0xF0, 0xF0, 0x00)) > 1500);
      form->Undo1Click(form->ToolButton14);
    }
    form->NoColor->trigger();
    QCOMPARE(form->Shape6->GetBrush().style, BrushStyle::bsClear);
    QCOMPARE(form->fillSwatch, 0);
    form->colormenu2Click(form->PopupMenu11->actions().at(1));  // black again
    DragRectangle(*form, {10, 10}, {60, 50});
    QVERIFY(CountPixels(form->Picture(), 0x000000) > 150);
    QCOMPARE(form->Picture().Pixel(30, 30), Colour(0xFFFFFF));
    form.answers.replies = {mrNo};
    QVERIFY(form->close());
  }

  // Left sets the fill, right the line, middle both; a separator beeps and
  // changes nothing; a colour already in the list adds no entry.
  void thePaletteStrip() {
    RunningEditor form;
    Click(form->Image2, Swatch(5, 2), Qt::MiddleButton);  // EF9800
    const Colour orange = RGB(0xEF, 0x98, 0x00);
    QCOMPARE(form->fillColour, orange);
    QCOMPARE(form->lineColour, orange);
    QCOMPARE(form->Shape6->GetBrush().colour, orange);
    QCOMPARE(form->currentPen.colour, orange);
    QCOMPARE(form->recentColours.size(), 3);
    QCOMPARE(form->fillSwatch, 3);
    QCOMPARE(form->lineSwatch, 3);
    QCOMPARE(form->PopupMenu11->actions().size(), 4);
    QCOMPARE(form->PopupMenu11->actions().at(2)->text(), QStringLiteral("3"));
    QCOMPARE(form->ImageCol->Picture().Pixel(3 * 16 + 8, 8), orange);

    Click(form->Image2, Swatch(0, 4));  // black: the second entry already
    QCOMPARE(form->fillColour, Colour(0));
    QCOMPARE(form->recentColours.size(), 3);
    QCOMPARE(form->fillSwatch, 2);
    Click(form->Image2, Swatch(0, 0), Qt::RightButton);
    QCOMPARE(form->lineColour, Colour(0xFFFFFF));
    QCOMPARE(form->lineSwatch, 1);

    for (QPoint separator : {QPoint(11, 5), QPoint(30, 0), QPoint(275, 55)}) Click(form->Image2, separator);
    QCOMPARE(form.answers.beeps, 3);
    QCOMPARE(form->fillColour, Colour(0));
    QCOMPARE(form->recentColours.size(), 3);
    form.answers.replies = {mrNo};
    QVERIFY(form->close());
  }

  // In a 16-colour picture the strip offers only the picture's colours, and
  // its separators still beep.
  void aSixteenColourPictureHasASixteenColourStrip() {
    RunningEditor form;
    const QString path = form.folder.Path("sixteen.bmp");
    WriteTestBmp(Bitmap(20, 10, PixelFormat::pf4bit), path);
    QVERIFY(form->OpenPictureFile(path));
    const Bitmap& strip = form->Image2->Picture();
    QCOMPARE(strip.Format(), PixelFormat::pf4bit);
    const std::vector<Colour>& system = SystemPalette16();
    for (int y = 0; y < strip.Height(); ++y)
      for (int x = 0; x < strip.Width(); ++x)
        QVERIFY(std::find(system.begin(), system.end(), strip.Pixel(x, y)) != system.end());
    Click(form->Image2, Swatch(5, 2));
    QVERIFY(std::find(system.begin(), system.end(), form->fillColour) != system.end());
    Click(form->Image2, QPoint(11, 5));
    QCOMPARE(form.answers.beeps, 1);
    form.answers.replies = {mrNo};
    QVERIFY(form->close());
  }

  // The label opens the HTML entry, the button the colour dialog; a cancel
  // or text that is not hexadecimal keeps the colour.
  void htmlEntryAndColourDialog() {
    RunningEditor form;
    QString offered;
    QString typed = QStringLiteral("FF8000");
    int modal = mrOk;
    SetShowModalHook([&](QDialog* d) {
      auto* html = dynamic_cast<THTMLColor*>(d);
      if (!html) return mrOk;
      offered = html->Edit1->text();
      html->Edit1->setText(typed);
      return modal;
    });
    form->Label9->clicked();
    QCOMPARE(offered, QStringLiteral("FFFFFF"));
    QCOMPARE(form->fillColour, Colour(0x000080FF));
    QCOMPARE(form->fillSwatch, 3);
    Click(form->Label10, {3, 3});
    QCOMPARE(offered, QStringLiteral("000000"));
    QCOMPARE(form->lineColour, Colour(0x000080FF));
    QCOMPARE(form->lineSwatch, 3);
    typed = QStringLiteral("12G456");
    form->Label9->clicked();
    QCOMPARE(form.answers.errors.size(), 1);
    QCOMPARE(form->fillColour, Colour(0x000080FF));
    typed = QStringLiteral("000000");
    modal = mrCancel;
    form->Label9->clicked();
    QCOMPARE(form->fillColour, Colour(0x000080FF));

    Colour shown = 1;
    bool confirm = true;
    SetColorDialogHook([&](TColorDialog& d) {
      shown = d.Color;
      d.Color = 0x00123456;
      return confirm;
    });
    form->ToolButton17->click();
    QCOMPARE(shown, Colour(0x000080FF));
    QCOMPARE(form->lineColour, Colour(0x00123456));
    QCOMPARE(form->currentPen.colour, Colour(0x00123456));
    confirm = false;
    form->ToolButton16->click();
    QCOMPARE(form->fillColour, Colour(0x000080FF));
    SetColorDialogHook(nullptr);
    form.answers.replies = {mrNo};
    QVERIFY(form->close());
  }

  void htmlHintsShowTheColour() {
    RunningEditor form;
    form->Label10->entered();
    QCOMPARE(form->Label10->toolTip(), QStringLiteral("Цвет в формате HTML: #000000"));
    QVERIFY(form->Label10->styleSheet().contains("blue"));
    form->Label10->left();
    QVERIFY(form->Label10->styleSheet().contains("black"));
    form.answers.replies = {mrNo};
    QVERIFY(form->close());
  }

  // A click on the mixer: white and black give 127; a drag of 50 pixels up
  // gives the fill colour unmixed.
  void theMixer() {
    RunningEditor form;
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton, {}, {5, 5});
    QCOMPARE(form->fillColour, Colour(0x7F7F7F));
    QCOMPARE(form->lineColour, Colour(0x7F7F7F));
    QCOMPARE(form->currentPen.colour, Colour(0x7F7F7F));
    QCOMPARE(form->fillSwatch, form->lineSwatch);
    QCOMPARE(form->recentColours.last(), Colour(0x7F7F7F));

    Click(form->Image2, Swatch(24, 2));  // DF0020 fill, 7F7F7F line
    QWidget* mixer = form->SpeedButton2;
    Send(mixer, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {5, 60});
    for (int y = 59; y >= 10; --y) Send(mixer, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {5, y});
    QCOMPARE(form->fillColour, RGB(0xDF, 0x00, 0x20));
    QCOMPARE(form->lineColour, RGB(0xDF, 0x00, 0x20));
    Send(mixer, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {5, 110});  // all the way to the line
    QCOMPARE(form->fillColour, Colour(0x7F7F7F));
    form.answers.replies = {mrNo};
    QVERIFY(form->close());
  }

  void swapAndCopy() {
    RunningEditor form;
    form->SpeedButton1->click();
    QCOMPARE(form->fillColour, Colour(0));
    QCOMPARE(form->lineColour, Colour(0xFFFFFF));
    QCOMPARE(form->currentPen.colour, Colour(0xFFFFFF));
    QCOMPARE(form->fillSwatch, 2);
    QCOMPARE(form->lineSwatch, 1);
    form->down->click();
    QCOMPARE(form->lineColour, Colour(0));
    QCOMPARE(form->lineSwatch, 2);
    form->NoColor2->trigger();
    form->up->click();  // the fill becomes "none" too
    QCOMPARE(form->Shape6->GetBrush().style, BrushStyle::bsClear);
    QCOMPARE(form->fillSwatch, 0);
    form.answers.replies = {mrNo};
    QVERIFY(form->close());
  }

  // A hatch keeps its hatch in a new colour; a recent fill entry brings back
  // the last chosen fill type.
  void hatchesAndRecentEntries() {
    RunningEditor form;
    form->q4->trigger();
    QCOMPARE(form->Shape6->GetBrush().style, BrushStyle::bsFDiagonal);
    QCOMPARE(form->PictureCanvas().brush.style, BrushStyle::bsFDiagonal);
    Click(form->Image2, Swatch(5, 2));
    QCOMPARE(form->Shape6->GetBrush().style, BrushStyle::bsFDiagonal);
    QCOMPARE(form->Shape6->GetBrush().colour, RGB(0xEF, 0x98, 0x00));
    form->NoColor->trigger();
    form->PopupMenu9->actions().at(1)->trigger();  // black
    QCOMPARE(form->Shape6->GetBrush().style, BrushStyle::bsFDiagonal);
    QCOMPARE(form->Shape6->GetBrush().colour, Colour(0));
    QCOMPARE(form->fillSwatch, 2);
    // Without a selection, a stencil or a text their patterns cannot be
    // had; a texture always can.
    emit form->PopupMenu12->aboutToShow();
    for (QAction* a : {form->q8, form->q9, form->q10}) QVERIFY(!a->isEnabled());
    QVERIFY(form->N90->isEnabled());
    form.answers.replies = {mrNo};
    QVERIFY(form->close());
  }

  // At 300 % the picker and the picture's menu take the pixel under the pointer.
  void pickingFromAZoomedPicture() {
    RunningEditor form;
    form->Picture().SetPixel(10, 10, 0x00336699);
    form->Picture().SetPixel(11, 10, 0x00112233);
    form->zoomFactor = 3.0f;
    form->FitPictureControl();
    form->drop->click();
    QCOMPARE(form->Image->CursorIndex(), crPipette);
    Send(form->Image, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {32, 31});
    QVERIFY(form->Shape5->isVisible());
    QCOMPARE(form->Shape5->GetBrush().colour, Colour(0x00336699));
    Click(form->Image, {32, 31});
    QCOMPARE(form->fillColour, Colour(0x00336699));
    QVERIFY(!form->drop->isChecked());
    QCOMPARE(form->Image->CursorIndex(), crFigure);
    QVERIFY(!form->Shape5->isVisible());
    QCOMPARE(HistoryLines(*form), QStringList({QString()}));  // the pick drew nothing

    Click(form->Image, {35, 32}, Qt::RightButton);  // pixel (11, 10)
    QVERIFY(form->PopupMenu6->isVisible());
    QCOMPARE(form->Shape5->GetBrush().colour, Colour(0x00112233));
    form->PopupMenu6->hide();
    form->N76->trigger();
    QCOMPARE(form->fillColour, Colour(0x00112233));
    QCOMPARE(form->lineColour, Colour(0x00112233));
    QCOMPARE(form->recentColours.size(), 4);
    QCOMPARE(HistoryLines(*form), QStringList({QString()}));
    form.answers.replies = {mrNo};
    QVERIFY(form->close());
  }

  // "Заливка" of the picture's menu fills the area of the colour under the
  // click with the fill brush, as a step of its own.
  void theMenuFillsTheArea() {
    RunningEditor form;
    Click(form->Image2, Swatch(7, 2));  // F0F000
    DragRectangle(*form, {10, 10}, {40, 40});
    Click(form->Image2, Swatch(24, 2));  // DF0020
    Click(form->Image, {20, 20}, Qt::RightButton);
    form->N78->trigger();
    QCOMPARE(form->Picture().Pixel(20, 20), RGB(0xDF, 0x00, 0x20));
    QCOMPARE(form->Picture().Pixel(100, 100), Colour(0xFFFFFF));
    QCOMPARE(form->Picture().Pixel(10, 10), Colour(0));
    QCOMPARE(HistoryLines(*form).last(), QStringLiteral("2. Заливка"));
    form.answers.replies = {mrNo};
    QVERIFY(form->close());
  }
};

KV_WINDOW_TEST_MAIN(TestAttributesWindow)
#include "test_attributes_window.moc"
