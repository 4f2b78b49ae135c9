#pragma once
// The arithmetic of the three edge handles beside the picture: where they
// lie, how a drag moves them, and what a release makes of the picture. All
// positions are view pixels of the work area, in which the picture control
// has its top-left corner at (imageLeft, imageTop).
#include <QString>

#include "picture/Rect.h"

enum class EdgeHandleKind { Right, Bottom, Corner };

constexpr int kEdgeThickness = 5;  // the width of RIGHT, the height of BOT
constexpr int kCornerSize = 10;

struct EdgeHandles {
  int rightLeft = 0, rightHeight = 0;    // RIGHT: its top stays at the picture's top
  int bottomTop = 0, bottomWidth = 0;    // BOT: its left stays at the picture's left
  int cornerLeft = 0, cornerTop = 0;
  bool operator==(const EdgeHandles&) const = default;
};

// The handles on the edges of a picture control.
EdgeHandles HandlesAround(const Rect& image);
// The handles showing a size (picture pixels) over the picture: the preview
// of the size dialog.
EdgeHandles HandlesForSize(int width, int height, float zoom, int imageLeft, int imageTop);
// RIGHT and BOT follow the corner (their length and position).
void FollowCorner(EdgeHandles& h, int imageLeft, int imageTop);

// A pointer position inside a handle, put on the first view pixel of the
// picture pixel under it, so that handles move in whole picture pixels.
int AlignToPicturePixel(int v, float zoom);

// One move of a handle by (dx, dy), the aligned pointer's distance from the
// grab point. `keepProportion` (SHIFT) moves the other edge of RIGHT or BOT
// so that the picture keeps its proportion; the corner has none.
void DragHandle(EdgeHandles& h, EdgeHandleKind kind, int dx, int dy, bool keepProportion, int pictureWidth,
                int pictureHeight, int imageLeft, int imageTop);

// A side of the picture in picture pixels as a handle shows it: a handle
// length still that of the picture's own side gives that side exactly (at
// a fractional zoom, length / zoom would lose pixels of a side that was not
// dragged); any other length is divided by the zoom.
float ShownSide(int viewLength, int pictureSide, float zoom);

// The release.
struct EdgeReleaseInput {
  EdgeHandleKind kind = EdgeHandleKind::Corner;
  EdgeHandles handles;            // after the release's own last step
  int imageLeft = 0, imageTop = 0;
  float zoom = 1.0f;
  int pictureWidth = 0, pictureHeight = 0;  // the document's size fields
  int oldWidth = 0, oldHeight = 0;          // the bitmap's size before the release
  bool alt = false;               // keep the part beyond the handle (RIGHT and BOT)
  bool anchorBottom = false;      // "Привязка вниз": rows come and go at the top
  bool anchorRight = false;       // "Привязка вправо": columns come and go at the left
};
struct EdgeRelease {
  bool unchanged = false;         // the corner stands on the picture's size
  int width = 0, height = 0;      // the new picture
  int dx = 0, dy = 0;             // where the old picture goes when cropped or extended
};
EdgeRelease ReleaseEdgeHandle(const EdgeReleaseInput& in);

// Texts shown during a drag: "Размеры: %.0f X %.0f" and the number of a
// handle's hint, the shortest form of the value without trailing zeros.
QString EdgeSizeText(double width, double height);
QString EdgeHintNumber(float value);
