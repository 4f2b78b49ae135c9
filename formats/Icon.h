#pragma once
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "picture/Bitmap.h"

struct Brush;

// Icons and cursors: every image of one icon, decoded from an ICO or CUR
// file, the first frame of an ANI file, or an icon resource of a program.
namespace formats {

struct IconImage {
  // Premultiplied ARGB: opaque where the AND mask is clear (or by the alpha
  // channel of a 32-bit image), transparent where it is set.
  QImage colour;  // Format_ARGB32_Premultiplied
  // Pixels whose AND mask is set and whose colour is not black: the screen
  // is inverted by this colour there (0 elsewhere). Empty when none.
  QImage invert;  // Format_RGB32
  int bitCount = 32;  // colour depth of the stored image
  bool png = false;

  int Width() const { return colour.width(); }
  int Height() const { return colour.height(); }
};

class Icon {
 public:
  std::vector<IconImage> images;
  bool cursor = false;
  int hotspotX = 0, hotspotY = 0;  // of the first image, for cursors

  // The size the icon is drawn at when no other is given (an icon object's
  // requested size); 32 x 32 like the system's large icons.
  int width = 32, height = 32;

  bool IsEmpty() const { return images.empty(); }
  // The image nearest the size (the least |w - width| + |h - height|), among
  // those the deepest colour, among those the first.
  const IconImage& ImageFor(int width, int height) const;
  // That image at exactly width x height, scaled by area averaging.
  IconImage ScaledImage(int width, int height) const;
  // Premultiplied ARGB at width x height (0: the icon's own size), for showing.
  QImage ToQImage(int width = 0, int height = 0) const;
};

// ICO and CUR files (type 1 and 2 of the icon directory), bits 1, 4, 8, 16,
// 24, 32 with AND masks, and PNG images.
Icon DecodeIconFile(const uint8_t* data, size_t size);
// ANI: RIFF "ACON"; the icon of the first frame.
Icon DecodeAniFile(const uint8_t* data, size_t size);
// One image as stored in an icon resource or an icon file entry: a DIB with
// the doubled height and the AND mask after the colours, or a PNG stream.
IconImage DecodeIconImage(const uint8_t* data, size_t size, const std::string& what);

// The pixels an image declares in its header (0 when it has none to tell).
uint64_t IconImagePixels(const uint8_t* data, size_t size);

// Where one directory entry's image lies in `data`, and the message prefix
// of its errors.
struct IconImageSpan {
  size_t offset = 0, size = 0;
  std::string what;
};
// Decodes the entries' images into icon.images, one per entry in order
// (`what`: the icon's message prefix); `adjust` (may be empty) sees each entry's image before it is kept.
void DecodeSharedImages(const uint8_t* data, const std::vector<IconImageSpan>& spans, const std::string& what,
                        Icon& icon, const std::function<void(size_t, IconImage&)>& adjust);

// The file's kind is told by its first bytes: ICO, CUR or ANI.
Icon ReadIconFile(const std::string& path);

// Draws the icon at its own size (icon.width x icon.height) with its top-left
// at (x, y): transparent pixels keep the target, half-transparent ones blend.
void DrawIcon(Bitmap& target, int x, int y, const Icon& icon);
// The platform's extended icon drawing: the icon scaled to width x height
// (0 takes the icon's own size) by area averaging. With a brush, the area is
// first painted with it (the brush aligned to the area), so transparent and
// half-transparent pixels show the brush; without, they show the target.
void DrawIconEx(Bitmap& target, int x, int y, const Icon& icon, int width, int height, const Brush* background);

}  // namespace formats
