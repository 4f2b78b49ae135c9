/*
 * Converts pointer positions and nudges through the zoom in single precision, each axis on its
 * own.
 */
#include "drawing/engine/FigureMove.h"

QPoint MovedFigureStart(QPoint v, float zoomFactor, QPoint originStart, QPoint originEnd) {
  // Pointer 300 at zoom 2, end 100 and start 40 give 150 - 100 + 40 = 90.
  return {int(float(v.x()) / zoomFactor - float(originEnd.x())) + originStart.x(),
          int(float(v.y()) / zoomFactor - float(originEnd.y())) + originStart.y()};
}

QPoint NudgedInsertPoint(QPoint p, int dx, int dy, float zoomFactor) {
  return {int(float(p.x()) + float(dx) * zoomFactor), int(float(p.y()) + float(dy) * zoomFactor)};
}
