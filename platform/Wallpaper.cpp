/*
 * Picks the setting commands for a desktop and runs them one after another. SetDesktopWallpaper
 * makes the path absolute, lets WallpaperCommandsFor turn the desktop names into programs with
 * arguments, and starts each with the environment meant for child programs. For Xfce the choice
 * itself runs a program, because the properties to set must first be listed.
 */
#include "platform/Wallpaper.h"

#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <stdexcept>

#include "platform/SessionBusWarmUp.h"

namespace {

// Compares whole entries without regard to case, so "ubuntu:GNOME" matches GNOME through its
// second entry.
bool Has(const QStringList& desktops, std::initializer_list<const char*> names) {
  for (const QString& d : desktops)
    for (const char* n : names)
      if (d.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Xfce keeps one "last-image" per monitor and workspace: every one of them is set.
QList<WallpaperCommand> XfceCommands(const QString& path) {
  QProcess list;
  list.setProcessEnvironment(ChildProcessEnvironment());
  list.start(QStringLiteral("xfconf-query"), {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-l")});
  QStringList properties;
  // False when the program cannot start or takes over 5 seconds; the list then stays empty and the
  // default property below is used.
  if (list.waitForFinished(5000))
    for (const QString& line : QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n')))
      if (line.endsWith(QLatin1String("/last-image"))) properties << line.trimmed();
  if (properties.isEmpty()) properties << QStringLiteral("/backdrop/screen0/monitor0/workspace0/last-image");
  QList<WallpaperCommand> commands;
  for (const QString& p : properties)
    commands.append({QStringLiteral("xfconf-query"),
                     {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-p"), p,
                      QStringLiteral("-s"), path}});
  return commands;
}

}  // namespace

QList<WallpaperCommand> WallpaperCommandsFor(const QString& desktop, const QString& absolutePath) {
  const QStringList desktops = desktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
  if (Has(desktops, {"KDE"}))
    return {{QStringLiteral("plasma-apply-wallpaperimage"), {absolutePath}}};
  if (Has(desktops, {"XFCE"})) return XfceCommands(absolutePath);
  if (Has(desktops, {"GNOME", "Unity", "Cinnamon", "Budgie", "Pantheon", "MATE"})) {
    const QString uri = QUrl::fromLocalFile(absolutePath).toString(QUrl::FullyEncoded);
    const QString schema = Has(desktops, {"Cinnamon"}) ? QStringLiteral("org.cinnamon.desktop.background")
                           : Has(desktops, {"MATE"})   ? QStringLiteral("org.mate.background")
                                                       : QStringLiteral("org.gnome.desktop.background");
    if (Has(desktops, {"MATE"}))
      return {{QStringLiteral("gsettings"), {QStringLiteral("set"), schema, QStringLiteral("picture-filename"), absolutePath}}};
    QList<WallpaperCommand> commands{{QStringLiteral("gsettings"), {QStringLiteral("set"), schema, QStringLiteral("picture-uri"), uri}}};
    // GNOME shows a separate picture in its dark style, so both keys get the same one.
    if (!Has(desktops, {"Cinnamon"}))
      commands.append({QStringLiteral("gsettings"), {QStringLiteral("set"), schema, QStringLiteral("picture-uri-dark"), uri}});
    return commands;
  }
  return {};
}

void SetDesktopWallpaper(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  const QList<WallpaperCommand> commands =
      WallpaperCommandsFor(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), absolute);
  if (commands.isEmpty())
    throw std::runtime_error(
        "Рабочий стол не распознан: обои можно установить только в GNOME, KDE, Xfce, Cinnamon или MATE.");
  for (const WallpaperCommand& c : commands) {
    QProcess process;
    process.setProcessEnvironment(ChildProcessEnvironment());
    process.start(c.program, c.arguments);
    // A failure here throws after earlier commands in the list have already taken effect.
    if (!process.waitForStarted(5000))
      throw std::runtime_error(("Не удалось запустить " + c.program + ": " + process.errorString()).toStdString());
    // Destroying a QProcess kills a program that still runs, so the command gets up to 10 seconds
    // to finish first.
    process.waitForFinished(10000);
  }
}
