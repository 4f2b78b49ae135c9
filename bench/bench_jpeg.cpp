// JPEG decoding and encoding of a 24-megapixel picture.
//   bench_jpeg                      Google Benchmark cases on a made-up picture
//   bench_jpeg --decode FILE.jpg    one decode of a file into a bitmap (for bench/compare-jpeg.sh)
//   bench_jpeg --encode FILE.ppm|FILE.bmp OUT.jpg [QUALITY]
//                                   one read of a binary PPM or a BMP and one encode to a file
//   bench_jpeg --preview FILE.ppm QUALITY...
//                                   the size preview of the compression settings
//                                   window at each quality: per step the ms of the
//                                   size (encoding) and of the whole step (encoding
//                                   and decoding the picture shown), and the bytes
// The one-shot modes print the milliseconds from opening the input to having
// the result (the program's own start-up, loading Qt, is left out); --encode
// prints the time with reading the PPM and the time of the encoding alone.
#include <benchmark/benchmark.h>
#include <sys/mman.h>


#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <random>
#include <string>

#include "fileio/engine/Compression.h"
#include "formats/Jpeg.h"
#include "formats/bmp/BmpFile.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

// Smooth gradients with grain: compresses like a photograph, not like noise.
const Bitmap& Photo() {
  static const Bitmap photo = [] {
    Bitmap b(kWidth, kHeight);
    std::mt19937 rng(1);
    for (int y = 0; y < kHeight; ++y) {
      uint32_t* row = b.Row32(y);
      for (int x = 0; x < kWidth; ++x) {
        const int grain = int(rng() & 15) - 8;
        auto clamp = [](int v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
        const uint32_t r = clamp((x * 255) / kWidth + grain), g = clamp((y * 255) / kHeight + grain),
                       bl = clamp(((x + y) * 127) / (kWidth + kHeight) + 64 + grain);
        row[x] = 0xFF000000u | (r << 16) | (g << 8) | bl;
      }
    }
    return b;
  }();
  return photo;
}

void BM_MemcpyFloor(benchmark::State& state) {
  const Bitmap& src = Photo();
  std::vector<uint8_t> dst(size_t(src.BytesPerLine()) * size_t(src.Height()));
  for (auto _ : state) {
    std::memcpy(dst.data(), src.ScanLine(0), dst.size());
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(dst.size()));
}
BENCHMARK(BM_MemcpyFloor)->Unit(benchmark::kMillisecond);

void BM_JpegEncode(benchmark::State& state) {
  const Bitmap& src = Photo();
  size_t bytes = 0;
  for (auto _ : state) bytes = formats::EncodeJpeg(src, int(state.range(0))).size();
  state.counters["file_bytes"] = double(bytes);
  state.counters["Mpixel/s"] = benchmark::Counter(double(kWidth) * kHeight * 1e-6 * double(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_JpegEncode)->Arg(70)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_JpegDecode(benchmark::State& state) {
  const std::vector<uint8_t> file = formats::EncodeJpeg(Photo(), 70);
  for (auto _ : state) benchmark::DoNotOptimize(formats::DecodeJpeg(file.data(), file.size()).Width());
  state.counters["Mpixel/s"] = benchmark::Counter(double(kWidth) * kHeight * 1e-6 * double(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_JpegDecode)->Unit(benchmark::kMillisecond);

// A binary PPM (P6, maxval 255) straight into the 24-bit rows, read in
// large pieces as cjpeg reads its input.
Bitmap ReadPpm(const char* path) {
  FILE* f = std::fopen(path, "rb");
  if (!f) throw std::runtime_error(std::string("cannot open ") + path);
  int w = 0, h = 0, maxval = 0;
  if (std::fscanf(f, "P6 %d %d %d", &w, &h, &maxval) != 3 || maxval != 255 || std::fgetc(f) == EOF)
    throw std::runtime_error("not a binary PPM with maxval 255");
  // Huge pages for the picture, as the JPEG decoder takes them.
  constexpr size_t kHuge = size_t(2) << 20;
  const size_t bytes = (size_t(w) * 4 * size_t(h) + kHuge - 1) / kHuge * kHuge;
  void* pixels = std::aligned_alloc(kHuge, bytes);
  if (!pixels) throw std::runtime_error("not enough memory");
  madvise(pixels, bytes, MADV_HUGEPAGE);
  Bitmap b = Bitmap::FromQImage(QImage(static_cast<uchar*>(pixels), w, h, qsizetype(w) * 4, QImage::Format_RGB32, std::free, pixels));
  const int rowsPerRead = std::max(1, (1 << 20) / (w * 3));
  std::vector<uint8_t> chunk(size_t(w) * 3 * size_t(rowsPerRead));
  for (int y0 = 0; y0 < h; y0 += rowsPerRead) {
    const int rows = std::min(rowsPerRead, h - y0);
    if (std::fread(chunk.data(), 1, size_t(w) * 3 * size_t(rows), f) != size_t(w) * 3 * size_t(rows))
      throw std::runtime_error("PPM truncated");
    const uint8_t* p = chunk.data();
    for (int y = y0; y < y0 + rows; ++y) {
      uint32_t* row = b.Row32(y);
      for (int x = 0; x < w; ++x, p += 3) row[x] = 0xFF000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
  }
  std::fclose(f);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point t0) {
      return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    };
    if (argc >= 3 && std::strcmp(argv[1], "--decode") == 0) {
      const auto t0 = Clock::now();
      const Bitmap b = formats::ReadJpegFile(argv[2]);
      const double t = ms(t0);
      if (b.IsEmpty()) return 1;
      std::printf("%.1f\n", t);
      return 0;
    }
    if (argc >= 4 && std::strcmp(argv[1], "--preview") == 0) {
      const Bitmap picture = ReadPpm(argv[2]);
      for (int i = 3; i < argc; ++i) {
        const int quality = std::atoi(argv[i]);
        const auto t0 = Clock::now();
        const size_t size = formats::EncodeJpeg(picture, quality).size();
        const double sizeMs = ms(t0);
        const auto t1 = Clock::now();
        const fileio::CompressedPicture step = fileio::CompressAsJpeg(picture, quality);
        const double stepMs = ms(t1);
        if (size_t(step.size) != size) return 1;
        std::printf("%d %.1f %.1f %zu\n", quality, sizeMs, stepMs, size);
      }
      return 0;
    }
    if (argc >= 4 && std::strcmp(argv[1], "--encode") == 0) {
      // Prints the time of reading and encoding, then of encoding alone.
      const auto t0 = Clock::now();
      const std::string in = argv[2];
      const bool bmp = in.size() > 4 && in.compare(in.size() - 4, 4, ".bmp") == 0;
      const Bitmap picture = bmp ? ReadBmpFile(in) : ReadPpm(argv[2]);
      const auto t1 = Clock::now();
      formats::WriteJpegFile(picture, argv[3], argc >= 5 ? std::atoi(argv[4]) : 70);
      std::printf("%.1f %.1f\n", ms(t0), ms(t1));
      return 0;
    }
  } catch (const std::exception& e) {
    std::cerr << "bench_jpeg: " << e.what() << "\n";
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
