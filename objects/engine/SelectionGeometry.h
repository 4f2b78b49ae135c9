#pragma once
// Where the floating selection, its frame and the rubber band stand, in view
// pixels relative to the picture control's top-left corner unless said
// otherwise. Plain values in and out, so that the window's placement can be
// checked with a table of cases.
#include <QPoint>
#include <QSize>

#include "picture/Rect.h"

namespace objects {

// The rubber band of a right drag from the press point (picture pixels) to
// the pointer (view pixels, already limited to the picture control).
struct RubberBand {
  bool shown = false;
  int left = 0, top = 0;     // relative to the picture control
  int width = 0, height = 0; // negative up or left of the press point: not drawn
};
RubberBand PlaceRubberBand(QPoint press, int x, int y, float zoom);

// The selection the release of a right drag makes at the view point (x, y).
struct BandSelection {
  Rect selectionRect;     // normalised, view pixels
  QPoint frameTopLeft;    // the frame's place (the band's, or moved by a swap)
  bool frameMoved = false;
  QSize selectionSize;    // picture pixels
  QPoint selectionOrigin; // picture pixels
  Rect source;            // the picture rectangle copied into the selection
};
BandSelection SelectionFromBand(QPoint press, int x, int y, float zoom, QPoint bandTopLeft);

// A drag of the selection control: its new left (or top) from the old one
// and the pointer's travel, on whole picture pixels, then snapped to the
// grid when `gridStep` > 0.
int DraggedEdge(int edge, int pointer, int grab, float zoom, int gridStep);

// The picture point under the selection control's top-left corner, as the
// insertion takes it: each coordinate divided by the zoom before the
// difference is truncated.
QPoint InsertPointOf(QPoint control, QPoint picture, float zoom);

// The picture rectangle a view rectangle covers.
Rect PictureRectOf(const Rect& view, float zoom);

}  // namespace objects
