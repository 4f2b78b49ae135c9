// The view of a 6000 x 4000 picture: one scroll step at 900 % (only the
// strip that comes into view is painted), a full repaint at FIT and at
// 900 %, a stroke's repaint at FIT, and a change of the zoom with its
// first paint.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <random>

#include "bench/BenchWindow.h"
#include "platform/ImageControl.h"
#include "view/engine/Zoom.h"

namespace {

TFormMain* form = nullptr;

void Choose(int row) {
  form->ZBox->setCurrentIndex(row);
  form->ZBoxChange();
  QCoreApplication::processEvents();
}

// One step of the scroll bar's arrow, there and back, each step painted.
void ScrollStep(benchmark::State& state, bool vertical) {
  Choose(9);
  QScrollBar* bar = vertical ? form->ScrollBox1->verticalScrollBar() : form->ScrollBox1->horizontalScrollBar();
  bar->setValue(bar->maximum() / 2);
  QCoreApplication::processEvents();
  int i = 0;
  for (auto _ : state) {
    bar->triggerAction((i++ & 1) ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
    QCoreApplication::processEvents();
  }
}
void BM_ScrollStep900Vertical(benchmark::State& state) { ScrollStep(state, true); }
void BM_ScrollStep900Horizontal(benchmark::State& state) { ScrollStep(state, false); }
BENCHMARK(BM_ScrollStep900Vertical)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ScrollStep900Horizontal)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The whole visible view painted again.
void FullRepaint(benchmark::State& state, int row) {
  Choose(row);
  for (auto _ : state) form->Image->repaint();
}
void BM_FullRepaintFit(benchmark::State& state) { FullRepaint(state, kZoomBoxFit); }
void BM_FullRepaint900(benchmark::State& state) { FullRepaint(state, 9); }
BENCHMARK(BM_FullRepaintFit)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FullRepaint900)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A stroke's step at FIT: a few pixels of the picture written and their
// part of the view painted again (the reduction made anew there alone).
void BM_StrokeRepaintFit(benchmark::State& state) {
  Choose(kZoomBoxFit);
  form->Image->repaint();
  Bitmap& picture = form->Image->Picture();
  int i = 0;
  for (auto _ : state) {
    const int x = 100 + (i * 37) % 5000, y = 100 + (i * 23) % 3000;
    ++i;
    for (int row = y; row < y + 8; ++row) std::fill_n(picture.Row32(row) + x, 40, 0xFF000000u);
    const Rect changed{x, y, x + 40, y + 8};
    form->Image->RepaintRect(changed);
    form->Image->repaint(form->Image->ViewRect(changed).intersected(form->Image->rect()));
  }
}
BENCHMARK(BM_StrokeRepaintFit)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Choosing FIT and then 100 % again, each with its first paint.
void BM_ZoomChangeFitAnd100(benchmark::State& state) {
  for (auto _ : state) {
    Choose(kZoomBoxFit);
    form->Image->repaint();
    Choose(1);
    form->Image->repaint();
  }
}
BENCHMARK(BM_ZoomChangeFitAnd100)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  // Noise, so that a repaint cannot profit from runs of one colour.
  return RunWindowBenchmarks(argc, argv, form, QSize(1600, 1000), [] {
    Bitmap picture(6000, 4000);
    std::mt19937 rng(3);
    for (int y = 0; y < picture.Height(); ++y) {
      uint32_t* row = picture.Row32(y);
      for (int x = 0; x < picture.Width(); ++x) row[x] = 0xFF000000u | (rng() & 0xFFFFFF);
    }
    return picture;
  });
}
