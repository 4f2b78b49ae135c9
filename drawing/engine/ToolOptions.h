#pragma once
#include <QPoint>
#include <optional>
#include <vector>

// The arithmetic of the tool options.

// A value dragged with the pointer (a label of the option pages, the width
// handle): each move adds `perPixel` for every pixel moved, accumulated in
// a fraction that starts from the value at the press; the control takes
// the fraction truncated. The fraction stays within [minimum, maximum + 1),
// so that dragging back past a limit answers at once.
struct ValueDrag {
  double value = 0;
  int last = 0;  // the pointer's coordinate at the press or the last move
  void Start(int controlValue, int pointer) {
    value = controlValue;
    last = pointer;
  }
  int Move(int pointer, double perPixel, int minimum, int maximum);
};

// A press on a small handle that is dragged and also has arrows: released
// within a few pixels of the press it was a click on an arrow, a step from
// the value at the press (whatever a tremble of the pointer dragged), up on
// the upper half of the handle and down on the lower half.
struct HandleClick {
  bool pending = false;
  int pressY = 0, pressValue = 0;
  void Press(int y, int value) {
    pending = true;
    pressY = y;
    pressValue = value;
  }
  void Cancel() { pending = false; }
  // The stepped value; none when the pointer moved away (a drag) or no
  // press is pending.
  std::optional<int> Release(int y, int height);
};

// The largest "Форма" of a star with `corners` corners.
constexpr int StarShapeMaximum(int corners) { return 8 * corners + 12; }

// The assembled rhombus of the polygon tool's "Набор": up to four right
// triangles around C = (sx, ey); the triangle S, E, C always, and with b1,
// b3, b4 the ones mirrored across the vertical through C, opposite, and
// mirrored across the horizontal. The polygon's points in drawing order.
std::vector<QPoint> AssembledPolygon(QPoint start, QPoint end, bool b1, bool b3, bool b4);
