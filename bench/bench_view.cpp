// Scaling a 6000 x 4000 picture to 3000 x 2000 with halftone stretching, as
// "Сжать/Растянуть" does; counted in source pixels, with the memcpy floor of
// the same picture. With --scale FILE.bmp it reads the BMP and prints the
// milliseconds of the stretch alone (bench/compare-scale.sh).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <iostream>
#include <random>

#include "formats/bmp/BmpFile.h"
#include "view/engine/PictureSize.h"

namespace {

constexpr int kW = 6000, kH = 4000;

Bitmap MakePicture() {
  Bitmap b(kW, kH);
  std::mt19937 rng(5);
  for (int y = 0; y < kH; ++y) {
    uint32_t* row = b.Row32(y);
    for (int x = 0; x < kW; ++x) row[x] = 0xFF000000u | (rng() & 0xFFFFFF);
  }
  return b;
}

void SetMegapixels(benchmark::State& state, double pixels) {
  state.counters["Mpix"] =
      benchmark::Counter(pixels * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void BM_Memcpy(benchmark::State& state) {
  const Bitmap src = MakePicture();
  Bitmap dst(kW, kH);
  const size_t bytes = size_t(src.BytesPerLine()) * kH;
  for (auto _ : state) {
    std::memcpy(dst.ScanLine(0), src.ScanLine(0), bytes);
    benchmark::DoNotOptimize(dst.ScanLine(0));
  }
  SetMegapixels(state, double(kW) * kH);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

void BM_HalftoneHalve(benchmark::State& state) {
  const Bitmap src = MakePicture();
  for (auto _ : state) {
    Bitmap out = StretchedPicture(src, kW / 2, kH / 2);
    benchmark::DoNotOptimize(out.Row32(0));
  }
  SetMegapixels(state, double(kW) * kH);
}
BENCHMARK(BM_HalftoneHalve)->Unit(benchmark::kMillisecond)->UseRealTime();

// Halving and enlarging by an odd factor: 6000 x 4000 onto 4321 x 2879 and
// onto 7777 x 5555.
void BM_HalftoneOdd(benchmark::State& state) {
  const Bitmap src = MakePicture();
  const bool larger = state.range(0) != 0;
  for (auto _ : state) {
    Bitmap out = larger ? StretchedPicture(src, 7777, 5555) : StretchedPicture(src, 4321, 2879);
    benchmark::DoNotOptimize(out.Row32(0));
  }
  SetMegapixels(state, double(kW) * kH);
}
BENCHMARK(BM_HalftoneOdd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--scale") == 0) {
    const Bitmap src = ReadBmpFile(argv[2]);
    const auto t0 = std::chrono::steady_clock::now();
    const Bitmap out = StretchedPicture(src, src.Width() / 2, src.Height() / 2);
    const auto t1 = std::chrono::steady_clock::now();
    std::cout << std::chrono::duration<double, std::milli>(t1 - t0).count() << "\n";
    return out.IsEmpty() ? 1 : 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
