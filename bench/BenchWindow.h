#pragma once
// The set-up of a window benchmark: the editor shown on the offscreen
// platform with a working folder of its own and a white 6000 x 4000
// picture, then the registered benchmarks run against it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "app/FormMain.h"
#include "platform/ImageControl.h"

inline int RunWindowBenchmarks(int argc, char** argv, TFormMain*& form) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir folder;
  qputenv("KORVELIN_APP_FOLDER", folder.path().toUtf8());
  TFormMain window;
  form = &window;
  window.resize(1280, 900);
  window.show();
  QCoreApplication::processEvents();
  window.Image->SetPicture(Bitmap(6000, 4000));
  window.FitPictureControl();
  QCoreApplication::processEvents();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  form = nullptr;
  return 0;
}
