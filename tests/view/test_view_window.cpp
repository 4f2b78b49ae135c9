// The zoom and the picture's size in the real window: the zoom box, its
// arrows and the wheel; the size dialog; the edge handle drags.
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QCheckBox>
#include <QWheelEvent>

#include "../window/WindowTestSupport.h"
#include "view/EdgeHandleControl.h"
#include "view/TNewBMPForm.h"
#include "view/engine/PictureSize.h"
#include "view/engine/Zoom.h"

namespace {

// Every pixel different from its neighbours: its colour tells where it came from.
Colour Marker(int x, int y) { return RGB(x & 255, y & 255, ((x >> 8) << 4) | (y >> 8)); }

Bitmap MarkedPicture(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, Marker(x, y));
  return b;
}

void SetPicture(TFormMain& f, const Bitmap& b) {
  f.Image->SetPicture(b);
  f.FitPictureControl();
  f.PlaceEdgeHandles();
}

void ChooseZoom(TFormMain& f, int row) {
  f.ZBox->setCurrentIndex(row);
  emit f.ZBox->activated(row);
}

void Send(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers m,
          QPoint p) {
  QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, m);
  QApplication::sendEvent(w, &e);
}

// A drag of a handle between two points of the work area, as the pointer
// sends it: each event in the handle's coordinates at that moment.
void DragHandle(EdgeHandleControl* h, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton,
                Qt::KeyboardModifiers m = {}, Qt::KeyboardModifiers atRelease = {}) {
  Send(h, QEvent::MouseButtonPress, button, button, m, from - h->pos());
  Send(h, QEvent::MouseMove, Qt::NoButton, button, m, (from + to) / 2 - h->pos());
  Send(h, QEvent::MouseMove, Qt::NoButton, button, m, to - h->pos());
  Send(h, QEvent::MouseButtonRelease, button, Qt::NoButton, m | atRelease, to - h->pos());
}

void Wheel(QWidget* w, int delta, Qt::KeyboardModifiers m = {}, Qt::MouseButtons buttons = {}) {
  const QPointF p(w->width() / 2.0, w->height() / 2.0);
  QWheelEvent e(p, w->mapToGlobal(p), QPoint(), QPoint(0, delta), buttons, m, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &e);
}

// The handles stand on the picture control's edges.
void VerifyHandlesOnEdges(const TFormMain& f) {
  const QRect image = f.Image->geometry();
  QCOMPARE(f.RIGHT->geometry(), QRect(image.right() + 1, image.top(), 5, image.height()));
  QCOMPARE(f.BOT->geometry(), QRect(image.left(), image.bottom() + 1, image.width(), 5));
  QCOMPARE(f.CORNER->geometry(), QRect(image.right() + 1, image.bottom() + 1, 10, 10));
}

}  // namespace

class TestViewWindow : public QObject {
  Q_OBJECT
 private slots:
  void zoomStepsWithTheBoxAndTheArrows();
  void fitOfABigAndATinyPicture();
  void theWheelZoomsAndScrolls_data();
  void theWheelZoomsAndScrolls();
  void integerZoomsShowWholePixels();
  void zoomedOutTheViewAveragesThePixels();
  void aDenseScreenShowsSharpPixels();
  void theSizeDialog();
  void theDialogSizesProportionally();
  void handleDrags_data();
  void handleDrags();
  void shiftDragKeepsTheProportion();
  void pressAndReleaseInPlaceChangesNothing();
  void handlesMoveInWholePixelsAt300();
  void sizesBeyondTheLimitsAreRefused();
  void theAnchorsShowOnTheCorner();
  void openingAndTheKeysReachTheView();
};

