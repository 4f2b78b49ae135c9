/*
 * Paints the pictures of the attribute bar in code, so none of them is loaded from an image file
 * here. The icon functions hand PaintedIcon a size and a drawing function whose coordinates are
 * laid out for that size, while the width handle is painted straight onto a pixmap. The line type
 * and fill type pictures are chosen by index, and SetUpAttributes stores the same index as the
 * data of the menu items it makes for line types and plain fills. The functions keep no state
 * between calls.
 */
#include "attributes/AttributeIcons.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/Controls.h"
#include "platform/PaintedIcon.h"

namespace {

// The drawings below use literal coordinates laid out for 20 pixels, so changing this alone moves
// the edge, not the shapes.
constexpr int kSide = 20;

QSize Side() { return {kSide, kSide}; }

}  // namespace

QIcon LineTypeIcon(int picture) {
  // Dash lengths in pixels, as the one-pixel pens draw them.
  static const QList<QList<qreal>> kDashes = {
      {6, 2, 2, 2, 2, 2}, {6, 2, 2, 2}, {6, 3}, {2, 2}, {1, 1}, {}};
  return PaintedIcon(QSize(40, 12), [&](QPainter& g) {
    QPen pen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap);
    // value() gives an empty list for an index outside the table, so an unknown picture is drawn
    // as a solid line, like entry 5.
    const QList<qreal> dashes = kDashes.value(picture);
    if (!dashes.isEmpty()) {
      QList<qreal> inWidths;
      // Qt counts dash lengths in pen widths. The pen is 2 wide, so the pixel lengths 6, 3 become
      // 3, 1.5.
      for (qreal d : dashes) inWidths << d / 2;
      pen.setDashPattern(inWidths);
    }
    g.setPen(pen);
    g.drawLine(QPointF(1, 6), QPointF(39, 6));
  });
}

QIcon FillTypeIcon(int picture) {
  static const BrushStyle kStyles[] = {BrushStyle::bsDiagCross, BrushStyle::bsCross,    BrushStyle::bsBDiagonal,
                                       BrushStyle::bsFDiagonal, BrushStyle::bsVertical, BrushStyle::bsHorizontal,
                                       BrushStyle::bsSolid};
  return PaintedIcon(Side(), [&](QPainter& g) {
    g.setPen(QPen(Qt::black, 1));
    if (picture >= 0 && picture <= 6) {
      // The white ground shows wherever the brush set next leaves gaps.
      g.fillRect(QRect(2, 2, 16, 16), Qt::white);
      // The hatches as the picture gets them, laid from the icon's corner.
      g.setBrush(HatchBrush(kStyles[picture], picture == 6 ? QColor(90, 90, 90) : QColor(Qt::black)));
    } else {
      // A pattern fill: a small tiled picture.
      QPixmap tile(4, 4);
      tile.fill(QColor(255, 220, 120));
      QPainter t(&tile);
      t.fillRect(0, 0, 2, 2, QColor(200, 80, 40));
      t.fillRect(2, 2, 2, 2, QColor(200, 80, 40));
      g.setBrush(QBrush(tile));
    }
    // A one-pixel outline reaches one pixel past the given size: 15 from 2 covers pixels 2 to 17,
    // the same square as the 16 by 16 ground.
    g.drawRect(2, 2, 15, 15);
  });
}

QIcon JoinsIcon() {
  return PaintedIcon(Side(), [&](QPainter& g) {
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    QPainterPath path(QPointF(4, 16));
    path.lineTo(10, 5);
    path.lineTo(16, 16);
    g.drawPath(path);
  });
}

QIcon SwapIcon() {
  return PaintedIcon(Side(), [&](QPainter& g) {
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(QPen(Qt::black, 1.5));
    g.drawLine(4, 6, 16, 6);
    g.drawLine(12, 2, 16, 6);
    g.drawLine(12, 10, 16, 6);
    g.drawLine(4, 14, 16, 14);
    g.drawLine(4, 14, 8, 10);
    g.drawLine(4, 14, 8, 18);
  });
}

QIcon MixIcon() {
  return PaintedIcon(Side(), [&](QPainter& g) {
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(230, 40, 40));
    g.drawEllipse(2, 3, 10, 10);
    // Alpha 180 lets the red disc show through where the two overlap.
    g.setBrush(QColor(40, 60, 230, 180));
    g.drawEllipse(8, 7, 10, 10);
  });
}

QIcon PickerIcon() {
  return PaintedIcon(Side(), [&](QPainter& g) {
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(QPen(Qt::black, 1.2));
    g.setBrush(QColor(200, 200, 200));
    QPolygonF body;
    body << QPointF(3, 17) << QPointF(4, 13) << QPointF(12, 5) << QPointF(15, 8) << QPointF(7, 16);
    g.drawPolygon(body);
    g.setBrush(Qt::black);
    g.drawEllipse(QPointF(15, 5), 3, 3);
  });
}

QIcon ArrowIcon(bool pointsDown) {
  return PaintedIcon(QSize(12, 10), [&](QPainter& g) {
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::black);
    QPolygonF head;
    if (pointsDown)
      head << QPointF(1, 2) << QPointF(11, 2) << QPointF(6, 8);
    else
      head << QPointF(1, 8) << QPointF(11, 8) << QPointF(6, 2);
    g.drawPolygon(head);
  });
}

QPixmap WidthHandlePicture() {
  // A narrow grip with arrows up and down.
  QPixmap p(9, 22);
  p.fill(QColor(236, 233, 216));
  QPainter g(&p);
  g.setPen(QColor(128, 128, 128));
  // The outline covers pixels 0 to 8 and 0 to 21, the outermost ones of the 9 by 22 pixmap.
  g.drawRect(0, 0, 8, 21);
  g.setPen(Qt::NoPen);
  g.setBrush(Qt::black);
  g.drawPolygon(QPolygon({QPoint(2, 6), QPoint(7, 6), QPoint(4, 2)}));
  g.drawPolygon(QPolygon({QPoint(2, 15), QPoint(7, 15), QPoint(4, 19)}));
  return p;
}
