#pragma once
// Our own bookkeeping of the floating objects between a press and a release.
#include <QPoint>
#include <Qt>

struct ObjectDrag {
  Qt::MouseButton button = Qt::NoButton;  // the button of the drag on Image1 or Text
  bool moved = false;                     // the object left its place since the press
  QPoint bandSize;                        // the rubber band's last size, kept while CTRL moves it
  bool bandShown = false;                 // the band has been drawn during this right drag
  bool menuSuppressed = false;            // the release of a right drag keeps the menus shut
  QPoint labelX;                          // x of the press on a dragged toolbar label
};
