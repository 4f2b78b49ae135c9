#pragma once
// The application's standard error box. Readers and writers throw
// std::runtime_error with their message; the application catches it around
// every event handler, shows the message in the error box and the command
// stops there.
#include <QApplication>
#include <QString>
#include <functional>

// The application's title, the caption of the error box.
inline const char* const kApplicationTitle = "Vostrela's KORVELIN 3";

void ShowErrorBox(const QString& message);
using ErrorBoxHook = std::function<void(const QString&)>;
void SetErrorBoxHook(ErrorBoxHook hook);

// The application object of the editor: its notify() is the one catch.
class KorvelinApplication : public QApplication {
 public:
  KorvelinApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};
