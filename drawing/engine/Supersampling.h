#pragma once
// The smoothed rendering draws a figure on the picture scaled up by
// kSuperSample and averages it back down; its start point lives on that
// scaled picture.
#include <QPoint>

inline constexpr float kSuperSample = 2.4f;

// A picture point on the scaled picture: each coordinate x 2.4, truncated
// toward zero (single precision, as the rendering computes it).
QPoint SupersampledPoint(QPoint picturePoint);
// A view point at the given zoom on the scaled picture: x 2.4 / zoom,
// truncated toward zero.
QPoint SupersampledViewPoint(QPoint viewPoint, float zoomFactor);

#include "drawing/engine/FigureGeometry.h"
#include "picture/Bitmap.h"

// A figure as the smoothed rendering draws it: on the picture enlarged by
// kSuperSample, with the pen and brush made for that size.
struct SmoothedFigure {
  FigureOptions options;
  QPoint end, start;  // on the enlarged picture
  Pen pen;
  Brush brush;
};

// The size of the enlarged picture: each side x 2.4, truncated.
QSize SupersampledSize(QSize pictureSize);

// Draws the figure on the (24-bit) picture enlarged 2.4 times and shrinks it
// back, both ways by exact area averaging; the pixels whose value the figure
// changed after that round trip are merged into the picture with the
// transparency weight (0: the smoothed figure as it is), every other pixel
// keeps its exact value. Only the part of the picture the figure can reach
// is enlarged, band by band over several threads, so the scratch memory
// stays small whatever the picture's size. Returns that part.
Rect CommitSmoothed(Bitmap& picture, const SmoothedFigure& figure, float weight);
