#pragma once
// An edge handle beside the picture (RIGHT, BOT, CORNER): a small control
// that reports its mouse events in its own coordinates. The corner shows
// which of the picture's corners stays put when it is dragged.
#include "platform/PointerWidget.h"

#include "view/engine/EdgeHandles.h"

class QMouseEvent;

class EdgeHandleControl : public PointerWidget {
  Q_OBJECT
 public:
  EdgeHandleControl(EdgeHandleKind kind, QWidget* parent = nullptr);
  EdgeHandleKind Kind() const { return kind_; }
  // The corner's glyph: 1 when columns come and go at the left ("Привязка
  // вправо"), plus 2 when rows come and go at the top ("Привязка вниз").
  void SetGlyph(int index);
  int Glyph() const { return glyph_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  EdgeHandleKind kind_;
  int glyph_ = 0;
};
