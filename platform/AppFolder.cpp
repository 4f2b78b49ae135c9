#include "platform/AppFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// Picks the folder for working files, creating it where needed, and builds paths beneath it.
QString ResolveAppFolder() {
  const QString forced = qEnvironmentVariable("KORVELIN_APP_FOLDER");
  if (!forced.isEmpty()) {
    // A relative override is resolved against the current directory at the time of this call.
    QDir().mkpath(forced);
    return QDir::cleanPath(QFileInfo(forced).absoluteFilePath());
  }
  const QString exeDir = QCoreApplication::applicationDirPath();
  if (!exeDir.isEmpty() && QFileInfo(exeDir).isWritable()) return QDir::cleanPath(exeDir);
  QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.korvelin");
  QDir().mkpath(data);
  return QDir::cleanPath(data);
}

QString JoinAppPath(const QString& folder, const QString& tail) {
  QString t = tail;
  // Converted first because cleanPath treats a backslash as an ordinary character outside Windows.
  t.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QDir::cleanPath(folder + QLatin1Char('/') + t);
}
