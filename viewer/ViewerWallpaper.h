#pragma once
// Making a BMP file the desktop wallpaper through the desktop's own
// setting command, run with an argument list (never through a shell).
#include <QString>
#include <functional>

// True when a command of the running desktop took the file.
bool SetDesktopWallpaper(const QString& bmpPath);
// Tests see the file instead of the desktop.
void SetWallpaperHook(std::function<void(const QString&)> hook);
