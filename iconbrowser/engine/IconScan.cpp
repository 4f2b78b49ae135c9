/*
 * Lists the matching names in a folder and counts their icons on a worker thread. The worker
 * appends to `found_` under `mutex_` and calls `arrived`; the receiver empties the batch with
 * Take. Start and Stop join the worker, so neither may be called from `arrived`.
 */
#include "iconbrowser/engine/IconScan.h"

#include <QDir>
#include <QElapsedTimer>
#include <algorithm>

#include "formats/ProgramIcons.h"

namespace iconbrowser {

QStringList MatchingFiles(const QString& folder, const QString& pattern) {
  QDir dir(folder);
  dir.setNameFilters({pattern});
  // Plain files; no hidden ones, no folders.
  QStringList names = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
  names.removeDuplicates();
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    // Names differing only in case, such as "a.dll" and "A.dll", still get a fixed order.
    return c != 0 ? c < 0 : a < b;
  });
  return names;
}

IconScan::~IconScan() { Stop(); }

void IconScan::Stop() {
  // The flag is looked at between files, so the join waits for the count under way. It is reset
  // only after the join, or the worker could miss it.
  stop_ = true;
  if (worker_.joinable()) worker_.join();
  stop_ = false;
  std::lock_guard<std::mutex> lock(mutex_);
  found_.clear();
  done_ = true;
}

void IconScan::Start(const QString& folder, const QStringList& names, std::function<void()> arrived) {
  Stop();
  done_ = false;
  worker_ = std::thread([this, folder, names, arrived = std::move(arrived)] {
    const QDir dir(folder);
    QElapsedTimer sinceLast;
    sinceLast.start();
    bool waiting = false, firstSent = false;
    for (const QString& name : names) {
      if (stop_) break;
      const int n = formats::ExtractIconCount(dir.filePath(name).toStdString());
      if (n > 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        found_.push_back({name, n});
        waiting = true;
      }
      // The first file at once, then at most every 30 ms.
      if (waiting && (!firstSent || sinceLast.elapsed() >= 30)) {
        waiting = false;
        firstSent = true;
        sinceLast.restart();
        if (arrived) arrived();
      }
    }
    // Set before the last call, so that its receiver already sees Done() as true.
    done_ = true;
    if (arrived && !stop_) arrived();
  });
}

std::vector<FoundFile> IconScan::Take() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<FoundFile> out;
  out.swap(found_);
  return out;
}

}  // namespace iconbrowser
