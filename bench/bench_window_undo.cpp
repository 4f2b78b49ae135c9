// Recording an undo step on a 6000 x 4000 picture against writing the same
// picture as a BMP file, in the same run and the same folder; the memcpy of
// the pixels is the floor. Then 100 short strokes (50 x 50 pixels each) in
// the real main window: the disk the undo folder takes, the time of
// recording each step (the press of a stroke), of the release, of each undo
// and redo, and of a click in the history list, each measured once per
// stroke as a user meets it (the counters give the mean and the worst).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <numeric>
#include <cstring>
#include <vector>

#include "app/FormMain.h"
#include "bench/BenchWindow.h"
#include "formats/bmp/BmpFile.h"
#include "history/engine/TileHashes.h"
#include "history/engine/UndoHistory.h"
#include "platform/ErrorBox.h"
#include "platform/ImageControl.h"

namespace {

TFormMain* form = nullptr;
QString folder;
double writeSeconds = 0;  // per file, from BM_WriteBmpFile
constexpr int kStrokes = 100;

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
    QFile::remove(SnapshotPatchPath(form->UndoFolder(), form->currentStep));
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
    QFile::remove(SnapshotPatchPath(form->UndoFolder(), form->currentStep));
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

double Ms(std::chrono::steady_clock::time_point a) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
}

// The files of steps first..last (the benchmarks above leave others).
qint64 StepBytes(const QString& folder, int first, int last) {
  qint64 total = 0;
  for (int n = first; n <= last; ++n)
    total += QFileInfo(SnapshotPath(folder, n)).size() + QFileInfo(SnapshotPatchPath(folder, n)).size();
  return total;
}

void Report(benchmark::State& state, const char* name, std::vector<double> ms) {
  if (ms.empty()) return;
  state.counters[std::string(name) + "_mean_ms"] = std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size());
  state.counters[std::string(name) + "_max_ms"] = *std::max_element(ms.begin(), ms.end());
}

// One stroke: a press, a drag 50 pixels right and down, a release, with the
// line tool at width 1 (what a user's short stroke records and draws).
void BM_HundredStrokes(benchmark::State& state) {
  for (auto _ : state) {
    // The photograph opened from its file, as a user starts.
    const QString photo = folder + QStringLiteral("/photo.bmp");
    WriteBmpFile(HashedPicture(), photo.toStdString());
    form->OpenPictureFile(photo);
    std::vector<double> press, release, undo, redo;
    const int first = form->currentStep + 1;
    for (int i = 0; i < kStrokes; ++i) {
      const int x = 100 + (i % 10) * 550, y = 100 + (i / 10) * 380;
      auto a = std::chrono::steady_clock::now();
      form->FormMouseDown(form->Image, Qt::LeftButton, {}, x, y);
      press.push_back(Ms(a));
      form->FormMouseMove(form->Image, Qt::LeftButton, {}, x + 49, y + 49);
      a = std::chrono::steady_clock::now();
      form->FormMouseUp(form->Image, Qt::LeftButton, {}, x + 49, y + 49);
      release.push_back(Ms(a));
    }
    const qint64 disk = StepBytes(form->UndoFolder(), first, form->currentStep);
    for (int i = 0; i < kStrokes; ++i) {
      const auto a = std::chrono::steady_clock::now();
      form->Undo1Click(form->ToolButton14);
      undo.push_back(Ms(a));
    }
    for (int i = 0; i < kStrokes; ++i) {
      const auto a = std::chrono::steady_clock::now();
      form->RedoClick(form->ToolButton9);
      redo.push_back(Ms(a));
    }
    // Clicks in the history list: the first stroke, the middle, the last.
    std::vector<double> click;
    for (int line : {first, first + kStrokes / 2, first + kStrokes - 1}) {
      form->undobox->setCurrentRow(line);
      const auto a = std::chrono::steady_clock::now();
      form->undoboxClick();
      click.push_back(Ms(a));
    }
    state.counters["disk_MB"] = double(disk) / 1e6;
    state.counters["whole_picture_MB"] = 6000.0 * 4000 * 3 / 1e6;
    Report(state, "press", press);
    // The first press after opening writes the whole picture as its step;
    // the others record what changed.
    state.counters["press_first_ms"] = press[0];
    Report(state, "press_later", std::vector<double>(press.begin() + 1, press.end()));
    Report(state, "release", release);
    Report(state, "undo", undo);
    Report(state, "redo", redo);
    Report(state, "click", click);
    state.counters["first_undo_ms"] = undo[0];
  }
}
BENCHMARK(BM_HundredStrokes)->Unit(benchmark::kSecond)->Iterations(1);

// What finds where a step changed: the checksums of the tiles of one
// picture, against the memcpy floor of one picture.
void BM_HashTiles(benchmark::State& state) {
  const Bitmap a = HashedPicture();
  for (auto _ : state) benchmark::DoNotOptimize(history::HashTiles(a));
  state.SetBytesProcessed(int64_t(state.iterations()) * 6000 * 4000 * 4);
}
BENCHMARK(BM_HashTiles)->Unit(benchmark::kMillisecond);

void BM_CopyPicture(benchmark::State& state) {
  const Bitmap a = HashedPicture();
  for (auto _ : state) {
    Bitmap b = a;
    b.SetPixel(0, 0, 0);  // detaches: a copy of the pixels
    benchmark::DoNotOptimize(b.ScanLine(0));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 6000 * 4000 * 4);
}
BENCHMARK(BM_CopyPicture)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  BenchSession session;
  folder = session.Path();
  KorvelinApplication app(argc, argv);
  TFormMain window;
  ShowStartedWindow(window);
  window.Image->SetPicture(HashedPicture());
  window.FitPictureControl();
  form = &window;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  window.pictureUnchanged = true;
  window.close();
  return 0;
}
