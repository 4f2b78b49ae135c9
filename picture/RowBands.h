#pragma once
// Sharing the rows of a pixel pass out over threads.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

// Runs body(from, to) over bands of the rows [0, rows) on several threads
// when the work (in pixel operations) is large enough to pay for them, one
// band after the other on the calling thread when no thread can be had. The
// bands cover the rows once, in order; an exception of a band reaches the
// caller after every band has ended. A body must not touch a Bitmap or
// QImage object in a way that detaches it (take row addresses beforehand).
template <typename Body>
void ForRowBands(int rows, int64_t workPerRow, Body body) {
  constexpr int64_t kWorkPerBand = 250000;
  const int64_t work = int64_t(rows) * std::max<int64_t>(workPerRow, 1);
  const int64_t cores = std::max(1u, std::thread::hardware_concurrency());
  const int bands = int(std::min({cores, int64_t(rows), std::max<int64_t>(1, work / kWorkPerBand)}));
  if (bands < 2) return body(0, rows);
  std::vector<std::exception_ptr> errors(static_cast<size_t>(bands));
  auto band = [&](int i) {
    try {
      body(int(int64_t(rows) * i / bands), int(int64_t(rows) * (i + 1) / bands));
    } catch (...) {
      errors[size_t(i)] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  int started = 1;
  try {
    for (; started < bands; ++started) threads.emplace_back(band, started);
  } catch (const std::system_error&) {
  }
  band(0);
  for (int i = started; i < bands; ++i) band(i);  // the bands no thread took
  for (std::thread& t : threads) t.join();
  for (const std::exception_ptr& e : errors)
    if (e) std::rethrow_exception(e);
}
