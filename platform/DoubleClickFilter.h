#pragma once
// Runs a function on the double clicks of a widget that has no double-click
// signal of its own (a read-only memo's viewport, a label):
//   memo->viewport()->installEventFilter(new DoubleClickFilter(owner, [] { ... }));
#include <QObject>
#include <functional>

class DoubleClickFilter : public QObject {
 public:
  DoubleClickFilter(QObject* parent, std::function<void()> onDoubleClick);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> onDoubleClick_;
};