void TestViewWindow::zoomStepsWithTheBoxAndTheArrows() {
  RunningEditor e;
  TFormMain& f = *e;
  QCOMPARE(f.ZBox->count(), 11);
  QCOMPARE(f.ZBox->currentText(), QStringLiteral("100%"));
  // From 100 % only beeps going out, by the arrow, the wheel and the handler.
  f.UpDown13->Press(UpDownDirection::Down);
  Wheel(f.ScrollBox1->viewport(), -120);
  f.unzoomClick();
  QCOMPARE(e.answers.beeps, 3);
  QCOMPARE(f.zoomFactor, 1.0f);
  // 50 % only from the box; one step in is 100 %.
  ChooseZoom(f, 0);
  QCOMPARE(f.zoomFactor, 0.5f);
  QVERIFY(f.Edit2->hasFocus() || !f.isActiveWindow());
  QCOMPARE(f.Image->size(), QSize(112, 108));
  VerifyHandlesOnEdges(f);
  f.UpDown13->Press(UpDownDirection::Up);
  QCOMPARE(f.zoomFactor, 1.0f);
  QCOMPARE(f.ZBox->currentText(), QStringLiteral("100%"));
  // Up to 900 %, where a step in beeps.
  for (int i = 2; i <= 9; ++i) {
    f.zoomClick();
    QCOMPARE(f.ZBox->currentIndex(), i);
    QCOMPARE(f.Image->size(), QSize(225 * i, 217 * i));
  }
  f.zoomClick();
  QCOMPARE(e.answers.beeps, 4);
  QCOMPARE(f.zoomFactor, 9.0f);
  VerifyHandlesOnEdges(f);
  QCOMPARE(f.StatusBar1->Text(3), QStringLiteral("Размеры: 225 X 217"));
}

void TestViewWindow::fitOfABigAndATinyPicture() {
  RunningEditor e;
  TFormMain& f = *e;
  SetPicture(f, Bitmap(1000, 500));
  ChooseZoom(f, kZoomBoxFit);
  const QSize client = f.ScrollBox1->viewport()->size();
  QCOMPARE(f.zoomFactor, FitZoom(client.width(), client.height(), 1000, 500));
  QVERIFY(f.zoomFactor < 1.0f);
  QCOMPARE(f.ZBox->currentText(), QStringLiteral("FIT"));
  QCOMPARE(f.Image->size(), QSize(PictureToView(1000, f.zoomFactor), PictureToView(500, f.zoomFactor)));
  VerifyHandlesOnEdges(f);
  f.zoomClick();
  QCOMPARE(f.zoomFactor, 1.0f);
  QCOMPARE(f.ZBox->currentText(), QStringLiteral("100%"));

  // A tiny picture fits at more than 900 %: in beeps, out walks the whole
  // factors with no row shown until 9.
  SetPicture(f, Bitmap(30, 10));
  ChooseZoom(f, kZoomBoxFit);
  const float fit = f.zoomFactor;
  QVERIFY(fit > 10.0f);
  f.zoomClick();
  QCOMPARE(e.answers.beeps, 1);
  f.unzoomClick();
  QCOMPARE(f.zoomFactor, std::floor(fit - 1.0f));
  QCOMPARE(f.ZBox->currentIndex(), -1);
  QCOMPARE(f.Image->width(), PictureToView(30, f.zoomFactor));
  while (f.zoomFactor > 9.0f) f.unzoomClick();
  QCOMPARE(f.ZBox->currentText(), QStringLiteral("900%"));
}

void TestViewWindow::theWheelZoomsAndScrolls_data() {
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<int>("buttons");
  QTest::addColumn<int>("where");  // 0 top-left, 1 centre, 2 bottom-right
  QTest::newRow("plain") << 0 << 0 << 0;
  QTest::newRow("SHIFT") << int(Qt::ShiftModifier) << 0 << 1;
  QTest::newRow("middle button") << 0 << int(Qt::MiddleButton) << 1;
  QTest::newRow("CTRL") << int(Qt::ControlModifier) << 0 << 2;
}

