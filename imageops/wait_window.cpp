// The wait window of the long transformations: it fades in to opacity 199,
// shows the progress of the engine's pass in steps of 20 % and fades out
// from 200. Each fade takes a fixed short time; the events it lets through
// while the picture is worked on are the window's own painting, never a
// press or a key.
#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>

#include "app/FormMain.h"
#include "app/ShellWindows.h"

namespace {

constexpr int kFadeMilliseconds = 120;

void Fade(TWait* wait, int from, int to) {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    const qint64 t = std::min<qint64>(clock.elapsed(), kFadeMilliseconds);
    const int level = from + int((to - from) * t / kFadeMilliseconds);
    wait->setWindowOpacity(level / 255.0);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (t >= kFadeMilliseconds) return;
  }
}

}  // namespace

void TFormMain::ShowWaitWindow() {
  Wait->ProgressBar1->setValue(0);
  Wait->setWindowOpacity(0);
  Wait->move(geometry().center() - QPoint(Wait->width() / 2, Wait->height() / 2));
  Wait->show();
  Fade(Wait, 0, 199);
}

void TFormMain::SetWaitProgress(int percent) {
  if (!Wait->isVisible()) return;
  const int shown = percent - percent % 20;
  if (Wait->ProgressBar1->value() == shown) return;
  Wait->ProgressBar1->setValue(shown);
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFormMain::CloseWaitWindow() {
  if (!Wait->isVisible()) return;
  Wait->ProgressBar1->setValue(100);
  Fade(Wait, 200, 1);
  Wait->close();
}
