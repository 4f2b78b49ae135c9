/*
 * Converts between view pixels and picture pixels for the floating selection. While a right drag
 * runs, the band is placed from the press point and the pointer; the release turns the same two
 * points into a normalised rectangle, from which size, origin and source follow. No state is kept
 * between calls.
 */
#include "objects/engine/SelectionGeometry.h"

#include <utility>

#include "picture/Coordinates.h"

namespace objects {

RubberBand PlaceRubberBand(QPoint press, int x, int y, float zoom) {
  RubberBand b;
  // Both axes must have left the pressed picture pixel, so a purely horizontal or vertical drag
  // shows no band.
  b.shown = ViewToPicture(x, zoom) != press.x() && ViewToPicture(y, zoom) != press.y();
  // The frame lies one view pixel outside the band on the left and top,
  // except along the picture's own top or left edge.
  const int inset = (press.x() != 0 && press.y() != 0) ? 1 : 0;
  b.left = int(float(press.x()) * zoom) - inset;
  b.top = int(float(press.y()) * zoom) - inset;
  // Press 10, zoom 2 and x 50 give 50 - 20 + 1 = 31.
  b.width = int(float(x) - float(press.x()) * zoom + 1.0f);
  b.height = int(float(y) - float(press.y()) * zoom + 1.0f);
  return b;
}

BandSelection SelectionFromBand(QPoint press, int x, int y, float zoom, QPoint bandTopLeft) {
  BandSelection s;
  Rect r{PictureToView(press.x(), zoom), PictureToView(press.y(), zoom), x, y};
  s.frameTopLeft = bandTopLeft;
  // After a drag to the left the frame goes one pixel outside the new left edge.
  if (r.right < r.left) {
    std::swap(r.left, r.right);
    s.frameTopLeft.setX(r.left - 1);
    s.frameMoved = true;
  }
  if (r.bottom < r.top) {
    std::swap(r.top, r.bottom);
    s.frameTopLeft.setY(r.top - 1);
    s.frameMoved = true;
  }
  s.selectionRect = r;
  // Truncated once, after both divisions: edges 3 and 8 at zoom 2 give 4 - 1.5 = 2.5, so 2.
  s.selectionSize = QSize(int(float(r.right) / zoom - float(r.left) / zoom),
                          int(float(r.bottom) / zoom - float(r.top) / zoom));
  s.selectionOrigin = QPoint(ViewToPicture(r.left, zoom), ViewToPicture(r.top, zoom));
  s.source = PictureRectOf(r, zoom);
  return s;
}

int DraggedEdge(int edge, int pointer, int grab, float zoom, int gridStep) {
  int v = PictureToView(ViewToPicture(edge + pointer - grab, zoom), zoom);
  if (gridStep > 0) v = PictureToView(ViewToPicture(v / gridStep, zoom) * gridStep, zoom);
  return v;
}

QPoint InsertPointOf(QPoint control, QPoint picture, float zoom) {
  return QPoint(int(float(control.x()) / zoom - float(picture.x()) / zoom),
                int(float(control.y()) / zoom - float(picture.y()) / zoom));
}

Rect PictureRectOf(const Rect& view, float zoom) {
  return {ViewToPicture(view.left, zoom), ViewToPicture(view.top, zoom), ViewToPicture(view.right, zoom),
          ViewToPicture(view.bottom, zoom)};
}

}  // namespace objects
