/*
 * Both public functions share one routine, which makes a pixmap of the scaled size, marks its
 * density and lets the callback draw in unscaled pixels.
 */
#include "platform/PaintedIcon.h"

#include <QGuiApplication>
#include <QPainter>
#include <cmath>

namespace {
// 1 and 2, and the screen's own where it is another (1.5, 3).
QList<qreal> Densities() {
  QList<qreal> densities{1.0, 2.0};
  const qreal screen = qApp ? qApp->devicePixelRatio() : 1.0;
  if (!densities.contains(screen)) densities.append(screen);
  return densities;
}

QPixmap PaintAt(QSize size, qreal density, const std::function<void(QPainter&)>& paint, const QColor& background) {
  // Rounded up so that a fraction keeps its last pixel: 15 at density 1.5 gives 23, not 22.
  QPixmap p(QSize(int(std::ceil(size.width() * density)), int(std::ceil(size.height() * density))));
  // Set before the painter opens, so that the painter scales the callback's coordinates.
  p.setDevicePixelRatio(density);
  p.fill(background);
  QPainter g(&p);
  paint(g);
  return p;
}
}  // namespace

QIcon PaintedIcon(QSize size, const std::function<void(QPainter&)>& paint) {
  QIcon icon;
  for (qreal d : Densities()) icon.addPixmap(PaintAt(size, d, paint, Qt::transparent));
  return icon;
}

QPixmap PaintedPicture(QSize size, const std::function<void(QPainter&)>& paint, const QColor& background) {
  return PaintAt(size, qApp ? qApp->devicePixelRatio() : 1.0, paint, background);
}
