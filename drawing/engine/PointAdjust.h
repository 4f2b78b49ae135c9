#pragma once
#include <QPoint>

// The adjustments a pointer point goes through before a figure uses it. Every
// function takes and gives view coordinates (pixels of the zoomed view); the
// press point is in picture pixels, as the pointer handlers keep it.

// Border and grid snapping. Everything off (the default) leaves points alone.
struct SnapSettings {
  bool border = false;  // pull points within `step` picture pixels of an edge onto the edge
  bool grid = false;    // pull points to the nearest lattice line
  bool clamp = false;   // keep points at most at the control's width and height
  int step = 10;        // lattice step and border distance, picture pixels
  bool useX = true;     // the axes the snapping acts on
  bool useY = true;
  int viewWidth = 0;    // the picture control's size, view pixels
  int viewHeight = 0;
};

// Which steps of the chain act; the pointer handlers decide from the buttons,
// the keys and the toggle buttons.
struct AdjustOptions {
  bool onePixelStep = true;   // not while the right button is involved
  bool axisLock = false;      // ButtonXY down, left button
  bool diagonalLock = false;  // SHIFT held or ButtonD down (move of a left drag, every release)
  SnapSettings snap;
};

// A point dragged right or down of the press includes the pixel under the
// pointer: x becomes trunc(x + zoom) when its picture pixel lies beyond the
// press point (and the same for y).
QPoint OnePixelStep(QPoint view, QPoint press, float zoom);

// The larger offset from the press wins; the other coordinate goes back to
// the press line. A tie gives a horizontal figure.
QPoint AxisLock(QPoint view, QPoint press, float zoom);

// Border snapping, then grid snapping (the press uses these two only).
QPoint SnapToBordersAndGrid(QPoint view, const SnapSettings& s, float zoom);
// The clamp to the control's size (moves and releases).
QPoint ClampToControl(QPoint view, const SnapSettings& s);

// The offsets from the press follow one of the two diagonals: both offsets of
// one sign take the larger; mixed signs keep the larger and mirror it on the
// other axis; a drag straight down goes down-left.
QPoint DiagonalLock(QPoint view, QPoint press, float zoom);

// The whole chain in its order: one-pixel step, axis lock, snapping, clamp,
// diagonal lock.
QPoint AdjustPoint(QPoint view, QPoint press, float zoom, const AdjustOptions& o);