void TestViewWindow::theWheelZoomsAndScrolls() {
  QFETCH(int, modifiers);
  QFETCH(int, buttons);
  QFETCH(int, where);
  RunningEditor e;
  TFormMain& f = *e;
  SetPicture(f, Bitmap(1500, 1200));
  QScrollBar* h = f.ScrollBox1->horizontalScrollBar();
  QScrollBar* v = f.ScrollBox1->verticalScrollBar();
  // Over the picture, over the history list: the wheel zooms, the work area never scrolls by it.
  Wheel(f.Image, 120, Qt::KeyboardModifiers(modifiers), Qt::MouseButtons(buttons));
  QCOMPARE(f.zoomFactor, 2.0f);
  const QSize client = f.ScrollBox1->viewport()->size();
  const QSize over = f.Image->size() - client;
  const QPoint expected = where == 0 ? QPoint(0, 0) : where == 1 ? QPoint(over.width() / 2, over.height() / 2)
                                                                  : QPoint(over.width(), over.height());
  QCOMPARE(QPoint(h->value(), v->value()), expected);
  Wheel(f.undobox->viewport(), 120, Qt::KeyboardModifiers(modifiers), Qt::MouseButtons(buttons));
  QCOMPARE(f.zoomFactor, 3.0f);
  // A fine wheel's small turns add up to one step.
  for (int i = 0; i < 3; ++i) Wheel(f.Image, -40);
  QCOMPARE(f.zoomFactor, 2.0f);
  QCOMPARE(QPoint(h->value(), v->value()), QPoint(0, 0));
  QCOMPARE(e.answers.beeps, 0);
  // During a handle drag the wheel only beeps.
  Send(f.BOT, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {}, QPoint(3, 2));
  Wheel(f.Image, 120);
  QCOMPARE(f.zoomFactor, 2.0f);
  QCOMPARE(e.answers.beeps, 1);
  Send(f.BOT, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {}, QPoint(3, 2));
  QCOMPARE(f.Picture().Height(), 1200);
}

// At integer zooms each picture pixel is a block of view pixels of its own
// colour; the view is painted from the picture's nearest pixels.
void TestViewWindow::integerZoomsShowWholePixels() {
  RunningEditor e;
  TFormMain& f = *e;
  SetPicture(f, MarkedPicture(300, 200));
  for (int z : {1, 3, 9}) {
    ChooseZoom(f, z);
    const QRect part(z * 7 + 1, z * 5 + 2, 40, 30);
    const QImage shown = f.Image->RenderView(part);
    for (int v = 0; v < part.height(); ++v)
      for (int u = 0; u < part.width(); ++u) {
        const int x = (part.x() + u) / z, y = (part.y() + v) / z;
        QCOMPARE(shown.pixel(u, v) & 0xFFFFFF, ColourToPixel32(Marker(x, y)) & 0xFFFFFF);
      }
  }
}

