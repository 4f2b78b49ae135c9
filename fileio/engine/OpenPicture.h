#pragma once
#include <QString>
#include <string>

#include "formats/GifRead.h"
#include "formats/Icon.h"
#include "formats/metafile/Metafile.h"
#include "picture/Bitmap.h"
#include "picture/Canvas.h"

// What opening a file turns into the picture: the kind told by the file's
// extension, and the decoded picture of each kind, drawn at (0, 0) at its
// natural size. Every function decodes into a new bitmap, so a file that
// cannot be read (a reader throws std::runtime_error) changes nothing.
namespace fileio {

enum class OpenKind { unknown, bmp, gif, jpeg, metafile, iconFile, programIcons, pluginPicture };

// By the extension in small letters: .bmp, .gif, .jpg and .jpeg, .wmf and
// .emf, .ico, then .dll .exe .cpl .cur .ani .scr (icons inside a file);
// then what the toolkit's image plugins read (PNG, TIFF, WebP, ...), which
// the picture dialog brings in and the desktop hands over.
OpenKind KindOfPath(const QString& path);

// A decoded picture given the pixel format of the picture it replaces: a
// 4- or 8-bit picture stays 4- or 8-bit (nearest palette colour).
Bitmap InPictureFormat(Bitmap decoded, PixelFormat pictureFormat);

// The GIF's first image over white at the size of its screen.
Bitmap GifPictureOf(const formats::GifPicture& gif);
// An icon at m x m over the fill brush: transparent and half-transparent
// pixels show the brush (the nearest image of the icon, scaled to m x m).
Bitmap IconPictureOf(const formats::Icon& icon, int m, const Brush& fill);
// An icon taken out of a program file: 32 x 32 over white.
Bitmap ProgramIconPictureOf(const formats::Icon& icon);
// The metafile played at five times width x height and reduced by
// halftone averaging to width x height.
Bitmap MetafilePictureOf(const Metafile& metafile, int width, int height);

// The reader that opens a BMP, GIF, JPEG or plugin picture file (the other kinds need a
// size chosen in a window first).
Bitmap ReadPictureFile(OpenKind kind, const std::string& path);

}  // namespace fileio
