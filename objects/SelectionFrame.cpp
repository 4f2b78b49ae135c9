#include "objects/SelectionFrame.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

SelectionFrame::SelectionFrame(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_NoSystemBackground, true);
  setMouseTracking(true);
}

void SelectionFrame::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.setCompositionMode(QPainter::RasterOp_NotDestination);
  QPen pen(Qt::black, 1, Qt::DashDotLine);
  pen.setCosmetic(true);
  g.setPen(pen);
  g.setBrush(Qt::NoBrush);
  if (width() > 1 && height() > 1) g.drawRect(0, 0, width() - 1, height() - 1);
}

void SelectionFrame::mouseMoveEvent(QMouseEvent* event) { emit mouseMove(event); }

// Only the outline belongs to the frame: the pointer inside it reaches
// what lies below (the picture or the selection).
void SelectionFrame::resizeEvent(QResizeEvent*) {
  const QRect all = rect();
  setMask(all.width() > 2 && all.height() > 2 ? QRegion(all).subtracted(all.adjusted(1, 1, -1, -1)) : QRegion(all));
}
