// Opening pictures into the real window, timed from the command to the
// picture shown at 100 % (for bench/compare-opening.sh):
//   bench_window_open --open FILE [RUNS]          a JPEG, BMP or GIF through Open1Click's path
//   bench_window_open --metafile FILE W H [RUNS]  a metafile whose size window was closed at W x H
// Prints the first (its memory not yet touched), the best and the median
// milliseconds of RUNS openings (default 5).
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/FormMain.h"
#include "bench/BenchWindow.h"
#include "fileio/TFormWMF.h"
#include "platform/Dialogs.h"
#include "platform/ImageControl.h"

int main(int argc, char** argv) {
  BenchSession session;
  QApplication app(argc, argv);
  const bool metafile = argc >= 5 && std::strcmp(argv[1], "--metafile") == 0;
  if (!(argc >= 3 && std::strcmp(argv[1], "--open") == 0) && !metafile) {
    std::fprintf(stderr, "usage: bench_window_open --open FILE [RUNS] | --metafile FILE W H [RUNS]\n");
    return 2;
  }
  const QString file = QString::fromLocal8Bit(argv[2]);
  const int runsArg = metafile ? 5 : 3;
  const int runs = argc > runsArg ? std::max(1, std::atoi(argv[runsArg])) : 5;
  const int w = metafile ? std::atoi(argv[3]) : 0, h = metafile ? std::atoi(argv[4]) : 0;
  SetShowModalHook([w, h](QDialog* d) {
    if (auto* wmf = dynamic_cast<TFormWMF*>(d)) wmf->resize(w, h);
    return mrOk;
  });
  std::vector<double> times;
  {
    TFormMain window;
    window.resize(1600, 1000);
    ShowStartedWindow(window);
    for (int i = 0; i < runs; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      if (!window.OpenPictureFile(file, &window)) return 1;
      window.Image->repaint();
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      if (qEnvironmentVariableIsSet("KV_BENCH_VERBOSE")) std::printf("run %d: %.1f ms\n", i + 1, times.back());
    }
    std::printf("%d x %d\n", window.pictureWidth, window.pictureHeight);
    window.pictureUnchanged = true;
  }
  SetShowModalHook(nullptr);
  const double first = times.front();
  std::sort(times.begin(), times.end());
  std::printf("first %.1f ms, best %.1f ms, median %.1f ms\n", first, times.front(), times[times.size() / 2]);
  return 0;
}
