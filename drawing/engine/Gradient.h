#pragma once
// The gradient tool: bands of colour from one colour to another, across a
// rectangle or a right triangle, optionally fading into the picture.
#include <QPoint>
#include <QPointF>
#include <vector>

#include "picture/Canvas.h"

// One gradient rectangle: from colour a at (x1, y1) to b at (x2, y2), the
// corners as given (not sorted); with blending, band i is pulled toward the
// picture before by (w0 + span * i / (n - 1)) / 256.
struct GradientRun {
  Colour a = 0, b = 0;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int w0 = 0, span = 0;
  bool operator==(const GradientRun&) const = default;
};

struct GradientShape {
  bool down = true;       // "Вниз": bands across y; "Вправо": across x
  bool triangle = false;  // "3" corners
  int bands = 256;        // the band count ("Число цветов" or 256)
};

struct GradientPlan {
  std::vector<GradientRun> runs;
  bool blend = false;  // a colour is "Нет": the bands fade into the picture
};

// The runs of a drag from `press` to the release: `release` in picture
// pixels, `exact` its unrounded picture position; `centre` the position of
// the peak ("Форма", 0 to 50). A colour given as "none" is replaced by the
// other one and the gradient fades into the picture there.
GradientPlan PlanGradient(Colour fill, bool fillNone, Colour line, bool lineNone, QPoint press, QPoint release,
                          QPointF exact, int centre, bool down);

// Fills one run band by band with the canvas's brush (a hatch stays a
// hatch, a clear brush becomes solid) in the band's colour; with `before`
// given (the picture's pixels from `beforeOrigin` on), each band is blended
// toward it by its weight.
void GradientBands(Canvas& canvas, const Bitmap* before, const GradientRun& run, const GradientShape& shape,
                   QPoint beforeOrigin = {});
