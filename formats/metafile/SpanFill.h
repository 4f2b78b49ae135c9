#pragma once
// Filling a path with a tiled brush (hatches, patterns) by our own scan
// conversion: the painter's textured fills are many times slower.
#include <QImage>
#include <cstdint>
#include <QPainterPath>
#include <QRegion>

namespace metafile {

// Fills `path` (pixel coordinates: pixel (x, y) is inside when the point
// (x + 1/32, y + 1/32) is) on the Format_RGB32 image with `tile`, repeated
// from the image's origin. Tile pixels with alpha 0 leave the picture as it
// is. `rop2` is the raster operation of the pen mode (R2_*); `clip` limits
// the fill when `clipped`; nothing outside `limit` is touched. The image may
// hold a band of a larger picture: its first pixel is the picture's pixel
// `origin`, and every coordinate (path, limit, clip, the tile's phase) is
// the picture's. The tile's first pixel paints picture pixel `tileOrigin`
// (and every whole number of tiles away from it).
void FillWithTile(QImage& image, const QRect& limit, const QPainterPath& path, const QImage& tile, int rop2,
                  bool clipped, const QRegion& clip, const QPoint& origin = QPoint(),
                  const QPoint& tileOrigin = QPoint());

// Combines a source colour with a destination colour under a raster
// operation (R2_COPYPEN = 13 copies). Both 0x00RRGGBB.
uint32_t Rop2(int rop2, uint32_t source, uint32_t dest);

}  // namespace metafile
