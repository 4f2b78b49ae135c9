// The image operations in the real window: each command from its menu
// action, its history step, its dialog answered through the test hooks, the
// wait window, the colour correction's live preview, the colour
// replacement's press.
#include <QCheckBox>
#include <QProgressBar>
#include <QSlider>
#include <QSpinBox>
#include <optional>
#include <set>

#include "app/ShellWindows.h"
#include "formats/FormatLimits.h"
#include "imageops/TForm11.h"
#include "imageops/THV.h"
#include "imageops/TFormR.h"
#include "platform/Cursors.h"
#include "window/WindowTestSupport.h"

namespace {

// Red moves by 37 per column and by 1 per row, so neighbouring pixels differ and a shifted or
// swapped one shows in a comparison: (1, 0) gets RGB(37, 0, 1) and (0, 1) gets RGB(1, 11, 1).
Bitmap Numbered(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, RGB((x * 37 + y) & 0xFF, (y * 11) & 0xFF, (x ^ y) & 0xFF));
  return b;
}

// Puts the picture in without a history step, so a test's step list holds just what its commands
// recorded. The control's size and the format marks are brought into line by hand here.
void SetPicture(TFormMain& f, const Bitmap& b) {
  f.Image->SetPicture(b);
  f.FitPictureControl();
  f.SyncFormatMarks();
}

// Counts the shows of a window and keeps the values its progress bar took.
struct WaitWatcher : QObject {
  int shows = 0;
  std::vector<int> values;
  explicit WaitWatcher(TWait* wait) {
    wait->installEventFilter(this);
    connect(wait->ProgressBar1, &QProgressBar::valueChanged, this, [this](int v) { values.push_back(v); });
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Show) ++shows;
    // False lets the event go on to the window, which is only watched.
    return false;
  }
};

}  // namespace

// The hook given to SetShowModalHook answers for the user: it runs when a command opens its
// dialog, and what it returns is the dialog's result. It has to be set before the action is
// triggered.
class ImageOpsWindowTest : public QObject {
  Q_OBJECT
  std::optional<RunningEditor> editor_;

 private slots:
  // Qt Test calls this before each test and cleanup() after it, so pictures, history and slider
  // positions do not carry over from one test's editor to the next.
  void init() {
    editor_.emplace();
  }
  void cleanup() {
    editor_.reset();
  }

