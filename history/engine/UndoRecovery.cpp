/*
 * Finds undo folders whose lock file remains but is no longer held, reads the latest usable
 * picture from one, and deletes it. Each function works from the files on disk alone and keeps no
 * state between calls.
 */
#include "history/engine/UndoRecovery.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

#include "history/engine/SnapshotStore.h"
#include "history/engine/UndoHistory.h"

QStringList FindStaleUndoFolders(const QString& appFolder) {
  const QDir temp(QDir::cleanPath(appFolder + QStringLiteral("/temp")));
  std::vector<std::pair<int, QString>> found;
  for (const QString& name : temp.entryList({QStringLiteral("VK undo*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool ok = false;
    // "VK undo" has 7 characters, so "VK undo12" gives 12.
    const int k = name.mid(7).toInt(&ok);
    if (!ok || k <= 0) continue;
    const QString folder = temp.filePath(name);
    // UndoFolderInUse is also false without a lock file, hence the separate check that one exists.
    if (QFileInfo::exists(UndoFolderLockPath(folder)) && !UndoFolderInUse(folder)) found.emplace_back(k, folder);
  }
  // Sorts by number, so 2 comes before 10.
  std::sort(found.begin(), found.end());
  QStringList folders;
  for (const auto& f : found) folders << f.second;
  return folders;
}

std::optional<RecoveredPicture> NewestPictureIn(const QString& undoFolder) {
  struct File {
    int step;
    qint64 writtenMs;
  };
  std::vector<File> files;
  for (const QFileInfo& f : QDir(undoFolder).entryInfoList(QDir::Files)) {
    if (!IsSnapshotFileName(f.fileName())) continue;
    files.push_back({f.completeBaseName().toInt(), f.lastModified().toMSecsSinceEpoch()});
  }
  // Steps cut off by an undo keep their files until they are written again:
  // the newest file, not the highest number, is the last picture.
  std::sort(files.begin(), files.end(), [](const File& a, const File& b) {
    // Files written in the same millisecond go by the higher step.
    return a.writtenMs != b.writtenMs ? a.writtenMs > b.writtenMs : a.step > b.step;
  });
  for (const File& f : files) {
    try {
      return RecoveredPicture{ReadSnapshot(undoFolder, f.step), f.writtenMs};
    } catch (const std::runtime_error&) {
      // damaged or incomplete: the one written before it
    }
  }
  // Reached when the folder has no snapshots or none can be read.
  return std::nullopt;
}

void RemoveStaleUndoFolder(const QString& undoFolder) {
  // The lock goes first because rmdir removes only an empty folder.
  QFile::remove(UndoFolderLockPath(undoFolder));
  RemoveSnapshotsAndFolder(undoFolder);
}
