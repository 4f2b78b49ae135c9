#pragma once
// The live figure of a drag as the picture control shows it over the
// picture: the pixels the figure would invert if drawn into the picture in
// the inverting mode, kept beside it so that the picture stays as it was.
#include <vector>

#include "drawing/engine/FigureGeometry.h"
#include "view/engine/Overlay.h"

struct LiveFigure {
  std::vector<view::InvertedArea> areas;  // inside `shown`, not overlapping
  FigureDrawn drawn;                      // the status text and the cell label
};

// The figure from `start` to `end` drawn with `pen` (its mode made the
// inverting one) and `brush` over a target of `o.target` pixels, for the
// part `shown` of it only (what the screen shows). Only the pixels near an
// outline are kept where the figure's dirty region hugs it.
LiveFigure DrawLiveFigure(FigureOptions o, QPoint end, QPoint start, Pen pen, const Brush& brush, const Rect& shown);
