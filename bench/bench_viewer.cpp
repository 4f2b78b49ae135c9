// The viewer's step to the next photograph in the fitted view: a 6000 x 4000
// JPEG shown on a 1600 x 1000 area, decoded in full, reduced, and reduced
// ahead of the step (the picture before it showing for a moment).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "BenchPhoto.h"
#include "picture/Canvas.h"
#include "viewer/engine/ViewerPicture.h"

namespace {

constexpr int kAreaWidth = 1600, kAreaHeight = 1000;

// Two 6000 x 4000 JPEG files (the photograph stretched to that size).
const QStringList& Photos() {
  static QTemporaryDir dir;
  static QStringList files = [] {
    QStringList out;
    const Bitmap* photo = BenchPhoto();
    if (!photo) return out;
    Bitmap big(6000, 4000);
    Canvas canvas(big);
    canvas.stretchMode = StretchMode::smHalftone;
    canvas.CopyRect(Rect{0, 0, 6000, 4000}, *photo, photo->Bounds());
    for (const char* name : {"one.jpg", "two.jpg"}) {
      const QString path = dir.filePath(QLatin1String(name));
      formats::WriteJpegFile(big, path.toStdString(), 90);
      out << path;
    }
    return out;
  }();
  return files;
}

void BM_ViewerFullDecode(benchmark::State& state) {
  if (Photos().isEmpty()) return state.SkipWithError("no photograph");
  for (auto _ : state) benchmark::DoNotOptimize(viewer::DecodeViewerPicture(Photos().at(0)));
}
BENCHMARK(BM_ViewerFullDecode)->Unit(benchmark::kMillisecond);

void BM_ViewerStepReduced(benchmark::State& state) {
  if (Photos().isEmpty()) return state.SkipWithError("no photograph");
  for (auto _ : state) benchmark::DoNotOptimize(viewer::DecodeViewerPicture(Photos().at(0), kAreaWidth, kAreaHeight));
}
BENCHMARK(BM_ViewerStepReduced)->Unit(benchmark::kMillisecond);

void BM_ViewerStepDecodedAhead(benchmark::State& state) {
  if (Photos().isEmpty()) return state.SkipWithError("no photograph");
  viewer::DecodeAhead ahead;
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QString next = Photos().at(++i % 2);
    ahead.Start(next, kAreaWidth, kAreaHeight);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // the picture before it shows
    state.ResumeTiming();
    benchmark::DoNotOptimize(ahead.Take(next, kAreaWidth, kAreaHeight));
  }
}
BENCHMARK(BM_ViewerStepDecodedAhead)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
