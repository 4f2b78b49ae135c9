/*
 * Passes pointer events on as signals; a double click emits doubleClicked first and then
 * mouseDown, in that order.
 */
#include "platform/PointerWidget.h"

void PointerWidget::mousePressEvent(QMouseEvent* event) { emit mouseDown(event); }
void PointerWidget::mouseMoveEvent(QMouseEvent* event) { emit mouseMove(event); }
void PointerWidget::mouseReleaseEvent(QMouseEvent* event) { emit mouseUp(event); }
void PointerWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  emit doubleClicked(event);
  emit mouseDown(event);
}
