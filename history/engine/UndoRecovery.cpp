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

namespace {
qint64 WrittenMs(const QString& path) { return QFileInfo(path).lastModified().toMSecsSinceEpoch(); }
}  // namespace

std::optional<RecoveredPicture> CurrentPictureIn(const QString& undoFolder) {
  int from = 0;
  try {
    Bitmap picture = ReadCurrentPicture(undoFolder, &from);
    return RecoveredPicture{std::move(picture), WrittenMs(CurrentPicturePath(undoFolder))};
  } catch (const std::runtime_error&) {
    // missing or damaged: the snapshots
  }
  if (from <= 0) {
    // Steps cut off by an undo keep their files: without the current
    // picture nothing tells which step was shown, the highest is a guess.
    for (const QString& name : QDir(undoFolder).entryList(QDir::Files))
      if (IsSnapshotFileName(name)) from = std::max(from, QFileInfo(name).completeBaseName().toInt());
  }
  for (int step = from; step > 0; --step) {
    if (!SnapshotExists(undoFolder, step)) continue;
    try {
      Bitmap picture = ReadSnapshot(undoFolder, step);
      const QString file = QFileInfo::exists(SnapshotPath(undoFolder, step)) ? SnapshotPath(undoFolder, step)
                                                                             : SnapshotPatchPath(undoFolder, step);
      return RecoveredPicture{std::move(picture), WrittenMs(file)};
    } catch (const std::runtime_error&) {
      // damaged: the one before it
    }
  }
  return std::nullopt;
}

void RemoveStaleUndoFolder(const QString& undoFolder) {
  // The lock goes first because rmdir removes only an empty folder.
  QFile::remove(UndoFolderLockPath(undoFolder));
  RemoveSnapshotsAndFolder(undoFolder);
}
