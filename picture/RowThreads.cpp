/*
 * Cuts a range of rows into pieces and runs a callback on them from several threads, the calling
 * thread among them. One way fixes a contiguous band for each thread beforehand; the other lets
 * threads draw small chunks from a shared counter, so a slow chunk holds up only its own thread.
 * Both catch a callback's exception on the thread that met it and rethrow it on the caller after
 * the joins, since an exception leaving a std::thread ends the process.
 */
#include "picture/RowThreads.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return sched_getaffinity(0, sizeof set, &set) == 0 ? std::max(1, CPU_COUNT(&set)) : 1;
}

// Rounds down: 600 000 units give 2 bands if two processors are usable, and anything under 500 000
// stays at 1.
int BandsForWork(int64_t work) { return int(std::min<int64_t>(UsableCores(), std::max<int64_t>(1, work / 250000))); }

void ForEachRowBand(int height, int bands, const std::function<void(int y0, int y1)>& body) {
  if (height <= 0) return;
  bands = std::clamp(bands, 1, height);
  if (bands == 1) return body(0, height);
  std::vector<std::exception_ptr> errors(static_cast<size_t>(bands));
  auto band = [&](int i) {
    try {
      // The product is widened because height * i can exceed an int. Neighbours share a boundary,
      // so no row is lost or doubled: 10 rows in 3 bands give 0-3, 3-6 and 6-10.
      body(int(int64_t(height) * i / bands), int(int64_t(height) * (i + 1) / bands));
    } catch (...) {
      // Each band writes only its own slot, so no lock is needed.
      errors[size_t(i)] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  std::vector<int> left;  // bands no thread could be had for
  for (int i = 1; i < bands; ++i) {
    try {
      threads.emplace_back(band, i);
    } catch (const std::system_error&) {
      left.push_back(i);
    }
  }
  band(0);
  for (int i : left) band(i);
  for (std::thread& t : threads) t.join();
  for (const std::exception_ptr& e : errors)
    if (e) std::rethrow_exception(e);
}

void ForEachRowChunk(int rows, int threads, const std::function<void(int, int)>& body,
                     const std::function<void(int)>& progress) {
  if (rows <= 0) {
    if (progress) progress(100);
    return;
  }
  threads = std::clamp(threads, 1, rows);
  // Enough chunks for an even share and a smooth progress bar, none so
  // small that starting it costs more than it does.
  const int wanted = progress ? std::max(threads * 8, 100) : threads * 8;
  // Rounded up: 1000 rows on 4 threads give 32 chunks of up to 32 rows, or 100 chunks of 10 with a
  // progress callback.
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
        // The count changes under the lock so that the caller cannot test it, miss this
        // notification and then wait for good.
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
