/*
 * Paints the toolbar pictures and the two extension arrows with plain painter calls, so no image
 * is loaded. ShellToolbarIcon sets up antialiasing and a thin dark pen, then one case per icon
 * draws its shapes from back to front, later ones covering earlier ones. ShellStyle answers for
 * the extension arrows and leaves other icons to the base style.
 */
#include "app/ShellIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "platform/PaintedIcon.h"
namespace {

// The shapes below use absolute coordinates within this square, so changing it resizes the canvas
// and moves the mirror axis without scaling the drawings.
constexpr int kSide = 22;
const QColor kInk(40, 40, 40);

// A sheet of paper with a folded corner.
void Sheet(QPainter& g, QRectF r) {
  // The outline uses the caller's pen; the white brush set here stays on the painter. For the New
  // icon the right edge is 4.5 + 13 = 17.5, so the fold runs from (12.5, 2.5) to (17.5, 7.5).
  QPainterPath page;
  page.moveTo(r.left(), r.top());
  page.lineTo(r.right() - 5, r.top());
  page.lineTo(r.right(), r.top() + 5);
  page.lineTo(r.right(), r.bottom());
  page.lineTo(r.left(), r.bottom());
  page.closeSubpath();
  g.setBrush(Qt::white);
  g.drawPath(page);
  g.drawPolyline(QPolygonF({QPointF(r.right() - 5, r.top()), QPointF(r.right() - 5, r.top() + 5),
                            QPointF(r.right(), r.top() + 5)}));
}

// A double chevron pointing right (or down): more items than fit.
QIcon Extension(bool down) {
  return PaintedIcon(QSize(16, 16), [&](QPainter& g) {
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(kInk, 1.5));
    // Together these map (x, y) to (16 - y, x): the tip (12, 8) lands on (8, 12). Without the
    // shift the turned arrow would fall left of the canvas.
    if (down) g.translate(16, 0), g.rotate(90);
    for (qreal x : {4.0, 8.0}) g.drawPolyline(QPolygonF({QPointF(x, 4), QPointF(x + 4, 8), QPointF(x, 12)}));
  });
}

// A bent arrow: pointing left for undo, mirrored for redo.
void BentArrow(QPainter& g, bool left) {
  if (!left) {
    // Maps x to 22 - x, so the arrow's tip moves from 2 to 20.
    g.translate(kSide, 0);
    g.scale(-1, 1);
  }
  QPainterPath bow;
  bow.moveTo(6, 9);
  bow.cubicTo(12, 3, 20, 7, 18, 17);
  // An open path would otherwise be filled with the current brush.
  g.setBrush(Qt::NoBrush);
  g.setPen(QPen(QColor(30, 90, 170), 2.5, Qt::SolidLine, Qt::RoundCap));
  g.drawPath(bow);
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(30, 90, 170));
  g.drawPolygon(QPolygonF({QPointF(2, 9), QPointF(9, 4), QPointF(9, 14)}));
}

}  // namespace

QIcon ShellToolbarIcon(ShellIcon which) {
  return PaintedIcon(QSize(kSide, kSide), [&](QPainter& g) {
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(kInk, 1));
    switch (which) {
      case ShellIcon::New:
        // Half coordinates centre the one-unit pen on a pixel, which keeps straight edges sharp
        // under antialiasing.
        Sheet(g, QRectF(4.5, 2.5, 13, 17));
        break;
      case ShellIcon::Open:
        g.setBrush(QColor(235, 190, 80));
        g.drawPolygon(QPolygonF({QPointF(2.5, 5.5), QPointF(8.5, 5.5), QPointF(10.5, 7.5), QPointF(19.5, 7.5),
                                 QPointF(19.5, 18.5), QPointF(2.5, 18.5)}));
        g.setBrush(QColor(250, 215, 120));
        g.drawPolygon(QPolygonF({QPointF(5.5, 10.5), QPointF(21.5, 10.5), QPointF(19.5, 18.5), QPointF(2.5, 18.5)}));
        break;
      case ShellIcon::Save:
        g.setBrush(QColor(60, 90, 160));
        g.drawRoundedRect(QRectF(2.5, 2.5, 17, 17), 2, 2);
        g.setBrush(Qt::white);
        g.drawRect(QRectF(5.5, 2.5, 11, 7));
        g.setBrush(QColor(200, 200, 200));
        g.drawRect(QRectF(6.5, 13.5, 9, 6));
        break;
      case ShellIcon::Cut:
        g.setPen(QPen(kInk, 1.5));
        g.drawLine(QPointF(6, 3), QPointF(15, 15));
        g.drawLine(QPointF(16, 3), QPointF(7, 15));
        // The blades end inside the rings, so the white fill hides their ends.
        g.setBrush(Qt::white);
        g.setPen(QPen(QColor(180, 30, 30), 2));
        g.drawEllipse(QPointF(6, 17), 3, 3);
        g.drawEllipse(QPointF(16, 17), 3, 3);
        break;
      case ShellIcon::Copy:
        Sheet(g, QRectF(2.5, 2.5, 11, 14));
        Sheet(g, QRectF(8.5, 6.5, 11, 14));
        break;
      case ShellIcon::Paste:
        g.setBrush(QColor(170, 120, 60));
        g.drawRoundedRect(QRectF(3.5, 3.5, 13, 16), 1.5, 1.5);
        g.setBrush(QColor(200, 200, 200));
        g.drawRect(QRectF(7.5, 1.5, 5, 4));
        Sheet(g, QRectF(9.5, 8.5, 10, 12));
        break;
      case ShellIcon::Undo:
        BentArrow(g, true);
        break;
      case ShellIcon::Redo:
        BentArrow(g, false);
        break;
    }
  });
}

QIcon ShellStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
  if (icon == SP_ToolBarHorizontalExtensionButton) return Extension(false);
  if (icon == SP_ToolBarVerticalExtensionButton) return Extension(true);
  return QProxyStyle::standardIcon(icon, option, widget);
}
