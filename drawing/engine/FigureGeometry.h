#pragma once
#include <QPoint>
#include <QSize>
#include <vector>

#include "picture/Canvas.h"
#include "picture/Rect.h"

// The figures a drag can draw. The tool buttons choose one through
// ChooseFigure; each kind has its own geometry in DrawFigureOn.
enum class FigureKind {
  None,       // the brush tool: the renderer draws nothing
  Line,       // the straight line and the curve tools
  Arrow,
  Arc,        // arc, sector, segment, circle
  Polygon,    // regular polygons, stars, assembled rhombi
  Rectangle,  // the rectangle and gradient tools
  Ellipse,
  RoundRect,
};

// figureFamily: 0 line-like tools, 1 rectangle and gradient, 2 ellipse,
// 3 rounded rectangle. Within family 0 the arc, arrow and polygon buttons
// are asked in that order; anything else is the straight line.
FigureKind ChooseFigure(int figureFamily, bool brushDown, bool arcDown, bool arrowDown, bool polyDown);

// What a figure needs besides its two points. Kinds whose own geometry is
// not built yet draw the plain figure of their family: the arrow, the arc
// family and the regular polygons a straight line, the rounded rectangle a
// rectangle.
struct FigureOptions {
  FigureKind kind = FigureKind::Line;
  // The polygon tool's "Набор" with its buttons b1, b3 and b4 (b2 is always down).
  bool polygonSet = false;
  bool b1 = false, b3 = false, b4 = false;
};

// Draws the figure from `start` to `end` with the canvas's pen and brush as
// the caller set them (the pen mode included).
void DrawFigureOn(Canvas& canvas, const FigureOptions& o, QPoint end, QPoint start);

// The part of the target a figure from `start` to `end` can touch, with room
// for a pen of `penWidth` (its caps and mitred corners), clipped to the
// target's size. Kinds whose extent is not known here give the whole target.
Rect FigureDirtyRect(const FigureOptions& o, QPoint end, QPoint start, int penWidth, QSize target);

// The dirty rectangle of one straight segment (the curve's pieces).
Rect SegmentDirtyRect(QPoint from, QPoint to, int penWidth, QSize target);

// The same as a set of small rectangles that hugs an outline: a line or an
// unfilled rectangle's edges become bands along them, so that the live figure
// repaints only the pixels near its outline. `filled` says the brush paints
// the inside; `mitred` that the pen's joins are mitred (they reach further
// out than round or bevelled ones). The rectangles may overlap; their union
// covers every pixel the figure can touch.
std::vector<Rect> FigureDirtyRegion(const FigureOptions& o, QPoint end, QPoint start, int penWidth, bool filled,
                                    QSize target, bool mitred = true);
