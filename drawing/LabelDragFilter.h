#pragma once
// A caption whose horizontal drag changes the value of its spin edit
// (TFormMain::OptionLabelMouseDown / OptionLabelMouseMove know which value
// and how fast); the figure pages and the brush and stencil pages use it.
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include "app/FormMain.h"
#include "platform/ErrorBox.h"

class LabelDragFilter : public QObject {
 public:
  LabelDragFilter(TFormMain* form, QLabel* label) : QObject(label), form_(form), label_(label) {
    label->installEventFilter(this);
    label->setCursor(Qt::SizeHorCursor);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseMove) return false;
    const auto* m = static_cast<QMouseEvent*>(e);
    const int x = int(m->position().x());
    Guarded([&] {
      if (e->type() == QEvent::MouseButtonPress)
        form_->OptionLabelMouseDown(label_, x);
      else
        form_->OptionLabelMouseMove(label_, m->buttons(), x);
    });
    return false;
  }

 private:
  TFormMain* form_;
  QLabel* label_;
};
