#include "imageops/engine/Bands.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace imageops {

void ForEachRowChunk(int rows, int64_t pixels, const std::function<void(int, int)>& body, const Progress& progress) {
  if (rows <= 0) {
    if (progress) progress(100);
    return;
  }
  const bool parallel = pixels >= kParallelPixels && rows > 1;
  const int threads = parallel ? int(std::clamp(std::thread::hardware_concurrency(), 1u, 16u)) : 1;
  // Enough chunks for an even share and a smooth progress bar, none so
  // small that starting it costs more than it does.
  const int wanted = progress ? std::max(threads * 8, 100) : threads * 8;
  const int chunk = std::max(1, (rows + wanted - 1) / wanted);
  const int chunks = (rows + chunk - 1) / chunk;

  std::atomic<int> next{0};
  std::atomic<int> doneRows{0};
  std::atomic<bool> failed{false};
  std::exception_ptr error;
  std::mutex lock;
  std::condition_variable chunkDone;
  int lastPercent = -1;
  auto report = [&] {
    if (!progress) return;
    const int percent = int(int64_t(doneRows.load()) * 100 / rows);
    if (percent != lastPercent && percent < 100) progress(percent);
    lastPercent = percent;
  };
  auto work = [&](bool reports) {
    for (;;) {
      const int i = next.fetch_add(1);
      if (i >= chunks || failed.load()) return;
      const int begin = i * chunk, end = std::min(rows, begin + chunk);
      try {
        body(begin, end);
      } catch (...) {
        std::lock_guard<std::mutex> g(lock);
        if (!error) error = std::current_exception();
        failed.store(true);
        chunkDone.notify_one();
        return;
      }
      {
        std::lock_guard<std::mutex> g(lock);
        doneRows.fetch_add(end - begin);
      }
      if (reports)
        report();
      else
        chunkDone.notify_one();
    }
  };

  std::vector<std::thread> helpers;
  for (int t = 1; t < threads && t < chunks; ++t) {
    try {
      helpers.emplace_back(work, false);
    } catch (const std::system_error&) {
      break;  // no thread to be had: the others share the work
    }
  }
  work(true);
  // The chunks still running on the other threads keep the progress going.
  {
    std::unique_lock<std::mutex> g(lock);
    while (doneRows.load() < rows && !failed.load()) {
      chunkDone.wait(g);
      g.unlock();
      report();
      g.lock();
    }
  }
  for (std::thread& t : helpers) t.join();
  if (error) std::rethrow_exception(error);
  if (progress) progress(100);
}

const Bitmap& As24(const Bitmap& source, Bitmap& holder) {
  if (source.Format() == PixelFormat::pf24bit) return source;
  holder = source.Converted(PixelFormat::pf24bit);
  return holder;
}

Bitmap Unfilled(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull() && width > 0 && height > 0) return Bitmap(width, height);  // throws the memory message
  return Bitmap::FromQImage(image);
}

}  // namespace imageops
