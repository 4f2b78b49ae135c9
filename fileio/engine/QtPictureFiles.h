#pragma once
#include <QString>
#include <QStringList>

#include "picture/Bitmap.h"

// Pictures in the formats the toolkit's image plugins read and write (PNG,
// TIFF, WebP, ... as installed), for the picture dialog.
namespace fileio {

// The extensions (small letters, no dot) that can be read / written.
QStringList ReadableSuffixes();
QStringList WritableSuffixes();

// Reads the picture; transparent and half-transparent pixels are laid over
// white, 16-bit channels reduced to 8. std::runtime_error with the reader's
// reason for a file that cannot be read, and before anything is allocated
// for a picture larger than a reader accepts.
Bitmap ReadQtPicture(const QString& path);
// Writes the picture in the format of the path's extension, whole or not at
// all; std::runtime_error for an unknown format or a file that cannot be
// written.
void WriteQtPicture(const Bitmap& picture, const QString& path);

}  // namespace fileio
