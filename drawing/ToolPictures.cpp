/*
 * Draws each button picture as vector figures on a 20 x 20 square. PaintDrawingPicture picks the
 * figure's function from a table indexed by the enum, prepares the painter, and restores it
 * afterwards. The functions therefore change pen and brush freely, but they rely on starting with
 * antialiasing on and no brush.
 */
#include "drawing/ToolPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// The figures' outline: black, a pixel and a half wide at 20 x 20.
QPen Outline(qreal width = 1.5) { return QPen(Qt::black, width); }

// A filled figure's edge: one pixel, half inside it.
QPen Edge() { return QPen(Qt::black, 1); }

void Curve(QPainter& g) {
  g.setPen(Outline());
  QPainterPath path(QPointF(2, 15));
  path.cubicTo(QPointF(3.5, 9.25), QPointF(5.4, 8.25), QPointF(8.95, 10.5));
  path.cubicTo(QPointF(14.5, 13.2), QPointF(15.55, 10.05), QPointF(18.05, 4.05));
  g.drawPath(path);
}

void Line(QPainter& g) {
  g.setPen(Outline());
  g.drawLine(QPointF(3, 17), QPointF(17, 3));
}

void Arrow(QPainter& g) {
  g.setPen(Outline());
  g.drawLine(QPointF(3, 17), QPointF(16, 4));
  QPen head = Outline();
  // A pen's default join is bevelled, which would cut off the arrow's tip at (16, 4).
  head.setJoinStyle(Qt::MiterJoin);
  g.setPen(head);
  g.drawPolyline(QPolygonF({QPointF(10, 5), QPointF(16, 4), QPointF(15, 10)}));
}

void Arc(QPainter& g) {
  g.setPen(Outline());
  // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock, so the
  // bottom right quarter stays open.
  g.drawArc(QRectF(3, 3, 14, 14), 0, 270 * 16);
}

void RoundRect(QPainter& g) {
  g.setPen(Outline());
  g.drawRoundedRect(QRectF(3, 5, 14, 10), 4, 4);
}

void Rectangle(QPainter& g) {
  g.setPen(Outline());
  g.drawRect(QRectF(3, 5, 14, 10));
}

void Ellipse(QPainter& g) {
  g.setPen(Outline());
  g.drawEllipse(QRectF(2, 4, 16, 12));
}

void Star(QPainter& g) {
  g.setPen(Outline());
  QPolygonF star;
  const QPointF centre(10, 10.5);
  for (int i = 0; i < 10; ++i) {
    // Even corners are tips, odd ones notches. The cosine is negated because y grows downwards: i
    // = 0 gives the top tip (10, 2.5), i = 5 the bottom notch (10, 14).
    const qreal radius = i % 2 ? 3.5 : 8;
    const qreal angle = qDegreesToRadians(36.0 * i);
    star << centre + QPointF(radius * std::sin(angle), -radius * std::cos(angle));
  }
  g.drawPolygon(star);
}

void Gradient(QPainter& g) {
  // The ramp spans the same x range as the rectangle below, 2 to 18, so both end colours are
  // reached exactly at its edges.
  QLinearGradient ramp(QPointF(2, 0), QPointF(18, 0));
  ramp.setColorAt(0, Qt::black);
  ramp.setColorAt(1, Qt::white);
  g.setPen(Edge());
  g.setBrush(ramp);
  g.drawRect(QRectF(2, 5, 16, 10));
}

void Fill(QPainter& g) {
  g.setPen(Edge());
  // The tipped pail.
  g.setBrush(QColor(0xe6, 0xe6, 0xe6));
  g.drawPolygon(QPolygonF({QPointF(12, 4), QPointF(17, 11), QPointF(11, 16), QPointF(6, 8)}));
  // The drop of paint.
  g.setBrush(QColor(0x28, 0x6e, 0xdc));
  g.drawEllipse(QPointF(4, 14), 2, 3);
}