  void mirrorsAndTurnsFromTheMenus() {
    TFormMain& f = *editor_->form;
    // Six distinct values, so each pixel can be followed through the turns. The sixth is g because
    // f is the form; the drawings below call it f.
    const Colour a = 1, b = 2, c = 3, d = 4, e = 5, g = 6;
    Bitmap source(3, 2, PixelFormat::pf24bit);
    source.SetPixel(0, 0, a), source.SetPixel(1, 0, b), source.SetPixel(2, 0, c);
    source.SetPixel(0, 1, d), source.SetPixel(1, 1, e), source.SetPixel(2, 1, g);
    SetPicture(f, source);
    f.MenuItem3->trigger();  // clockwise: d a / e b / f c
    QCOMPARE(f.pictureWidth, 2);
    QCOMPARE(f.pictureHeight, 3);
    QCOMPARE(f.Picture().Pixel(0, 0), d);
    QCOMPARE(f.Picture().Pixel(1, 2), c);
    f.MenuItem9->trigger();  // "Повернуть на 90 градусов" turns back
    QCOMPARE(f.Picture(), source);
    f.N901->trigger();       // counter-clockwise: c f / b e / a d
    QCOMPARE(f.Picture().Pixel(0, 0), c);
    QCOMPARE(f.Picture().Pixel(1, 2), d);
    // The two mirrors together move (x, y) to (1 - x, 2 - y) in this 2 x 3 picture, so d comes
    // from (1, 2) to (0, 0).
    f.MenuItem1->trigger();
    f.MenuItem2->trigger();
    QCOMPARE(f.Picture().Pixel(0, 0), d);  // both mirrors: a half turn of c f / b e / a d
    // The first row, with no text, is the state before any command, so the undo list's count is
    // one more than the number of steps.
    QCOMPARE(HistoryLines(f), (QStringList{"", "1. Поворот рисунка", "2. Поворот рисунка", "3. Поворот рисунка",
                                           "4. Отражение рисунка", "5. Отражение рисунка"}));
    QVERIFY(f.StatusBar1->Text(3).contains("2 X 3"));
    // The keys of the main menu's items, also from the text field, save the
    // ones the field edits with (Ctrl+X cuts its text there).
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.Memo1->setFocus();
    // Ctrl+L turns the picture even with the focus in the text field: the width goes from 2 to 3
    // and the list grows to 7 rows.
    QTest::keyClick(f.Memo1, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(f.pictureWidth, 3);
    QTest::keyClick(f.Memo1, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(f.undobox->count(), 7);
    // With the focus out of the text field the same Ctrl+X reaches the picture's command and adds
    // the eighth row.
    f.ScrollBox1->setFocus();
    QTest::keyClick(f.ScrollBox1, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(f.undobox->count(), 8);
    QCOMPARE(editor_->answers.beeps, 0);
  }

  void transformedIndexedPictureIs24Bit() {
    TFormMain& f = *editor_->form;
    SetPicture(f, Numbered(30, 20).Converted(PixelFormat::pf8bit));
    QVERIFY(f.N8bit1->isChecked());
    f.MenuItem3->trigger();
    QCOMPARE(f.Picture().Format(), PixelFormat::pf24bit);
    QVERIFY(f.N24bit1->isChecked());
  }

  // The limit itself is still quiet: 300 x 200 is exactly 60000 pixels and shows nothing, 301 x
  // 200 is 60200 and shows the window once.
  void waitWindowAboveSixtyThousandPixels() {
    TFormMain& f = *editor_->form;
    WaitWatcher watcher(f.Wait);
    SetPicture(f, Bitmap(300, 200));
    f.MenuItem3->trigger();
    QCOMPARE(watcher.shows, 0);
    SetPicture(f, Bitmap(301, 200));
    f.MenuItem3->trigger();
    QCOMPARE(watcher.shows, 1);
    QVERIFY(!f.Wait->isVisible());
    QVERIFY(!watcher.values.empty());
    QCOMPARE(watcher.values.back(), 100);
    // Progress is reported in fifths of the work, not for every row.
    for (int v : watcher.values) QCOMPARE(v % 20, 0);
  }

  void rotationByAngle() {
    TFormMain& f = *editor_->form;
    // The hook holds this by reference, so changing it later changes the answer to the next
    // dialog.
    int angle = 90;
    SetShowModalHook([&](QDialog* d) {
      auto* r = qobject_cast<QDialog*>(d) == f.FormR ? f.FormR.get() : nullptr;
      if (!r) return mrCancel;
      r->rota->setValue(angle);
      return mrOk;
    });
    SetPicture(f, Bitmap(100, 50));
    f.N24->trigger();
    // Each side is one pixel short of the 50 x 100 that an exact quarter turn of 100 x 50 would
    // give.
    QCOMPARE(f.pictureWidth, 49);
    QCOMPARE(f.pictureHeight, 99);
    QCOMPARE(f.Image->width(), 49);
    // By 0: the pixels stay, the step is recorded and the picture is 24-bit.
    angle = 0;
    const Bitmap indexed = Numbered(20, 10).Converted(PixelFormat::pf4bit);
    SetPicture(f, indexed);
    f.N24->trigger();
    QCOMPARE(f.Picture(), indexed.Converted(PixelFormat::pf24bit));
    QCOMPARE(HistoryLines(f), (QStringList{"", "1. Поворот рисунка", "2. Поворот рисунка"}));
    // Cancel changes nothing.
    SetShowModalHook([](QDialog*) { return mrCancel; });
    f.N24->trigger();
    // The blank row and the two earlier turns: a cancelled dialog records no step.
    QCOMPARE(f.undobox->count(), 3);
  }

  void tooLargeResultIsRefusedBeforeTheStep() {
    TFormMain& f = *editor_->form;
    SetShowModalHook([&](QDialog*) {
      f.FormR->rota->setValue(45);
      return mrOk;
    });
    SetPicture(f, Bitmap(200, 200));
    const uint64_t old = formats::MaxPixels();
    // The source's 40000 pixels just fit the limit. Turned by 45 degrees it needs a square of
    // about 283 pixels a side, some 80000 pixels, which does not.
    formats::SetMaxPixels(200 * 200);
    f.N24->trigger();
    // Put back before the first check, because a failing QCOMPARE leaves the test at once and the
    // low limit would stay in force for the tests after it.
    formats::SetMaxPixels(old);
    QCOMPARE(editor_->answers.messages.size(), 1);
    QVERIFY(editor_->answers.messages[0].text.contains("слишком большим"));
    QCOMPARE(f.undobox->count(), 1);
    QCOMPARE(f.pictureWidth, 200);
  }

  void skew() {
    TFormMain& f = *editor_->form;
    int h = 45, v = 0;
    SetShowModalHook([&](QDialog*) {
      f.HV->H->setValue(h);
      f.HV->V->setValue(v);
      return mrOk;
    });
    Bitmap ink(100, 100);
    ink.Fill(RGB(10, 20, 30));
    SetPicture(f, ink);
    f.N10->trigger();
    // At 45 degrees the shift grows by one pixel per row, so 100 rows add 100 columns. The top row
    // is moved furthest: white up to column 99, ink from column 100.
    QCOMPARE(f.pictureWidth, 200);
    QCOMPARE(f.pictureHeight, 100);
    QCOMPARE(f.Picture().Pixel(99, 0), Colour(0xFFFFFF));
    QCOMPARE(f.Picture().Pixel(100, 0), RGB(10, 20, 30));
    h = 0;
    const Bitmap before = f.Picture();
    // A skew by 0 and 0 leaves the pixels alone but is still recorded as a step.
    f.N10->trigger();
    QCOMPARE(f.Picture(), before);
    QCOMPARE(HistoryLines(f), (QStringList{"", "1. Наклон рисунка", "2. Наклон рисунка"}));
    // The links of the dialog.
    f.HV->H->setValue(20);
    f.HV->Label7Click();
    QCOMPARE(f.HV->H->value(), -20);
    f.HV->Label5Click();
    QCOMPARE(f.HV->H->value(), 0);
  }

  // The slider is neutral at 30 and adds its distance from there to each channel: 12 gives 100 -
  // 18 = 82, 60 gives 100 + 30 = 130. Applying makes the previewed picture the new base and sets
  // the slider back to 30, so the colour does not jump.
  void colourCorrectionPreviewApplyAndCancel() {
    TFormMain& f = *editor_->form;
    Bitmap grey(40, 30);
    grey.Fill(RGB(100, 100, 100));
    SetPicture(f, grey);
    QList<Colour> seen;
    SetShowModalHook([&](QDialog* d) {
      auto* k = static_cast<TForm11*>(d);
      k->show();
      k->TB1->setValue(14);  // snaps to 12: 100 - 18
      seen << k->TB1->value() << f.Picture().Pixel(5, 5);
      k->TB1->setValue(60);
      seen << f.Picture().Pixel(5, 5);
      k->Button3Click();  // 130 becomes the starting point
      seen << k->TB1->value() << f.Picture().Pixel(5, 5);
      k->TB1->setValue(60);
      k->Button3Click();  // 160
      // Previews 160 - 30 = 130 on the second applied base; cancelling then drops this preview and
      // leaves 160.
      k->TB1->setValue(0);
      seen << f.Picture().Pixel(5, 5);
      k->hide();
      return mrCancel;  // back to the last "Применить"
    });
    f.N51->trigger();
    // The list mixes slider positions (12 and 30) with pixel colours, in the order the hook took
    // them.
    QCOMPARE(seen, (QList<Colour>{12, RGB(82, 82, 82), RGB(130, 130, 130), 30, RGB(130, 130, 130), RGB(130, 130, 130)}));
    QCOMPARE(f.Picture().Pixel(5, 5), RGB(160, 160, 160));
    // One step for the command itself and one for each of the two applies; cancelling takes none
    // of them away.
    QCOMPARE(HistoryLines(f),
             (QStringList{"", "1. Яркость и баланс", "2. Цветокоррекция", "3. Цветокоррекция"}));
    QCOMPARE(f.Form11->TB1->value(), 30);
  }

  void colourCorrectionWithoutSnappingAndOnAPalettePicture() {
    TFormMain& f = *editor_->form;
    SetPicture(f, Numbered(16, 16).Converted(PixelFormat::pf8bit));
    PixelFormat during = PixelFormat::pf8bit;
    int position = -1;
    Colour grey = 0;
    SetShowModalHook([&](QDialog* d) {
      auto* k = static_cast<TForm11*>(d);
      k->show();
      during = f.Picture().Format();  // corrected in 24 bits
      k->Box1->setChecked(false);
      k->TB1->setValue(0);
      grey = f.Picture().Pixel(3, 3);
      // With Box1 off the slider stays at 14, where snapping would move it to 12.
      k->TB1->setValue(14);
      position = k->TB1->value();
      k->Box1->setChecked(true);
      k->hide();
      return mrOk;
    });
    f.N55->trigger();  // contrast
    QCOMPARE(during, PixelFormat::pf24bit);
    // Contrast at its lowest position turns the pixel into middle grey.
    QCOMPARE(grey, RGB(127, 127, 127));
    QCOMPARE(position, 14);
    QCOMPARE(f.Form11->windowTitle(), QString("Контраст"));
    // The 24-bit form lasts only while the dialog is open; accepting returns the picture to its
    // 8-bit format.
    QCOMPARE(f.Picture().Format(), PixelFormat::pf8bit);
    QCOMPARE(HistoryLines(f), (QStringList{"", "1. Контраст"}));
  }

  void invertTwiceRestores() {
    TFormMain& f = *editor_->form;
    const Bitmap source = Numbered(20, 10);
    SetPicture(f, source);
    f.N41->trigger();
    QCOMPARE(f.Picture().Pixel(0, 0), Colour(source.Pixel(0, 0) ^ 0xFFFFFF));
    f.N41->trigger();
    QCOMPARE(f.Picture(), source);
    QCOMPARE(HistoryLines(f), (QStringList{"", "1. Инверсия", "2. Инверсия"}));
  }

  // The photo has 256 x 32 = 8192 different colours, far more than a palette holds, so each
  // reduction must lose some.
  void colourDepth() {
    TFormMain& f = *editor_->form;
    Bitmap photo(256, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 256; ++x) photo.SetPixel(x, y, RGB(x, y * 8, 255 - x));
    SetPicture(f, photo);
    f.N4bit1->trigger();
    QCOMPARE(f.Picture().Format(), PixelFormat::pf4bit);
    QCOMPARE(f.Image2->Picture().Format(), PixelFormat::pf4bit);
    QVERIFY(f.N4bit1->isChecked());
    f.N24bit1->trigger();
    QCOMPARE(f.Picture().Format(), PixelFormat::pf24bit);
    // Image2 is made again from ImPal, not from its own 4-bit picture, so its colours return in
    // full.
    QCOMPARE(f.Image2->Picture(), f.ImPal->Picture().Converted(PixelFormat::pf24bit));
    std::set<Colour> colours;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 256; ++x) colours.insert(f.Picture().Pixel(x, y));
    // Going back to 24 bits widens the format only: the colours lost at 4 bits do not come back.
    QVERIFY(colours.size() <= 16);
    f.N8bit1->trigger();
    QCOMPARE(f.Image2->Picture().Format(), PixelFormat::pf8bit);
    QCOMPARE(HistoryLines(f), (QStringList{"", "1. Преобразование в 4-бит", "2. Преобразование в 24-бит",
                                           "3. Преобразование в 8-бит"}));
  }

  void colourReplacementTakesTheNextPress() {
    TFormMain& f = *editor_->form;
    Bitmap b(10, 10);
    // One level of red away from white, to show that the replacement takes exact matches only.
    b.SetPixel(7, 7, RGB(254, 255, 255));
    SetPicture(f, b);
    f.Shape6->SetBrush(Brush::Solid(RGB(255, 0, 0)));
    // ESC gives the replacement up.
    f.N111->trigger();
    QCOMPARE(f.Image->CursorIndex(), crFill);
    QTest::keyClick(f.Image, Qt::Key_Escape);
    QVERIFY(!f.colourReplacePending);
    QCOMPARE(f.Image->CursorIndex(), crFigure);

    f.N111->trigger();
    // This press picks the colour to replace, and Shape6's brush gives the new one. It also ends
    // the waiting state, so the next press draws as usual.
    QTest::mouseClick(f.Image, Qt::LeftButton, {}, QPoint(2, 3));
    QVERIFY(!f.colourReplacePending);
    QCOMPARE(f.Image->CursorIndex(), crFigure);
    QCOMPARE(f.Picture().Pixel(0, 0), RGB(255, 0, 0));
    QCOMPARE(f.Picture().Pixel(9, 9), RGB(255, 0, 0));
    QCOMPARE(f.Picture().Pixel(7, 7), RGB(254, 255, 255));
    // A single step, though the command was chosen twice: the attempt given up with ESC left none.
    QCOMPARE(HistoryLines(f), (QStringList{"", "1. Заливка"}));
    QVERIFY(!f.drawingActive);
  }

  // One white pixel on black shows the filter's weights directly: the centre keeps 75 of 255, or
  // 5/17, and the pixel above it receives 30, or 2/17.
  void smoothing() {
    TFormMain& f = *editor_->form;
    Bitmap b(5, 5);
    b.Fill(0);
    b.SetPixel(2, 2, 0xFFFFFF);
    SetPicture(f, b);
    f.N67->trigger();
    QCOMPARE(f.Picture().Pixel(2, 2), RGB(75, 75, 75));
    QCOMPARE(f.Picture().Pixel(2, 1), RGB(30, 30, 30));
    QCOMPARE(HistoryLines(f), (QStringList{"", "1. Сглаживание"}));
  }
};

KV_WINDOW_TEST_MAIN(ImageOpsWindowTest)
#include "test_imageops_window.moc"
