/*
 * Runs a piece of work once, at the window's first expose or when the fallback timer fires. Both
 * ways end in Run(), which empties work_, so the later one finds nothing to do. The watcher is the
 * window's child: if the window is destroyed first, the work is dropped.
 */
#include "platform/OnScreen.h"

#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Watches the window for its first expose; the expose is painted while it
// is delivered, so the work is posted to run after that delivery.
class FirstExpose : public QObject {
 public:
  FirstExpose(QWidget* window, std::function<void()> work, int fallbackMs)
      : QObject(window), window_(window), work_(std::move(work)) {
    if (QWindow* handle = window->windowHandle()) {
      handle->installEventFilter(this);
      // A window already exposed may send no further expose event.
      if (handle->isExposed()) Post();
    } else {
      Post();
    }
    QTimer::singleShot(fallbackMs, this, [this] { Run(); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose) {
      auto* handle = qobject_cast<QWindow*>(watched);
      if (handle && handle->isExposed()) Post();
    }
    return false;
  }

 private:
  void Post() {
    if (posted_) return;
    posted_ = true;
    QMetaObject::invokeMethod(this, [this] { Run(); }, Qt::QueuedConnection);
  }

  void Run() {
    if (!work_) return;
    auto work = std::move(work_);
    work_ = nullptr;
    if (QWindow* handle = window_ ? window_->windowHandle() : nullptr) handle->removeEventFilter(this);
    deleteLater();
    // This comes last because the work may destroy the window, and this object with it.
    work();
  }

  QPointer<QWidget> window_;
  std::function<void()> work_;
  bool posted_ = false;
};

}  // namespace

void WhenOnScreen(QWidget* window, std::function<void()> work, int fallbackMs) {
  new FirstExpose(window, std::move(work), fallbackMs);
}
