#pragma once
#include <QPoint>
#include <QSize>
#include <QString>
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

// The arc tool's figures ("Фигура").
enum class ArcKind { Arc, Sector, Segment, Circle };

// What a figure needs besides its two points: the options of its tool page
// as they stand when it is drawn.
struct FigureOptions {
  FigureKind kind = FigureKind::Line;
  QSize target;           // the target picture's size ("Полоса" spans it)
  QPoint origin;          // where the target's top-left pixel lies (a part of the target)
  bool enlarged = false;  // drawn on the enlarged picture of the smoothed rendering
  Colour lineColour = 0;  // the swatch's pen colour (arrow heads)
  Colour fillColour = 0xFFFFFF;  // the swatch's brush colour (the 3D bevel)

  bool endDot = false;  // line: "С точкой"

  int arrowLength = 10;  // "Величина стрелки"
  int arrowAngle = 30;   // "Угол раствора", degrees
  int arrowKind = 0;     // "Вид стрелки": 0 open, 1 notched, 2 triangle
  bool arrowColoured = false;  // "Цветная": the head takes the fill brush

  ArcKind arcKind = ArcKind::Arc;
  int arcOpening = 90;  // "Угол раствора", degrees
  bool arcCentre = false;
  bool divide = false;  // "Разбить" (the circle only)
  int sectors = 8;

  int roundPercent = 50;       // "Процент скругления"
  bool roundByCircle = false;  // eq

  bool stripe = false;     // "Полоса"
  bool checkered = false;  // "Клетка"
  bool cellsX = true, cellsY = true;
  int cellDX = 10, cellDY = 10;
  bool d3 = false;
  int d3Depth = 2;
  bool d3Round = false;          // "Скруглить"
  bool lightBottomRight = false; // "Освещение": "Снизу-справа"

  bool fromCentre = false;     // ellipse: "Из центра"
  bool ellipseCentre = false;  // ellipse: "Центр"

  // The polygon tool's "Набор" with its buttons b1, b3 and b4 (b2 is always down).
  bool polygonSet = false;
  bool b1 = false, b3 = false, b4 = false;
  int corners = 5;
  bool star = false;
  int starShape = 50;          // "Форма"
  bool starRegular = false;    // "Правильная"
  bool polygonCentre = false;
};

// What one drawing of a figure leaves besides pixels.
struct FigureDrawn {
  Rect bounds;     // the box of every point handed to the canvas (the pen reaches further)
  QString status;  // the text of status panel 2 ("R=50"), empty for none
  bool cells = false;    // a checkered rectangle: the cell label is shown
  QPoint cellOrigin;     // where the label goes when it was hidden
  QString cellText;      // "4 X 3": columns and rows
};

// Draws the figure from `start` to `end` with the canvas's pen and brush as
// the caller set them (the pen mode included). The canvas's pen and brush
// are as they were when it returns.
FigureDrawn DrawFigureOn(Canvas& canvas, const FigureOptions& o, QPoint end, QPoint start);

// The part of the target a figure from `start` to `end` can touch, with room
// for a pen of `penWidth` (its caps and mitred corners), clipped to the
// target's size. Kinds whose extent is not known here give the whole target.
Rect FigureDirtyRect(const FigureOptions& o, QPoint end, QPoint start, int penWidth, QSize target);

// The dirty rectangle of one straight segment (the curve's pieces).
Rect SegmentDirtyRect(QPoint from, QPoint to, int penWidth, QSize target);

// The rectangle a drawing with the given point box can touch.
Rect DrawnDirtyRect(const Rect& bounds, int penWidth, QSize target);

// The same as a set of small rectangles that hugs an outline: a line or an
// unfilled plain rectangle's edges become bands along them, so that the live
// figure repaints only the pixels near its outline. `filled` says the brush
// paints the inside; `mitred` that the pen's joins are mitred (they reach
// further out than round or bevelled ones). The rectangles may overlap; their
// union covers every pixel the figure can touch. Other kinds give one
// rectangle (FigureDirtyRect).
std::vector<Rect> FigureDirtyRegion(const FigureOptions& o, QPoint end, QPoint start, int penWidth, bool filled,
                                    QSize target, bool mitred = true);
