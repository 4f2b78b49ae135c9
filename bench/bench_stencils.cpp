// The symbol brush and the pattern fill on a 6000 x 4000 picture: a drag of
// 100 brush marks of size 48, and a pattern filling the whole picture.
#include <benchmark/benchmark.h>

#include <QFontDatabase>
#include <QGuiApplication>

#include "objects/engine/StencilRender.h"
#include "objects/engine/StencilThemes.h"
#include "picture/Canvas.h"

namespace {

// Times two drawing operations on an in-memory canvas, each benchmark checking one pixel after its
// loop so that a run that drew nothing useful ends as an error. The main function registers the
// symbol fonts first, since the brush marks are glyphs.
constexpr int kW = 6000, kH = 4000;

void BM_BrushDrag100Marks(benchmark::State& state) {
  Bitmap b(kW, kH);
  Canvas c(b);
  const objects::SymbolLook look{QStringLiteral("Wingdings"), 48, false, RGB(200, 30, 30)};
  const QString dot{QChar(objects::kStartBrushShape)};
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      // Marks step 55 right and 37 down; y wraps at i = 82 (3034 % 3000 = 34, so y = 334), which
      // keeps the marks inside the picture.
      const int x = 200 + i * 55, y = 300 + (i * 37) % 3000;
      objects::DrawSymbol(c, objects::BrushMarkLeft(x, 48), objects::BrushMarkTop(y, 48), dot, look, std::nullopt);
    }
  }
  if (b.Pixel(200, 300) != RGB(200, 30, 30)) state.SkipWithError("no mark under the pointer (is the brush face there?)");
  // Seconds per mark.
  state.counters["s/mark"] = benchmark::Counter(double(state.iterations()) * 100.0,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BrushDrag100Marks)->Unit(benchmark::kMillisecond);

void BM_PatternFillWholePicture(benchmark::State& state) {
  Bitmap b(kW, kH);
  Bitmap tile(64, 48);
  // Each tile pixel gets its own colour, at most 252 and 235, so a shifted tile shows in the check
  // below.
  for (int y = 0; y < tile.Height(); ++y)
    for (int x = 0; x < tile.Width(); ++x) tile.SetPixel(x, y, RGB(x * 4, y * 5, 90));
  Canvas c(b);
  c.brush = Brush::Pattern(tile);
  for (auto _ : state) c.FillRect({0, 0, kW, kH});
  // The last corner, (5999, 3999), must match tile pixel (47, 15), as tiling starts at (0, 0).
  if (b.Pixel(kW - 1, kH - 1) != tile.Pixel((kW - 1) % 64, (kH - 1) % 48)) state.SkipWithError("tile misplaced");
}
BENCHMARK(BM_PatternFillWholePicture)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Must precede the application object, which picks its platform on construction; a preset value
  // wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString folder = objects::SymbolFontFolder(QString());
  for (const QString& f : objects::PlatformSymbolFontFiles()) QFontDatabase::addApplicationFont(folder + u'/' + f);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
