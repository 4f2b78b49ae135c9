#pragma once
#include <QString>

// The editor's folders. What it writes (the scratch picture, the undo
// folders, wallpaper.bmp) goes into one working folder; what it only reads
// (its collections "ICONS_XP", "Ссылки", "Textures" and "fonts") is found
// where it was installed, which the user may not be able to write.

// Where the collections of an installed editor are: share/korvelin beside
// the folder of its executable (PREFIX/bin -> PREFIX/share/korvelin).
QString InstalledCollections(const QString& exeDir);

// The working folder: $KORVELIN_APP_FOLDER when set; else the per-user data
// folder for an installed editor (one whose collections are in
// share/korvelin) or when the executable's folder cannot be written; else
// the executable's folder, as a portable or freshly built editor keeps its
// files. Returned without a trailing separator; created when missing.
QString ResolveAppFolder();
QString ResolveAppFolder(const QString& exeDir, const QString& forced, const QString& userData);

// The collection `name`: the first of $KORVELIN_APP_FOLDER, the executable's
// folder and the installed collections that holds a folder of that name;
// the working folder's when none does.
QString FindCollection(const QString& name, const QString& appFolder);
QString FindCollection(const QString& name, const QString& appFolder, const QString& exeDir, const QString& forced);

// A working path: the folder joined with a tail such as "\temp\VK undo1"
// (either separator); doubled separators are cleaned.
QString JoinAppPath(const QString& folder, const QString& tail);