// At FIT a line one pixel thin is a grey line of the view, as the size
// dialog's scaling would show it, not dots or nothing; a change shows at
// once; the picture itself is untouched, and 100 % shows exact pixels again.
void TestViewWindow::zoomedOutTheViewAveragesThePixels() {
  RunningEditor e;
  TFormMain& f = *e;
  Bitmap picture(4000, 3000);
  for (int y = 0; y < 3000; ++y) picture.SetPixel(1, y, 0x000000);
  for (int x = 0; x < 4000; ++x) picture.SetPixel(x, 2, 0x000000);
  SetPicture(f, picture);
  ChooseZoom(f, kZoomBoxFit);
  QVERIFY(f.zoomFactor < 0.5f);
  const QImage shown = f.Image->RenderView(f.Image->rect());
  const Bitmap expected = StretchedPicture(picture, ::PictureToView(4000, f.zoomFactor), ::PictureToView(3000, f.zoomFactor));
  for (int v = 0; v < expected.Height(); v += 7)
    for (int u = 0; u < expected.Width(); u += 5)
      QCOMPARE(shown.pixel(u, v) & 0xFFFFFF, ColourToPixel32(expected.Pixel(u, v)) & 0xFFFFFF);
  for (int v = 1; v < expected.Height(); ++v) {
    const int grey = qGray(shown.pixel(0, v));
    QVERIFY2(grey > 100 && grey < 255, qPrintable(QStringLiteral("row %1: %2").arg(v).arg(grey)));
  }
  QVERIFY(f.Picture() == picture);
  ChangePicture(f, QStringLiteral("Заливка"), 0x0000FF, {2000, 1500, 2400, 1800});
  const QPoint inside(::PictureToView(2200, f.zoomFactor), ::PictureToView(1650, f.zoomFactor));
  QCOMPARE(f.Image->RenderView(QRect(inside, QSize(1, 1))).pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
  ChooseZoom(f, 1);
  const QImage exact = f.Image->RenderView(QRect(0, 0, 4, 4));
  QCOMPARE(exact.pixel(1, 3) & 0xFFFFFF, 0u);
  QCOMPARE(exact.pixel(0, 3) & 0xFFFFFF, 0xFFFFFFu);
}

// On a screen of twice the density each picture pixel at 100 % and 300 % is
// an exact block of 2 x 2 and 6 x 6 device pixels, no smoothing between;
// below 100 % the average is made at the device's resolution.
void TestViewWindow::aDenseScreenShowsSharpPixels() {
  RunningEditor e;
  TFormMain& f = *e;
  SetPicture(f, MarkedPicture(300, 200));
  for (int z : {1, 3}) {
    ChooseZoom(f, z);
    const QRect part(z * 7 + 1, z * 5 + 2, 40, 30);
    const QImage shown = f.Image->RenderView(part, 2.0);
    QCOMPARE(shown.size(), part.size() * 2);
    QCOMPARE(shown.devicePixelRatio(), 2.0);
    for (int v = 0; v < shown.height(); ++v)
      for (int u = 0; u < shown.width(); ++u) {
        const int x = (part.x() * 2 + u) / (2 * z), y = (part.y() * 2 + v) / (2 * z);
        QCOMPARE(shown.pixel(u, v) & 0xFFFFFF, ColourToPixel32(Marker(x, y)) & 0xFFFFFF);
      }
  }
  // 50 % on a double-density screen: one device pixel for each picture pixel.
  ChooseZoom(f, 0);
  const QImage half = f.Image->RenderView(QRect(0, 0, 20, 20), 2.0);
  for (int v = 0; v < 40; ++v)
    for (int u = 0; u < 40; ++u) QCOMPARE(half.pixel(u, v) & 0xFFFFFF, ColourToPixel32(Marker(u, v)) & 0xFFFFFF);
}

void TestViewWindow::theSizeDialog() {
  RunningEditor e;
  TFormMain& f = *e;
  const Bitmap old = MarkedPicture(200, 100);
  SetPicture(f, old);
  auto answer = [&](int width, int height, int result) {
    SetShowModalHook([=](QDialog* d) {
      auto* n = static_cast<TNewBMPForm*>(d);
      n->WidthEdit->setValue(width);
      n->HeightEdit->setValue(height);
      return result;
    });
  };
  // "Изменить размер": the top 50 rows, a white band on the right.
  answer(300, 50, mrYes);
  f.New1Click(f.New1);
  QCOMPARE(f.Picture().Width(), 300);
  QCOMPARE(f.Picture().Height(), 50);
  for (int y = 0; y < 50; y += 7)
    for (int x = 0; x < 300; x += 3) QCOMPARE(f.Picture().Pixel(x, y), x < 200 ? Marker(x, y) : Colour(0xFFFFFF));
  QCOMPARE(f.pictureWidth, 300);
  QCOMPARE(f.StatusBar1->Text(3), QStringLiteral("Размеры: 300 X 50"));
  QCOMPARE(HistoryLines(f).last(), QStringLiteral("1. Изменение размера"));
  VerifyHandlesOnEdges(f);
  // "Сжать/Растянуть": halved by averaging.
  f.Undo1Click(f.ToolButton14);
  QCOMPARE(f.Picture(), old);
  answer(100, 50, mrIgnore);
  f.New1Click(f.New1);
  QCOMPARE(f.Picture().Width(), 100);
  const Colour a = Marker(20, 10), b = Marker(21, 10), c = Marker(20, 11), d = Marker(21, 11);
  QCOMPARE(f.Picture().Pixel(10, 5), RGB((RedOf(a) + RedOf(b) + RedOf(c) + RedOf(d) + 2) / 4,
                                         (GreenOf(a) + GreenOf(b) + GreenOf(c) + GreenOf(d) + 2) / 4,
                                         (BlueOf(a) + BlueOf(b) + BlueOf(c) + BlueOf(d) + 2) / 4));
  QCOMPARE(HistoryLines(f).last(), QStringLiteral("1. Масштабирование"));  // in place of the step undone
  // Cancel after the values changed: nothing, and the handles back on the edges.
  const Bitmap scaled = f.Picture();
  SetShowModalHook([](QDialog* d) {
    static_cast<TNewBMPForm*>(d)->WidthEdit->setValue(700);
    return mrCancel;
  });
  f.New1Click(f.New1);
  QCOMPARE(f.Picture(), scaled);
  VerifyHandlesOnEdges(f);
  // "Создать новый": a white picture without a file; the old one comes back by undo.
  f.pictureFileName = QStringLiteral("/somewhere/x.bmp");
  answer(64, 48, mrOk);
  f.New1Click(f.New1);
  QCOMPARE(f.Picture(), Bitmap(64, 48));
  QVERIFY(f.pictureFileName.isEmpty());
  QCOMPARE(f.windowTitle(), QStringLiteral("Vostrela's KORVELIN  "));
  f.Undo1Click(f.ToolButton14);
  QCOMPARE(f.Picture(), scaled);
  QVERIFY(e.answers.messages.isEmpty());
}

void TestViewWindow::theDialogSizesProportionally() {
  RunningEditor e;
  TFormMain& f = *e;
  SetPicture(f, Bitmap(640, 480));
  QList<QSize> seen;
  int shownPercent = 0;
  SetShowModalHook([&](QDialog* dialog) -> int {
    auto* d = static_cast<TNewBMPForm*>(dialog);
    shownPercent = d->Z->value();
    d->prop->setChecked(true);
    d->WidthEdit->setValue(320);
    seen << QSize(d->WidthEdit->value(), d->HeightEdit->value());
    d->HeightEdit->setValue(120);
    seen << QSize(d->WidthEdit->value(), d->HeightEdit->value());
    d->Z->setValue(50);
    seen << QSize(d->WidthEdit->value(), d->HeightEdit->value());
    // The handles show the size in the dialog.
    seen << QSize(f.CORNER->x(), f.CORNER->y());
    // Dragging the "Ширина" label 7 pixels to the right.
    d->prop->setChecked(false);
    d->Label3MouseDown(100);
    d->Label1MouseMove(104);
    d->Label1MouseMove(107);
    seen << QSize(d->WidthEdit->value(), d->HeightEdit->value());
    d->UpDown2->Press(UpDownDirection::Up);
    seen << QSize(d->WidthEdit->value(), d->HeightEdit->value());
    return mrCancel;
  });
  f.New1Click(f.New1);
  QCOMPARE(shownPercent, 100);
  QCOMPARE(seen, (QList<QSize>{{320, 240}, {160, 120}, {320, 240}, {320, 240}, {327, 240}, {327, 250}}));
  VerifyHandlesOnEdges(f);
}

void TestViewWindow::handleDrags_data() {
  QTest::addColumn<QString>("handle");
  QTest::addColumn<QPoint>("to");  // where the pointer is released, in the work area
  QTest::addColumn<bool>("anchorBottom");
  QTest::addColumn<bool>("anchorRight");
  QTest::addColumn<int>("button");
  QTest::addColumn<int>("modifiers");  // held at the release
  QTest::addColumn<QRect>("result");   // the old picture's place (x, y) and the new size
  QTest::addColumn<bool>("scaled");
  // The picture is 200 x 100 at 100 %; the handles are pressed 2 pixels inside.
  QTest::newRow("BOT to 140") << "BOT" << QPoint(50, 142) << false << false << int(Qt::LeftButton) << 0
                              << QRect(0, 0, 200, 140) << false;
  QTest::newRow("BOT to 140 anchored below") << "BOT" << QPoint(50, 142) << true << false << int(Qt::LeftButton) << 0
                                             << QRect(0, 40, 200, 140) << false;
  QTest::newRow("RIGHT to 150 anchored right") << "RIGHT" << QPoint(152, 30) << false << true << int(Qt::LeftButton)
                                               << 0 << QRect(-50, 0, 150, 100) << false;
  QTest::newRow("ALT BOT to row 30") << "BOT" << QPoint(50, 32) << false << false << int(Qt::LeftButton)
                                     << int(Qt::AltModifier) << QRect(0, -35, 200, 65) << false;
  QTest::newRow("CORNER both ways") << "CORNER" << QPoint(252, 62) << true << false << int(Qt::LeftButton) << 0
                                    << QRect(0, -40, 250, 60) << false;
  QTest::newRow("right button on RIGHT scales") << "RIGHT" << QPoint(102, 30) << false << false
                                                << int(Qt::RightButton) << 0 << QRect(0, 0, 100, 100) << true;
  QTest::newRow("CTRL on BOT scales") << "BOT" << QPoint(50, 52) << false << false << int(Qt::LeftButton)
                                      << int(Qt::ControlModifier) << QRect(0, 0, 200, 50) << true;
}

void TestViewWindow::handleDrags() {
  QFETCH(QString, handle);
  QFETCH(QPoint, to);
  QFETCH(bool, anchorBottom);
  QFETCH(bool, anchorRight);
  QFETCH(int, button);
  QFETCH(int, modifiers);
  QFETCH(QRect, result);
  QFETCH(bool, scaled);
  RunningEditor e;
  TFormMain& f = *e;
  const Bitmap old = MarkedPicture(200, 100);
  SetPicture(f, old);
  f.N44->setChecked(anchorBottom);
  f.N45->setChecked(anchorRight);
  EdgeHandleControl* h = handle == "RIGHT" ? f.RIGHT : handle == "BOT" ? f.BOT : f.CORNER;
  const QPoint from = h->pos() + QPoint(2, 2);
  DragHandle(h, from, to, Qt::MouseButton(button), {}, Qt::KeyboardModifiers(modifiers));
  QVERIFY(!f.edgeDragActive);
  const Bitmap& now = f.Picture();
  QCOMPARE(QSize(now.Width(), now.Height()), result.size());
  QCOMPARE(f.pictureWidth, result.width());
  QCOMPARE(f.pictureHeight, result.height());
  if (scaled) {
    Bitmap expected(result.width(), result.height());
    Canvas c(expected);
    c.stretchMode = StretchMode::smHalftone;
    c.StretchDraw(expected.Bounds(), old);
    QCOMPARE(now, expected);
  } else {
    for (int y = 0; y < now.Height(); ++y)
      for (int x = 0; x < now.Width(); ++x) {
        const int ox = x - result.x(), oy = y - result.y();
        const bool inside = ox >= 0 && oy >= 0 && ox < 200 && oy < 100;
        QCOMPARE(now.Pixel(x, y), inside ? Marker(ox, oy) : Colour(0xFFFFFF));
      }
  }
  QCOMPARE(HistoryLines(f).last(), QStringLiteral("1. Изменение размеров"));
  QCOMPARE(f.StatusBar1->Text(3), EdgeSizeText(result.width(), result.height()));
  QCOMPARE(f.RIGHT->toolTip(), QStringLiteral("Ширина: %1").arg(result.width()));
  QCOMPARE(f.BOT->toolTip(), QStringLiteral("Высота: %1").arg(result.height()));
  VerifyHandlesOnEdges(f);
  QCOMPARE(f.Image4->Picture(), old);
  // The picture went through the scratch file; undo brings the old one back.
  QCOMPARE(ReadTestBmp(e.folder.Path("temp.bmp")), now);
  f.Undo1Click(f.ToolButton14);
  QCOMPARE(f.Picture(), old);
  VerifyHandlesOnEdges(f);
}

void TestViewWindow::shiftDragKeepsTheProportion() {
  RunningEditor e;
  TFormMain& f = *e;
  SetPicture(f, MarkedPicture(200, 100));
  EdgeHandleControl* r = f.RIGHT;
  Send(r, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier, QPoint(2, 40));
  Send(r, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier, QPoint(302, 40) - r->pos());
  // During the drag the bottom edge follows at the proportion.
  QCOMPARE(f.CORNER->pos(), QPoint(300, 150));
  QCOMPARE(f.BOT->y(), 150);
  QCOMPARE(r->height(), 150);
  QCOMPARE(r->toolTip(), QStringLiteral("Ширина: 300"));
  QCOMPARE(f.StatusBar1->Text(3), QStringLiteral("Размеры: 300 X 150"));
  Send(r, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier, QPoint(302, 40) - r->pos());
  QCOMPARE(f.Picture().Width(), 300);
  QCOMPARE(f.Picture().Height(), 150);
  QCOMPARE(f.Picture().Pixel(150, 75), Marker(100, 50));  // scaled by 1.5: pixel 150 lies over pixel 100
}

void TestViewWindow::pressAndReleaseInPlaceChangesNothing() {
  RunningEditor e;
  TFormMain& f = *e;
  const Bitmap old = MarkedPicture(200, 100);
  SetPicture(f, old);
  ChangePicture(f, QStringLiteral("Рисование"), 0, {0, 0, 5, 5});
  const Bitmap before = f.Picture();
  const QStringList lines = HistoryLines(f);
  const int step = f.currentStep;
  for (EdgeHandleControl* h : {f.RIGHT, f.BOT, f.CORNER})
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
      const QPoint p = h->pos() + QPoint(1, 1);
      DragHandle(h, p, p, button);
      if (f.PopupMenu3->isVisible()) f.PopupMenu3->hide();
    }
  // A double click on the corner opens the size dialog instead.
  int dialogs = 0;
  SetShowModalHook([&](QDialog*) {
    ++dialogs;
    return mrCancel;
  });
  Send(f.CORNER, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {}, QPoint(3, 3));
  Send(f.CORNER, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {}, QPoint(3, 3));
  Send(f.CORNER, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, {}, QPoint(3, 3));
  Send(f.CORNER, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {}, QPoint(3, 3));
  QCOMPARE(dialogs, 1);
  QCOMPARE(f.Picture(), before);
  QCOMPARE(HistoryLines(f), lines);
  QCOMPARE(f.currentStep, step);
  QCOMPARE(f.topStep, step);
  VerifyHandlesOnEdges(f);
  QCOMPARE(f.StatusBar1->Text(3), QStringLiteral("Размеры: 200 X 100"));
}

