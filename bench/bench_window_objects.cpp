// The floating objects on a 6000 x 4000 picture in the real window: one
// pointer move of a 2000 x 2000 floating selection with the repaint it
// causes, the text preview of 40 characters at size 72 redrawn per key, and
// the copy of the whole picture to the clipboard.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QSpinBox>

#include "bench/BenchWindow.h"
#include "platform/ImageControl.h"

namespace {

TFormMain* form = nullptr;

void Send(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint p) {
  QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void BM_FloatingSelectionMove(benchmark::State& state) {
  form->FormMouseDown(form->Image, Qt::RightButton, Qt::NoModifier, 10, 10);
  form->FormMouseMove(form->Image, Qt::RightButton, Qt::NoModifier, 2010, 2010);
  form->FormMouseUp(form->Image, Qt::RightButton, Qt::NoModifier, 2010, 2010);
  QCoreApplication::processEvents();
  Send(form->Image1, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(100, 100));
  int i = 0;
  for (auto _ : state) {
    // A pointer step of a few pixels, back and forth.
    const int d = (i++ & 1) ? 3 : -3;
    Send(form->Image1, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(100 + d, 100 + d));
    QCoreApplication::processEvents();
  }
  Send(form->Image1, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(100, 100));
  form->HideFloatingSelection();
  QCoreApplication::processEvents();
  state.counters["moves/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FloatingSelectionMove)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_TextPreviewPerKey(benchmark::State& state) {
  form->SIZE->setValue(72);
  const QString text = QStringLiteral("Съешь же ещё этих мягких французских бул");  // 40 characters
  form->Memo1->setPlainText(text.left(39));
  QCoreApplication::processEvents();
  int i = 0;
  for (auto _ : state) {
    form->Memo1->setPlainText((i++ & 1) ? text : text.left(39) + QLatin1Char('x'));
    QCoreApplication::processEvents();
  }
  state.counters["keys/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextPreviewPerKey)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_CopyWholePicture(benchmark::State& state) {
  form->HideFloatingSelection();
  for (auto _ : state) {
    form->Copy1Click();
    // The picture is drawn on again after a copy: it takes a copy of its own then.
    form->Picture().SetPixel(0, 0, 0);
    QCoreApplication::processEvents();
  }
  state.counters["MB/s"] = benchmark::Counter(double(state.iterations()) * 6000.0 * 4000.0 * 4.0 / 1e6,
                                              benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CopyWholePicture)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv, form); }
