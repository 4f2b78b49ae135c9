#pragma once
// The desktop wallpaper, set with the desktop's own setting command. The
// command runs with a list of arguments, never through a shell, and gets
// the picture's absolute path, so no name (spaces, quotes, a leading dash)
// can change what it does.
#include <QString>
#include <QStringList>
#include <optional>

struct WallpaperCommand {
  QString program;
  QStringList arguments;
};

// The commands that set `absolutePath` as the wallpaper on the desktop named
// by XDG_CURRENT_DESKTOP (`desktop`, entries separated by ':'); none for a
// desktop we do not know.
QList<WallpaperCommand> WallpaperCommandsFor(const QString& desktop, const QString& absolutePath);

// Sets the wallpaper on the running desktop. Throws std::runtime_error with
// a message for the user when the desktop is not known or its command cannot
// be run; what the command itself answers is not examined.
void SetDesktopWallpaper(const QString& path);
