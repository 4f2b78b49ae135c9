#pragma once
// The numbers of the zoom: the steps of the zoom box and its spin arrows,
// the fit of the picture into the work area, the scroll positions a wheel
// step leaves, and where an overlay lies over the picture at a zoom.
#include "picture/Rect.h"

// The zoom box's rows: 0 "50%", 1 "100%" ... 9 "900%", 10 "FIT".
constexpr int kZoomBoxHalf = 0;
constexpr int kZoomBoxFit = 10;
constexpr int kZoomBoxNoItem = -1;

struct ZoomStep {
  bool beep = false;  // at the limit: nothing changes
  float zoom = 1.0f;
  int boxIndex = kZoomBoxNoItem;  // the row the box shows after a step taken
};

// One step in: a factor of 9 or more only beeps; otherwise the next whole
// factor (50 % and any fit below 1 step to 100 %).
ZoomStep ZoomIn(float zoom);
// One step out: a factor of 1 or less only beeps; otherwise the whole factor
// below (a fit of 2.7 steps to 100 %).
ZoomStep ZoomOut(float zoom);

// The row of the box that a step selects: whole factors 1 to 9 have their
// row, every other factor none.
int ZoomBoxRowOf(float zoom);

// The fit: the smaller of clientWidth / (width + 10) and
// clientHeight / (height + 10), each worked out in double and kept in single
// precision. An empty client area counts as one pixel, so the factor stays
// above zero.
float FitZoom(int clientWidth, int clientHeight, int width, int height);

// The factor a row of the box chooses (the fit for "FIT").
float ZoomOfBoxRow(int row, int clientWidth, int clientHeight, int width, int height);

// The row the box shows after the view was laid out again: "FIT" and "50%"
// stay; otherwise the row of the factor.
int ZoomBoxRowAfterLayout(int shownRow, float zoom);

// The scroll position on one axis after a wheel step: when the picture
// control is larger than the visible area, `centre` (SHIFT or the middle
// button) centres the view, then `corner` (CTRL) shows the far end;
// otherwise the position stays.
int WheelScrollPosition(int position, int controlSize, int clientSize, bool centre, bool corner);

// A floating selection of `size` at `origin` (picture pixels) at a zoom: its
// image control and its frame, one view pixel outside it on every side.
struct SelectionOverlay {
  Rect image;
  Rect frame;
};
SelectionOverlay PlaceSelectionOverlay(int originX, int originY, int width, int height, float zoom);
