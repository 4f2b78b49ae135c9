#pragma once
// Internals shared by the figure files: a canvas wrapper that keeps the box
// of every point it is handed, and the figure families.
#include <QPoint>
#include <vector>

#include "drawing/engine/FigureGeometry.h"

namespace drawing_detail {

// With `dry` set nothing is drawn: only the box and the texts are found.
struct Drawer {
  Canvas& c;
  bool dry = false;
  FigureDrawn out;

  void Add(int x, int y) {
    const Rect p{x, y, x + 1, y + 1};
    out.bounds = out.bounds.IsEmpty() ? p : out.bounds.United(p);
  }
  void Add(QPoint p) { Add(p.x(), p.y()); }
  void Box(int l, int t, int r, int b) {
    Add(l, t);
    Add(r, b);
  }
  void Line(QPoint from, QPoint to) {
    Add(from);
    Add(to);
    if (dry) return;
    c.MoveTo(from.x(), from.y());
    c.LineTo(to.x(), to.y());
  }
  void Polygon(const std::vector<QPoint>& points) {
    for (QPoint p : points) Add(p);
    if (!dry) c.Polygon(points);
  }
  void Polyline(const std::vector<QPoint>& points) {
    for (QPoint p : points) Add(p);
    if (!dry) c.Polyline(points);
  }
  void Ellipse(int l, int t, int r, int b) {
    Box(l, t, r, b);
    if (!dry) c.Ellipse(l, t, r, b);
  }
  void Rectangle(int l, int t, int r, int b) {
    Box(l, t, r, b);
    if (!dry) c.Rectangle(l, t, r, b);
  }
  void RoundRect(int l, int t, int r, int b, int w, int h) {
    Box(l, t, r, b);
    if (!dry) c.RoundRect(l, t, r, b, w, h);
  }
  // Arc, pie and chord on the box, counter-clockwise from p1 to p2.
  void Curve(ArcKind kind, int l, int t, int r, int b, QPoint p1, QPoint p2) {
    Box(l, t, r, b);
    if (dry) return;
    if (kind == ArcKind::Sector)
      c.Pie(l, t, r, b, p1.x(), p1.y(), p2.x(), p2.y());
    else if (kind == ArcKind::Segment)
      c.Chord(l, t, r, b, p1.x(), p1.y(), p2.x(), p2.y());
    else
      c.Arc(l, t, r, b, p1.x(), p1.y(), p2.x(), p2.y());
  }
  void Frame3D(const Rect& r, Colour topLeft, Colour bottomRight, int width) {
    Box(r.left, r.top, r.right, r.bottom);
    if (!dry) c.Frame3D(r, topLeft, bottomRight, width);
  }
  // The centre mark: a tiny ellipse inverted by the dash-dot pen of the
  // rubber band, whatever the figure's pen; the figure's pen comes back.
  void CentreMark(QPoint s);
};

void DrawArcFamily(Drawer& d, const FigureOptions& o, QPoint e, QPoint s);
void DrawArrow(Drawer& d, const FigureOptions& o, QPoint e, QPoint s);
void DrawRegularPolygon(Drawer& d, const FigureOptions& o, QPoint e, QPoint s);
void DrawRectangleFigure(Drawer& d, const FigureOptions& o, QPoint e, QPoint s);

// The box and texts of a figure, nothing drawn.
FigureDrawn FigureExtent(const FigureOptions& o, QPoint end, QPoint start);

// Rounds up as the figures do: adds 0.5 and truncates toward zero.
inline int RoundUp(double v) { return int(v + 0.5); }

}  // namespace drawing_detail
