#pragma once
// The pictures of the drawing buttons as figures on a square of 20 x 20
// units: painted in the device pixels of any screen, they are the same
// pictures at every density, sharp at each.
class QPainter;

enum class DrawingPicture {
  // The tools, in palette order.
  Curve, Line, Arrow, Arc, RoundRect, Rectangle, Ellipse, Star, Gradient, Fill, Brush, Stencil,
  // The re-render button, one per kind of active object, and the copy button.
  ReRenderFigure, ReRenderSelection, ReRenderPicture, ReRenderText, Copy
};
constexpr int kDrawingPictureCount = int(DrawingPicture::Copy) + 1;
constexpr int kDrawingPictureSide = 20;

// Paints `picture` on the square (0, 0) to (20, 20) of `g`'s coordinates.
void PaintDrawingPicture(QPainter& g, DrawingPicture picture);
