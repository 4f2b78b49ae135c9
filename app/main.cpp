// The editor: the application, its main window, the message loop.
#include <QFileInfo>
#include <QScreen>
#include <csignal>

#include "app/FormMain.h"
#include "app/ShellIcons.h"
#include "fileio/engine/PictureReadAhead.h"
#include "platform/ErrorBox.h"
#include "platform/FontWarmUp.h"
#include "platform/SessionBusWarmUp.h"
#include "platform/StartupTrace.h"
#include "platform/ToolkitLanguage.h"

int main(int argc, char** argv) {
  StartupPhase("main");
  NameMissingSessionBus();  // before any thread reads the environment
  std::signal(SIGXFSZ, SIG_IGN);  // under a file size limit a save fails with a message, the editor goes on
  // The font thread reads fontconfig only until the application object
  // exists; nothing touches the toolkit off this thread before that, or the
  // toolkit takes the other thread for the main one (and the window stops
  // answering at the first modal window).
  FontWarmUp fonts;
  KorvelinApplication app(argc, argv);
  // The first argument is the picture to open: read on its own thread while
  // the window is built.
  const QStringList args = QApplication::arguments();
  const QString commandLineFile = args.size() > 1 ? QFileInfo(args.at(1)).absoluteFilePath() : QString();
  fileio::PictureReadAhead commandLinePicture(commandLineFile);
  SessionBusWarmUp bus;
  fonts.ApplicationReady();
  StartupPhase("application");
  QApplication::setApplicationName(QStringLiteral("Korvelin"));
  QApplication::setOrganizationName(QStringLiteral("Vostrela"));
  QApplication::setStyle(new ShellStyle);
  UseRussianToolkitTexts();
  fonts.UseInstalledInterfaceFace();
  TFormMain form;
  StartupPhase("window built");
  if (args.size() > 1) {
    form.commandLineFile = args.at(1);
    form.commandLineReadAhead = &commandLinePicture;
  }
  // Without a window manager "maximized" means nothing: take the screen.
  if (QScreen* screen = QGuiApplication::primaryScreen()) form.setGeometry(screen->availableGeometry());
  form.showMaximized();
  StartupPhase("window shown");
  const int code = app.exec();
  bus.Finish();
  fonts.Finish();
  return code;
}