void TestViewWindow::handlesMoveInWholePixelsAt300() {
  RunningEditor e;
  TFormMain& f = *e;
  SetPicture(f, MarkedPicture(200, 100));
  ChooseZoom(f, 3);
  EdgeHandleControl* b = f.BOT;
  QCOMPARE(b->y(), 300);
  Send(b, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {}, QPoint(10, 1));
  QList<int> tops;
  for (int y = 301; y <= 311; ++y) {
    Send(b, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {}, QPoint(10, y) - b->pos());
    tops << b->y();
  }
  QCOMPARE(tops, (QList<int>{300, 300, 303, 303, 303, 306, 306, 306, 309, 309, 309}));
  QCOMPARE(b->toolTip(), QStringLiteral("Высота: 103"));
  QCOMPARE(f.StatusBar1->Text(3), QStringLiteral("Размеры: 200 X 103"));
  Send(b, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {}, QPoint(10, 311) - b->pos());
  QCOMPARE(f.Picture().Height(), 103);
  QCOMPARE(f.Image->height(), 309);
  VerifyHandlesOnEdges(f);
}

void TestViewWindow::sizesBeyondTheLimitsAreRefused() {
  RunningEditor e;
  TFormMain& f = *e;
  const Bitmap old = MarkedPicture(200, 100);
  SetPicture(f, old);
  const QStringList lines = HistoryLines(f);
  // A side of 0 in the dialog.
  SetShowModalHook([](QDialog* d) {
    static_cast<TNewBMPForm*>(d)->HeightEdit->setValue(0);
    return mrIgnore;
  });
  f.New1Click(f.New1);
  // The corner dragged past the picture's left edge, and far out at 50 %:
  // 17998 x 17998 pixels would be more than 2^28.
  DragHandle(f.CORNER, f.CORNER->pos() + QPoint(1, 1), QPoint(-20, 50));
  ChooseZoom(f, 0);
  DragHandle(f.CORNER, f.CORNER->pos() + QPoint(1, 1), QPoint(9000, 9000), Qt::LeftButton, {}, Qt::ControlModifier);
  QCOMPARE(e.answers.messages.size(), 3);
  for (const MessageRequest& m : e.answers.messages) QCOMPARE(m.caption, QStringLiteral("Предупреждение"));
  QVERIFY(e.answers.messages[2].text.contains(QStringLiteral("17998 X 17998")));
  QCOMPARE(f.Picture(), old);
  QCOMPARE(HistoryLines(f), lines);
  VerifyHandlesOnEdges(f);
}

