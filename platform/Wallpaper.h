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
  // Where the desktop can be asked what it now holds: the arguments of the
  // same program that print the setting, and what they print once it took
  // the picture (empty: the command's own success is all there is to know).
  QStringList checkArguments;
  QString expected;
};

// The commands that set `absolutePath` as the wallpaper on the desktop named
// by XDG_CURRENT_DESKTOP (`desktop`, entries separated by ':'); none for a
// desktop we do not know.
QList<WallpaperCommand> WallpaperCommandsFor(const QString& desktop, const QString& absolutePath);

// Sets the picture file as the wallpaper on the running desktop and makes
// sure the desktop took it. Throws std::runtime_error with a message for the
// user when the file is not there, the desktop is not known, its command
// cannot be run, fails or does not answer, or the desktop's setting is not
// the picture afterwards.
void SetDesktopWallpaper(const QString& path);
