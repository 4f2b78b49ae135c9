#pragma once
// A widget that reports the pointer's presses, moves, releases and double
// clicks as signals, in its own coordinates, for the window's handlers
// (the picture and the objects over it, the swatches, the edge handles,
// the work area).
#include <QWidget>

class QMouseEvent;

class PointerWidget : public QWidget {
  Q_OBJECT
 public:
  explicit PointerWidget(QWidget* parent = nullptr) : QWidget(parent) {}

 signals:
  void mouseDown(QMouseEvent* event);
  void mouseMove(QMouseEvent* event);
  void mouseUp(QMouseEvent* event);
  void doubleClicked(QMouseEvent* event);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // The second press of a double click still reaches the press handlers.
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};
