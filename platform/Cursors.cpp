#include "platform/Cursors.h"

#include <QFont>
#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

QMap<int, QCursor>& Slots() {
  static QMap<int, QCursor> table;
  return table;
}

QPixmap Transparent(int w, int h) {
  QPixmap p(w, h);
  p.fill(Qt::transparent);
  return p;
}

// A fill bucket tipped to the left with paint running from its lip; the hot
// spot is the end of the paint.
QCursor FillCursor() {
  QPixmap p = Transparent(32, 32);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing, false);
  g.setPen(QPen(Qt::black, 1));
  QPolygon bucket({QPoint(9, 10), QPoint(19, 4), QPoint(27, 16), QPoint(17, 24)});
  g.setBrush(QColor(235, 235, 235));
  g.drawPolygon(bucket);
  g.setBrush(QColor(40, 110, 220));
  g.drawPolygon(QPolygon({QPoint(9, 10), QPoint(13, 8), QPoint(5, 12)}));
  g.drawLine(19, 4, 22, 1);
  g.drawLine(22, 1, 26, 7);
  g.setPen(QPen(QColor(40, 110, 220), 2));
  g.drawLine(5, 12, 2, 20);
  g.setPen(Qt::black);
  g.drawPoint(1, 21);
  return QCursor(p, 1, 21);
}

// A pipette from the top right to its tip at the bottom left.
QCursor DropCursor() {
  QPixmap p = Transparent(32, 32);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing, false);
  g.setPen(QPen(Qt::black, 1));
  g.setBrush(QColor(60, 60, 60));
  g.drawPolygon(QPolygon({QPoint(20, 4), QPoint(24, 0), QPoint(29, 3), QPoint(29, 7), QPoint(25, 11)}));
  g.setBrush(Qt::white);
  g.drawPolygon(QPolygon({QPoint(19, 8), QPoint(22, 11), QPoint(6, 27), QPoint(3, 28), QPoint(4, 25)}));
  g.drawLine(17, 6, 24, 13);
  g.drawPoint(1, 30);
  g.drawLine(2, 29, 3, 28);
  return QCursor(p, 1, 30);
}

// A thin cross with a hole at its centre, drawn twice (white under black) so
// that it shows on every colour.
QCursor CrossCursor() {
  QPixmap p = Transparent(32, 32);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing, false);
  for (int pass = 0; pass < 2; ++pass) {
    const int d = pass == 0 ? 1 : 0;
    g.setPen(pass == 0 ? Qt::white : Qt::black);
    g.drawLine(15 + d, 2, 15 + d, 12);
    g.drawLine(15 + d, 18, 15 + d, 28);
    g.drawLine(2, 15 + d, 12, 15 + d);
    g.drawLine(18, 15 + d, 28, 15 + d);
  }
  g.setPen(Qt::black);
  g.drawPoint(15, 15);
  return QCursor(p, 15, 15);
}

QPixmap SplashPicture() {
  QPixmap p(263, 283);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing, true);
  QLinearGradient back(0, 0, 0, 283);
  back.setColorAt(0, QColor(32, 58, 112));
  back.setColorAt(1, QColor(10, 20, 48));
  g.setPen(QPen(QColor(200, 210, 235), 2));
  g.setBrush(back);
  g.drawRoundedRect(QRectF(1, 1, 261, 281), 18, 18);
  // A palette with its paint wells.
  QPainterPath palette;
  palette.addEllipse(QRectF(46, 40, 170, 120));
  QPainterPath hole;
  hole.addEllipse(QRectF(150, 112, 26, 20));
  g.setPen(QPen(QColor(90, 60, 30), 2));
  g.setBrush(QColor(222, 190, 140));
  g.drawPath(palette.subtracted(hole));
  const QColor wells[] = {QColor(220, 40, 40), QColor(250, 200, 30), QColor(40, 170, 70),
                          QColor(40, 110, 220), QColor(150, 60, 190), QColor(250, 250, 250)};
  const QPointF at[] = {{80, 78}, {112, 60}, {150, 62}, {184, 82}, {92, 118}, {124, 132}};
  for (int i = 0; i < 6; ++i) {
    QRadialGradient r(at[i] - QPointF(3, 3), 14);
    r.setColorAt(0, wells[i].lighter(150));
    r.setColorAt(1, wells[i]);
    g.setPen(QPen(wells[i].darker(150), 1));
    g.setBrush(r);
    g.drawEllipse(at[i], 12, 10);
  }
  // A brush across the palette.
  g.setPen(QPen(QColor(120, 70, 30), 7, Qt::SolidLine, Qt::RoundCap));
  g.drawLine(QPointF(70, 175), QPointF(200, 40));
  g.setPen(QPen(QColor(200, 200, 210), 8, Qt::SolidLine, Qt::FlatCap));
  g.drawLine(QPointF(196, 44), QPointF(206, 34));
  g.setPen(QPen(QColor(220, 40, 40), 6, Qt::SolidLine, Qt::RoundCap));
  g.drawLine(QPointF(206, 34), QPointF(214, 26));
  // The name.
  QFont title(QStringLiteral("DejaVu Sans"), 20, QFont::Bold);
  g.setFont(title);
  g.setPen(QColor(255, 255, 255));
  g.drawText(QRectF(0, 186, 263, 36), Qt::AlignCenter, QStringLiteral("KORVELIN"));
  QFont small(QStringLiteral("DejaVu Sans"), 9);
  g.setFont(small);
  g.setPen(QColor(190, 205, 235));
  g.drawText(QRectF(0, 222, 263, 20), Qt::AlignCenter, QStringLiteral("Vostrela's picture editor"));
  g.drawText(QRectF(0, 244, 263, 20), Qt::AlignCenter, QStringLiteral("версия 3"));
  return p;
}

}  // namespace

QCursor CursorSlot(int slot) {
  switch (slot) {
    case crDefault: return QCursor(Qt::ArrowCursor);
    case crCross: return QCursor(Qt::CrossCursor);
    case crDrag: return QCursor(Qt::DragMoveCursor);
    case crSizeAll: return QCursor(Qt::SizeAllCursor);
    default: break;
  }
  auto it = Slots().find(slot);
  return it == Slots().end() ? QCursor(Qt::ArrowCursor) : *it;
}

void SetCursorSlot(int slot, const QCursor& cursor) { Slots()[slot] = cursor; }

QCursor LoadCursorResource(const QString& name) {
  if (name == QLatin1String("FILL")) return FillCursor();
  if (name == QLatin1String("DROP")) return DropCursor();
  if (name == QLatin1String("CROSS")) return CrossCursor();
  return QCursor(Qt::ArrowCursor);
}

QPixmap ResourcePicture(const QString& name) {
  if (name == QLatin1String("SPLASH")) return SplashPicture();
  return QPixmap();
}
