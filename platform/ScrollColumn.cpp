#include "platform/ScrollColumn.h"

#include <QEvent>
#include <QScrollBar>
#include <algorithm>

ScrollColumn::ScrollColumn(QWidget* column, QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  // The panel's own background shows through.
  viewport()->setAutoFillBackground(false);
  column->setAutoFillBackground(false);
  setWidget(column);
  column->installEventFilter(this);
  FitWidth();
}

QSize ScrollColumn::sizeHint() const {
  const QWidget* column = widget();
  return {width(), column ? column->sizeHint().height() : 0};
}

// As low as one line of the column: the rest is reached by scrolling.
QSize ScrollColumn::minimumSizeHint() const {
  return {width(), verticalScrollBar()->minimumSizeHint().height() * 3};
}

void ScrollColumn::FitWidth() {
  QWidget* column = widget();
  if (!column) return;
  // The viewport's height does not follow the width (no bar across): no
  // back and forth.
  const bool scrolls = column->minimumSizeHint().height() > viewport()->height();
  const int bar = verticalScrollBar()->sizeHint().width();
  const int want = std::max(column->minimumWidth(), column->minimumSizeHint().width()) + (scrolls ? bar : 0);
  if (width() != want || minimumWidth() != want) setFixedWidth(want);
}

void ScrollColumn::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  FitWidth();
}

bool ScrollColumn::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget() && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)) FitWidth();
  return QScrollArea::eventFilter(watched, event);
}
