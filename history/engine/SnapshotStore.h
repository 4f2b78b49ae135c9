#pragma once
// Undo snapshots that cost about what changed, and the picture as it is now.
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
//
// Beside them, "current.snapshot" holds the picture as the user sees it now,
// a moment after each command, undo or redo: either a whole BMP, or a patch
// over the snapshot the history stands at (the step named in its header).
// An editor killed at any moment leaves it whole (it is written beside and
// renamed into place), so the picture comes back as it was last shown. When
// the next step is recorded with the picture unchanged since, the same file
// becomes that step's snapshot, linked under its name: the step costs no
// pixels.
#include <QString>
#include <map>
#include <optional>

#include "history/engine/TileHashes.h"
#include "picture/Bitmap.h"

QString SnapshotPath(const QString& undoFolder, int step);       // "n.bmp"
QString SnapshotPatchPath(const QString& undoFolder, int step);  // "n.patch"
QString CurrentPicturePath(const QString& undoFolder);           // "current.snapshot"
// True when the name is the file name of a snapshot of either kind.
bool IsSnapshotFileName(const QString& name);
// True for the files the history writes into an undo folder: the snapshots,
// the current picture, and what a write cut short left of either.
bool IsHistoryFileName(const QString& name);

// A whole snapshot (the other kind of file for the step goes).
void WriteSnapshot(const Bitmap& picture, const QString& undoFolder, int step);
// A patch over snapshot step - 1: `changed` holds every pixel in which the
// picture differs from it.
void WriteSnapshotPatch(const Bitmap& picture, const Rect& changed, const QString& undoFolder, int step);
// True when snapshot n and every file it is rebuilt from are there.
bool SnapshotExists(const QString& undoFolder, int step);
// Snapshot n as a bitmap. A missing or damaged file raises
// std::runtime_error naming it.
Bitmap ReadSnapshot(const QString& undoFolder, int step);

// The picture "current.snapshot" holds. `base` (when given) gets the step
// it is a patch over, 0 for a whole picture; it is set as soon as the
// file's header is read, so that it is known also when the snapshot under
// it is damaged. Raises std::runtime_error when it is missing or damaged.
Bitmap ReadCurrentPicture(const QString& undoFolder, int* base = nullptr);

// The snapshots of one undo folder as the history writes and reads them.
// Of the last snapshot written or read it keeps only the checksums of its
// tiles (history/engine/TileHashes.h): the next step is compared with them.
// Whether a picture is still the one it saw is told by the picture's own
// count of write accesses (QImage::cacheKey), which costs nothing to ask.
class SnapshotStore {
 public:
  explicit SnapshotStore(const QString& undoFolder) : folder_(undoFolder) {}
  const QString& Folder() const { return folder_; }

  // Snapshot `step` is the picture. The folder is made again first when it
  // is not there. The current picture follows.
  void Write(const Bitmap& picture, int step);
  bool Exists(int step) const { return SnapshotExists(folder_, step); }
  Bitmap Read(int step);
  // The same for a command that only looks at a step ("Вычитание" reads the
  // one before): what the store keeps for the next step stays as it is.
  Bitmap ReadAside(int step) const { return ReadSnapshot(folder_, step); }
  // Exists, and every file it is rebuilt from has the size its header
  // promises (the pixels are not read).
  bool LooksReadable(int step) const;

  // The picture as the user sees it written as the current picture, unless
  // the file holds it already; nothing when the folder is not there.
  void SaveCurrent(const Bitmap& picture);
  // The current picture file holds this picture (it has not been written to
  // since).
  bool CurrentSaved(const Bitmap& picture) const { return current_.seen.Same(picture); }

  // The snapshot last written or read: its step (0 for none), whether
  // `picture` is it (not written to since), and letting it go.
  int KnownStep() const { return knownStep_; }
  bool Knows(const Bitmap& picture) const { return knownStep_ > 0 && known_.seen.Same(picture); }
  void Forget() {
    known_ = {};
    knownStep_ = 0;
  }

 private:
  // A picture as the store saw it: the count of write accesses to its
  // pixels and what lies beside them.
  struct Seen {
    qint64 key = 0;
    PixelFormat format = PixelFormat::pf24bit;
    std::vector<Colour> palette;
    static Seen Of(const Bitmap& picture);
    bool Same(const Bitmap& picture) const;
  };
  struct Kept {
    Seen seen;
    history::TileHashes hashes;
  };
  // How a picture is to be stored over snapshot `base`: its checksums, the
  // tiles in which it differs from the snapshot (when the two can be
  // compared) and, when a patch will do, the rectangle of the patch.
  struct Plan {
    history::TileHashes hashes;
    std::optional<Rect> changed;
    std::optional<Rect> patch;
    qint64 patchBytesSinceWhole = 0;  // with this patch
  };
  Plan PlanOver(const Bitmap& picture, int base) const;
  bool LinkCurrentAs(int step);
  void WriteCurrent(const Bitmap& picture, const Plan& plan, int base);

  QString folder_;
  Kept known_;  // of snapshot knownStep_, when knownStep_ > 0
  int knownStep_ = 0;
  // What "current.snapshot" holds.
  struct Current {
    Seen seen;
    history::TileHashes hashes;
    int base = 0;  // the step it is a patch over; 0 for a whole picture
    qint64 patchBytesSinceWhole = 0;
  } current_;
  // For the steps this store wrote or read: the bytes of the patches since
  // the last whole snapshot (0 for a whole one).
  std::map<int, qint64> patchBytesSinceWhole_;
};
