// The image operations on a floating selection in the real window: each one
// changes only the selection (the picture's pixels and history stay), a
// turned or rotated selection shows its new size from its top-left corner,
// and a selection holding an icon or a metafile is refused with its message.
#include <QSlider>
#include <QSpinBox>
#include <functional>

#include "imageops/TForm11.h"
#include "imageops/THV.h"
#include "imageops/TFormR.h"
#include "imageops/engine/ColourOps.h"
#include "imageops/engine/Rotate.h"
#include "imageops/engine/Skew.h"
#include "imageops/engine/Transform.h"
#include "objects/SelectionFrame.h"
#include "window/WindowTestSupport.h"

namespace {

// Red is x * 37 + y + seed, so in a 5 by 3 bitmap no two pixels share a colour and a wrong mirror
// or turn can't pass for the right one. The seed sets the selection apart from the picture: pixel
// (0, 0) is RGB(0, 0, 0) with seed 0 and RGB(90, 90, 0) with seed 90.
Bitmap Numbered(int w, int h, int seed) {
  Bitmap b(w, h, PixelFormat::pf24bit);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, RGB((x * 37 + y + seed) & 0xFF, (y * 11 + seed) & 0xFF, (x ^ y) & 0xFF));
  return b;
}

// The dialogs' answers: the rotation and skew angles, the brightness bar.
void AnswerDialogs(TFormMain& f, int rotation, int skewH) {
  // The hook runs later, when an action opens its dialog, so the angles are captured by value; f
  // is held by reference and must outlive those calls.
  SetShowModalHook([&f, rotation, skewH](QDialog* d) {
    if (d == f.FormR.get()) f.FormR->rota->setValue(rotation);
    if (d == f.HV.get()) {
      f.HV->H->setValue(skewH);
      f.HV->V->setValue(0);
    }
    if (d == f.Form11.get()) {
      f.Form11->show();
      // The bar is neutral at 30, so 60 means 30 added to each channel. The "brightness 60" row
      // expects exactly that, so the two numbers must change together.
      f.Form11->TB1->setValue(60);
      f.Form11->hide();
    }
    return mrOk;
  });
}

// Works on its own copy and caps channels at 255 but not at 0, so by must not be negative. The cap
// matters here: with seed 90 the pixel (4, 2) has red 148 + 2 + 90 = 240, and 30 more gives 255
// instead of 270.
Bitmap Brightened(Bitmap b, int by) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const Colour c = b.Pixel(x, y);
      auto ch = [&](int shift) { return std::min(255, int((c >> shift) & 0xFF) + by); };
      b.SetPixel(x, y, RGB(ch(0), ch(8), ch(16)));
    }
  return b;
}

// A picture with a floating selection of another pattern at view (10, 8)
// of the picture, at the given zoom.
struct SelectionShown {
  RunningEditor editor;
  Bitmap picture = Numbered(60, 40, 0);
  Bitmap selection = Numbered(5, 3, 90);
  QPoint topLeft;
  explicit SelectionShown(float zoom = 1.0f) {
    TFormMain& f = *editor;
    f.Image->SetPicture(picture);
    f.FitPictureControl();
    f.zoomFactor = zoom;
    f.ApplyZoom();
    // Taken after the zoom is applied, so it rests on the control's final position. The offset is
    // in view pixels and is not scaled with the zoom.
    topLeft = f.Image->pos() + QPoint(10, 8);
    f.ShowFloatingSelection(selection, topLeft);
  }
};

using Run = std::function<void(TFormMain&)>;

}  // namespace

// QTest's columns and QFETCH store values by meta type. The macro has to stand at global scope,
// which is why the unnamed namespace is closed first.
Q_DECLARE_METATYPE(Run)
Q_DECLARE_METATYPE(Bitmap)

class ImageOpsSelectionTest : public QObject {
  Q_OBJECT

