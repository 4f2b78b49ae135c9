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
