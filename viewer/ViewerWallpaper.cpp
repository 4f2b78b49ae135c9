/*
 * Hands a picture file to the running desktop by starting that desktop's command line tool, chosen
 * from XDG_CURRENT_DESKTOP, with the GNOME settings as the fallback. A hook, when set, receives
 * the absolute path instead and no process starts.
 */
#include "viewer/ViewerWallpaper.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Returned by reference, so SetWallpaperHook and SetDesktopWallpaper share the one static object,
// created on first use.
std::function<void(const QString&)>& Hook() {
  static std::function<void(const QString&)> hook;
  return hook;
}

// Blocks the caller for up to five seconds. A missing program, a crash, a non-zero exit code and a
// timeout all give false.
bool Run(const QString& program, const QStringList& arguments) {
  if (QStandardPaths::findExecutable(program).isEmpty()) return false;
  QProcess p;
  p.start(program, arguments);
  return p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

// An empty function turns the hook off again.
void SetWallpaperHook(std::function<void(const QString&)> hook) { Hook() = std::move(hook); }

bool SetDesktopWallpaper(const QString& bmpPath) {
  const QString path = QFileInfo(bmpPath).absoluteFilePath();
  if (Hook()) {
    Hook()(path);
    return true;
  }
  // The variable can hold a list such as "ubuntu:GNOME", hence contains and not a comparison.
  const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper();
  if (desktop.contains(QLatin1String("KDE"))) return Run(QStringLiteral("plasma-apply-wallpaperimage"), {path});
  if (desktop.contains(QLatin1String("XFCE"))) {
    return Run(QStringLiteral("xfconf-query"), {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-p"),
                                                QStringLiteral("/backdrop/screen0/monitor0/workspace0/last-image"),
                                                QStringLiteral("-s"), path});
  }
  // GNOME and the desktops that share its settings (Cinnamon, Budgie, Unity).
  const QString uri = QUrl::fromLocalFile(path).toString();
  const bool light = Run(QStringLiteral("gsettings"), {QStringLiteral("set"), QStringLiteral("org.gnome.desktop.background"),
                                                      QStringLiteral("picture-uri"), uri});
  // The dark variant is tried only after the first key was accepted, and its result is ignored:
  // GNOME versions without a dark style lack that key.
  if (light)
    Run(QStringLiteral("gsettings"), {QStringLiteral("set"), QStringLiteral("org.gnome.desktop.background"),
                                      QStringLiteral("picture-uri-dark"), uri});
  return light;
}
