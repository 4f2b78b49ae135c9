/*
 * Appends a line with two clock readings for a start-up phase to the file named in the
 * environment.
 */
#include "platform/StartupTrace.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double Milliseconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

FILE* TraceFile() {
  // Opened once, on the first call; a failed open also stays null and is not retried.
  static FILE* const file = [] {
    const char* path = std::getenv("KORVELIN_STARTUP_TRACE");
    return path && *path ? std::fopen(path, "a") : nullptr;
  }();
  return file;
}

}  // namespace

void StartupPhase(const char* name) {
  FILE* file = TraceFile();
  if (!file) return;
  std::fprintf(file, "%.3f %.3f %s\n", Milliseconds(CLOCK_MONOTONIC), Milliseconds(CLOCK_THREAD_CPUTIME_ID), name);
  std::fflush(file);
}