void TestViewWindow::theAnchorsShowOnTheCorner() {
  RunningEditor e;
  TFormMain& f = *e;
  QCOMPARE(f.CORNER->Glyph(), 0);
  Send(f.RIGHT, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, {}, QPoint(2, 2));
  QVERIFY(f.N45->isChecked());
  QCOMPARE(f.CORNER->Glyph(), 1);
  Send(f.BOT, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, {}, QPoint(2, 2));
  QCOMPARE(f.CORNER->Glyph(), 3);
  f.N45->trigger();
  QVERIFY(!f.N45->isChecked());
  QCOMPARE(f.CORNER->Glyph(), 2);
  // The corner's right button opens the anchor menu and starts no drag.
  Send(f.CORNER, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {}, QPoint(2, 2));
  QVERIFY(f.PopupMenu3->isVisible());
  QVERIFY(!f.edgeDragActive);
  f.PopupMenu3->hide();
}

// Opening a picture shows it at 100 % with the box saying so; Ctrl+N opens
// the size dialog; the handles of a picture larger than the view stay in
// the work area.
void TestViewWindow::openingAndTheKeysReachTheView() {
  RunningEditor e;
  TFormMain& f = *e;
  const QString path = e.folder.Path("big.bmp");
  WriteTestBmp(MarkedPicture(1400, 900), path);
  ChooseZoom(f, kZoomBoxFit);
  f.OpenGivenFile(path);
  QCOMPARE(f.zoomFactor, 1.0f);
  QCOMPARE(f.ZBox->currentText(), QStringLiteral("100%"));
  QCOMPARE(f.Image->size(), QSize(1400, 900));
  VerifyHandlesOnEdges(f);
  f.resize(900, 600);
  QCoreApplication::processEvents();
  QVERIFY(f.workArea->width() > f.CORNER->geometry().right());
  QVERIFY(f.workArea->height() > f.CORNER->geometry().bottom());
  int dialogs = 0;
  SetShowModalHook([&](QDialog* d) {
    dialogs += d == f.NewBMPForm;
    return mrCancel;
  });
  f.activateWindow();
  QTest::keyClick(&f, Qt::Key_N, Qt::ControlModifier);
  f.ToolButton1->click();
  QCOMPARE(dialogs, 2);
  QCOMPARE(e.answers.beeps, 0);
}

KV_WINDOW_TEST_MAIN(TestViewWindow)
#include "test_view_window.moc"
