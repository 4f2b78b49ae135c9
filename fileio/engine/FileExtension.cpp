/*
 * Splits a path at the extension of its last component, with one shared test deciding whether
 * there is an extension at all.
 */
#include "fileio/engine/FileExtension.h"

#include <QFileInfo>

namespace fileio {

namespace {

// A name that is all extension (".hidden") has none.
bool HasExtension(const QFileInfo& info) {
  const QString suffix = info.suffix();
  return !suffix.isEmpty() && info.fileName() != QLatin1Char('.') + suffix;
}

}  // namespace

QString ExtensionOf(const QString& path) {
  const QFileInfo info(path);
  return HasExtension(info) ? info.suffix().toLower() : QString();
}

QString WithExtension(const QString& path, const QString& extension) {
  const QFileInfo info(path);
  // The extra 1 drops the dot: "photo.jpeg" has 10 characters, so 10 - 4 - 1 keeps "photo".
  const QString stem = HasExtension(info) ? path.left(path.size() - info.suffix().size() - 1) : path;
  return stem + QLatin1Char('.') + extension;
}

}  // namespace fileio
