/*
 * Sits between a QFileSystemModel and its view and replaces the text of the size, type and date
 * columns. The name column and the roles other than display go through unchanged.
 */
#include "platform/FileListColumns.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>

namespace {
const QLocale& Russian() {
  static const QLocale locale(QLocale::Russian, QLocale::Russia);
  return locale;
}
// Must keep the column order of QFileSystemModel, since data() compares these with its column
// numbers.
enum Column { kName, kSize, kType, kDate };
}  // namespace

QString FileSizeText(qint64 bytes) {
  if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" Б");
  static const char* const units[] = {"КБ", "МБ", "ГБ", "ТБ"};
  double value = double(bytes) / 1024;
  int unit = 0;
  // The bound on unit keeps the index inside the four names, so huge sizes stay in the last one.
  // 20480 bytes give 20, printed without decimals.
  while (value >= 1024 && unit < 3) {
    value /= 1024;
    ++unit;
  }
  return Russian().toString(value, 'f', value < 10 ? 1 : 0) + QLatin1Char(' ') + QString::fromUtf8(units[unit]);
}

QVariant FileListColumns::data(const QModelIndex& index, int role) const {
  const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
  if (!files || role != Qt::DisplayRole || index.column() == kName) return QIdentityProxyModel::data(index, role);
  // The file model knows just its own indexes, so the proxy's index is mapped first.
  const QFileInfo info = files->fileInfo(mapToSource(index));
  switch (index.column()) {
    case kSize:
      return info.isDir() ? QString() : FileSizeText(info.size());
    case kType:
      if (info.isDir()) return QStringLiteral("Папка");
      break;
    case kDate:
      return Russian().toString(info.lastModified(), QStringLiteral("dd.MM.yyyy HH:mm"));
    default: break;
  }
  return QIdentityProxyModel::data(index, role);
}
