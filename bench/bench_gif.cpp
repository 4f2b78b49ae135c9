// GIF encoding of a real photograph: 256 colours, Floyd–Steinberg, the
// whole road from the 24-bit bitmap to the finished stream, and its stages.
//
// The photograph is the packaged wallpaper the side-by-side scripts use
// (bench/BenchPhoto.h), or the picture named by KV_PHOTO.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchPhoto.h"
#include "gif/ColourReduction.h"
#include "gif/GifPicture.h"
#include "gif/Lzw.h"
#include "gif/RefinePalette.h"

namespace {

// Null when there is no photograph to load, so a case may dereference it only after Ready has
// returned true.
const Bitmap* Photo() { return BenchPhoto(); }

// SkipWithError only marks the run as failed and does not leave the calling function, so each case
// has to return by itself on false.
bool Ready(benchmark::State& state) {
  if (Photo()) return true;
  state.SkipWithError("no photograph: install lomiri-wallpapers-20.04 (scripts/install-deps) or set KV_PHOTO");
  return false;
}

// The rate counter takes the pixels of one pass; the library multiplies by the iterations and
// divides by the time. For 20 megapixels, 10 passes in 4 s give 20 * 10 / 4 = 50 megapixels/s. The
// cases register UseRealTime, so that time is elapsed time and not the CPU time of the main
// thread.
void Throughput(benchmark::State& state, const Bitmap& b) {
  const double pixels = double(b.Width()) * double(b.Height());
  state.counters["megapixels/s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["megapixels"] = pixels / 1e6;
}

void BM_GifEncodePhoto(benchmark::State& state) {
  if (!Ready(state)) return;
  const Bitmap& photo = *Photo();
  // The GifDefault... settings are globals that outlive the case, so they are set here rather than
  // taken as an earlier case left them.
  GifDefaultColourReduction = rmQuantize;
  GifDefaultReductionBits = 8;
  GifDefaultDitherMode = dmFloydSteinberg;
  size_t bytes = 0;
  for (auto _ : state) {
    // A new picture in each pass keeps results of the previous one out of the measurement;
    // building and freeing it is part of the time.
    TGifPicture gif;
    gif.Assign(photo);
    const std::vector<uint8_t> out = gif.SaveToMemory();
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  Throughput(state, photo);
  state.counters["gif MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_GifEncodePhoto)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_GifOctreePalette(benchmark::State& state) {
  if (!Ready(state)) return;
  const Bitmap& photo = *Photo();
  for (auto _ : state) {
    // Built anew in each pass, so the tree never starts with the colours of the pass before.
    TOctreeQuantizer q(256);
    q.AddBitmap(photo);
    benchmark::DoNotOptimize(q.Palette());
  }
  Throughput(state, photo);
}
BENCHMARK(BM_GifOctreePalette)->Unit(benchmark::kMillisecond)->UseRealTime();

// The palette is made once before the loop, which leaves only the mapping in the time. The
// benchmark argument is the dither mode itself, passed as an integer and cast back.
void BM_GifDither(benchmark::State& state) {
  if (!Ready(state)) return;
  const Bitmap& photo = *Photo();
  TOctreeQuantizer q(256);
  q.AddBitmap(photo);
  const std::vector<Colour> palette = q.Palette();
  const TDitherMode mode = TDitherMode(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(MapToPalette(photo, palette, mode));
  Throughput(state, photo);
}
BENCHMARK(BM_GifDither)
    ->Arg(dmNearest)
    ->Arg(dmFloydSteinberg)
    ->Arg(dmStucki)
    ->Arg(dmSierra)
    ->Arg(dmBurkes)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The refined palette: the k-means passes after the octree, and the
// mapping through the exact lookup that follows them.
void BM_GifRefinePalette(benchmark::State& state) {
  if (!Ready(state)) return;
  const Bitmap& photo = *Photo();
  // The argument serves twice, as the size of the octree's palette and as the number of colours
  // asked of the refinement: 16 or 256.
  TOctreeQuantizer q(int(state.range(0)));
  q.AddBitmap(photo);
  const std::vector<Colour> palette = q.Palette();
  // The octree palette is const, so each pass refines from the same starting point and not from an
  // already refined one.
  for (auto _ : state) benchmark::DoNotOptimize(RefinePalette(photo, palette, int(state.range(0))));
  Throughput(state, photo);
}
BENCHMARK(BM_GifRefinePalette)->Arg(16)->Arg(256)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GifDitherFineLookup(benchmark::State& state) {
  if (!Ready(state)) return;
  const Bitmap& photo = *Photo();
  TOctreeQuantizer q(256);
  q.AddBitmap(photo);
  const std::vector<Colour> palette = RefinePalette(photo, q.Palette(), 256);
  // Two things differ from the dmFloydSteinberg case of BM_GifDither: the palette is a refined
  // one, and the last argument is true.
  for (auto _ : state) benchmark::DoNotOptimize(MapToPalette(photo, palette, dmFloydSteinberg, true));
  Throughput(state, photo);
}
BENCHMARK(BM_GifDitherFineLookup)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole road with the refined palette, to hold against BM_GifEncodePhoto.
void BM_GifEncodePhotoRefined(benchmark::State& state) {
  if (!Ready(state)) return;
  const Bitmap& photo = *Photo();
  GifDefaultColourReduction = rmQuantize;
  // The first argument is in bits, not colours: 8 stands for 256 colours and 4 for 16, the two
  // sizes BM_GifRefinePalette measures. The second argument switches the refinement.
  GifDefaultReductionBits = int(state.range(0));
  GifDefaultDitherMode = dmFloydSteinberg;
  GifDefaultRefinePalette = state.range(1) != 0;
  for (auto _ : state) {
    TGifPicture gif;
    gif.Assign(photo);
    benchmark::DoNotOptimize(gif.SaveToMemory());
  }
  // BM_GifEncodePhoto does not set this default, so a true left here would carry over into a later
  // run of it in the same process.
  GifDefaultRefinePalette = false;
  Throughput(state, photo);
}
BENCHMARK(BM_GifEncodePhotoRefined)
    ->Args({8, 0})
    ->Args({8, 1})
    ->Args({4, 0})
    ->Args({4, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_GifLzw(benchmark::State& state) {
  if (!Ready(state)) return;
  const Bitmap& photo = *Photo();
  const Bitmap reduced = ReduceColors(photo, rmQuantize, dmFloydSteinberg, 8);
  std::vector<uint8_t> indices;
  // Gathered row by row, Width() bytes from each, because a row in memory may be longer than its
  // pixels; padding bytes would otherwise be encoded as indices.
  for (int y = 0; y < reduced.Height(); ++y)
    indices.insert(indices.end(), reduced.ScanLine(y), reduced.ScanLine(y) + reduced.Width());
  for (auto _ : state) {
    // The encoder appends, so a vector kept across passes would grow with each one. Its
    // allocations are therefore part of the time.
    std::vector<uint8_t> out;
    AppendLzwImageData(out, indices.data(), indices.size(), 8);
    benchmark::DoNotOptimize(out.data());
  }
  Throughput(state, photo);
}
BENCHMARK(BM_GifLzw)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: one copy of the photograph's pixels.
void BM_GifMemcpyFloor(benchmark::State& state) {
  if (!Ready(state)) return;
  const Bitmap& photo = *Photo();
  // Whole rows with their padding, copied in one piece from row 0; this relies on the rows lying
  // one after another in memory.
  const size_t size = size_t(photo.BytesPerLine()) * size_t(photo.Height());
  // Allocated and zeroed before the loop, so the first touch of its memory is not timed.
  std::vector<uint8_t> copy(size);
  for (auto _ : state) {
    std::memcpy(copy.data(), photo.ScanLine(0), size);
    benchmark::DoNotOptimize(copy.data());
  }
  Throughput(state, photo);
}
BENCHMARK(BM_GifMemcpyFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
