#pragma once
// An edge handle beside the picture (RIGHT, BOT, CORNER): a small control
// that reports its mouse events in its own coordinates. The corner shows
// which of the picture's corners stays put when it is dragged.
#include <QWidget>

#include "view/engine/EdgeHandles.h"

class QMouseEvent;

class EdgeHandleControl : public QWidget {
  Q_OBJECT
 public:
  EdgeHandleControl(EdgeHandleKind kind, QWidget* parent = nullptr);
  EdgeHandleKind Kind() const { return kind_; }
  // The corner's glyph: 1 when columns come and go at the left ("Привязка
  // вправо"), plus 2 when rows come and go at the top ("Привязка вниз").
  void SetGlyph(int index);
  int Glyph() const { return glyph_; }

 signals:
  void mouseDown(QMouseEvent* event);
  void mouseMove(QMouseEvent* event);
  void mouseUp(QMouseEvent* event);
  void doubleClicked(QMouseEvent* event);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  EdgeHandleKind kind_;
  int glyph_ = 0;
};
