// Playing a metafile of 10 000 records (pens, brushes, rectangles, ellipses,
// polygons, polylines, Béziers and text) at 2000 x 2000 pixels, the
// fivefold rendering that opening does for a 400 x 400 picture, and that of
// a one-ellipse WMF and EMF at 4000 x 3000.
//   bench_metafile --write DIR    writes the one-ellipse files (ellipse.wmf,
//                                 ellipse.emf, 400 x 300 at 96 dpi) for
//                                 bench/compare-metafile.sh
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

#include "formats/metafile/Metafile.h"

namespace {

void Put32(QByteArray& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}

struct Emf {
  QByteArray records;
  uint32_t count = 0;
  void Record(uint32_t type, std::initializer_list<int32_t> values) {
    Put32(records, type);
    Put32(records, uint32_t(8 + 4 * values.size()));
    for (int32_t v : values) Put32(records, uint32_t(v));
    ++count;
  }
  void Poly(uint32_t type, const std::vector<int32_t>& xy) {
    Put32(records, type);
    Put32(records, uint32_t(8 + 16 + 4 + 4 * xy.size()));
    for (int i = 0; i < 4; ++i) Put32(records, 0);
    Put32(records, uint32_t(xy.size() / 2));
    for (int32_t v : xy) Put32(records, uint32_t(v));
    ++count;
  }
  void Text(int x, int y, const char16_t* text, int n) {
    const uint32_t size = 8 + 68 + uint32_t((n * 2 + 3) / 4 * 4);
    Put32(records, 84);
    Put32(records, size);
    for (int i = 0; i < 4; ++i) Put32(records, 0);
    Put32(records, 1);
    Put32(records, 0);
    Put32(records, 0);
    Put32(records, uint32_t(x));
    Put32(records, uint32_t(y));
    Put32(records, uint32_t(n));
    Put32(records, 76);
    Put32(records, 0);
    for (int i = 0; i < 4; ++i) Put32(records, 0);
    Put32(records, 0);
    for (int i = 0; i < n; ++i) {
      records.append(char(text[i] & 0xFF));
      records.append(char(text[i] >> 8));
    }
    while (records.size() % 4) records.append('\0');
    ++count;
  }
  QByteArray Bytes(int w, int h) const {
    QByteArray out;
    const double mm = 4000 * 25.4 / 96;
    Put32(out, 1);
    Put32(out, 108);
    for (int v : {0, 0, w - 1, h - 1}) Put32(out, uint32_t(v));
    for (int v : {0, 0, int(w * 2540.0 / 96), int(h * 2540.0 / 96)}) Put32(out, uint32_t(v));
    Put32(out, 0x464D4520u);
    Put32(out, 0x10000);
    Put32(out, uint32_t(108 + records.size() + 20));
    Put32(out, count + 2);
    Put32(out, 8);  // handles, reserved
    for (int i = 0; i < 3; ++i) Put32(out, 0);
    Put32(out, 4000);
    Put32(out, 4000);
    Put32(out, uint32_t(mm));
    Put32(out, uint32_t(mm));
    for (int i = 0; i < 3; ++i) Put32(out, 0);
    Put32(out, uint32_t(mm * 1000));
    Put32(out, uint32_t(mm * 1000));
    out.append(records);
    for (int v : {14, 20, 0, 0, 20}) Put32(out, uint32_t(v));
    return out;
  }
};

// A drawing of 10 000 records over a 2000 x 2000 frame.
QByteArray Drawing() {
  Emf e;
  std::mt19937 rng(7);
  auto r = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  e.Record(39, {1, 0, 0xFFFFFF, 0});
  e.Record(37, {1});
  e.Record(43, {0, 0, 2000, 2000});
  e.Record(18, {1});
  e.Record(82 + 1000, {});  // a record the player does not know
  while (e.count < 10000 - 8) {
    const int kind = r(0, 9);
    const int x = r(0, 1900), y = r(0, 1900), s = r(10, 120);
    switch (kind) {
      case 0: {  // a pen: mostly thin and solid, as drawings have them
        const int style = r(0, 9) < 7 ? 0 : r(1, 5);
        e.Record(38, {2, style, r(0, 9) < 8 ? r(0, 1) : r(2, 4), 0, r(0, 0xFFFFFF)});
        e.Record(37, {2});
        break;
      }
      case 1: {  // a brush: mostly solid, some hatched, some hollow
        const int pick = r(0, 9);
        e.Record(39, {3, pick < 8 ? 0 : pick == 8 ? 2 : 1, r(0, 0xFFFFFF), r(0, 5)});
        e.Record(37, {3});
        break;
      }
      case 2: e.Record(43, {x, y, x + s, y + s}); break;
      case 3: e.Record(42, {x, y, x + s, y + s * 2 / 3}); break;
      case 4: e.Poly(3, {x, y, x + s, y + r(0, s), x + r(0, s), y + s, x, y + s / 2}); break;
      case 5: e.Poly(4, {x, y, x + s, y, x + s, y + s, x + 2 * s / 3, y + s / 3}); break;
      case 6: e.Poly(2, {x, y, x + s, y - s / 2, x + s, y + s, x + 2 * s, y}); break;
      case 7: e.Record(44, {x, y, x + s, y + s, 20, 20}); break;
      case 8: e.Record(47, {x, y, x + s, y + s, x + s, y, x, y}); break;
      default: e.Text(x, y, u"Korvelin", 8); break;
    }
  }
  return e.Bytes(2000, 2000);
}

// A red ellipse with a black outline filling a 400 x 300 frame.
QByteArray EllipseEmf() {
  Emf e;
  e.Record(39, {1, 0, 0x0000FF, 0});
  e.Record(37, {1});
  e.Record(42, {10, 10, 390, 290});
  return e.Bytes(400, 300);
}

// The same as a placeable WMF, 96 units per inch.
QByteArray EllipseWmf() {
  QByteArray records;
  auto put16 = [](QByteArray& b, int v) { b.append(char(v & 0xFF)); b.append(char((v >> 8) & 0xFF)); };
  auto record = [&](int function, std::initializer_list<int> words) {
    const uint32_t size = uint32_t(3 + words.size());
    put16(records, int(size & 0xFFFF));
    put16(records, int(size >> 16));
    put16(records, function);
    for (int w : words) put16(records, w);
  };
  record(0x020B, {0, 0});                   // window origin (y, x)
  record(0x020C, {300, 400});               // window extent (y, x)
  record(0x02FC, {0, 0x00FF, 0x0000, 0});   // solid red brush
  record(0x012D, {0});
  record(0x0418, {290, 390, 10, 10});       // ellipse (bottom, right, top, left)
  record(0x0000, {});
  QByteArray out;
  Put32(out, 0x9AC6CDD7u);
  put16(out, 0);
  for (int v : {0, 0, 400, 300, 96}) put16(out, v);
  Put32(out, 0);
  uint16_t check = 0;
  for (int i = 0; i < 20; i += 2) check ^= uint16_t(uint8_t(out[i]) | (uint8_t(out[i + 1]) << 8));
  put16(out, check);
  put16(out, 1);       // in memory
  put16(out, 9);       // header words
  put16(out, 0x0300);  // version
  const uint32_t words = uint32_t(9 + records.size() / 2);
  put16(out, int(words & 0xFFFF));
  put16(out, int(words >> 16));
  put16(out, 1);  // objects
  Put32(out, 7);  // largest record
  put16(out, 0);
  out.append(records);
  return out;
}

void EnsureApp() {
  if (QCoreApplication::instance()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "bench_metafile";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
}

void BM_Play10000RecordsAt2000(benchmark::State& state) {
  EnsureApp();
  const Metafile m = Metafile::FromBytes(Drawing());
  Bitmap picture(2000, 2000);
  Canvas canvas(picture);
  for (auto _ : state) {
    m.Play(canvas, picture.Bounds());
    benchmark::ClobberMemory();
  }
  state.counters["records"] = m.RecordCount();
}
BENCHMARK(BM_Play10000RecordsAt2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Load10000Records(benchmark::State& state) {
  EnsureApp();
  const QByteArray bytes = Drawing();
  for (auto _ : state) benchmark::DoNotOptimize(Metafile::FromBytes(bytes));
}
BENCHMARK(BM_Load10000Records)->Unit(benchmark::kMillisecond)->UseRealTime();

// What opening a 400 x 400 picture does: 2000 x 2000, reduced fivefold.
void BM_Render400Supersampled(benchmark::State& state) {
  EnsureApp();
  const Metafile m = Metafile::FromBytes(Drawing());
  for (auto _ : state) benchmark::DoNotOptimize(RenderMetafile(m, 400, 400));
}
BENCHMARK(BM_Render400Supersampled)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fivefold rendering of a one-ellipse file at 4000 x 3000 (a 20000 x
// 15000 fivefold picture, reduced).
void BM_RenderEllipseAt4000x3000(benchmark::State& state) {
  EnsureApp();
  const Metafile m = Metafile::FromBytes(state.range(0) ? EllipseEmf() : EllipseWmf());
  for (auto _ : state) benchmark::DoNotOptimize(RenderMetafile(m, 4000, 3000));
}
BENCHMARK(BM_RenderEllipseAt4000x3000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
    for (const auto& [name, bytes] : {std::pair{"ellipse.wmf", EllipseWmf()}, std::pair{"ellipse.emf", EllipseEmf()}}) {
      QFile f(QString(argv[2]) + "/" + name);
      if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return 1;
    }
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
