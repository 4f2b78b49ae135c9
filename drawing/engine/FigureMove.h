#pragma once
// Moving the last figure or object: with CTRL held during a drag, and by
// the nudge panel's arrows.
#include <QPoint>

// The figure's start point while CTRL moves it: the pointer (view pixels,
// divided by the zoom) less the end point at the moment moving began,
// truncated toward zero, plus the start point at that moment. The figure
// keeps its size and follows the pointer.
QPoint MovedFigureStart(QPoint viewPoint, float zoomFactor, QPoint originStart, QPoint originEnd);

// An inserted object nudged by (dx, dy) view steps: the insertion point
// moves by the step times the zoom, truncated toward zero.
QPoint NudgedInsertPoint(QPoint insertPoint, int dx, int dy, float zoomFactor);
