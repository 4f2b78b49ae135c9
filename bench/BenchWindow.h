#pragma once
// The set-up of a window benchmark: the editor shown on the offscreen
// platform with a working folder of its own and a 6000 x 4000 picture
// (white unless the benchmark makes its own), then the registered
// benchmarks run against it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSize>
#include <functional>
#include <QTemporaryDir>

#include "app/FormMain.h"
#include "platform/ImageControl.h"

inline int RunWindowBenchmarks(int argc, char** argv, TFormMain*& form, QSize windowSize = QSize(1280, 900),
                               const std::function<Bitmap()>& makePicture = {}) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir folder;
  qputenv("KORVELIN_APP_FOLDER", folder.path().toUtf8());
  TFormMain window;
  form = &window;
  window.resize(windowSize);
  window.show();
  // The rest of the start-up runs once the window is on the screen.
  for (int i = 0; i < 500 && !window.startedUp; ++i) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  window.Image->SetPicture(makePicture ? makePicture() : Bitmap(6000, 4000));
  window.FitPictureControl();
  window.PlaceEdgeHandles();
  QCoreApplication::processEvents();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  form = nullptr;
  return 0;
}
