#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// Every folder of the trash for the user alone.
constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                                          QFile::WriteUser | QFile::ExeUser;

bool MakeOwnFolder(const QString& path) {
  if (QFileInfo(path).isDir()) return true;
  if (!QDir().mkpath(path)) return false;
  QFile::setPermissions(path, kOwnerOnly);
  return QFileInfo(path).isDir();
}
}  // namespace

bool MakeHomeTrash() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  // No home folder to put it in: a relative name would land in the current folder.
  if (data.isEmpty() || !QDir::isAbsolutePath(data)) return false;
  const QString trash = data + QStringLiteral("/Trash");
  return MakeOwnFolder(trash) && MakeOwnFolder(trash + QStringLiteral("/files")) &&
         MakeOwnFolder(trash + QStringLiteral("/info")) && QFileInfo(trash + QStringLiteral("/files")).isWritable() &&
         QFileInfo(trash + QStringLiteral("/info")).isWritable();
}

TrashResult MoveToTrash(const QString& path) {
  if (!MakeHomeTrash()) return TrashResult::NoTrash;
  QString inTrash;
  if (!QFile::moveToTrash(path, &inTrash)) return TrashResult::NoTrash;
  return TrashResult::Trashed;
}
