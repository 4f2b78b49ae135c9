#pragma once
// The application's standard error box. Readers and writers throw
// std::runtime_error with their message; the application catches it around
// every event handler, shows the message in the error box and the command
// stops there.
#include <QApplication>
#include <QString>
#include <exception>
#include <functional>
#include <type_traits>

#include "platform/Captions.h"

void ShowErrorBox(const QString& message);
using ErrorBoxHook = std::function<void(const QString&)>;
void SetErrorBoxHook(ErrorBoxHook hook);

// Runs a handler; an error it throws goes to the error box and the handler
// stops there. Every connection of a control to a handler goes through it,
// so that no exception travels through the toolkit's own frames.
template <class F>
void Guarded(F&& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    ShowErrorBox(QString::fromUtf8(e.what()));
  }
}
// Calls a handler with the signal's arguments, or with none when it takes none.
template <class F, class... A>
void CallHandler(const F& handler, A&&... args) {
  if constexpr (std::is_invocable_v<const F&, A...>)
    handler(std::forward<A>(args)...);
  else
    handler();
}

// Wraps a handler for connect(): connect(b, &QToolButton::clicked, this, Safe([this] { ... }));
// The explicit return type and the constraint let connect() find the
// argument count without instantiating the body.
template <class F>
auto Safe(F handler) {
  return [handler](auto&&... args) -> void
           requires(std::is_invocable_v<const F&, decltype(args)...> || std::is_invocable_v<const F&>)
  { Guarded([&] { CallHandler(handler, args...); }); };
}

// The application object of the editor: its notify() is the last catch, for
// whatever a handler outside the guarded connections throws.
class KorvelinApplication : public QApplication {
 public:
  KorvelinApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};
