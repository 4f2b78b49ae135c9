// Canvas hot paths on a 6000 x 4000 24-bit picture: flood fill of the whole
// picture, halftone reduction by 2.4, an inverting wide line across it, and
// conversion to the palette formats.
#include <benchmark/benchmark.h>

#include "bench/BenchPhoto.h"

#include <cstring>
#include <vector>

#include "picture/Canvas.h"

namespace {

constexpr int kW = 6000, kH = 4000;

Bitmap MakePicture() {
  Bitmap b(kW, kH);
  for (int y = 0; y < kH; ++y) {
    uint32_t* row = b.Row32(y);
    for (int x = 0; x < kW; ++x) row[x] = 0xFF000000u | uint32_t((x * 7 + y * 13) & 0xFFFFFF);
  }
  return b;
}

void SetMegapixels(benchmark::State& state, double pixels) {
  state.counters["Mpix"] =
      benchmark::Counter(pixels * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

// The floor: copying the picture's bytes once.
void BM_MemcpyFloor(benchmark::State& state) {
  std::vector<uint8_t> a(size_t(kW) * kH * 4, 1), b(a.size());
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  SetMegapixels(state, double(kW) * kH);
}
BENCHMARK(BM_MemcpyFloor)->Unit(benchmark::kMillisecond);

void BM_FloodFillWholePicture(benchmark::State& state) {
  Bitmap b(kW, kH);
  Canvas c(b);
  bool flip = false;
  for (auto _ : state) {
    // Alternate colours so that each pass fills the whole picture again.
    c.brush = Brush::Solid(flip ? 0xFFFFFF : RGB(10, 120, 240));
    c.FloodFill(kW / 2, kH / 2, flip ? RGB(10, 120, 240) : 0xFFFFFF, FillStyle::fsSurface);
    flip = !flip;
  }
  if (b.Pixel(0, 0) != (flip ? RGB(10, 120, 240) : 0xFFFFFF)) state.SkipWithError("fill did not cover the picture");
  SetMegapixels(state, double(kW) * kH);
}
BENCHMARK(BM_FloodFillWholePicture)->Unit(benchmark::kMillisecond);

void BM_FloodFillHatch(benchmark::State& state) {
  Bitmap b(kW, kH);
  Canvas c(b);
  c.brush = Brush::Hatch(BrushStyle::bsDiagCross, 0);
  for (auto _ : state) {
    state.PauseTiming();
    b.Fill(0xFFFFFF);
    state.ResumeTiming();
    c.FloodFill(kW / 2, kH / 2, 0xFFFFFF, FillStyle::fsSurface);
  }
  SetMegapixels(state, double(kW) * kH);
}
BENCHMARK(BM_FloodFillHatch)->Unit(benchmark::kMillisecond);

// Halftone reduction by 2.4: 6000 x 4000 onto 2500 x 1666; counted in source pixels.
void BM_HalftoneReduce2_4(benchmark::State& state) {
  const Bitmap src = MakePicture();
  Bitmap dst(2500, 1666);
  Canvas c(dst);
  c.stretchMode = StretchMode::smHalftone;
  for (auto _ : state) {
    c.CopyRect({0, 0, 2500, 1666}, src, {0, 0, kW, kH});
    benchmark::DoNotOptimize(dst.Row32(0));
  }
  SetMegapixels(state, double(kW) * kH);
}
BENCHMARK(BM_HalftoneReduce2_4)->Unit(benchmark::kMillisecond);

// One inverting line of width 5 across the picture, corner to corner and
// along the middle row.
void BM_NotXorWideLine(benchmark::State& state) {
  Bitmap b = MakePicture();
  Canvas c(b);
  c.pen = Pen::Extended(PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_JOIN_MITER, 5, 0);
  c.pen.mode = PenMode::pmNotXor;
  const bool diagonal = state.range(0) != 0;
  for (auto _ : state) {
    if (diagonal) {
      c.MoveTo(0, 0);
      c.LineTo(kW - 1, kH - 1);
    } else {
      c.MoveTo(0, kH / 2);
      c.LineTo(kW - 1, kH / 2);
    }
  }
}
BENCHMARK(BM_NotXorWideLine)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_NotXorCosmeticLine(benchmark::State& state) {
  Bitmap b = MakePicture();
  Canvas c(b);
  c.pen.mode = PenMode::pmNotXor;
  for (auto _ : state) {
    c.MoveTo(0, 0);
    c.LineTo(kW - 1, kH - 1);
  }
}
BENCHMARK(BM_NotXorCosmeticLine)->Unit(benchmark::kMicrosecond);

// The live ellipse over the whole picture, as a drag redraws it.
void BM_NotXorEllipseWholePicture(benchmark::State& state) {
  Bitmap b = MakePicture();
  Canvas c(b);
  c.pen = state.range(0) > 1 ? Pen::Extended(PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_JOIN_MITER, int(state.range(0)), 0)
                             : Pen{};
  c.pen.mode = PenMode::pmNotXor;
  c.brush = Brush::Clear();
  for (auto _ : state) c.Ellipse(0, 0, kW, kH);
}
BENCHMARK(BM_NotXorEllipseWholePicture)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

// A small figure on a big 8-bit picture works on its own rectangle only.
void BM_SmallEllipseOn8Bit(benchmark::State& state) {
  Bitmap b = MakePicture().Converted(PixelFormat::pf8bit);
  Canvas c(b);
  c.pen = Pen::Extended(PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_JOIN_ROUND, 3, 0);
  c.pen.mode = PenMode::pmNotXor;
  c.brush = Brush::Clear();
  for (auto _ : state) c.Ellipse(1000, 1000, 1100, 1080);
}
BENCHMARK(BM_SmallEllipseOn8Bit)->Unit(benchmark::kMicrosecond);

}  // namespace

// Conversion of a photograph-like picture (gradients with noise: most
// pixels a colour of their own) to the 8- and 4-bit palettes.
void BM_ConvertPhotoToPalette(benchmark::State& state) {
  Bitmap b(kW, kH);
  uint32_t seed = 1;
  for (int y = 0; y < kH; ++y) {
    uint32_t* row = b.Row32(y);
    for (int x = 0; x < kW; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int n = int(seed >> 28);
      row[x] = ColourToPixel32(RGB((x / 24 + n) & 255, (y / 16 + n) & 255, ((x + y) / 40 + n) & 255));
    }
  }
  const PixelFormat format = state.range(0) == 8 ? PixelFormat::pf8bit : PixelFormat::pf4bit;
  for (auto _ : state) benchmark::DoNotOptimize(b.Converted(format));
  SetMegapixels(state, double(kW) * kH);
}
BENCHMARK(BM_ConvertPhotoToPalette)->Arg(8)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same on the packaged photograph (about 20 megapixels).
void BM_ConvertPackagedPhotoToPalette(benchmark::State& state) {
  const Bitmap* photo = BenchPhoto();
  if (!photo) {
    state.SkipWithError("no photograph: install lomiri-wallpapers-20.04 (scripts/install-deps) or set KV_PHOTO");
    return;
  }
  const PixelFormat format = state.range(0) == 8 ? PixelFormat::pf8bit : PixelFormat::pf4bit;
  for (auto _ : state) benchmark::DoNotOptimize(photo->Converted(format));
  SetMegapixels(state, double(photo->Width()) * photo->Height());
}
BENCHMARK(BM_ConvertPackagedPhotoToPalette)->Arg(8)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
