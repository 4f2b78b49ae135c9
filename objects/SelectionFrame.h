#pragma once
// The frame Shape3 of the floating selection and the rubber band of a right
// drag: a one-pixel dash-dot outline drawn by inverting what lies under it,
// so that it shows on any picture. Only its outline takes the pointer.
#include <QWidget>

class QMouseEvent;

class SelectionFrame : public QWidget {
  Q_OBJECT
 public:
  explicit SelectionFrame(QWidget* parent = nullptr);

 signals:
  void mouseMove(QMouseEvent* event);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};
