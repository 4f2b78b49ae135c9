#pragma once
// Internals shared by the figure files: a canvas wrapper that keeps the box
// of every point it is handed, and the figure families.
#include <QPoint>
#include <vector>

#include "drawing/engine/FigureGeometry.h"

namespace drawing_detail {

// With `dry` set nothing is drawn: only the box and the texts are found.
// Points are in figure coordinates; the canvas gets them less `origin`.
struct Drawer {
  Canvas& c;
  bool dry = false;
  QPoint origin;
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
  int X(int x) const { return x - origin.x(); }
  int Y(int y) const { return y - origin.y(); }
  QPoint P(QPoint p) const { return p - origin; }
  std::vector<QPoint> P(std::vector<QPoint> points) const {
    for (QPoint& p : points) p -= origin;
    return points;
  }
  void Line(QPoint from, QPoint to) {
    Add(from);
    Add(to);
    if (dry) return;
    c.MoveTo(X(from.x()), Y(from.y()));
    c.LineTo(X(to.x()), Y(to.y()));
  }
  void Polygon(const std::vector<QPoint>& points) {
    for (QPoint p : points) Add(p);
    if (!dry) c.Polygon(P(points));
  }
  void Polyline(const std::vector<QPoint>& points) {
    for (QPoint p : points) Add(p);
    if (!dry) c.Polyline(P(points));
  }
  void Ellipse(int l, int t, int r, int b) {
    Box(l, t, r, b);
    if (!dry) c.Ellipse(X(l), Y(t), X(r), Y(b));
  }
  void Rectangle(int l, int t, int r, int b) {
    Box(l, t, r, b);
    if (!dry) c.Rectangle(X(l), Y(t), X(r), Y(b));
  }
  void RoundRect(int l, int t, int r, int b, int w, int h) {
    Box(l, t, r, b);
    if (!dry) c.RoundRect(X(l), Y(t), X(r), Y(b), w, h);
  }
  // Arc, pie and chord on the box, counter-clockwise from p1 to p2.
  void Curve(ArcKind kind, int l, int t, int r, int b, QPoint p1, QPoint p2) {
    Box(l, t, r, b);
    if (dry) return;
    p1 = P(p1);
    p2 = P(p2);
    if (kind == ArcKind::Sector)
      c.Pie(X(l), Y(t), X(r), Y(b), p1.x(), p1.y(), p2.x(), p2.y());
    else if (kind == ArcKind::Segment)
      c.Chord(X(l), Y(t), X(r), Y(b), p1.x(), p1.y(), p2.x(), p2.y());
    else
      c.Arc(X(l), Y(t), X(r), Y(b), p1.x(), p1.y(), p2.x(), p2.y());
  }
  void Frame3D(const Rect& r, Colour topLeft, Colour bottomRight, int width) {
    Box(r.left, r.top, r.right, r.bottom);
    if (!dry) c.Frame3D(r.Translated(-origin.x(), -origin.y()), topLeft, bottomRight, width);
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
