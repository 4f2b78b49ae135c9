// The colour correction's live preview in the real main window on the
// packaged photograph (about 20 megapixels, bench/BenchPhoto.h): one step of
// the slider from tick to tick as a user drags it, the recomputation from
// the untouched copy and the repaint of the view included.
#include <benchmark/benchmark.h>

#include <QSlider>

#include "app/FormMain.h"
#include "bench/BenchWindow.h"
#include "bench/BenchPhoto.h"
#include "imageops/TForm11.h"
#include "platform/ErrorBox.h"
#include "platform/ImageControl.h"

namespace {

TFormMain* form = nullptr;

void BM_PreviewStep(benchmark::State& state) {
  if (!BenchPhoto()) {
    state.SkipWithError("no photograph: install lomiri-wallpapers-20.04 (scripts/install-deps) or set KV_PHOTO");
    return;
  }
  TForm11* dialog = form->Form11;
  dialog->SetMode(int(state.range(0)));
  dialog->show();
  int tick = 0;
  for (auto _ : state) {
    tick = (tick + 1) % 11;
    dialog->TB1->setValue(tick * 6);
    form->Image->repaint();
  }
  dialog->hide();
  state.counters["megapixels/s"] = benchmark::Counter(
      double(BenchPhoto()->Width()) * BenchPhoto()->Height() / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PreviewStep)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  BenchSession session;
  KorvelinApplication app(argc, argv);
  TFormMain window;
  window.resize(1600, 1000);
  ShowStartedWindow(window);
  if (BenchPhoto()) {
    window.Image->SetPicture(*BenchPhoto());
    window.Image4->SetPicture(*BenchPhoto());
    window.FitPictureControl();
  }
  form = &window;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  window.pictureUnchanged = true;
  window.close();
  return 0;
}