void Brush(QPainter& g) {
  g.setPen(Edge());
  g.setBrush(QColor(0x96, 0x5a, 0x28));
  g.drawRect(QRectF(12, 2, 4, 9));
  g.setBrush(Qt::black);
  g.drawPolygon(QPolygonF({QPointF(11, 11), QPointF(17, 11), QPointF(15, 17), QPointF(12, 17.5), QPointF(9, 18),
                           QPointF(9.5, 16.25)}));
}

void Stencil(QPainter& g) {
  g.setPen(Outline(1.1));
  g.drawEllipse(QPointF(9.75, 10.15), 6.5, 6.5);
  // Without a pen the eyes keep their radius of 1.15; an outline would enlarge them.
  g.setPen(Qt::NoPen);
  g.setBrush(Qt::black);
  g.drawEllipse(QPointF(7.5, 8), 1.15, 1.15);
  g.drawEllipse(QPointF(12.15, 8), 1.15, 1.15);
  // drawPath also fills an open path, so a brush left black would turn the smile into a solid
  // shape.
  g.setBrush(Qt::NoBrush);
  g.setPen(Outline(1.1));
  QPainterPath smile(QPointF(6.3, 12.4));
  smile.cubicTo(QPointF(7.6, 14.95), QPointF(12, 15), QPointF(13.5, 12.25));
  g.drawPath(smile);
}

void ReRenderFigure(QPainter& g) {
  g.setPen(Edge());
  g.setBrush(QColor(0xc8, 0xdc, 0xff));
  g.drawRect(QRectF(3, 4, 10, 8));
  g.setBrush(QColor(0xff, 0xdc, 0xa0));
  g.drawEllipse(QPointF(12.5, 12.5), 4.5, 4.5);
}

void ReRenderSelection(QPainter& g) {
  QPen dashes = Edge();
  // Dash lengths count in pen widths: at width 1, four units drawn and two left out.
  dashes.setDashPattern({4, 2});
  g.setPen(dashes);
  g.drawRect(QRectF(3, 3, 14, 14));
}

void ReRenderPicture(QPainter& g) {
  g.setPen(Edge());
  g.setBrush(Qt::black);
  g.drawEllipse(QPointF(10, 10), 5, 5);
}

void ReRenderText(QPainter& g) {
  g.fillRect(QRectF(4.8, 3, 10.1, 2.3), Qt::black);
  g.fillRect(QRectF(8.45, 3, 2.83, 12), Qt::black);
}

// A square framed by a line of one pixel, on whole pixels at every density.
void FramedSquare(QPainter& g, const QRectF& outside, const QColor& inside) {
  g.fillRect(outside, Qt::black);
  g.fillRect(outside.adjusted(1, 1, -1, -1), inside);
}

void Copy(QPainter& g) {
  // The back sheet goes first, as the white one must cover their overlap.
  FramedSquare(g, QRectF(2, 2, 11, 12), QColor(0xe1, 0xe1, 0xe1));
  FramedSquare(g, QRectF(7, 6, 11, 12), Qt::white);
}

}  // namespace

void PaintDrawingPicture(QPainter& g, DrawingPicture picture) {
  using Paint = void (*)(QPainter&);
  // The entries must follow the enum's order, since its value is the index.
  static constexpr Paint kPaint[kDrawingPictureCount] = {
      Curve, Line, Arrow, Arc, RoundRect, Rectangle, Ellipse, Star, Gradient, Fill, Brush, Stencil,
      ReRenderFigure, ReRenderSelection, ReRenderPicture, ReRenderText, Copy};
  const int index = int(picture);
  // An enum value cast from an arbitrary integer may lie outside the table; nothing is painted
  // then.
  if (index < 0 || index >= kDrawingPictureCount) return;
  g.save();
  g.setRenderHint(QPainter::Antialiasing, true);
  g.setBrush(Qt::NoBrush);
  kPaint[index](g);
  g.restore();
}
