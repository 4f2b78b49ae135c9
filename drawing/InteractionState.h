#pragma once
// The drawing's interaction state in the main window: the drag under way and
// the live figure's points, picture pixels unless said otherwise. TFormMain
// inherits it (form->drawingActive); the handlers are declared in
// drawing/DrawingMembers.inc.
#include <QPoint>
#include <QString>

#include "drawing/DragState.h"

class QWidget;

struct InteractionState {
  QWidget* Panel9 = nullptr;        // the nudge/copy panel (hidden by UNDO unless the sender is Shape6)
  QWidget* Panel12 = nullptr;       // the help panel (hidden by Undo1Click)

  // Interaction state, picture pixels unless said otherwise.
  bool drawingActive = false;       // a drag that draws (or selects) is in progress
  QPoint pressPoint;                // the press point (a middle press: the raw view point)
  QPoint startPoint;                // the live figure's start
  QPoint startPointScaled;          // the start for the smoothed rendering (x 2.4)
  QPoint endPoint;                  // the live figure's end
  bool moveFigureMode = false;      // CTRL held: the whole figure follows the pointer
  QPoint moveOriginStart, moveOriginEnd;
  bool figureReopened = false;      // the last figure was taken back by CTRL+press
  DragState drag;                   // our own bookkeeping of the drag under way
  QString activeObjectKind;         // "fig", "sel", "txt" or "pic": what the nudge panel moves
  QPoint insertPoint;               // where the last object was inserted
  int figureFamily = 0;             // 0 line-like, 1 rectangle, 2 ellipse, 3 rounded rectangle
};
