// The drawing tools' whole-picture work on a 6000 x 4000 picture: the
// transparency blend, the smoothed commit of figures spanning the picture,
// the gradient's bands and the grid's dots.
#include <benchmark/benchmark.h>

#include "drawing/engine/Blend.h"
#include "drawing/engine/Gradient.h"
#include "drawing/engine/Supersampling.h"

namespace {

constexpr int kW = 6000, kH = 4000;

Bitmap MakePicture(uint32_t salt = 0) {
  Bitmap b(kW, kH);
  for (int y = 0; y < kH; ++y) {
    uint32_t* row = b.Row32(y);
    for (int x = 0; x < kW; ++x) row[x] = 0xFF000000u | uint32_t((x * 7 + y * 13 + salt) & 0xFFFFFF);
  }
  return b;
}

void SetMegapixels(benchmark::State& state, double pixels) {
  state.counters["Mpix"] = benchmark::Counter(pixels * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

// Every pixel changed by the figure: the worst case of the blend.
void BM_ApplyTransparencyWholePicture(benchmark::State& state) {
  const Bitmap before = MakePicture();
  const Bitmap drawn = MakePicture(99);
  Bitmap picture;
  for (auto _ : state) {
    state.PauseTiming();
    picture = drawn;
    picture.ScanLine(0);  // the copy is made here, not in the blend
    state.ResumeTiming();
    BlendTowards(picture, before, picture.Bounds(), TransparencyWeight(40));
  }
  SetMegapixels(state, double(kW) * kH);
}
BENCHMARK(BM_ApplyTransparencyWholePicture)->Unit(benchmark::kMillisecond)->UseRealTime();

void SmoothedCommit(benchmark::State& state, FigureKind kind, Brush brush, int penWidth) {
  const Bitmap clean = MakePicture();
  Bitmap picture;
  SmoothedFigure f;
  f.options.kind = kind;
  f.start = SupersampledPoint(QPoint(2, 3));
  f.end = SupersampledPoint(QPoint(kW - 2, kH - 3));
  f.pen = Pen::Extended(PS_GEOMETRIC | PS_JOIN_MITER, int(penWidth * 2.4f), RGB(200, 0, 0));
  f.brush = brush;
  for (auto _ : state) {
    state.PauseTiming();
    picture = clean;
    picture.ScanLine(0);
    state.ResumeTiming();
    CommitSmoothed(picture, f, 0.0f);
  }
  SetMegapixels(state, double(kW) * kH);
}

void BM_SmoothedFilledEllipse(benchmark::State& state) {
  SmoothedCommit(state, FigureKind::Ellipse, Brush::Solid(RGB(0, 90, 200)), 3);
}
BENCHMARK(BM_SmoothedFilledEllipse)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SmoothedDiagonalLine(benchmark::State& state) { SmoothedCommit(state, FigureKind::Line, Brush::Clear(), 5); }
BENCHMARK(BM_SmoothedDiagonalLine)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SmoothedRectangleOutline(benchmark::State& state) {
  SmoothedCommit(state, FigureKind::Rectangle, Brush::Clear(), 2);
}
BENCHMARK(BM_SmoothedRectangleOutline)->Unit(benchmark::kMillisecond)->UseRealTime();

// 256 bands from the top to the bottom of the picture, solid, then fading
// into the picture (a colour "Нет").
void BM_Gradient256Bands(benchmark::State& state) {
  const Bitmap before = MakePicture();
  Bitmap picture = before;
  Canvas c(picture);
  const bool blend = state.range(0) != 0;
  for (auto _ : state) {
    c.brush = Brush::Solid(0);
    GradientBands(c, blend ? &before : nullptr, GradientRun{RGB(200, 0, 0), RGB(0, 0, 200), 0, 0, kW, kH, 0, 256},
                  GradientShape{true, false, 256});
  }
  SetMegapixels(state, double(kW) * kH);
}
BENCHMARK(BM_Gradient256Bands)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();


}  // namespace

BENCHMARK_MAIN();
