#include "view/EdgeHandleControl.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

EdgeHandleControl::EdgeHandleControl(EdgeHandleKind kind, QWidget* parent) : PointerWidget(parent), kind_(kind) {
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  switch (kind) {
    case EdgeHandleKind::Right: setCursor(Qt::SizeHorCursor); break;
    case EdgeHandleKind::Bottom: setCursor(Qt::SizeVerCursor); break;
    case EdgeHandleKind::Corner: setCursor(Qt::SizeAllCursor); break;
  }
}

void EdgeHandleControl::SetGlyph(int index) {
  glyph_ = index & 3;
  update();
}

void EdgeHandleControl::paintEvent(QPaintEvent* event) {
  QPainter g(this);
  const QColor face(112, 112, 128), grip(0, 0, 128);
  g.fillRect(event->rect(), face);
  if (kind_ != EdgeHandleKind::Corner) {
    // A grip in the middle of the edge.
    const bool right = kind_ == EdgeHandleKind::Right;
    const int length = right ? height() : width();
    const int from = std::max(0, length / 2 - 6);
    const QRect mark = right ? QRect(1, from, 3, std::min(12, length)) : QRect(from, 1, std::min(12, length), 3);
    g.fillRect(mark.intersected(event->rect()), grip);
    return;
  }
  // A frame, and the corner that stays put filled.
  g.fillRect(rect(), QColor(236, 236, 236));
  g.setPen(QColor(64, 64, 64));
  g.drawRect(rect().adjusted(0, 0, -1, -1));
  const bool left = (glyph_ & 1) == 0, top = (glyph_ & 2) == 0;
  g.fillRect(QRect(left ? 1 : width() - 5, top ? 1 : height() - 5, 4, 4), grip);
}

// The second press of a double click is the double click alone: it starts
// no drag.
void EdgeHandleControl::mouseDoubleClickEvent(QMouseEvent* event) { emit doubleClicked(event); }
