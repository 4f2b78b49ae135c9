#include "platform/WindowFit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

// The frame the window manager adds is not known before the window maps.
const QSize kFrame(16, 40);

QScreen* ScreenOf(const QWidget* window) {
  const QWidget* anchor = window->parentWidget() ? window->parentWidget()->window() : window;
  return anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
}

}  // namespace

QSize MinimumWithinScreen(const QWidget* window, QSize design) {
  const QScreen* screen = ScreenOf(window);
  if (!screen) return design;
  // A size the screen holds stays, as it was designed; only one it cannot
  // hold shrinks, with room for the frame.
  const QSize room = screen->availableGeometry().size();
  const QSize most = room - kFrame;
  return {design.width() <= room.width() ? design.width() : most.width(),
          design.height() <= room.height() ? design.height() : most.height()};
}

void FitOnScreen(QWidget* window) {
  QScreen* screen = ScreenOf(window);
  if (!screen) return;
  const QRect room = screen->availableGeometry();
  const QSize frame = kFrame;
  const QSize most = room.size() - frame;
  // A window not sized yet opens at its layout's size.
  const bool sized = window->isVisible() || window->testAttribute(Qt::WA_Resized);
  QSize size = sized ? window->size() : window->sizeHint().expandedTo(window->minimumSize());
  if (size.width() <= most.width() && size.height() <= most.height() && (!sized || room.contains(window->frameGeometry())))
    return;
  size = size.boundedTo(most).expandedTo(window->minimumSize());
  window->resize(size);
  QPoint at = window->pos();
  at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width() - frame.width())));
  at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - size.height() - frame.height())));
  if (window->isWindow() && window->testAttribute(Qt::WA_Moved)) window->move(at);
}

int TitleWidth(const QWidget* window) {
  // Title bars write in a bold face of about the interface's size; the
  // window menu, minimise, maximise and close buttons and the frame take
  // about 150.
  QFont face = QApplication::font();
  face.setBold(true);
  return QFontMetrics(face).horizontalAdvance(window->windowTitle()) + 150;
}

void RoomForTitle(QWidget* window) {
  const int need = TitleWidth(window);
  if (window->width() >= need && window->minimumWidth() >= need) return;
  if (window->maximumWidth() < need) window->setMaximumWidth(need);
  window->setMinimumWidth(std::max(window->minimumWidth(), need));
  if (window->width() < need) window->resize(need, window->height());
}
