// The stencil and the symbol brush in the window: where the stencil appears
// and stays, its themes and additional faces, its insertion (cloning,
// transparency) and the brush's marks.
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>

#include "objects/engine/StencilRender.h"
#include "objects/engine/StencilThemes.h"
#include "platform/FaceBoxes.h"
#include "platform/OptionControls.h"
#include "window/WindowTestSupport.h"

namespace {

// Delivers the event before returning, with `p` in the widget's own coordinates. `buttons` are
// those held after the event, hence NoButton on a release.
void Send(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint p) {
  QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

// `theme` indexes the table of themes directly and must be a valid index. Each symbol becomes a
// one-character string, so the result compares directly with Items.
QStringList ThemeItems(int theme) {
  QStringList items;
  for (char16_t s : objects::StencilThemes()[size_t(theme)].symbols) items << QString(QChar(s));
  return items;
}

// Picture pixels that are no longer white.
int ChangedPixels(const Bitmap& b) {
  int n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) n += b.Pixel(x, y) != 0xFFFFFF;
  return n;
}

}  // namespace

// Each test opens its own editor, presses a tool button and then works on Image3, the floating
// stencil, or on the picture. Results are read from the picture, from the widgets and from the
// history lines, where "Трафарет" marks a stencil insertion.
class TestStencils : public QObject {
  Q_OBJECT
 private slots:
  void placedAtTheTopLeftThenKeptWhereMoved() {
    RunningEditor editor;
    editor->Pic->click();
    QVERIFY(editor->Image3->isVisible());
    QCOMPARE(editor->Image3->pos(), QPoint(0, 0));
    QCOMPARE(editor->Box2->currentText(), QString(QChar(0x59)));
    const QSize before = editor->Image3->size();
    QVERIFY(before.width() > 5 && before.height() > 5);

    Send(editor->Image3, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(5, 5));
    Send(editor->Image3, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(45, 35));
    QCOMPARE(editor->Image3->pos(), QPoint(40, 30));
    // The release repeats the move's local point although the stencil has moved since; the
    // position checked below is still (40, 30), so a release does not move it.
    Send(editor->Image3, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(45, 35));

    editor->Size2->setValue(44);
    editor->Box2->setCurrentIndex(0);
    editor->Pic1Click(editor->Box2);
    editor->SetFillColour(0x0000FF);  // rendered again in the new colour
    QCOMPARE(editor->Image3->pos(), QPoint(40, 30));
    QVERIFY(editor->Image3->width() > before.width());
    // The symbol in the fill colour on the key colour the display leaves out.
    const Bitmap& b = editor->Image3->Picture();
    QCOMPARE(b.Pixel(0, 0), objects::kStencilKey);
    bool red = false;
    for (int y = 0; y < b.Height() && !red; ++y)
      for (int x = 0; x < b.Width() && !red; ++x) red = b.Pixel(x, y) == 0x0000FF;
    QVERIFY(red);

    // The zoom keeps it over the same picture point, at the zoom's size.
    const QSize atOne = editor->Image3->size();
    // Measured from the picture and not from the window, since the zoom may move the picture too;
    // both this offset and the stencil's size must double.
    const QPoint overPicture = editor->Image3->pos() - editor->Image->pos();
    editor->zoomFactor = 2.0f;
    editor->ApplyZoom();
    QCOMPARE(editor->Image3->pos() - editor->Image->pos(), 2 * overPicture);
    QCOMPARE(editor->Image3->size(), 2 * atOne);

    editor->RectangleButton->click();  // another tool hides it
    QVERIFY(!editor->Image3->isVisible());
  }

  // The text size and the brush size render a shown stencil again, where
  // it stands; with the stencil hidden they leave it alone.
  void theTextAndBrushSizesRenderAShownStencilAgain() {
    RunningEditor editor;
    editor->Pic->click();
    Send(editor->Image3, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(5, 5));
    Send(editor->Image3, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(25, 15));
    Send(editor->Image3, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(25, 15));
    const QPoint at = editor->Image3->pos();
    for (QSpinBox* size : {editor->Size1, editor->SIZE}) {
      // N52 works as a marker here: switching it renders nothing, so the corner pixel keeps its
      // old state until something else does. If N52 comes on, the corner is still the key colour
      // and loses it once the size changes; the second pass goes the other way.
      editor->N52->setChecked(!editor->N52->isChecked());  // the background, without rendering
      const bool opaque = editor->N52->isChecked();
      QCOMPARE(editor->Image3->Picture().Pixel(0, 0) == objects::kStencilKey, opaque);
      size->setValue(size->value() + 3);
      QCOMPARE(editor->Image3->Picture().Pixel(0, 0) == objects::kStencilKey, !opaque);
      QCOMPARE(editor->Image3->pos(), at);
    }
    editor->RectangleButton->click();
    // The same marker for a hidden stencil: with N52 switched, a rendering would change the
    // corner, so an equal pixel proves the size change caused none.
    const Colour corner = editor->Image3->Picture().Pixel(0, 0);
    editor->N52->setChecked(!editor->N52->isChecked());
    editor->Size1->setValue(editor->Size1->value() + 3);
    QVERIFY(!editor->Image3->isVisible());
    QCOMPARE(editor->Image3->Picture().Pixel(0, 0), corner);
  }

