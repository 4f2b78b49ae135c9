/*
 * Turns exceptions that leave an event handler into one error message, given to the hook if one is
 * set and otherwise shown in a modal box.
 */
#include "platform/ErrorBox.h"

#include <QMessageBox>
#include <exception>

namespace {
ErrorBoxHook& Hook() {
  static ErrorBoxHook hook;
  return hook;
}
bool showing = false;
}  // namespace

void SetErrorBoxHook(ErrorBoxHook hook) { Hook() = std::move(hook); }

void ShowErrorBox(const QString& message) {
  if (Hook()) {
    Hook()(message);
    return;
  }
  if (showing) return;  // an error while the box is up is not stacked on it
  // exec() runs an event loop of its own, so further handlers can fail before it returns.
  showing = true;
  QString text = message;
  // "Disk full" becomes "Disk full."; an empty text stays empty.
  if (!text.isEmpty() && !text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
  QMessageBox box(QMessageBox::Critical, kApplicationTitle, text, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
  showing = false;
}

KorvelinApplication::KorvelinApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool KorvelinApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ShowErrorBox(QString::fromUtf8(e.what()));
  } catch (...) {
    ShowErrorBox(QStringLiteral("Неизвестная ошибка"));
  }
  // The event counts as handled although its handler stopped midway.
  return true;
}
