/*
 * Lists a folder once and walks that snapshot by index, so files added later stay unseen until
 * Restart. An index outside the list, -1 included, means no entry.
 */
#include "fileio/engine/FolderCursor.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace fileio {

void FolderCursor::Restart(const QString& folder) {
  folder_ = folder;
  entries_ = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
  std::sort(entries_.begin(), entries_.end(), [](const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    // Names differing only in case get a fixed order from the exact comparison.
    return c != 0 ? c < 0 : a < b;
  });
  index_ = entries_.isEmpty() ? -1 : 0;
}

qint64 FolderCursor::Size() const { return Valid() ? QFileInfo(QDir(folder_).filePath(Name())).size() : 0; }

bool FolderCursor::Advance() {
  if (!Valid()) return false;
  ++index_;
  return Valid();
}

bool FolderCursor::MoveTo(const QString& name) {
  // The match is case-sensitive; a missing name gives -1.
  index_ = entries_.indexOf(name);
  return Valid();
}

}  // namespace fileio
