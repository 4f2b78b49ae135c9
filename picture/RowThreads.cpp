#include "picture/RowThreads.h"

#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return sched_getaffinity(0, sizeof set, &set) == 0 ? std::max(1, CPU_COUNT(&set)) : 1;
}

void ForEachRowBand(int height, int bands, const std::function<void(int y0, int y1)>& body) {
  if (height <= 0) return;
  bands = std::clamp(bands, 1, height);
  if (bands == 1) return body(0, height);
  std::vector<std::exception_ptr> errors(static_cast<size_t>(bands));
  auto band = [&](int i) {
    try {
      body(int(int64_t(height) * i / bands), int(int64_t(height) * (i + 1) / bands));
    } catch (...) {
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
