// The figures that take their direction from the line between the two
// points: the arc family, the arrow, the regular polygons and the stars.
// The rounded constants (3.14, 1.57, 6.283 ...) and the single or double
// precision of each computation are part of the figures' look: the vertices
// land on the same pixels as they always did.
#include <cmath>
#include <cstdlib>

#include "drawing/engine/FigureParts.h"

namespace drawing_detail {

void DrawArcFamily(Drawer& d, const FigureOptions& o, QPoint e, QPoint s) {
  const int sx = s.x(), sy = s.y(), ex = e.x(), ey = e.y();
  const int dx = ex - sx, dy = ey - sy;
  const int r = int(std::sqrt(double(dx) * dx + double(dy) * dy));
  const float fr = float(r);
  // The direction of E seen from S, counter-clockwise as on paper.
  const float phi = std::abs(dx) > std::abs(dy) ? 3.14f - std::atan2(float(sy - ey), float(sx - ex))
                                                : std::atan2(float(sx - ex), float(sy - ey)) + 1.57f;
  const float half = float(o.arcOpening) / 114.0f;
  const QPoint p1(sx + int(std::ceil(fr * std::cos(phi - half))), sy - int(std::ceil(fr * std::sin(phi - half))));
  const QPoint p2(sx + int(std::ceil(fr * std::cos(phi + half))), sy - int(std::ceil(fr * std::sin(phi + half))));
  if (o.arcKind == ArcKind::Circle) {
    d.Ellipse(sx - r, sy - r, sx + r, sy + r);
    if (o.divide && o.sectors > 0) {
      // Spokes from the centre, the first one to E (screen direction).
      const float theta = std::abs(dx) > std::abs(dy)
                              ? std::atan2(float(sy - ey), float(sx - ex)) + 3.1416f
                              : 1.5708f - (std::atan2(float(sx - ex), float(sy - ey)) + 3.1416f);
      for (int i = 0; i < o.sectors; ++i) {
        const float a = theta + float(i) * 6.28315f / float(o.sectors);
        d.Line(s, QPoint(int(float(sx) + fr * std::cos(a) + 0.5f), int(float(sy) + fr * std::sin(a) + 0.5f)));
      }
    }
  } else {
    d.Curve(o.arcKind, sx - r, sy - r, sx + r, sy + r, p1, p2);
  }
  if (o.arcCentre) d.CentreMark(s);
  d.out.status = o.arcKind == ArcKind::Circle ? QString::asprintf("R=%.0f", double(r))
                                              : QString::asprintf("R=%.0f a=%.0f", double(r), double(phi * 57.3f));
}

void DrawArrow(Drawer& d, const FigureOptions& o, QPoint e, QPoint s) {
  const double sx = s.x(), sy = s.y(), ex = e.x(), ey = e.y();
  const double dx = ex - sx, dy = ey - sy;
  d.Line(s, e);
  if (std::sqrt(dx * dx + dy * dy) <= 9) return;  // too short for a head
  const double a = o.enlarged ? double(int(o.arrowLength * 2.4)) : double(o.arrowLength);
  const double beta = o.arrowAngle / 57.0;
  double p, q, n;
  if (std::abs(dx) > std::abs(dy)) {
    const double alpha = std::atan2(sy - ey, sx - ex);  // from E back to S
    p = alpha - beta;
    q = 1.57 - beta - alpha;
    n = alpha;
  } else {
    const double gamma = std::atan2(sx - ex, sy - ey);
    p = 1.57 - beta - gamma;
    q = gamma - beta;
    n = 1.57 - gamma;
  }
  const QPoint b(RoundUp(ex + a * std::cos(p)), RoundUp(ey + a * std::sin(p)));
  const QPoint dd(RoundUp(ex + a * std::sin(q)), RoundUp(ey + a * std::cos(q)));
  const QPoint m(RoundUp(ex + a / 2 * std::cos(n)), RoundUp(ey + a / 2 * std::sin(n)));
  if (o.arrowKind == 0) {
    d.Polyline({b, e, dd});
    return;
  }
  // A closed head is filled with the line colour unless "Цветная" gives it
  // the fill brush.
  if (!o.arrowColoured && !d.dry) {
    d.c.brush.colour = o.lineColour;
    if (d.c.brush.style == BrushStyle::bsClear) d.c.brush.style = BrushStyle::bsSolid;
  }
  if (o.arrowKind == 1)
    d.Polygon({e, b, m, dd});
  else
    d.Polygon({e, b, dd});
}

void DrawRegularPolygon(Drawer& d, const FigureOptions& o, QPoint e, QPoint s) {
  const int sx = s.x(), sy = s.y(), ex = e.x(), ey = e.y();
  const int dx = ex - sx, dy = ey - sy;
  const int n = std::max(1, o.corners);
  const int r = int(std::sqrt(double(dx) * dx + double(dy) * dy));
  const float fr = float(r);
  const float thetaA = std::atan2(float(sy - ey), float(sx - ex)) + 3.14f;
  const float thetaB = std::atan2(float(sx - ex), float(sy - ey)) + 3.14f;
  const bool alongX = std::abs(dx) > std::abs(dy);
  if (!o.star) {
    const float base = alongX ? thetaA : 1.57f - thetaB;
    std::vector<QPoint> v;
    for (int i = 0; i < n; ++i) {
      const float a = base + float(i) * 6.283f / float(n);
      v.emplace_back(int(float(sx) + fr * std::cos(a)), int(float(sy) + fr * std::sin(a)));
    }
    d.Polygon(v);
    if (o.polygonCentre) d.CentreMark(s);
    d.out.status = QString::asprintf("R=%.0f", double(r));
    return;
  }
  const float base = alongX ? thetaA : 1.5708f - thetaB;
  std::vector<QPoint> v;
  int inner = r;
  if (o.starRegular) {
    // Every floor(n/2)-th corner joined: a pentagram for 5, folded for even n.
    for (int k = 0; k < n; ++k) {
      const float a = base + float((k + 1) * (n / 2)) * 6.28315f / float(n);
      v.emplace_back(RoundUp(sx + fr * std::cos(a)), RoundUp(sy + fr * std::sin(a)));
    }
  } else {
    const int c = r - (o.starShape * r) / 100;
    inner = r - c;
    const int m = 2 * n;
    for (int k = 0; k < m; ++k) {
      const float radius = float(k % 2 == 0 ? r : inner);
      const float a = base + float(k) * 6.28315f / float(m);
      v.emplace_back(RoundUp(sx + radius * std::cos(a)), RoundUp(sy + radius * std::sin(a)));
    }
  }
  d.Polygon(v);
  d.out.status = QString::asprintf("R=%.0f", double(inner));
}

}  // namespace drawing_detail
