// The tool palette of a real main window: the twelve buttons, their option
// pages and cursors, the option handlers, values dragged on the labels and
// the figure presets.
#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>

#include "WindowTestSupport.h"
#include "drawing/ToolIcons.h"
#include "platform/Cursors.h"
#include "platform/OptionControls.h"

namespace {

// The event carries the point in the widget's own and in screen coordinates. It is delivered
// synchronously, so the widget's handlers have run by the time this returns and a check may follow
// at once. For a move, button is NoButton and buttons tells what is held; for a release, buttons
// no longer holds the released one.
void Send(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint p) {
  QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
// The move goes out in two parts, through the midpoint, so the widget sees an intermediate
// position as a real drag would give. The release repeats the last point and so adds no distance.
void Drag(QWidget* w, QPoint from, QPoint to) {
  Send(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
  Send(w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, (from + to) / 2);
  Send(w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
  Send(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
}
// Sideways steps of one pixel with the left button held.
void DragSideways(QWidget* w, int from, int to) {
  Send(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {from, 5});
  // The loop ends on equality, which one-pixel steps reach from either side; a larger step could
  // jump over the end. With from equal to to, only the press and the release are sent.
  for (int x = from; x != to;) {
    x += to > from ? 1 : -1;
    Send(w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {x, 5});
  }
  Send(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {to, 5});
}

}  // namespace

// Apart from the picture comparison, each test starts an editor of its own, so options changed by
// one test or data row do not reach the next.
class TestToolPalette : public QObject {
  Q_OBJECT

 private slots:
  // The family is 0 for every tool except the rectangle (1), the ellipse (2) and the rounded
  // rectangle (3). The page is the index in Tab that the tool must bring up.
  void toolButtons_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("page");
    QTest::newRow("curve") << "Curve" << "Кривая" << 0 << 0;
    QTest::newRow("line") << "LineButton" << "Прямая" << 0 << 1;
    QTest::newRow("arrow") << "Arrow" << "Стрелка" << 0 << 2;
    QTest::newRow("arc") << "Arc" << "Дуга/Сектор/Сегмент/Круг" << 0 << 3;
    QTest::newRow("rounded") << "RoundRectButton" << "Скруглённый прямоугольник" << 3 << 4;
    QTest::newRow("rectangle") << "RectangleButton" << "Прямоугольник" << 1 << 5;
    QTest::newRow("ellipse") << "EllipseButton" << "Эллипс" << 2 << 6;
    QTest::newRow("polygon") << "poly" << "Другие фигуры\r\n(многоугольники и звёзды)" << 0 << 7;
  }
  void toolButtons() {
    QFETCH(QString, name);
    QFETCH(QString, hint);
    QFETCH(int, family);
    QFETCH(int, page);
    RunningEditor form;
    // The line is down at start, so without the ellipse's click below the "line" row would click a
    // button already down and prove nothing.
    QVERIFY(form->LineButton->isChecked());
    form->EllipseButton->click();  // family 2, so that every row sees its own family set
    auto* button = form->ToolBar2->findChild<QToolButton*>(name);
    QVERIFY(button);
    QCOMPARE(button->toolTip(), hint);
    button->click();
    QVERIFY(button->isChecked());
    QCOMPARE(form->figureFamily, name == "EllipseButton" ? 2 : family);
    QCOMPARE(form->Tab->currentIndex(), page);
    QCOMPARE(form->Image->CursorIndex(), crFigure);
    int down = 0;
    // A checked button counts as 1, so the sum shows that the click released the ellipse and left
    // no second tool down.
    for (QToolButton* b : form->ToolBar2->findChildren<QToolButton*>()) down += b->isChecked();
    QCOMPARE(down, 1);
    // Choosing tools leaves the picture unchanged, so the window closes without asking about
    // saving.
    QVERIFY(form->close());
  }

  // Twelve buttons in one palette with no holes, each with its hint.
  void theTwelveButtonsFillThePalette() {
    RunningEditor form;
    const QList<QToolButton*> buttons = form->ToolBar2->findChildren<QToolButton*>();
    QCOMPARE(buttons.size(), 12);
    // Four columns by three rows, every place taken, across the panel.
    QSet<int> columns, rows;
    // Four columns and three rows alone would still allow two buttons on one spot and a hole
    // elsewhere. Twelve different pairs out of 4 x 3 = 12 possible ones leave no place empty.
    QSet<QPair<int, int>> places;
    QRect bounds;
    for (QToolButton* b : buttons) {
      columns.insert(b->x());
      rows.insert(b->y());
      places.insert({b->x(), b->y()});
      // The rectangle starts null, and uniting it with the first button's geometry gives just that
      // geometry.
      bounds |= b->geometry();
      QVERIFY(!b->toolTip().isEmpty());
    }
    QCOMPARE(columns.size(), 4);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(places.size(), 12);
    QVERIFY(bounds.width() <= form->ToolBar2->width());
    // In whole numbers, the buttons span at least nine tenths of the bar: a bar 150 wide would
    // need 135.
    QVERIFY(bounds.width() * 10 >= form->ToolBar2->width() * 9);
    for (QToolButton* b : buttons) QVERIFY2(b->isEnabled(), qPrintable(b->toolTip()));
    QCOMPARE(form->Fill->toolTip(), QStringLiteral("Заливка"));
    // Every page fits the panel's width.
    for (int i = 0; i < form->Tab->count(); ++i)
      QVERIFY2(form->Tab->widget(i)->minimumSizeHint().width() <= form->Tab->width(), qPrintable(QString::number(i)));
    // A window of room enough shows the whole panel at its width, no scroll
    // bar beside it; a low one scrolls it, widened by the bar.
    auto* column = form->Panel11->findChild<QScrollArea*>();
    QVERIFY(column);
    // The second round shows that the panel gives the extra width back once the scroll bar goes,
    // and takes it again afterwards.
    for (int round = 0; round < 2; ++round) {
      form->resize(form->width(), 800);
      // The layout and the scroll bar follow the resize through the event loop, so it has to run
      // before they are measured.
      QTest::qWait(20);
      QVERIFY(!column->verticalScrollBar()->isVisible());
      QCOMPARE(form->Panel11->width(), 156);
      form->resize(form->width(), form->minimumHeight());
      QTest::qWait(20);
      QVERIFY(column->verticalScrollBar()->isVisible());
      QCOMPARE(form->Panel11->width(), 156 + column->verticalScrollBar()->width());
      // The widening goes to the scroll bar alone; the option pages keep their width.
      QCOMPARE(form->Tab->width(), 150);
    }
    QVERIFY(form->close());
  }

  // Every tool, re-render and copy picture is a picture of its own; a kind
  // of object without a picture of its own shows the figure's.
  void everyPictureIsACellOfItsOwn() {
    // The order matters below: indexes 0 to 11 are the tools, 12 to 15 the re-render kinds 6, 8, 9
    // and 10, and 16 is the copy picture.
    QList<QImage> pictures;
    for (int i = 0; i < 12; ++i) pictures << DrawingToolIcon(i).pixmap(20, 20).toImage();
    for (int kind : {6, 8, 9, 10}) pictures << ReRenderButtonIcon(kind).pixmap(20, 20).toImage();
    pictures << CopyButtonIcon().pixmap(20, 20).toImage();
    for (int i = 0; i < pictures.size(); ++i) {
      QCOMPARE(pictures[i].size(), QSize(20, 20));
      const QImage argb = pictures[i].convertToFormat(QImage::Format_ARGB32);
      int drawn = 0;
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) drawn += qAlpha(argb.pixel(x, y)) != 0;
      // More than 20 of the 400 pixels must be at least partly opaque, so an empty or nearly empty
      // picture fails.
      QVERIFY2(drawn > 20, qPrintable(QString::number(i)));
      // Comparing with earlier pictures only covers each pair once; a failure prints both indexes,
      // the earlier first.
      for (int j = 0; j < i; ++j) QVERIFY2(pictures[i] != pictures[j], qPrintable(QStringLiteral("%1 %2").arg(j).arg(i)));
    }
    // Kind 3 has no picture of its own, and index 12 holds that of kind 6, the figure's.
    QCOMPARE(ReRenderButtonIcon(3).pixmap(20, 20).toImage(), pictures[12]);
  }

  void optionsStartFromTheirDesignValues() {
    RunningEditor form;
    struct Range {
      QSpinBox* spin;
      int low, high, value, step;
    };
    // Each row reads lowest, highest, starting value, step. The 75 for StarR is only its starting
    // limit: changing num replaces it, as optionHandlers checks.
    const Range ranges[] = {{form->arr, 6, 50, 10, 10}, {form->ang, 15, 45, 30, 10}, {form->R1, 0, 360, 90, 10},
                            {form->sex, 2, 20, 8, 1},   {form->ROUND, 0, 99, 50, 10}, {form->DX, 2, 25, 10, 5},
                            {form->DY, 2, 25, 10, 5},   {form->D3h, 1, 6, 2, 1},      {form->num, 3, 15, 5, 1},
                            {form->StarR, 1, 75, 50, 10}};
    for (const Range& r : ranges) {
      QCOMPARE(r.spin->minimum(), r.low);
      QCOMPARE(r.spin->maximum(), r.high);
      QCOMPARE(r.spin->value(), r.value);
      QCOMPARE(r.spin->singleStep(), r.step);
    }
    QCOMPARE(form->atype->currentIndex(), 0);
    QCOMPARE(form->atype->count(), 3);
    for (RadioGroup* g : {form->Radio, form->IO, form->Begin, form->type}) QCOMPARE(g->ItemIndex(), 0);
    QVERIFY(form->X->isChecked() && form->Y->isChecked());
    QVERIFY(form->b2->isChecked() && !form->b1->isChecked() && !form->b3->isChecked() && !form->b4->isChecked());
    // The pie's end angle agrees with R1's starting value of 90.
    QCOMPARE(form->Pie1->EndAngle(), 90);
    QVERIFY(form->close());
  }

  // Which controls show, and the limits the options set one another.
  void optionHandlers() {
    RunningEditor form;
    // isVisible() needs every ancestor shown too, so the tool whose page holds the controls is
    // chosen before they are checked.
    form->ArcClick();
    QVERIFY(!form->divPanel->isVisible());
    form->Radio->Button(3)->click();
    QVERIFY(form->divPanel->isVisible());
    QVERIFY(!form->sexPanel->isVisible());
    form->Div->click();
    QVERIFY(form->sexPanel->isVisible());
    // 4 and 5 lie on either side of a change in Russian grammar: "4 сектора" but "5 секторов", so
    // the label has to follow the number.
    form->sex->setValue(4);
    QCOMPARE(form->sexLabel->text(), QStringLiteral("равных сектора"));
    form->sex->setValue(5);
    QCOMPARE(form->sexLabel->text(), QStringLiteral("равных секторов"));
    form->Radio->Button(1)->click();
    QVERIFY(!form->divPanel->isVisible());
    form->R1->setValue(270);
    // Changing the spin box alone turns the pie; no other call is needed.
    QCOMPARE(form->Pie1->EndAngle(), 270);

    form->polyClick();
    QVERIFY(!form->starPanel->isVisible());
    form->Star->click();
    QVERIFY(form->starPanel->isVisible());
    form->CheckBox4->click();
    QVERIFY(form->starCover->isVisible());
    // The cover has to span the whole spin box, not merely be visible.
    QVERIFY(form->starCover->geometry().contains(form->StarR->geometry()));
    // Three corners allow a shape of at most 36: 50 drops to it.
    form->num->setValue(3);
    QCOMPARE(form->StarR->maximum(), 36);
    QCOMPARE(form->StarR->value(), 36);
    // A higher limit does not bring the old value back: the 50 was cut to 36 and stays there.
    form->num->setValue(6);
    QCOMPARE(form->StarR->maximum(), 60);
    QCOMPARE(form->StarR->value(), 36);
    form->type->Button(1)->click();
    QVERIFY(!form->cornerPanel->isVisible());
    QVERIFY(form->rhombusPanel->isVisible());
    form->b3->click();
    QVERIFY(form->b3->isChecked());
    // b2 was down at start, so a button that merely toggled would be up after this click.
    form->b2->click();
    QVERIFY(form->b2->isChecked());

    form->RectangleButton1Click();
    form->D3->click();
    QVERIFY(form->d3Panel->isVisible());
    // Check and D3 exclude each other: switching the cells on releases D3 and hides its panel as
    // well.
    form->Check->click();
    QVERIFY(form->cellPanel->isVisible());
    QVERIFY(!form->D3->isChecked());
    QVERIFY(!form->d3Panel->isVisible());
    // D3 is switched on again so that the gradient has something to release.
    form->D3->click();
    form->GradClick();
    QVERIFY(!form->D3->isChecked());
    QVERIFY(form->close());
  }

  // A drag on "Число углов" counts a quarter a pixel: 12 pixels add 3; the
  // other labels one a pixel, within their spin's limits.
  void valuesDragOnTheLabels() {
    RunningEditor form;
    form->polyClick();
    DragSideways(form->Label13, 10, 22);
    QCOMPARE(form->num->value(), 8);
    // Eight pixels back at a quarter each take 2 from the 8 reached above.
    DragSideways(form->Label13, 22, 14);
    QCOMPARE(form->num->value(), 6);
    form->RoundRectButton1Click();
    // The changes add up from the starting 50: 20 pixels right give 70, then 40 left give 30.
    DragSideways(form->Label2, 5, 25);
    QCOMPARE(form->ROUND->value(), 70);
    DragSideways(form->Label1, 40, 0);
    QCOMPARE(form->ROUND->value(), 30);
    form->ArrowClick();
    // 10 + 60 would be 70, so the value stops at the spin's maximum of 50.
    DragSideways(form->Label5, 0, 60);
    QCOMPARE(form->arr->value(), 50);
    DragSideways(form->Label6, 10, 5);
    QCOMPARE(form->ang->value(), 25);
    form->ArcClick();
    DragSideways(form->Label3, 0, 7);
    QCOMPARE(form->R1->value(), 97);
    // The brush's size counts half a pixel, the stencil's one; a moving
    // stencil takes its new size at once.
    form->Txt1Click();
    // Nine pixels at half each make 4.5, so the expected value also depends on how the odd half is
    // handled.
    DragSideways(form->Label14, 0, 9);
    QCOMPARE(form->Size1->value(), 26);
    form->Pic1Click(form->Pic);
    // The size is taken before the drag so that the stencil can be seen to shrink with the value.
    const QSize before = form->Image3->size();
    DragSideways(form->Label25, 20, 0);
    QCOMPARE(form->Size2->value(), 2);
    QVERIFY(form->Image3->width() < before.width());
    // From 2, a drag of 200 pixels would pass the limit, so the value stops at 99.
    DragSideways(form->Label25, 0, 200);
    QCOMPARE(form->Size2->value(), 99);
    QVERIFY(form->close());
  }

  // The row's tag is the menu item's text, which presets() compares with the action. The check
  // column is a small code: "Radio n" is the expected item, "num 3" the corner count, a plain name
  // an option that must be on, "no" before it one that must be off, and empty asks for nothing
  // beyond the tool.
  void presets_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("check");
    QTest::newRow("Дуга окружности") << "N21" << "Arc" << "Radio 0";
    QTest::newRow("Сектор круговой") << "N30" << "Arc" << "Radio 1";
    QTest::newRow("Сегмент круговой") << "N29" << "Arc" << "Radio 2";
    QTest::newRow("Круг") << "N23" << "Arc" << "Radio 3";
    QTest::newRow("Звезда") << "N22" << "poly" << "Star";
    QTest::newRow("Многоугольник правильный") << "N26" << "poly" << "no Star";
    QTest::newRow("Треугольник равносторонний") << "N33" << "poly" << "num 3";
    QTest::newRow("Клетка") << "N25" << "RectangleButton" << "Check";
    QTest::newRow("Прямоугольник") << "N27" << "RectangleButton" << "no Check";
    QTest::newRow("Эллипс") << "N32" << "EllipseButton" << "";
  }
  void presets() {
    QFETCH(QString, item);
    QFETCH(QString, tool);
    QFETCH(QString, check);
    RunningEditor form;
    // Options left in the other state first, so that each preset is seen to set them.
    form->Radio->SetItemIndex(2);
    form->Star->setChecked(check == "no Star");
    form->Check->setChecked(check == "no Check");
    // Item 1 is the rhombus, so the star and polygon presets have to switch back to item 0.
    form->type->SetItemIndex(1);
    auto* action = form->PopupMenu5->findChild<QAction*>(item);
    QVERIFY(action);
    QCOMPARE(QString::fromUtf8(QTest::currentDataTag()), action->text());
    action->trigger();
    QVERIFY(form->ToolBar2->findChild<QToolButton*>(tool)->isChecked());
    if (check.startsWith("Radio")) {
      // "Radio " is six characters long, so mid(6) leaves the number: "Radio 3" gives 3.
      QCOMPARE(form->Radio->ItemIndex(), check.mid(6).toInt());
      // divPanel belongs to the full circle alone. isVisibleTo(Tab) asks about the state within
      // the pages, whether or not the window itself is on the screen.
      QCOMPARE(form->divPanel->isVisibleTo(form->Tab), check == "Radio 3");
    }
    if (tool == "poly") {
      QCOMPARE(form->type->ItemIndex(), 0);
      QVERIFY(form->cornerPanel->isVisibleTo(form->Tab));
      // The triangle's "num 3" also lands here and must leave Star off.
      QCOMPARE(form->Star->isChecked(), check == "Star");
      QCOMPARE(form->starPanel->isVisibleTo(form->Tab), check == "Star");
    }
    if (check == "num 3") QCOMPARE(form->num->value(), 3);
    if (tool == "RectangleButton") {
      QCOMPARE(form->Check->isChecked(), check == "Check");
      QCOMPARE(form->cellPanel->isVisibleTo(form->Tab), check == "Check");
    }
    QVERIFY(form->close());
  }

  // "Ромб" and a drag from (50, 20) to (80, 50): the rhombus with corners
  // (50, 20), (80, 50), (50, 80), (20, 50).
  void theRhombusPresetDrawsTheRhombus() {
    RunningEditor form;
    form->N28->trigger();
    QVERIFY(form->poly->isChecked());
    QCOMPARE(form->type->ItemIndex(), 1);
    // The preset puts all four buttons down together, unlike the start, where only b2 is.
    for (QToolButton* b : {form->b1, form->b2, form->b3, form->b4}) QVERIFY(b->isChecked());
    Drag(form->Image, {50, 20}, {79, 49});  // the one-pixel step ends the drag at (80, 50)
    QCOMPARE(form->endPoint, QPoint(80, 50));
    Bitmap expected(225, 217);
    Canvas c(expected);
    // The pen and brush come from the editor, so the comparison tests the shape and not a
    // particular default colour or width.
    c.pen = form->currentPen;
    c.brush = form->Shape6->GetBrush();
    // The drag gives the top and right corners; the other two mirror them about the centre (50,
    // 50).
    c.Polygon({{50, 20}, {80, 50}, {50, 80}, {20, 50}});
    QVERIFY(form->Picture() == expected);
    // Black corners rule out a match between two pictures on which nothing was drawn.
    for (QPoint corner : {QPoint(50, 20), QPoint(80, 50), QPoint(50, 80), QPoint(20, 50)})
      QCOMPARE(form->Picture().Pixel(corner.x(), corner.y()), Colour(0));
    // The figure changed the picture, so closing asks about saving; No lets the window go without
    // a file.
    form.answers.replies = {mrNo};
    QVERIFY(form->close());
  }

  void thePresetsAreThePalettesContextMenu() {
    RunningEditor form;
    // Eleven items are the ten rows of presets_data and the rhombus, N28, which has a test of its
    // own.
    QCOMPARE(form->PopupMenu5->actions().size(), 11);
    QCOMPARE(form->Panel11->contextMenuPolicy(), Qt::CustomContextMenu);
    // The signal is emitted directly, so the test does not depend on how the platform turns a
    // right click into a menu request.
    emit form->Panel11->customContextMenuRequested(QPoint(20, 300));
    QVERIFY(form->PopupMenu5->isVisible());
    form->PopupMenu5->hide();
    // Panel15 is what shows while the tool panel is hidden, and it takes menu requests the same
    // way.
    QCOMPARE(form->Panel15->contextMenuPolicy(), Qt::CustomContextMenu);
    QVERIFY(form->close());
  }
};

// A Q_OBJECT class defined in a .cpp file needs its generated moc code included after the
// definition, as the next line does.
KV_WINDOW_TEST_MAIN(TestToolPalette)
#include "test_tool_palette.moc"