 private slots:
  // Most expected bitmaps come straight from the engine functions, so these rows check that an
  // action reaches the right operation with the right arguments, not the pixel arithmetic itself.
  // The pattern s must keep the size and seed of SelectionShown::selection, or no row can match.
  void changesOnlyTheSelection_data() {
    QTest::addColumn<Run>("run");
    QTest::addColumn<Bitmap>("expected");
    const Bitmap s = Numbered(5, 3, 90);
    // No form exists yet while the rows are built, so a row keeps a pointer to the member and
    // looks the action up in the form it is run with.
    auto trigger = [](QAction* TFormMain::*a) { return Run([a](TFormMain& f) { (f.*a)->trigger(); }); };
    QTest::newRow("mirror left-right, selection menu") << trigger(&TFormMain::PHor) << imageops::MirroredLeftRight(s);
    QTest::newRow("mirror left-right, main menu") << trigger(&TFormMain::MenuItem1) << imageops::MirroredLeftRight(s);
    QTest::newRow("mirror top-bottom, selection menu") << trigger(&TFormMain::PVer) << imageops::MirroredTopBottom(s);
    QTest::newRow("mirror top-bottom, main menu") << trigger(&TFormMain::MenuItem2) << imageops::MirroredTopBottom(s);
    QTest::newRow("clockwise, main menu") << trigger(&TFormMain::MenuItem3) << imageops::QuarterTurned(s, true);
    QTest::newRow("clockwise, selection menu") << trigger(&TFormMain::PRot) << imageops::QuarterTurned(s, true);
    QTest::newRow("counter-clockwise, N901") << trigger(&TFormMain::N901) << imageops::QuarterTurned(s, false);
    QTest::newRow("counter-clockwise, N902") << trigger(&TFormMain::N902) << imageops::QuarterTurned(s, false);
    QTest::newRow("counter-clockwise, MenuItem9") << trigger(&TFormMain::MenuItem9) << imageops::QuarterTurned(s, false);
    // The angles in this row and the next must equal the 30 and 45 that the test passes to
    // AnswerDialogs.
    QTest::newRow("rotation by 30") << trigger(&TFormMain::N24) << imageops::Rotated(s, 30);
    QTest::newRow("skew 45") << trigger(&TFormMain::N10) << imageops::Skewed(s, 45, 0);
    Bitmap inverted = s;
    imageops::Invert(inverted);
    QTest::newRow("invert") << trigger(&TFormMain::N41) << inverted;
    QTest::newRow("brightness 60") << trigger(&TFormMain::N51) << Brightened(s, 30);
  }
  void changesOnlyTheSelection() {
    QFETCH(Run, run);
    QFETCH(Bitmap, expected);
    for (const float zoom : {1.0f, 2.0f}) {
      SelectionShown shown(zoom);
      TFormMain& f = *shown.editor;
      AnswerDialogs(f, 30, 45);
      // Taken after the setup, so any difference later comes from the action alone.
      const QStringList history = HistoryLines(f);
      run(f);
      QVERIFY(f.FloatingSelectionShown());
      QVERIFY(f.Picture() == shown.picture);
      QCOMPARE(HistoryLines(f), history);
      QCOMPARE(shown.editor.answers.messages.size(), 0);
      QVERIFY(f.SelectionBitmap() == expected);
      QCOMPARE(f.selectionSize, QSize(expected.Width(), expected.Height()));
      // The new size is shown from the selection's top-left corner.
      const QSize view(f.PictureToView(expected.Width()), f.PictureToView(expected.Height()));
      QCOMPARE(f.Image1->geometry(), QRect(shown.topLeft, view));
      // The frame lies one view pixel outside the selection on every side: a 3 by 5 view gets a 5
      // by 7 frame.
      QCOMPARE(f.Shape3->geometry(), QRect(shown.topLeft - QPoint(1, 1), view + QSize(2, 2)));
    }
  }

  // "Применить" stacks on the selection without a step; cancel goes back to
  // the last application.
  void correctionAppliedAndCancelledOnTheSelection() {
    SelectionShown shown;
    TFormMain& f = *shown.editor;
    SetShowModalHook([&f](QDialog*) {
      f.Form11->show();
      f.Form11->TB1->setValue(60);
      f.Form11->Button3Click();
      // Applying puts the bar back to 30, so this second 60 is a real change and previews another
      // 30 on top. Cancelling drops that preview, which is why the selection ends 30 brighter and
      // not 60.
      f.Form11->TB1->setValue(60);
      f.Form11->hide();
      return mrCancel;
    });
    const QStringList history = HistoryLines(f);
    f.N51->trigger();
    QVERIFY(f.SelectionBitmap() == Brightened(shown.selection, 30));
    QVERIFY(f.Picture() == shown.picture);
    QCOMPARE(HistoryLines(f), history);
  }

