/*
 * Turns a picture path and the desktop's name into a list of commands, runs them in order and
 * reads the setting back where the desktop allows it. WallpaperCommandsFor() picks the program and
 * arguments, and for Xfce it first runs a query to learn which properties exist.
 * SetDesktopWallpaper() then runs each command and compares the printed value with the expected
 * one. Failures travel up as std::runtime_error, so the first one ends the sequence and settings
 * already written stay written.
 */
#include "platform/Wallpaper.h"

#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <stdexcept>

#include "platform/SessionBusWarmUp.h"

namespace {

// Compares whole entries without regard to case, so "gnome" matches "GNOME" but "GNOME-Classic"
// does not.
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
  // A query that cannot start or takes over 5 seconds is not reported here; the list just stays
  // empty and the default below is used.
  if (list.waitForFinished(5000))
    for (const QString& line : QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n')))
      if (line.endsWith(QLatin1String("/last-image"))) properties << line.trimmed();
  // Keeps the result from being empty, which the caller would take for an unknown desktop.
  if (properties.isEmpty()) properties << QStringLiteral("/backdrop/screen0/monitor0/workspace0/last-image");
  QList<WallpaperCommand> commands;
  for (const QString& p : properties)
    commands.append({QStringLiteral("xfconf-query"),
                     {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-p"), p,
                      QStringLiteral("-s"), path},
                     {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-p"), p},
                     path});
  return commands;
}

// Runs the desktop's command and gives what it printed; a command that
// cannot start, fails or does not finish in time is reported.
QString RunWallpaperCommand(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessEnvironment(ChildProcessEnvironment());
  process.start(program, arguments);
  if (!process.waitForStarted(5000))
    throw std::runtime_error(("Не удалось запустить " + program + ": " + process.errorString()).toStdString());
  // On a timeout the program is killed and given a second to end before the QProcess object is
  // destroyed.
  if (!process.waitForFinished(10000)) {
    process.kill();
    process.waitForFinished(1000);
    throw std::runtime_error(("Обои не установлены: " + program + " не ответил за 10 секунд").toStdString());
  }
  const QString output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
  // Both tests are needed: the exit code means something only after a normal exit. The program's
  // own error text is preferred as the reason, with the exit code standing in when it printed
  // none.
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    QString reason = QString::fromUtf8(process.readAllStandardError()).trimmed();
    if (reason.isEmpty()) reason = QStringLiteral("код ") + QString::number(process.exitCode());
    throw std::runtime_error(("Обои не установлены: " + program + ": " + reason).toStdString());
  }
  return output;
}

// A text setting as gsettings prints it: 'file:///a.bmp' -> file:///a.bmp,
// "file:///it's.bmp" -> file:///it's.bmp, a backslash escaping the next letter.
QString Unquoted(const QString& value) {
  // Text without a matching pair of quotes comes back untouched, so the plain paths that
  // xfconf-query prints can go through the same comparison.
  if (value.size() < 2 || value.front() != value.back() || (value.front() != u'\'' && value.front() != u'"'))
    return value;
  QString out;
  for (qsizetype i = 1; i + 1 < value.size(); ++i) {
    // Skips the backslash and keeps the letter after it: 'a\'b' gives a'b. The bound stops a
    // backslash just before the closing quote from pulling that quote into the result.
    if (value[i] == u'\\' && i + 2 < value.size()) ++i;
    out += value[i];
  }
  return out;
}

}  // namespace

QList<WallpaperCommand> WallpaperCommandsFor(const QString& desktop, const QString& absolutePath) {
  const QStringList desktops = desktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
  // With no check arguments, the exit code alone decides whether this one succeeded.
  if (Has(desktops, {"KDE"}))
    return {{QStringLiteral("plasma-apply-wallpaperimage"), {absolutePath}, {}, {}}};
  if (Has(desktops, {"XFCE"})) return XfceCommands(absolutePath);
  if (Has(desktops, {"GNOME", "Unity", "Cinnamon", "Budgie", "Pantheon", "MATE"})) {
    // Encoded so that a space becomes %20; the same string is later compared with what gsettings
    // prints.
    const QString uri = QUrl::fromLocalFile(absolutePath).toString(QUrl::FullyEncoded);
    const QString schema = Has(desktops, {"Cinnamon"}) ? QStringLiteral("org.cinnamon.desktop.background")
                           : Has(desktops, {"MATE"})   ? QStringLiteral("org.mate.background")
                                                       : QStringLiteral("org.gnome.desktop.background");
    // Pairs each "set" with a "get" of the same schema and key, so the value written is also the
    // value expected back.
    const auto setting = [&schema](const QString& key, const QString& value) {
      return WallpaperCommand{QStringLiteral("gsettings"),
                              {QStringLiteral("set"), schema, key, value},
                              {QStringLiteral("get"), schema, key},
                              value};
    };
    // This key takes a plain path, not a file URI.
    if (Has(desktops, {"MATE"})) return {setting(QStringLiteral("picture-filename"), absolutePath)};
    QList<WallpaperCommand> commands{setting(QStringLiteral("picture-uri"), uri)};
    // The dark style has a key of its own; both get the same picture.
    if (!Has(desktops, {"Cinnamon"})) commands.append(setting(QStringLiteral("picture-uri-dark"), uri));
    return commands;
  }
  return {};
}

void SetDesktopWallpaper(const QString& path) {
  // Resolved against this process's current folder, so the stored setting does not depend on where
  // the desktop runs.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  if (!QFileInfo(absolute).isFile())
    throw std::runtime_error((QStringLiteral("Обои не установлены: нет файла ") + absolute).toStdString());
  const QList<WallpaperCommand> commands =
      WallpaperCommandsFor(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), absolute);
  if (commands.isEmpty())
    throw std::runtime_error(
        "Рабочий стол не распознан: обои можно установить только в GNOME, KDE, Xfce, Cinnamon или MATE.");
  // Each setting is checked before the next is written, because a setting command can succeed
  // without the value having changed.
  for (const WallpaperCommand& c : commands) {
    RunWallpaperCommand(c.program, c.arguments);
    if (c.checkArguments.isEmpty()) continue;
    const QString now = RunWallpaperCommand(c.program, c.checkArguments);
    if (Unquoted(now) != c.expected)
      throw std::runtime_error((QStringLiteral("Обои не установлены: рабочий стол не принял ") + absolute +
                                QStringLiteral(" (") + c.program + QLatin1Char(' ') + c.checkArguments.join(QLatin1Char(' ')) +
                                QStringLiteral(": ") + now + QLatin1Char(')'))
                                   .toStdString());
  }
}
