#pragma once
#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

#include "formats/GifRead.h"
#include "formats/Icon.h"
#include "formats/metafile/Metafile.h"
#include "picture/Bitmap.h"

// A picture inserted from a file as a floating object: held as what it is
// (an icon, a vector metafile, a GIF, or a plain bitmap), shown stretched to
// its size at the zoom, and drawn into the picture as what it is when the
// selection is put down.
namespace fileio {

enum class ObjectSource { bitmap, icon, metafile, gif };

struct InsertedObject {
  ObjectSource source = ObjectSource::bitmap;
  Bitmap bitmap;
  formats::Icon icon;
  Metafile metafile;
  formats::GifPicture gif;
  int width = 0, height = 0;  // the object's natural size in picture pixels

  // Draws the object with its top-left at (x, y) of `target` at its size: a
  // bitmap copied, an icon over the target (transparent pixels keep it), a
  // metafile played as vectors, the GIF's first image with its transparency.
  void DrawInto(Bitmap& target, int x, int y) const;
};

// The object as it lies over a picture while it floats: drawn on white,
// with how much of each pixel it covers (0: the picture shows through, 255:
// it hides the picture), found by drawing it on white and on black as the
// insertion draws it. A plain bitmap covers all of its box: no coverage.
struct ObjectOverlay {
  Bitmap overWhite;
  std::vector<uint8_t> coverage;  // one byte a pixel, rows from the top; empty: opaque
};
ObjectOverlay OverlayOf(const InsertedObject& object);

// The object's size on screen at the zoom, each side truncated.
QSize ShownAtZoom(int width, int height, float zoom);

InsertedObject GifObject(formats::GifPicture gif);
// An icon at size x size (the file's image nearest that size, scaled).
InsertedObject IconObject(formats::Icon icon, int size);
// An icon taken out of a program file: 32 x 32.
InsertedObject ProgramIconObject(formats::Icon icon);
// A metafile at the size its window had when it was closed.
InsertedObject MetafileObject(Metafile metafile, int width, int height);
// Any other file as a bitmap, the reader chosen by the extension: BMP,
// JPEG, a metafile at its natural size, an icon at 32 x 32, or what the
// image plugins read. std::runtime_error for another kind or a file its
// reader refuses.
InsertedObject BitmapObject(const QString& path);

}  // namespace fileio
