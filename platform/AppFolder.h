#pragma once
#include <QString>

// The folder the editor keeps its working files in: $KORVELIN_APP_FOLDER when
// set, else the executable's folder when it can be written, else the
// per-user data folder. Returned without a trailing separator.
QString ResolveAppFolder();

// A working path: the folder joined with a tail such as "\temp\VK undo1"
// (either separator); doubled separators are cleaned.
QString JoinAppPath(const QString& folder, const QString& tail);
