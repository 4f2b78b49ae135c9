/*
 * Turns a drag into one or two colour runs and paints each run as a row of solid or hatched bands.
 * PlanGradient only computes, so its runs can be handed one at a time to GradientBands, which
 * fills the canvas and then, if given the earlier pixels, blends the bands toward them. The canvas
 * brush is borrowed for the fills and gets its colour and style back at the end.
 */
#include "drawing/engine/Gradient.h"

#include "drawing/engine/Blend.h"

GradientPlan PlanGradient(Colour fill, bool fillNone, Colour line, bool lineNone, QPoint p, QPoint release,
                          QPointF exact, int c, bool down) {
  GradientPlan plan;
  Colour a = fill, b = line;
  int wA = 256, sA = 256, w1 = 0, s1 = 256, w2 = 256, s2 = -256;
  if (fillNone) {
    a = line;
    wA = 0;
    plan.blend = true;
  }
  if (lineNone) {
    b = fill;
    sA = -256;
    w1 = 256;
    s1 = -256;
    w2 = 0;
    s2 = 256;
    plan.blend = true;
  }
  const float x = float(exact.x()), y = float(exact.y());
  auto run = [&](Colour from, Colour to, int x1, int y1, int x2, int y2, int w0, int span) {
    plan.runs.push_back({from, to, x1, y1, x2, y2, w0, span});
  };
  // At 0 and 50 one run covers the whole drag; other values split it in two at m.
  if (c == 0) {
    run(a, b, p.x(), p.y(), release.x(), release.y(), wA, sA);
  } else if (c == 50) {
    run(b, a, p.x(), p.y(), release.x(), release.y(), sA, wA);
  } else if (down) {
    // The peak B lies c x 2 percent of the way from the press.
    const int m = int((y - p.y()) * c * 0.02f + p.y());
    // With the press at y = 100, an exact release at 200 and c = 25, m is 150. The runs share that
    // edge without overlapping, since a rectangle leaves out its bottom row.
    if (y > p.y()) {
      run(a, b, p.x(), p.y(), release.x(), m, w1, s1);
      run(b, a, p.x(), m, release.x(), release.y(), w2, s2);
    } else {
      // Going up, the press is the excluded bottom edge, so the added 1 keeps the press row in.
      run(b, a, p.x(), p.y() + 1, release.x(), m, w1, s1);
      run(a, b, p.x(), int((y - p.y()) * c * 0.02f + p.y() + 1), release.x(), int(y - 1), w2, s2);
    }
  } else {
    const int m = int((x - p.x()) * c * 0.02f + p.x());
    if (x > p.x()) {
      run(a, b, p.x(), p.y(), m, release.y(), w1, s1);
      run(b, a, m, p.y(), release.x(), release.y(), w2, s2);
    } else {
      run(b, a, p.x() + 1, p.y(), m, release.y(), s1, w1);
      run(a, b, int((x - p.x()) * c * 0.02f + p.x() + 1), p.y(), int(x - 1), release.y(), w2, s2);
    }
  }
  return plan;
}

void GradientBands(Canvas& canvas, const Bitmap* before, const GradientRun& r, const GradientShape& shape,
                   QPoint beforeOrigin) {
  // At least two bands, because the colour and weight steps divide by n - 1.
  const int n = std::max(2, shape.bands);
  const Brush brush = canvas.brush;
  if (canvas.brush.style == BrushStyle::bsClear) canvas.brush.style = BrushStyle::bsSolid;
  // The bands do not overlap: all are filled first, then blended together.
  std::vector<WeightedRect> blends;
  bool inRange = true;
  for (int i = 0; i < n; ++i) {
    Rect band{r.x1, r.y1, r.x2, r.y2};
    if (shape.down) {
      // Each band ends where the next begins, so rounding leaves no gaps: 10 rows in 4 bands have
      // edges at 0, 2, 5, 7 and 10.
      band.top = r.y1 - int(int64_t(r.y1 - r.y2) * i / n);
      band.bottom = r.y1 - int(int64_t(r.y1 - r.y2) * (i + 1) / n);
      // The width grows with i, so band 0 is empty and is skipped below.
      if (shape.triangle) band.right = r.x1 + int(int64_t(r.x2 - r.x1) * i / n);
    } else {
      band.left = r.x1 - int(int64_t(r.x1 - r.x2) * i / n);
      band.right = r.x1 - int(int64_t(r.x1 - r.x2) * (i + 1) / n);
      if (shape.triangle) band.bottom = r.y1 + int(int64_t(r.y2 - r.y1) * i / n);
    }
    // Dividing by n - 1 lets the last band reach the end colour exactly.
    auto channel = [&](int from, int to) { return (from + (to - from) * i / (n - 1)) & 0xFF; };
    canvas.brush.colour = RGB(channel(RedOf(r.a), RedOf(r.b)), channel(GreenOf(r.a), GreenOf(r.b)),
                              channel(BlueOf(r.a), BlueOf(r.b)));
    const Rect area = band.Normalized();
    if (area.IsEmpty()) continue;
    canvas.FillRect(area);
    const int w = r.w0 + r.span * i / (n - 1);
    // One weight outside 0 to 256 sends the whole run through BlendTowards, which limits the
    // resulting channels; BlendTowards256 would limit the weight itself.
    inRange = inRange && w >= 0 && w <= 256;
    if (before) blends.push_back({area, w});
  }
  if (inRange) {
    if (!blends.empty()) BlendTowards256(canvas.Target(), *before, blends, beforeOrigin);
  } else {
    for (const WeightedRect& b : blends) BlendTowards(canvas.Target(), *before, b.area, Weight256(b.w256), beforeOrigin);
  }
  canvas.brush.colour = brush.colour;
  canvas.brush.style = brush.style;
}
