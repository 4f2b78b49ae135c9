/*
 * Bends a pointer point to the drawing constraints, one optional step after another. AdjustPoint
 * passes the result of each step to the next, so their order decides the outcome. The functions
 * keep no state; press points are scaled by the zoom before they are compared with view points.
 */
#include "drawing/engine/PointAdjust.h"

#include <algorithm>
#include <cstdlib>

#include "picture/Coordinates.h"

QPoint OnePixelStep(QPoint view, QPoint press, float zoom) {
  int x = view.x(), y = view.y();
  if (ViewToPicture(x, zoom) > press.x()) x = int(float(x) + zoom);
  if (ViewToPicture(y, zoom) > press.y()) y = int(float(y) + zoom);
  return {x, y};
}

QPoint AxisLock(QPoint view, QPoint press, float zoom) {
  const int px = int(float(press.x()) * zoom);
  const int py = int(float(press.y()) * zoom);
  const int dx = std::abs(px - view.x());
  const int dy = std::abs(py - view.y());
  if (dy > dx) return {px, view.y()};
  return {view.x(), py};
}

static int SnapAxis(int v, int extent, const SnapSettings& s, float zoom) {
  if (s.border) {
    // Points outside the picture pass these tests too, so they are pulled back to 0 or to the
    // extent.
    if (float(v) / zoom < float(s.step)) v = 0;
    if (float(extent - v) / zoom < float(s.step)) v = extent;
  }
  if (s.grid) {
    const float cell = float(s.step) * zoom;
    // Half a cell is added before truncating, which picks the nearest line: with step 10 and zoom
    // 2, 27 gives 37 / 20 = 1 and lands on 20, while 30 lands on 40.
    const int k = int((float(v) + cell / 2) / cell);
    v = int(float(k) * cell);
  }
  return v;
}

QPoint SnapToBordersAndGrid(QPoint view, const SnapSettings& s, float zoom) {
  int x = view.x(), y = view.y();
  if (s.step <= 0 || zoom <= 0) return view;
  if (s.useX) x = SnapAxis(x, s.viewWidth, s, zoom);
  if (s.useY) y = SnapAxis(y, s.viewHeight, s, zoom);
  return {x, y};
}

QPoint ClampToControl(QPoint view, const SnapSettings& s) {
  if (!s.clamp) return view;
  int x = view.x(), y = view.y();
  if (s.useX) x = std::min(x, s.viewWidth);
  if (s.useY) y = std::min(y, s.viewHeight);
  return {x, y};
}

QPoint DiagonalLock(QPoint view, QPoint press, float zoom) {
  const float ox = float(press.x()) * zoom;
  const float oy = float(press.y()) * zoom;
  float dx = float(view.x()) - ox;
  float dy = float(view.y()) - oy;
  // The larger signed offset, not the longer one: -3 and -8 both become -3, while 5 and -9 become
  // 5 and -5.
  const float m = std::max(dx, dy);
  if (dx * dy > 0) {
    dx = dy = m;
  } else if (dx >= dy) {
    dy = -m;
  } else {
    dx = -m;
  }
  return {int(ox + dx), int(oy + dy)};
}

QPoint AdjustPoint(QPoint view, QPoint press, float zoom, const AdjustOptions& o) {
  QPoint p = view;
  if (o.onePixelStep) p = OnePixelStep(p, press, zoom);
  if (o.axisLock) p = AxisLock(p, press, zoom);
  p = SnapToBordersAndGrid(p, o.snap, zoom);
  p = ClampToControl(p, o.snap);
  // Last, because snapping or clamping one axis afterwards would break the diagonal.
  if (o.diagonalLock) p = DiagonalLock(p, press, zoom);
  return p;
}
