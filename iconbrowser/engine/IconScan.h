#pragma once
// Finding the files of a folder that carry icons: the names matching a
// pattern, and their icon counts read on a thread of their own, handed over
// in batches as they are found so that a list can fill while the scan runs.
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace iconbrowser {

// The plain files of the folder whose names match the pattern ("*.exe",
// "*.*"; case does not matter), in name order without regard to case, each once.
QStringList MatchingFiles(const QString& folder, const QString& pattern);

struct FoundFile {
  QString name;
  int icons = 0;
};

class IconScan {
 public:
  ~IconScan();
  // Starts counting the icons of `names` (in `folder`); a scan under way is
  // stopped first. `arrived` is called on the scan's thread whenever new
  // files with icons wait in Take(), and once more at the end.
  void Start(const QString& folder, const QStringList& names, std::function<void()> arrived);
  void Stop();
  // The files with at least one icon found since the last call, in order.
  std::vector<FoundFile> Take();
  bool Done() const { return done_; }

 private:
  std::thread worker_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{true};
  std::mutex mutex_;
  std::vector<FoundFile> found_;
};

}  // namespace iconbrowser
