#include "platform/ScrollColumn.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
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
  verticalScrollBar()->installEventFilter(this);
  if (QWidget* holder = verticalScrollBar()->parentWidget(); holder && holder != this) holder->installEventFilter(this);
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
  // The bar shows while the column is higher than the room it has; the
  // width does not change that height: no back and forth.
  const bool scrolls = verticalScrollBar()->isVisibleTo(this);
  const int bar = verticalScrollBar()->sizeHint().width();
  const int want = std::max(column->minimumWidth(), column->minimumSizeHint().width()) + (scrolls ? bar : 0);
  if (width() != want || minimumWidth() != want) setFixedWidth(want);
  // The panel holding the column takes the width as its own: a size hint
  // changed while the panel's layout runs is not seen by the one above it.
  if (QWidget* holder = parentWidget(); holder && !holder->isWindow()) {
    const QMargins around = holder->layout() ? holder->layout()->contentsMargins() : QMargins();
    const int panel = want + around.left() + around.right();
    if (holder->minimumWidth() != panel || holder->maximumWidth() != panel) holder->setFixedWidth(panel);
  }
}

void ScrollColumn::FitWidthLater() {
  // Once the layout under way is done: a size hint that changes while a
  // layout sets the geometries is not asked for again.
  QMetaObject::invokeMethod(this, [this] { FitWidth(); }, Qt::QueuedConnection);
}

void ScrollColumn::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  FitWidthLater();
}

bool ScrollColumn::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // The bar shows and hides in a holder of its own.
  const bool bar = watched == verticalScrollBar() || watched == verticalScrollBar()->parentWidget();
  if (bar && (type == QEvent::Show || type == QEvent::Hide)) FitWidthLater();
  if (watched == widget() && type == QEvent::LayoutRequest) {
    // A page built late changes the column's height: the bar is decided again.
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    FitWidthLater();
  }
  return QScrollArea::eventFilter(watched, event);
}
