#pragma once
// The lock that marks an undo folder as used by a running editor: its file
// "instance.lock" held with an advisory lock (flock), which the system lets
// go when the process ends in any way, so a lock left by an editor that died
// is known as stale without guessing from process numbers. The file names the
// process, its program and its host, for a person looking at the folder.
// Nothing is flushed to the disk: taking the lock costs no wait at start-up.
#include <QObject>
#include <QString>

class UndoFolderLock : public QObject {
 public:
  // Takes the lock of the file at `path`, creating it; Held() tells whether
  // it was had (another process holds it otherwise).
  explicit UndoFolderLock(const QString& path);
  // Lets the lock go and removes its file.
  ~UndoFolderLock() override;
  bool Held() const { return fd_ >= 0; }
  const QString& Path() const { return path_; }

 private:
  QString path_;
  int fd_ = -1;
};

// True when a running process holds the lock of the file at `path` (also a
// lock taken through QLockFile, which holds the same kind of lock).
bool LockFileHeld(const QString& path);
