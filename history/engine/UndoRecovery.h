#pragma once
// Undo folders left behind by an editor that did not close (a crash, a
// killed process, a power cut): finding them, the picture they still hold,
// and removing them.
#include <QString>
#include <QStringList>
#include <optional>

#include "picture/Bitmap.h"

// The undo folders under appFolder + "/temp" whose lock was left by a process
// that has ended, in the order of their numbers. A folder without a lock, or
// whose instance still runs, is not one of them.
QStringList FindStaleUndoFolders(const QString& appFolder);

// The picture an undo folder holds as its editor last showed it: its current
// picture. When that one cannot be read, the snapshot it is built on (the
// picture before the last command), then the steps below; in a folder
// without a current picture, its highest step that reads.
struct RecoveredPicture {
  Bitmap picture;
  qint64 writtenMs = 0;  // when its file was written, ms since the epoch
};
std::optional<RecoveredPicture> CurrentPictureIn(const QString& undoFolder);

// Deletes the snapshots and the lock of a stale undo folder, then the folder
// when nothing else is left in it.
void RemoveStaleUndoFolder(const QString& undoFolder);
