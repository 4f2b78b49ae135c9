#pragma once
#include <QString>

namespace fileio {

// The extension of the file's name in small letters, without the dot; empty
// when the name has none (a dot inside a folder name is no extension).
QString ExtensionOf(const QString& path);
// The same path with its extension replaced by `extension` ("jpg"), or
// appended when it has none.
QString WithExtension(const QString& path, const QString& extension);

}  // namespace fileio
