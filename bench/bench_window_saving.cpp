// Saving as GIF through the main window ("Сжать в GIF": the save dialog
// answered, the picture reduced and written), once, for
// bench/compare-gif-window.sh:
//   bench_window_saving --gif IN.bmp OUT.gif
// prints the milliseconds of the command (the picture is already open, as
// it is when the user saves). Without arguments, a Google Benchmark case of
// the same command on a 6000 x 4000 made-up picture.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "app/FormMain.h"
#include "bench/BenchWindow.h"
#include "formats/bmp/BmpFile.h"
#include "platform/Dialogs.h"
#include "platform/ErrorBox.h"
#include "platform/ImageControl.h"

namespace {

TFormMain* form = nullptr;
QString target;

void AnswerSaveDialog() {
  SetFileDialogHook([](TOpenDialog& d) {
    d.FileName = target;
    d.FilterIndex = 3;
    return true;
  });
  SetMessageHook([](const MessageRequest&) { return mrYes; });  // overwrite
}

void BM_SaveGifThroughWindow(benchmark::State& state) {
  for (auto _ : state) form->GIF1Click(form->GIF1);
  state.SetItemsProcessed(int64_t(state.iterations()) * form->Picture().Width() * form->Picture().Height());
}
BENCHMARK(BM_SaveGifThroughWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  BenchSession session;
  KorvelinApplication app(argc, argv);
  TFormMain window;
  ShowStartedWindow(window);
  form = &window;
  const bool once = argc >= 4 && std::strcmp(argv[1], "--gif") == 0;
  window.Image->SetPicture(once ? ReadBmpFile(argv[2]) : HashedPicture());
  window.FitPictureControl();
  target = once ? QString::fromLocal8Bit(argv[3]) : session.FilePath(QStringLiteral("out.gif"));
  AnswerSaveDialog();
  int result = 0;
  if (once) {
    const auto t0 = std::chrono::steady_clock::now();
    window.GIF1Click(window.GIF1);
    std::printf("%.1f\n", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  } else {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  window.pictureUnchanged = true;
  window.close();
  return result;
}
