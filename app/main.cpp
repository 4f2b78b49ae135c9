// The editor: the application, its main window, the message loop.
#include <QScreen>

#include "app/FormMain.h"
#include "platform/ErrorBox.h"

int main(int argc, char** argv) {
  KorvelinApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Korvelin"));
  QApplication::setOrganizationName(QStringLiteral("Vostrela"));
  TFormMain form;
  const QStringList args = QApplication::arguments();
  // The first argument is the picture to open.
  if (args.size() > 1) form.commandLineFile = args.at(1);
  // Without a window manager "maximized" means nothing: take the screen.
  if (QScreen* screen = QGuiApplication::primaryScreen()) form.setGeometry(screen->availableGeometry());
  form.showMaximized();
  return app.exec();
}