  // The stencil tool against a small model, over a run of mixed actions:
  // presses beside the stencil (on the picture, on the grey area, a drag
  // there) record nothing and ESC takes nothing back; a click on the grey
  // area hides the stencil; the tool button shows it; only an insertion is
  // a step, which hides it unless cloning is on.
  void pressesBesideTheStencilRecordNothing() {
    RunningEditor editor;
    TFormMain& f = *editor;
    // The new picture goes in first, then the control is fitted to its 120 by 90 pixels; the grey
    // point below is taken from that geometry.
    f.Image->SetPicture(Bitmap(120, 90));
    f.FitPictureControl();
    f.SetFillColour(0x000000);
    f.Pic->click();
    const QPoint grey = f.Image->geometry().topRight() + QPoint(40, 20);
    auto click = [](QWidget* w, QPoint at, QPoint to) {
      Send(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
      Send(w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
      Send(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
    };
    // The model: what should be visible, how many steps the history should hold and what the
    // picture should be. Each action updates only what it may change, and all three are compared
    // after every round.
    bool shown = true;
    int steps = f.undobox->count(), inserted = 0;
    Bitmap picture = f.Picture();
    uint32_t seed = 7;
    QStringList done;
    for (int i = 0; i < 80; ++i) {
      // A fixed seed gives the same run each time, with the product wrapping at 32 bits. The
      // choice is made from the upper half because the low bits of such a generator repeat
      // quickly. The first round gives 52332, and 52332 % 7 = 0 is a grey click.
      seed = seed * 1103515245u + 12345u;
      switch ((seed >> 16) % 7) {
        case 0:
          done << QStringLiteral("grey click");
          click(f.workArea, grey, grey);
          shown = false;
          break;
        case 1:
          done << QStringLiteral("picture click");
          click(f.Image, QPoint(60, 70), QPoint(60, 70));
          break;
        case 2:
          done << QStringLiteral("picture drag");
          click(f.Image, QPoint(10, 80), QPoint(100, 60));
          break;
        case 3:
          done << QStringLiteral("ESC");
          QTest::keyClick(editor.form.get(), Qt::Key_Escape);
          break;
        case 4:
          done << QStringLiteral("tool button");
          f.Pic->click();
          shown = true;
          break;
        case 5:
          // A hidden stencil can't be double-clicked, so the round does nothing; the break leaves
          // only the switch, and the checks below still run.
          if (!shown) break;
          done << QStringLiteral("insertion");
          // The place repeats only after 20 insertions (5 across, 4 down) and the colour
          // alternates, so that each insertion alters the picture. If one did not, the check for a
          // change would fail.
          f.Image3->move(f.Image->pos() + QPoint(5 + 17 * (inserted % 5), 5 + 11 * (inserted % 4)));
          f.SetFillColour(inserted % 2 ? 0x0000FF : 0x00FF00);
          Send(f.Image3, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, QPoint(3, 3));
          Send(f.Image3, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(3, 3));
          QVERIFY(!(f.Picture() == picture));
          picture = f.Picture();
          ++steps;
          ++inserted;
          shown = f.N14->isChecked();  // with cloning, it stays for another insertion
          break;
        case 6:
          done << QStringLiteral("cloning");
          f.N14->setChecked(!f.N14->isChecked());
          break;
      }
      const QString after = done.join(QStringLiteral(", "));
      QVERIFY2(f.Image3->isVisible() == shown, qPrintable(after));
      QVERIFY2(f.undobox->count() == steps, qPrintable(after));
      QVERIFY2(f.Picture() == picture, qPrintable(after));
      QVERIFY2(!f.drawingActive, qPrintable(after));
    }
    // Guards against a run that chose too few insertions to prove anything.
    QVERIFY(inserted >= 3);
    QCOMPARE(HistoryLines(f).filter(QStringLiteral("Трафарет")).size(), inserted);
  }

  void themeListComesBackAfterTheAdditionalFaces() {
    RunningEditor editor;
    editor->Pic->click();
    editor->Theme->setCurrentIndex(3);  // "Звёзды"
    editor->ThemeChange();
    QCOMPARE(Items(editor->Box2), ThemeItems(3));
    QCOMPARE(editor->Box2->currentText(), QString(QChar(0xE6)));
    QCOMPARE(editor->Box2->Face().family(), QStringLiteral("Wingdings 2"));

    // Index 1 switches to the additional faces, with their list and panel, and 0 back to the
    // themes. Theme and symbol must outlast the round trip: the box holds the symbols of theme 3
    // again and still shows 0xE6.
    editor->RadioGroup1->SetItemIndex(1);
    editor->RadioGroup1Click();
    QVERIFY(editor->ListBox1->isVisible() && editor->Panel10->isVisible());
    editor->RadioGroup1->SetItemIndex(0);
    editor->RadioGroup1Click();
    QVERIFY(!editor->ListBox1->isVisible() && !editor->Panel10->isVisible());
    QCOMPARE(Items(editor->Box2), ThemeItems(3));
    QCOMPARE(editor->Box2->currentText(), QString(QChar(0xE6)));
  }

  void additionalFacesAndTheirCase() {
    RunningEditor editor;
    editor->Pic->click();
    editor->RadioGroup1->SetItemIndex(1);
    editor->RadioGroup1Click();

    // This face gives no choice of case, so Case stays hidden; the grid also takes a point size
    // that depends on the face, 17 here and 14 for the next.
    editor->ListBox1->setCurrentRow(2);  // "Конфетти"
    editor->ListBox1Click();
    QVERIFY(!editor->Case->isVisible());
    QCOMPARE(editor->SGrid->font().family(), QStringLiteral("Confetti"));
    QCOMPARE(editor->SGrid->font().pointSize(), 17);

    editor->ListBox1->setCurrentRow(4);  // "Звезды": the case can be chosen
    editor->ListBox1Click();
    QVERIFY(editor->Case->isVisible());
    QCOMPARE(editor->SGrid->font().pointSize(), 14);
    editor->SGrid->setCurrentCell(2, 2);
    editor->SGridSelectCell(2, 2);
    // The grid has six columns and runs through the alphabet without m and z: cell (2, 2) is
    // number 2 * 6 + 2 = 14 counted from zero, and that is p. Cell (3, 5) is number 23, the last,
    // y.
    QCOMPARE(editor->Box2->currentText(), QStringLiteral("p"));
    editor->Case->SetItemIndex(1);
    editor->CaseClick();
    QCOMPARE(editor->SGrid->item(0, 0)->text(), QStringLiteral("A"));
    QCOMPARE(editor->SGrid->item(3, 5)->text(), QStringLiteral("Y"));
    // The chosen cell is kept through the change of case, so the symbol goes from p to P without a
    // new choice.
    QCOMPARE(editor->Box2->currentText(), QStringLiteral("P"));
    QVERIFY(editor->Image3->isVisible());
  }

  // At the smallest window every letter of the grid shows, nothing lies
  // over it, and a click on it makes it the stencil's symbol.
  void everyGridLetterCanBeClicked() {
    RunningEditor editor;
    TFormMain& f = *editor;
    f.resize(f.minimumSize());
    // The window system may apply the resize later, so this waits for it.
    QTRY_COMPARE(f.size(), f.minimumSize());
    f.Pic->click();
    f.RadioGroup1->Button(1)->click();
    f.ListBox1->setCurrentRow(0);  // "Рожицы": the case choice shown
    f.ListBox1Click();
    QVERIFY(f.Case->isVisible());
    // The page scrolls to the grid: its first and last cells are in view.
    QWidget* view = f.SGrid->viewport();
    // childAt gives the widget seen at a point, so a cell counts as in view only if the grid's
    // viewport is on top at both its top left and bottom right pixel; a cell scrolled out or
    // covered fails.
    const auto inView = [&](int r, int c) {
      const QRect cell = f.SGrid->visualItemRect(f.SGrid->item(r, c));
      return f.childAt(view->mapTo(&f, cell.topLeft())) == view && f.childAt(view->mapTo(&f, cell.bottomRight())) == view;
    };
    QTRY_VERIFY(inView(0, 0) && inView(f.SGrid->rowCount() - 1, f.SGrid->columnCount() - 1));
    QString reached;
    for (bool capitals : {false, true}) {
      f.Case->Button(capitals ? 1 : 0)->click();
      for (int r = 0; r < f.SGrid->rowCount(); ++r)
        for (int c = 0; c < f.SGrid->columnCount(); ++c) {
          QVERIFY2(inView(r, c), qPrintable(QStringLiteral("row %1, column %2").arg(r).arg(c)));
          QTest::mouseClick(view, Qt::LeftButton, {}, f.SGrid->visualItemRect(f.SGrid->item(r, c)).center());
          QCOMPARE(f.Box2->currentText(), f.SGrid->item(r, c)->text());
          reached += f.Box2->currentText();
        }
    }
    // Row by row, small letters first: 24 in each case, without m and z.
    QCOMPARE(reached, QStringLiteral("abcdefghijklnopqrstuvwxyABCDEFGHIJKLNOPQRSTUVWXY"));
    QCOMPARE(f.Box2->Face().family(), QStringLiteral("Smilly Normal"));
  }

  void clonedInsertionsAreStepsOfTheirOwn() {
    RunningEditor editor;
    editor->N14->setChecked(true);
    editor->SetFillColour(0x000000);
    editor->Pic->click();
    editor->Image3->move(editor->Image->pos() + QPoint(10, 10));
    for (int i = 0; i < 3; ++i) editor->Image3DblClick(editor->Image3);
    QCOMPARE(HistoryLines(*editor).filter(QStringLiteral("Трафарет")).size(), 3);
    QCOMPARE(editor->insertPoint, QPoint(10, 10));
    QVERIFY(editor->Image3->isVisible());
    QVERIFY(ChangedPixels(editor->Picture()) > 20);

    editor->N14->setChecked(false);
    editor->Image3DblClick(editor->Image3);
    QVERIFY(!editor->Image3->isVisible());
  }

  void halfTransparentInsertionGivesTheMean() {
    RunningEditor editor;
    editor->SetFillColour(0x0000FF);
    editor->TrackBar1->setValue(50);
    editor->CheckBox2->setChecked(true);
    editor->Pic->click();
    editor->Image3->move(editor->Image->pos() + QPoint(4, 4));
    editor->Image3DblClick(editor->Image3);
    const Bitmap& b = editor->Picture();
    // Red over white at one half: red stays 255, the others become (0 + 255) / 2 = 127.5. Either
    // rounding is accepted, through the tolerance of 1.
    const Colour mean = RGB(255, 127, 127);
    int blended = 0;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) {
        const Colour c = b.Pixel(x, y);
        // Untouched white is left out, so the count at the end is needed to show that something
        // was inserted at all.
        if (c == 0xFFFFFF) continue;
        QVERIFY2(std::abs(RedOf(c) - RedOf(mean)) <= 1 && std::abs(GreenOf(c) - GreenOf(mean)) <= 1 &&
                     std::abs(BlueOf(c) - BlueOf(mean)) <= 1,
                 qPrintable(QString::number(c, 16)));
        ++blended;
      }
    QVERIFY(blended > 20);
  }

  void brushStampsCentredMarksAsOneStep() {
    RunningEditor editor;
    editor->SetFillColour(0x00FF00);
    editor->Txt->click();
    QCOMPARE(editor->Tab->currentIndex(), 10);
    editor->Size1->setValue(10);
    Send(editor->Image, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(30, 30));
    // A single jump of 50 pixels: were marks filled in along the way, the midpoint (55, 30) would
    // not stay white.
    Send(editor->Image, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(80, 30));
    Send(editor->Image, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(80, 30));
    QCOMPARE(HistoryLines(*editor).filter(QStringLiteral("Рисование кистью")).size(), 1);
    // A round mark about each pointer position, nothing between them.
    const Bitmap& b = editor->Picture();
    for (QPoint at : {QPoint(30, 30), QPoint(80, 30)}) QCOMPARE(b.Pixel(at.x(), at.y()), Colour(0x00FF00));
    QCOMPARE(b.Pixel(55, 30), Colour(0xFFFFFF));
    QCOMPARE(b.Pixel(30, 45), Colour(0xFFFFFF));
  }
};

KV_WINDOW_TEST_MAIN(TestStencils)
#include "test_stencils.moc"
