#include "platform/Cursors.h"

#include <QImageReader>
#include <QMap>
#include <QPainter>

// The resources sit in a static library: nothing else would pull them in.
static bool LoadPlatformPictures() {
  Q_INIT_RESOURCE(platform);
  return true;
}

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

// The start picture, a resource of the executable. Read by the built-in
// PNG reader directly: given a file name alone, the toolkit would first ask
// every picture format plug-in about it.
QPixmap SplashPicture() {
  static const bool loaded = LoadPlatformPictures();
  (void)loaded;
  QImageReader reader(QStringLiteral(":/platform/pictures/splash.png"), "png");
  reader.setAutoDetectImageFormat(false);
  return QPixmap::fromImage(reader.read());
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
