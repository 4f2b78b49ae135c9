#pragma once
// Undo snapshots that cost about what changed.
//
// Snapshot n of an undo folder is one of two files:
//  - "n.bmp": the whole picture in its own pixel format, as BMP;
//  - "n.patch": the picture's size, pixel format and palette, and the
//    rectangle in which it differs from snapshot n - 1 with its pixels.
// Snapshot n is rebuilt from the nearest whole snapshot below it and the
// patches after that one, so every snapshot restores size, format, palette
// and pixels exactly. A whole snapshot is written when the picture cannot be
// compared with the one before (another size or format), and whenever the
// patches since the last whole one would take more than half of a whole
// one: rebuilding a snapshot then never reads more than one and a half
// pictures.
#include <QString>
#include <map>
#include <optional>

#include "picture/Bitmap.h"

// The rectangle in which two pictures of the same size, pixel format and
// palette differ (empty when they are equal); nothing when they differ in
// one of those.
std::optional<Rect> ChangedRect(const Bitmap& a, const Bitmap& b);

QString SnapshotPath(const QString& undoFolder, int step);       // "n.bmp"
QString SnapshotPatchPath(const QString& undoFolder, int step);  // "n.patch"
// True when the name is the file name of a snapshot of either kind.
bool IsSnapshotFileName(const QString& name);

// A whole snapshot (the other kind of file for the step goes).
void WriteSnapshot(const Bitmap& picture, const QString& undoFolder, int step);
// A patch over snapshot step - 1: `changed` is where the picture differs
// from it.
void WriteSnapshotPatch(const Bitmap& picture, const Rect& changed, const QString& undoFolder, int step);
// True when snapshot n and every file it is rebuilt from are there.
bool SnapshotExists(const QString& undoFolder, int step);
// Snapshot n as a bitmap. A missing or damaged file raises
// std::runtime_error naming it.
Bitmap ReadSnapshot(const QString& undoFolder, int step);

// The snapshots of one undo folder as the history writes and reads them. It
// keeps the last snapshot written or read in memory (shared with the
// picture, so it costs nothing until the picture changes): the next step is
// compared with it.
class SnapshotStore {
 public:
  explicit SnapshotStore(const QString& undoFolder) : folder_(undoFolder) {}
  const QString& Folder() const { return folder_; }

  void Write(const Bitmap& picture, int step);
  bool Exists(int step) const { return SnapshotExists(folder_, step); }
  Bitmap Read(int step);
  // The same for a command that only looks at a step ("Вычитание" reads the
  // one before): what the store keeps for the next step stays as it is.
  Bitmap ReadAside(int step) const { return step == knownStep_ ? known_ : ReadSnapshot(folder_, step); }
  // Exists, and every file it is rebuilt from has the size its header
  // promises (the pixels are not read).
  bool LooksReadable(int step) const;
  // The snapshot held in memory: its step (0 for none), whether `picture`
  // shares its pixels, and letting it go.
  int KnownStep() const { return knownStep_; }
  bool Knows(const Bitmap& picture) const {
    return knownStep_ > 0 && !picture.IsEmpty() && picture.Image().constBits() == known_.Image().constBits();
  }
  void Forget() {
    known_ = Bitmap();
    knownStep_ = 0;
  }

 private:
  QString folder_;
  Bitmap known_;     // snapshot knownStep_, when knownStep_ > 0
  int knownStep_ = 0;
  // For the steps this store wrote or read: the bytes of the patches since
  // the last whole snapshot (0 for a whole one).
  std::map<int, qint64> patchBytesSinceWhole_;
};
