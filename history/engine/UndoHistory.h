#pragma once
// The undo history without a window: the texts it shows and the snapshot
// files of an undo folder (the step numbers: HistorySteps.h).
#include <QString>

#include "history/engine/SnapshotStore.h"
#include "picture/Bitmap.h"

// "<-- a  История  b -->" (two blanks on each side of the word).
QString HistoryCounterText(int back, int forward);
// "Отмена (n)": the undo button's hint.
QString UndoHintText(int steps);
// The list line of a recorded step: "n. description".
QString HistoryLine(int step, const QString& description);
// Steps recorded with this description are saved but not listed.
bool IsUnlistedStep(const QString& description);

// Undo folders: appFolder + "/temp/VK undo" + k.
QString UndoFolderPath(const QString& appFolder, int k);

// Creates the first undo folder "VK undo" + k (k = 1, 2, ...) that does not
// exist yet, with its missing parents, and returns k. Creation is atomic, so
// two instances starting together get different folders. Throws
// std::runtime_error when no folder can be created.
int CreateFirstFreeUndoFolder(const QString& appFolder);

// Deletes the files of the history in an undo folder (the snapshots
// "<number>.bmp" and "<number>.patch", the current picture, and what a write
// cut short left of them) and then the folder itself when it is empty.
// Other files are left alone.
void RemoveSnapshotsAndFolder(const QString& undoFolder);

// The lock file that marks an undo folder as used by a running instance.
QString UndoFolderLockPath(const QString& undoFolder);
// True when a running process holds the folder's lock.
bool UndoFolderInUse(const QString& undoFolder);
