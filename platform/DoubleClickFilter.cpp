/*
 * Runs the stored function on each double click that reaches the filter and consumes the event, so
 * the watched widget doesn't see it.
 */
#include "platform/DoubleClickFilter.h"

#include <QEvent>

#include "platform/ErrorBox.h"

DoubleClickFilter::DoubleClickFilter(QObject* parent, std::function<void()> onDoubleClick)
    : QObject(parent), onDoubleClick_(std::move(onDoubleClick)) {}

bool DoubleClickFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    Guarded(onDoubleClick_);
    return true;
  }
  return QObject::eventFilter(watched, event);
}
