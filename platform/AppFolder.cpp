/*
 * Chooses the folder the editor writes to and the folders its collections are read from. The short
 * forms of ResolveAppFolder and FindCollection gather the executable's folder, the environment
 * variable and the user data folder and pass them to the longer overloads, which hold the rules.
 * Both rely on InstalledCollections, so one test of the disk decides what counts as installed and
 * where its collections are looked for.
 */
#include "platform/AppFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString ForcedFolder() { return qEnvironmentVariable("KORVELIN_APP_FOLDER"); }

QString UserDataFolder() {
  QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.korvelin");
  return data;
}

QString Made(const QString& folder) {
  QDir().mkpath(folder);
  return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

}  // namespace

QString InstalledCollections(const QString& exeDir) {
  return QDir::cleanPath(exeDir + QStringLiteral("/../share/korvelin"));
}

QString ResolveAppFolder() {
  return ResolveAppFolder(QCoreApplication::applicationDirPath(), ForcedFolder(), UserDataFolder());
}

QString ResolveAppFolder(const QString& exeDir, const QString& forced, const QString& userData) {
  if (!forced.isEmpty()) return Made(forced);
  // An installed editor never writes beside its executable, not even when
  // run by someone who could (root and /usr/bin).
  const bool installed = !exeDir.isEmpty() && QFileInfo(InstalledCollections(exeDir)).isDir();
  // A portable editor works in its own folder, which exists already, so it skips the creation done
  // by Made.
  if (!exeDir.isEmpty() && !installed && QFileInfo(exeDir).isWritable()) return QDir::cleanPath(exeDir);
  return Made(userData);
}

QString FindCollection(const QString& name, const QString& appFolder) {
  return FindCollection(name, appFolder, QCoreApplication::applicationDirPath(), ForcedFolder());
}

QString FindCollection(const QString& name, const QString& appFolder, const QString& exeDir, const QString& forced) {
  QStringList roots;
  if (!forced.isEmpty()) roots << forced;
  // An empty exeDir would otherwise yield paths that start at the root.
  if (!exeDir.isEmpty()) roots << exeDir << InstalledCollections(exeDir);
  for (const QString& root : roots) {
    const QString folder = JoinAppPath(root, name);
    if (QFileInfo(folder).isDir()) return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  }
  return JoinAppPath(appFolder, name);
}

// "\temp\a" under "/home/u" first becomes "/home/u//temp/a" and is then cleaned to
// "/home/u/temp/a".
QString JoinAppPath(const QString& folder, const QString& tail) {
  QString t = tail;
  t.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QDir::cleanPath(folder + QLatin1Char('/') + t);
}
