#pragma once
// The window's messages about a file that could not be opened or saved:
// the reader's or writer's own words, with the file they are about.
#include <QString>
#include <utility>

#include "formats/files/Messages.h"

namespace fileio {

// Rethrows the error being handled as one that names the file it is about
// (formats::AboutFile); running out of memory is said in words too.
[[noreturn]] void RethrowAboutFile(formats::FileAction action, const QString& path);

// Runs `work` on the file `path`: what it throws names the file.
template <class F>
auto AboutFile(formats::FileAction action, const QString& path, F&& work) -> decltype(work()) {
  try {
    return work();
  } catch (...) {
    RethrowAboutFile(action, path);
  }
}

// A reader of `path`, and a writer of it, run so.
template <class F>
auto ReadingFile(const QString& path, F&& read) -> decltype(read()) {
  return AboutFile(formats::FileAction::kOpen, path, std::forward<F>(read));
}
template <class F>
auto WritingFile(const QString& path, F&& write) -> decltype(write()) {
  return AboutFile(formats::FileAction::kSave, path, std::forward<F>(write));
}

}  // namespace fileio