  // Smoothing works on the picture only.
  void smoothingLeavesTheSelection() {
    SelectionShown shown;
    TFormMain& f = *shown.editor;
    f.N67->trigger();
    QVERIFY(f.SelectionBitmap() == shown.selection);
    QVERIFY(!(f.Picture() == shown.picture));
  }

  // The items are the object names of the menu actions. Skewing a metafile has no row because it
  // is allowed; skewingAMetafileChangesItsBitmap covers it.
  void iconsAndMetafilesAreRefused_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<QString>("message");  // empty: silently skipped
    const QString flip = "Невозможно отразить иконку", flipWmf = "Невозможно отразить wmf";
    const QString turn = "Невозможно повернуть иконку", turnWmf = "Невозможно повернуть wmf";
    QTest::newRow("mirror, icon") << "PHor" << true << flip;
    QTest::newRow("mirror, metafile") << "PHor" << false << flipWmf;
    QTest::newRow("mirror top-bottom, icon") << "MenuItem2" << true << flip;
    QTest::newRow("mirror top-bottom, metafile") << "PVer" << false << flipWmf;
    QTest::newRow("quarter turn, icon") << "PRot" << true << turn;
    QTest::newRow("quarter turn, metafile") << "N902" << false << turnWmf;
    QTest::newRow("rotation, icon") << "N24" << true << turn;
    QTest::newRow("rotation, metafile") << "N24" << false << turnWmf;
    QTest::newRow("skew, icon") << "N10" << true << QString("Невозможно трансформировать иконку");
    QTest::newRow("invert, icon") << "N41" << true << QString();
    QTest::newRow("invert, metafile") << "N41" << false << QString();
  }
  void iconsAndMetafilesAreRefused() {
    QFETCH(QString, item);
    QFETCH(bool, icon);
    QFETCH(QString, message);
    SelectionShown shown;
    TFormMain& f = *shown.editor;
    // Just the source mark is changed and the bitmap stays as it was, so a refusal can come from
    // nothing but the mark.
    f.objectSource = icon ? TFormMain::SelectionSource::icon : TFormMain::SelectionSource::metafile;
    int dialogs = 0;
    // Answers OK, so an operation that wrongly got past its check would go on and change the
    // selection.
    SetShowModalHook([&](QDialog*) { return ++dialogs, mrOk; });
    const QStringList history = HistoryLines(f);
    // The name must match exactly, since findChild gives null for an unknown one.
    f.findChild<QAction*>(item)->trigger();
    QStringList texts;
    for (const MessageRequest& m : shown.editor.answers.messages) texts << m.text;
    // Comparing whole lists checks the number of messages as well as the text; an empty message
    // stands for no message box at all.
    QCOMPARE(texts, message.isEmpty() ? QStringList() : QStringList{message});
    if (item == "N24") QCOMPARE(dialogs, 0);  // refused before the dialog
    QVERIFY(f.SelectionBitmap() == shown.selection);
    QVERIFY(f.Picture() == shown.picture);
    QCOMPARE(HistoryLines(f), history);
  }

  // A metafile's bitmap is skewed like any other.
  void skewingAMetafileChangesItsBitmap() {
    SelectionShown shown;
    TFormMain& f = *shown.editor;
    f.objectSource = TFormMain::SelectionSource::metafile;
    // The 0 just fills the rotation argument, which is used for the rotation dialog alone.
    AnswerDialogs(f, 0, 45);
    f.N10->trigger();
    QCOMPARE(shown.editor.answers.messages.size(), 0);
    QVERIFY(f.SelectionBitmap() == imageops::Skewed(shown.selection, 45, 0));
    QVERIFY(f.Picture() == shown.picture);
  }
};

KV_WINDOW_TEST_MAIN(ImageOpsSelectionTest)
#include "test_imageops_selection.moc"
