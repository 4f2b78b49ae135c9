#pragma once
// The set-up of a window benchmark: the editor shown on the offscreen
// platform with a working folder of its own and a 6000 x 4000 picture
// (white unless the benchmark makes its own), then the registered
// benchmarks run against it. Benchmarks with a main of their own show the
// window with ShowStartedWindow.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSize>
#include <functional>
#include <QTemporaryDir>
#include <cstdio>

#include "app/FormMain.h"
#include "platform/Dialogs.h"
#include "platform/ImageControl.h"

// A window benchmark's surroundings, made before the application object:
// the offscreen platform unless another is named, a working folder of its
// own for as long as the session lives, and a message box that nobody would
// answer answered "No" (or OK), with a note on stderr, instead of waiting.
class BenchSession {
 public:
  BenchSession() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KORVELIN_APP_FOLDER", folder_.path().toUtf8());
    SetMessageHook([](const MessageRequest& request) {
      std::fprintf(stderr, "bench: answered the message \"%s\"\n", qPrintable(request.text.simplified()));
      return (request.buttons & mbNo) ? mrNo : (request.buttons & mbOK) ? mrOk : mrCancel;
    });
  }
  QString Path() const { return folder_.path(); }
  QString FilePath(const QString& name) const { return folder_.filePath(name); }

 private:
  QTemporaryDir folder_;
};

// Shows the window and waits until the rest of the start-up, which runs once
// the window is on the screen, is done: it would otherwise fall into the
// first measured iteration.
inline void ShowStartedWindow(TFormMain& window) {
  window.show();
  for (int i = 0; i < 500 && !window.startedUp; ++i) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

// A 6000 x 4000 picture whose neighbouring pixels all differ.
inline Bitmap HashedPicture() {
  Bitmap b(6000, 4000);
  for (int y = 0; y < b.Height(); ++y) {
    uint32_t* row = b.Row32(y);
    for (int x = 0; x < b.Width(); ++x) row[x] = 0xFF000000u | uint32_t(x * 7 + y * 13) * 2654435761u >> 8;
  }
  return b;
}

inline int RunWindowBenchmarks(int argc, char** argv, TFormMain*& form, QSize windowSize = QSize(1280, 900),
                               const std::function<Bitmap()>& makePicture = {}) {
  BenchSession session;
  QApplication app(argc, argv);
  TFormMain window;
  form = &window;
  window.resize(windowSize);
  ShowStartedWindow(window);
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
