#include "history/engine/UndoFolderLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

UndoFolderLock::UndoFolderLock(const QString& path) : path_(path) {
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
  const QByteArray text = QByteArray::number(qint64(::getpid())) + '\n' +
                          QCoreApplication::applicationName().toUtf8() + '\n' +
                          QSysInfo::machineHostName().toUtf8() + '\n';
  if (::ftruncate(fd_, 0) == 0) {
    const ssize_t written = ::write(fd_, text.constData(), size_t(text.size()));
    (void)written;  // the text is for people; the lock is what counts
  }
}

UndoFolderLock::~UndoFolderLock() {
  if (fd_ < 0) return;
  // Removed while still held, so that no other process takes the old file
  // for a lock of its own in between.
  QFile::remove(path_);
  ::close(fd_);
}

bool LockFileHeld(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);  // a lock had here goes with the descriptor
  return held;
}
