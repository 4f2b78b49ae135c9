// One pointer move with a live rectangle on a 6000 x 4000 picture: the old
// figure erased, the new one drawn, and the view repainted where they lie.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench/BenchWindow.h"
#include "platform/ImageControl.h"

namespace {

TFormMain* form = nullptr;

// Presses at (100, 100) with the given tool and leaves the figure live.
void StartDrag(QToolButton* tool) {
  tool->click();
  form->FormMouseDown(form->Image, Qt::LeftButton, Qt::NoModifier, 100, 100);
  form->FormMouseMove(form->Image, Qt::LeftButton, Qt::NoModifier, 700, 500);
  QCoreApplication::processEvents();
}

void EndDrag() {
  form->FormMouseUp(form->Image, Qt::LeftButton, Qt::NoModifier, 700, 500);
  QCoreApplication::processEvents();
}

// The move and the repaint it causes, as a user's drag makes them.
void MoveAndPaint(benchmark::State& state, QToolButton* tool, bool wholeView) {
  StartDrag(tool);
  int i = 0;
  for (auto _ : state) {
    const int d = (i++ & 1) ? 3 : -3;
    form->FormMouseMove(form->Image, Qt::LeftButton, Qt::NoModifier, 700 + d, 500 + d);
    if (wholeView) form->Image->update();
    QCoreApplication::processEvents();
  }
  EndDrag();
  state.counters["moves/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The erase and the draw alone, the repaint left to the end.
void BM_LiveRectangleDrawOnly(benchmark::State& state) {
  StartDrag(form->RectangleButton);
  int i = 0;
  for (auto _ : state) {
    const int d = (i++ & 1) ? 3 : -3;
    form->FormMouseMove(form->Image, Qt::LeftButton, Qt::NoModifier, 700 + d, 500 + d);
  }
  QCoreApplication::processEvents();
  EndDrag();
}
BENCHMARK(BM_LiveRectangleDrawOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_LiveRectangleMove(benchmark::State& state) { MoveAndPaint(state, form->RectangleButton, false); }
void BM_LiveEllipseMove(benchmark::State& state) { MoveAndPaint(state, form->EllipseButton, false); }
void BM_LiveLineMove(benchmark::State& state) { MoveAndPaint(state, form->LineButton, false); }
// For comparison: the same move with the whole visible view repainted.
void BM_LiveRectangleMoveWholeView(benchmark::State& state) { MoveAndPaint(state, form->RectangleButton, true); }

BENCHMARK(BM_LiveRectangleMove)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LiveEllipseMove)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LiveLineMove)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LiveRectangleMoveWholeView)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv, form); }
