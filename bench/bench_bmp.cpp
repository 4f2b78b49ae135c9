// BMP writing and reading of a 6000 x 4000 24-bit picture through a file in
// /tmp, against the memcpy floor of the same byte count measured in the same
// run. Undo snapshots are such writes, one per edit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "formats/bmp/BmpFile.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;
constexpr size_t kFileBytes = 54 + size_t(kWidth) * 3 * kHeight;

const std::string& BenchPath() {
  static const std::string path = "/tmp/kv_bench_bmp_" + std::to_string(::getpid()) + ".bmp";
  return path;
}

const Bitmap& Picture() {
  static const Bitmap picture = [] {
    Bitmap b(kWidth, kHeight);
    uint32_t seed = 12345;
    for (int y = 0; y < kHeight; ++y) {
      uint32_t* row = b.Row32(y);
      for (int x = 0; x < kWidth; ++x) {
        seed = seed * 1664525u + 1013904223u;
        row[x] = 0xFF000000u | ((uint32_t(x) * 255 / kWidth) << 16) | ((uint32_t(y) * 255 / kHeight) << 8) | (seed >> 24);
      }
    }
    return b;
  }();
  return picture;
}

// Bytes a second memcpy moves, best of several copies of a file's worth.
double MemcpyBytesPerSecond() {
  static const double rate = [] {
    std::unique_ptr<uint8_t[]> a(new uint8_t[kFileBytes]), b(new uint8_t[kFileBytes]);
    std::memset(a.get(), 1, kFileBytes);
    std::memset(b.get(), 2, kFileBytes);
    double best = 1e9;
    for (int i = 0; i < 8; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      std::memcpy(b.get(), a.get(), kFileBytes);
      benchmark::DoNotOptimize(b.get());
      benchmark::ClobberMemory();
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return double(kFileBytes) / best;
  }();
  return rate;
}

// Throughput of the timed loop (`seconds` of it) as bytes of the file a
// second, megapixels a second, and its ratio to the memcpy floor.
void Report(benchmark::State& state, double seconds) {
  const double bytesPerSecond = double(state.iterations()) * double(kFileBytes) / seconds;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileBytes));
  state.counters["MP/s"] = double(state.iterations()) * kWidth * kHeight / 1e6 / seconds;
  state.counters["memcpy_GB/s"] = MemcpyBytesPerSecond() / 1e9;
  state.counters["vs_memcpy"] = bytesPerSecond / MemcpyBytesPerSecond();
}

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

void BM_Memcpy(benchmark::State& state) {
  std::unique_ptr<uint8_t[]> a(new uint8_t[kFileBytes]), b(new uint8_t[kFileBytes]);
  std::memset(a.get(), 1, kFileBytes);
  std::memset(b.get(), 2, kFileBytes);
  const auto t0 = Clock::now();
  for (auto _ : state) {
    std::memcpy(b.get(), a.get(), kFileBytes);
    benchmark::DoNotOptimize(b.get());
    benchmark::ClobberMemory();
  }
  Report(state, Since(t0));
}

// Over the same file again and again, as saving does.
void BM_WriteBmp24(benchmark::State& state) {
  const Bitmap& picture = Picture();
  WriteBmpFile(picture, BenchPath());
  const auto t0 = Clock::now();
  for (auto _ : state) WriteBmpFile(picture, BenchPath());
  Report(state, Since(t0));
}

// A new file each time, as undo snapshots are (removing the old one is not timed).
void BM_WriteBmp24NewFile(benchmark::State& state) {
  const Bitmap& picture = Picture();
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ::unlink(BenchPath().c_str());
    state.ResumeTiming();
    const auto t0 = Clock::now();
    WriteBmpFile(picture, BenchPath());
    seconds += Since(t0);
  }
  Report(state, seconds);
}

void BM_ReadBmp24(benchmark::State& state) {
  WriteBmpFile(Picture(), BenchPath());
  const auto t0 = Clock::now();
  for (auto _ : state) {
    Bitmap b = ReadBmpFile(BenchPath());
    benchmark::DoNotOptimize(b.Row32(0));
  }
  Report(state, Since(t0));
  if (!(ReadBmpFile(BenchPath()) == Picture())) state.SkipWithError("the read picture differs");
  ::unlink(BenchPath().c_str());
}

}  // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteBmp24)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteBmp24NewFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadBmp24)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
