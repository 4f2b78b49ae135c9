#pragma once
// The drawing subsystem's own bookkeeping of the drag under way, beside the
// interaction state of the window (drawingActive, pressPoint, startPoint,
// endPoint, moveOriginStart, moveOriginEnd, figureReopened).
#include <QPoint>
#include <Qt>

#include "picture/Rect.h"

struct DragState {
  // The button whose press began the drag or panning now under way; another
  // button pressed meanwhile takes no part in it.
  Qt::MouseButton button = Qt::NoButton;
  bool pressStepRecorded = false;  // the press of this drag recorded a step (ESC takes it back)
  bool liveFigureDrawn = false;    // this drag shows a live figure (a left drag; ESC erases it, ENTER copies it)
  bool reopened = false;           // this drag moves the last figure, taken back by CTRL+press
  QPoint reopenedStart, reopenedEnd;  // where that figure stood (ESC puts it back there)
  Rect kept;  // the part of the picture Image4 holds as it was (transparency blends toward it)
};
