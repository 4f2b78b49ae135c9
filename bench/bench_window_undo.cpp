// Recording an undo step on a 6000 x 4000 picture against writing the same
// picture as a BMP file, in the same run and the same folder; the memcpy of
// the pixels is the floor.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstring>
#include <vector>

#include "app/FormMain.h"
#include "formats/bmp/BmpFile.h"
#include "history/engine/UndoHistory.h"
#include "platform/ErrorBox.h"
#include "platform/ImageControl.h"

namespace {

TFormMain* form = nullptr;
QString folder;
double writeSeconds = 0;  // per file, from BM_WriteBmpFile

Bitmap MakePicture() {
  Bitmap b(6000, 4000);
  for (int y = 0; y < b.Height(); ++y) {
    uint32_t* row = b.Row32(y);
    for (int x = 0; x < b.Width(); ++x) row[x] = 0xFF000000u | uint32_t(x * 7 + y * 13) * 2654435761u >> 8;
  }
  return b;
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

void BM_MemcpyFloor(benchmark::State& state) {
  const Bitmap& p = form->Picture();
  const size_t bytes = size_t(p.BytesPerLine()) * size_t(p.Height());
  std::vector<uint8_t> out(bytes);
  for (auto _ : state) {
    std::memcpy(out.data(), p.ScanLine(0), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_MemcpyFloor)->Unit(benchmark::kMillisecond);

void BM_WriteBmpFile(benchmark::State& state) {
  // A new file each time and the last one deleted, as the snapshots go.
  double total = 0;
  int n = 0;
  for (auto _ : state) {
    const QString path = folder + QStringLiteral("/plain%1.bmp").arg(n++);
    const auto a = std::chrono::steady_clock::now();
    WriteBmpFile(form->Picture(), path.toStdString());
    total += Seconds(a, std::chrono::steady_clock::now());
    state.PauseTiming();
    QFile::remove(path);
    state.ResumeTiming();
  }
  writeSeconds = total / double(state.iterations());
  state.SetBytesProcessed(int64_t(state.iterations()) * 6000 * 4000 * 3);
}
BENCHMARK(BM_WriteBmpFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// UNDO: the step counters, the history line, the texts, the snapshot file.
void BM_RecordUndoStep(benchmark::State& state) {
  double total = 0;
  for (auto _ : state) {
    const auto a = std::chrono::steady_clock::now();
    form->UNDO(nullptr, QStringLiteral("Рисование"));
    total += Seconds(a, std::chrono::steady_clock::now());
    state.PauseTiming();
    QFile::remove(SnapshotPath(form->UndoFolder(), form->currentStep));  // keep the disk free
    state.ResumeTiming();
  }
  const double perStep = total / double(state.iterations());
  state.SetBytesProcessed(int64_t(state.iterations()) * 6000 * 4000 * 3);
  if (writeSeconds > 0) state.counters["undo/write"] = perStep / writeSeconds;
}
BENCHMARK(BM_RecordUndoStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The two side by side, alternating, so that the disk and the page cache
// treat them alike: the ratio is the cost of a step over a plain write.
void BM_UndoStepAgainstPlainWrite(benchmark::State& state) {
  double undo = 0, write = 0;
  int n = 0;
  for (auto _ : state) {
    const QString path = folder + QStringLiteral("/side%1.bmp").arg(n++);
    auto a = std::chrono::steady_clock::now();
    WriteBmpFile(form->Picture(), path.toStdString());
    write += Seconds(a, std::chrono::steady_clock::now());
    QFile::remove(path);
    a = std::chrono::steady_clock::now();
    form->UNDO(nullptr, QStringLiteral("Рисование"));
    undo += Seconds(a, std::chrono::steady_clock::now());
    QFile::remove(SnapshotPath(form->UndoFolder(), form->currentStep));
  }
  state.counters["write_ms"] = 1000 * write / double(state.iterations());
  state.counters["undo_ms"] = 1000 * undo / double(state.iterations());
  state.counters["undo/write"] = undo / write;
}
BENCHMARK(BM_UndoStepAgainstPlainWrite)->Unit(benchmark::kMillisecond)->MinTime(4.0);

// What a step costs besides its file: a 1 x 1 picture.
void BM_UndoStepBookkeeping(benchmark::State& state) {
  const Bitmap big = form->Picture();
  form->Image->SetPicture(Bitmap(1, 1));
  for (auto _ : state) form->UNDO(nullptr, QStringLiteral("Рисование"));
  form->Image->SetPicture(big);
}
BENCHMARK(BM_UndoStepBookkeeping)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir dir;
  folder = dir.path();
  qputenv("KORVELIN_APP_FOLDER", folder.toUtf8());
  KorvelinApplication app(argc, argv);
  TFormMain window;
  window.show();
  window.Image->SetPicture(MakePicture());
  window.FitPictureControl();
  form = &window;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  window.pictureUnchanged = true;
  window.close();
  return 0;
}
