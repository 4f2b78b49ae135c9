/*
 * Works out where the resize handles lie and what size and offset a drag of them gives the
 * picture. DragHandle moves the handles step by step, and ReleaseEdgeHandle turns their final
 * position into the new picture. The corner carries the result: the release reads no other handle
 * position, so a move of RIGHT or BOT must also bring the corner along. No state is kept here
 * between calls.
 */
#include "view/engine/EdgeHandles.h"

#include <charconv>

#include "picture/Coordinates.h"

EdgeHandles HandlesAround(const Rect& image) {
  EdgeHandles h;
  h.cornerLeft = image.right;
  h.cornerTop = image.bottom;
  FollowCorner(h, image.left, image.top);
  return h;
}

EdgeHandles HandlesForSize(int width, int height, float zoom, int imageLeft, int imageTop) {
  EdgeHandles h;
  h.cornerLeft = int(float(width) * zoom + float(imageLeft));
  h.cornerTop = int(float(height) * zoom + float(imageTop));
  FollowCorner(h, imageLeft, imageTop);
  return h;
}

// The corner must be set first. One dragged left of or above the picture gives negative lengths,
// which are not clamped here.
void FollowCorner(EdgeHandles& h, int imageLeft, int imageTop) {
  h.rightHeight = h.cornerTop - imageTop;
  h.bottomWidth = h.cornerLeft - imageLeft;
  h.rightLeft = h.cornerLeft;
  h.bottomTop = h.cornerTop;
}

int AlignToPicturePixel(int v, float zoom) { return PictureToView(ViewToPicture(v, zoom), zoom); }

void DragHandle(EdgeHandles& h, EdgeHandleKind kind, int dx, int dy, bool keepProportion, int pictureWidth,
                int pictureHeight, int imageLeft, int imageTop) {
  switch (kind) {
    case EdgeHandleKind::Right:
      h.rightLeft += dx;
      h.bottomWidth = h.rightLeft - imageLeft;
      if (keepProportion && pictureWidth > 0) {
        // Uses the width just updated: a 200 x 100 picture dragged to 300 wide becomes 150 high.
        // The product is 64-bit because two large sides can overflow int.
        h.bottomTop = int(int64_t(h.bottomWidth) * pictureHeight / pictureWidth) + imageTop;
        h.cornerTop = h.bottomTop;
        h.rightHeight = h.bottomTop - imageTop;
      }
      h.cornerLeft = h.rightLeft;
      break;
    case EdgeHandleKind::Bottom:
      h.bottomTop += dy;
      h.rightHeight = h.bottomTop - imageTop;
      if (keepProportion && pictureHeight > 0) {
        h.rightLeft = int(int64_t(h.rightHeight) * pictureWidth / pictureHeight) + imageLeft;
        h.cornerLeft = h.rightLeft;
        h.bottomWidth = h.rightLeft - imageLeft;
      }
      h.cornerTop = h.bottomTop;
      break;
    case EdgeHandleKind::Corner:
      h.cornerLeft += dx;
      h.cornerTop += dy;
      FollowCorner(h, imageLeft, imageTop);
      break;
  }
}

float ShownSide(int viewLength, int pictureSide, float zoom) {
  if (viewLength == PictureToView(pictureSide, zoom)) return float(pictureSide);
  return float(viewLength) / zoom;
}

EdgeRelease ReleaseEdgeHandle(const EdgeReleaseInput& in) {
  EdgeRelease r;
  const float w = ShownSide(in.handles.cornerLeft - in.imageLeft, in.pictureWidth, in.zoom);
  const float h = ShownSide(in.handles.cornerTop - in.imageTop, in.pictureHeight, in.zoom);
  // Exact float comparison works here because ShownSide returns an undragged side unconverted.
  if (w == float(in.pictureWidth) && h == float(in.pictureHeight)) {
    r.unchanged = true;
    r.width = in.pictureWidth;
    r.height = in.pictureHeight;
    return r;
  }
  const int W = int(w), H = int(h);
  // The handle's thickness in picture pixels: ALT keeps what lies beyond it.
  const float beyond = float(kEdgeThickness) / in.zoom;
  const bool altBottom = in.alt && in.kind == EdgeHandleKind::Bottom;
  const bool altRight = in.alt && in.kind == EdgeHandleKind::Right;
  // ALT keeps the part past the handle: with old width 100, W 30 and zoom 1, the width is 100 - 30
  // - 5 = 65 and dx is -35.
  r.width = altRight ? int(float(in.oldWidth - W) - beyond) : W;
  r.height = altBottom ? int(float(in.oldHeight - H) - beyond) : H;
  r.dx = in.anchorRight ? r.width - in.oldWidth : 0;
  r.dy = in.anchorBottom ? r.height - in.oldHeight : 0;
  // Comes after the anchors, so ALT overrides them on its own axis.
  if (altBottom) r.dy = int(float(-H) - beyond);
  if (altRight) r.dx = int(float(-W) - beyond);
  return r;
}

QString EdgeSizeText(double width, double height) {
  return QString::asprintf("Размеры: %.0f X %.0f", width, height);
}

QString EdgeHintNumber(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  // to_chars writes no terminating zero, so the length is passed explicitly.
  return QString::fromLatin1(text, int(end - text));
}
