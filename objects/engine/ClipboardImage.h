#pragma once
// Pictures crossing the desktop clipboard.
#include <QImage>

#include "picture/Bitmap.h"

namespace objects {

// A picture another program put on the clipboard, as a 24-bit bitmap: the
// transparent parts of an image with alpha lie on white, as they show on a
// white page, rather than turning black.
Bitmap PictureFromClipboardImage(const QImage& image);

// What the clipboard gets of a bitmap: its pixels as 32-bit RGB, no copy
// for a 24-bit bitmap.
QImage ClipboardImageOf(const Bitmap& bitmap);

}  // namespace objects
