#include "history/engine/UndoHistory.h"

#include "history/engine/UndoFolderLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

QString HistoryCounterText(int back, int forward) {
  return QStringLiteral("<-- %1  История  %2 -->").arg(back).arg(forward);
}

QString UndoHintText(int steps) { return QStringLiteral("Отмена (%1)").arg(steps); }

QString HistoryLine(int step, const QString& description) {
  return QString::number(step) + QStringLiteral(". ") + description;
}

bool IsUnlistedStep(const QString& description) { return description == QStringLiteral("Отмена"); }

QString UndoFolderPath(const QString& appFolder, int k) {
  return QDir::cleanPath(appFolder + QStringLiteral("/temp/VK undo") + QString::number(k));
}

int CreateFirstFreeUndoFolder(const QString& appFolder) {
  const QString parent = QDir::cleanPath(appFolder + QStringLiteral("/temp"));
  QDir().mkpath(parent);
  QDir dir(parent);
  for (int k = 1; k < 1000000; ++k) {
    const QString name = QStringLiteral("VK undo") + QString::number(k);
    if (dir.exists(name)) continue;
    if (dir.mkdir(name)) return k;
    // If the folder exists now, another instance took this number in between and the next is
    // tried.
    if (!dir.exists(name))
      throw std::runtime_error("Cannot create the undo folder " + dir.filePath(name).toStdString());
  }
  throw std::runtime_error("No free undo folder in " + parent.toStdString());
}

void RemoveSnapshotsAndFolder(const QString& undoFolder) {
  QDir dir(undoFolder);
  if (!dir.exists()) return;
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
    if (IsHistoryFileName(name)) dir.remove(name);
  QDir().rmdir(undoFolder);  // fails quietly when other files remain
}

QString UndoFolderLockPath(const QString& undoFolder) {
  return QDir::cleanPath(undoFolder + QStringLiteral("/instance.lock"));
}

bool UndoFolderInUse(const QString& undoFolder) { return LockFileHeld(UndoFolderLockPath(undoFolder)); }
