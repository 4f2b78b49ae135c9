/*
 * Holds the arithmetic behind zoom steps, the zoom box, wheel scrolling and the selection overlay.
 * The functions keep no state: the form stores the factor, selects the step's row and then lays
 * out the view. That order matters, because ZoomBoxRowAfterLayout keeps a "FIT" or "50%" row it
 * still finds shown.
 */
#include "view/engine/Zoom.h"

#include <algorithm>
#include <cmath>

#include "picture/Coordinates.h"

ZoomStep ZoomIn(float zoom) {
  if (zoom >= 9.0f) return {true, zoom, ZoomBoxRowOf(zoom)};
  // 2.7 goes to 3 and 8.5 to 9, so a step never passes 9.
  const float next = std::floor(zoom + 1.0f);
  return {false, next, ZoomBoxRowOf(next)};
}

ZoomStep ZoomOut(float zoom) {
  if (zoom <= 1.0f) return {true, zoom, ZoomBoxRowOf(zoom)};
  const float next = std::floor(zoom - 1.0f);
  return {false, next, ZoomBoxRowOf(next)};
}

int ZoomBoxRowOf(float zoom) {
  if (zoom >= 1.0f && zoom < 10.0f && zoom == std::floor(zoom)) return int(zoom);
  return kZoomBoxNoItem;
}

float FitZoom(int clientWidth, int clientHeight, int width, int height) {
  const float a = float(double(std::max(clientWidth, 1)) / (double(width) + 10.0));
  const float b = float(double(std::max(clientHeight, 1)) / (double(height) + 10.0));
  // A 390 x 590 picture in an 800 x 600 area gives 2 and 1, so 1 is used.
  return a > b ? b : a;
}

float ZoomOfBoxRow(int row, int clientWidth, int clientHeight, int width, int height) {
  if (row == kZoomBoxFit) return FitZoom(clientWidth, clientHeight, width, height);
  if (row >= 1 && row <= 9) return float(row);
  // Reached by row 0 and also by kZoomBoxNoItem.
  return 0.5f;
}

int ZoomBoxRowAfterLayout(int shownRow, float zoom) {
  if (shownRow == kZoomBoxFit || shownRow == kZoomBoxHalf) return shownRow;
  const int whole = int(zoom);
  return whole >= 1 && whole <= 9 ? whole : kZoomBoxNoItem;
}

int WheelScrollPosition(int position, int controlSize, int clientSize, bool centre, bool corner) {
  if (controlSize <= clientSize) return position;
  if (centre) position = (controlSize - clientSize) / 2;
  // Runs last, so the far end wins over centring: sizes 1000 and 400 give 600, not 300.
  if (corner) position = controlSize - clientSize;
  return position;
}

SelectionOverlay PlaceSelectionOverlay(int originX, int originY, int width, int height, float zoom) {
  SelectionOverlay o;
  const int left = PictureToView(originX, zoom), top = PictureToView(originY, zoom);
  o.image = {left, top, left + PictureToView(width, zoom), top + PictureToView(height, zoom)};
  const int frameLeft = int(float(originX) * zoom - 1.0f), frameTop = int(float(originY) * zoom - 1.0f);
  // Origin 10 and width 5 at zoom 2 put the frame from 19 to 31.
  o.frame = {frameLeft, frameTop, frameLeft + int(float(width) * zoom + 2.0f),
             frameTop + int(float(height) * zoom + 2.0f)};
  return o;
}
