// The image operations on the packaged photograph (about 20 megapixels,
// bench/BenchPhoto.h) or on the picture named by KV_PHOTO: rotation by 30
// degrees, skew, a quarter turn, the mirrors, one colour-correction preview
// step, inversion and smoothing, against the memcpy floor of the same
// picture.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/BenchPhoto.h"
#include "imageops/engine/ColourCorrection.h"
#include "imageops/engine/ColourOps.h"
#include "imageops/engine/Rotate.h"
#include "imageops/engine/Skew.h"
#include "imageops/engine/Transform.h"

namespace {

// True means there is nothing to measure: the run is already marked as skipped and the caller must
// return at once.
bool NoPhoto(benchmark::State& state) {
  if (BenchPhoto()) return false;
  state.SkipWithError("no photograph: install lomiri-wallpapers-20.04 (scripts/install-deps) or set KV_PHOTO");
  return true;
}

// Dereferences the photograph unchecked, so it may be called only after NoPhoto has returned
// false. It counts the source's pixels, even where an operation returns a picture of another size.
void Rate(benchmark::State& state) {
  const double pixels = double(BenchPhoto()->Width()) * BenchPhoto()->Height();
  state.counters["megapixels/s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_MemcpyFloor(benchmark::State& state) {
  if (NoPhoto(state)) return;
  const size_t bytes = size_t(BenchPhoto()->Width()) * BenchPhoto()->Height() * 4;
  // Made-up bytes in the photograph's size at four bytes a pixel. Both buffers are written here,
  // before the timing starts.
  std::vector<uint8_t> a(bytes, 1), b(bytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
    // Together with DoNotOptimize this makes the compiler treat the copied bytes as read, so it
    // cannot drop the memcpy.
    benchmark::ClobberMemory();
  }
  Rate(state);
}
BENCHMARK(BM_MemcpyFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// Shared loop for operations that leave their source alone and return a new picture; allocating
// and freeing that result is timed too. It makes the NoPhoto check itself, so the cases that call
// it need none.
template <class Op>
void Run(benchmark::State& state, Op op) {
  if (NoPhoto(state)) return;
  const Bitmap& photo = *BenchPhoto();
  for (auto _ : state) {
    Bitmap out = op(photo);
    // constBits does not detach, whereas QImage's bits() could add a deep copy of a shared image
    // to the time.
    benchmark::DoNotOptimize(out.Image().constBits());
  }
  Rate(state);
}

void BM_Rotate30(benchmark::State& state) { Run(state, [](const Bitmap& b) { return imageops::Rotated(b, 30); }); }
BENCHMARK(BM_Rotate30)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Skew20x10(benchmark::State& state) { Run(state, [](const Bitmap& b) { return imageops::Skewed(b, 20, 10); }); }
BENCHMARK(BM_Skew20x10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QuarterTurn(benchmark::State& state) {
  Run(state, [](const Bitmap& b) { return imageops::QuarterTurned(b, true); });
}
BENCHMARK(BM_QuarterTurn)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MirrorLeftRight(benchmark::State& state) {
  Run(state, [](const Bitmap& b) { return imageops::MirroredLeftRight(b); });
}
BENCHMARK(BM_MirrorLeftRight)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MirrorTopBottom(benchmark::State& state) {
  Run(state, [](const Bitmap& b) { return imageops::MirroredTopBottom(b); });
}
BENCHMARK(BM_MirrorTopBottom)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Smooth(benchmark::State& state) { Run(state, [](const Bitmap& b) { return imageops::Smoothed(b); }); }
BENCHMARK(BM_Smooth)->Unit(benchmark::kMillisecond)->UseRealTime();

// One preview step of the colour correction: the copy into the shown picture.
void BM_CorrectionStep(benchmark::State& state) {
  if (NoPhoto(state)) return;
  const Bitmap& photo = *BenchPhoto();
  Bitmap target = photo;
  imageops::Correction k;
  // The arguments 0 to 3 are cast straight to the mode, so they depend on the order of the
  // enumeration's values.
  k.mode = imageops::CorrectionMode(state.range(0));
  k.fill = RGB(200, 40, 10);
  int i = 0;
  for (auto _ : state) {
    // Steps through ten positions, 0, 6 and so on up to 54, then starts again: with i at 13 the
    // position is 3 * 6 = 18. The time is thus an average over several positions.
    k.position = (i++ % 10) * 6;
    // The source is always the untouched photograph, so corrections do not pile up in the target
    // from step to step.
    imageops::ApplyCorrection(photo, target, k);
    benchmark::DoNotOptimize(target.Image().constBits());
  }
  Rate(state);
}
BENCHMARK(BM_CorrectionStep)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Invert(benchmark::State& state) {
  if (NoPhoto(state)) return;
  // Invert works in place, so it gets a Bitmap of its own; the photograph is shared by the other
  // cases. Each pass inverts the result of the one before.
  Bitmap target = *BenchPhoto();
  for (auto _ : state) {
    imageops::Invert(target);
    benchmark::DoNotOptimize(target.Image().constBits());
  }
  Rate(state);
}
BENCHMARK(BM_Invert)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
