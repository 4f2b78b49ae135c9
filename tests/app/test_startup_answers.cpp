// The editor started for real, each time on one processor with its own X
// server and window manager: the first click on a menu item opens its
// window, and the toolkit never finds its application object made outside
// the main thread. A helper thread that touched the toolkit before the
// application object existed made about one such start in four stop
// answering.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <functional>
#include <mutex>
#include <sched.h>
#include <thread>
#include <vector>

namespace {

constexpr int kStarts = 16;
constexpr int kAtOnce = 8;
const QByteArray kWrongThread = "was not created in the main() thread";

QString Output(const QString& program, const QStringList& args, const QProcessEnvironment& env, int ms = 10000) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(program, args);
  if (!p.waitForFinished(ms)) {
    p.kill();
    p.waitForFinished();
    return {};
  }
  return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

void Stop(QProcess& p) {
  if (p.state() == QProcess::NotRunning) return;
  p.kill();
  p.waitForFinished(5000);
}

// An X server ends on a termination signal and takes its lock and socket
// with it; one that had to be killed leaves them, and they are removed here,
// so that repeated runs do not use up the display numbers.
void StopServer(QProcess& server, int display) {
  if (server.state() != QProcess::NotRunning) {
    server.terminate();
    if (!server.waitForFinished(3000)) Stop(server);
  }
  QFile::remove(QStringLiteral("/tmp/.X%1-lock").arg(display));
  QFile::remove(QStringLiteral("/tmp/.X11-unix/X%1").arg(display));
}

// The processors this test may use.
std::vector<int> Processors() {
  std::vector<int> cpus;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    for (int c = 0; c < CPU_SETSIZE; ++c)
      if (CPU_ISSET(c, &set)) cpus.push_back(c);
  if (cpus.empty()) cpus.push_back(0);
  return cpus;
}

// An X display number of [from, from + 40) that nobody uses.
int FreeDisplay(int from) {
  for (int d = from; d < from + 40; ++d)
    if (!QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(d)) &&
        !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(d)))
      return d;
  return -1;
}

// The ids of the mapped windows of the display.
QStringList MappedWindows(const QProcessEnvironment& x) {
  // A menu's window may have no name; every window of the toolkit has a class.
  return Output(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                            QStringLiteral("--class"), QStringLiteral("--classname"), QStringLiteral(".")},
                x)
      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// x, y, width, height of a window (of one the window manager does not frame:
// a framed window's place comes out shifted by its title bar).
QList<int> Geometry(const QString& window, const QProcessEnvironment& x) {
  const QString shell = Output(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}, x);
  QList<int> g;
  for (const char* key : {"X", "Y", "WIDTH", "HEIGHT"}) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^%1=(-?\\d+)$").arg(QLatin1String(key)), QRegularExpression::MultilineOption).match(shell);
    g << (m.hasMatch() ? m.captured(1).toInt() : 0);
  }
  return g;
}

bool WaitFor(const std::function<bool()>& ready, int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    if (ready()) return true;
    QThread::msleep(100);
  }
  return ready();
}

// One start: "" when the click on "Создать/Изменить размер..." opened its
// window, otherwise what went wrong.
QString OneStart(const QString& editor, int display, int cpu) {
  QTemporaryDir work;
  QProcessEnvironment x = QProcessEnvironment::systemEnvironment();
  x.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
  x.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  x.insert(QStringLiteral("KORVELIN_APP_FOLDER"), work.path());
  x.insert(QStringLiteral("HOME"), work.path());
  x.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
  QProcess server, manager, program;
  server.setProcessEnvironment(x);
  server.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(display), QStringLiteral("-screen"), QStringLiteral("0"),
                                        QStringLiteral("1280x900x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  QString wrong;
  auto end = [&] {
    Stop(program);
    if (program.readAll().contains(kWrongThread)) wrong += QStringLiteral(" (") + QString::fromLatin1(kWrongThread) + ')';
    Stop(manager);
    StopServer(server, display);
    return wrong;
  };
  if (!WaitFor([&] { return QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)); }, 10000)) {
    wrong = QStringLiteral("no X server on :%1").arg(display);
    return end();
  }
  manager.setProcessEnvironment(x);
  manager.start(QStringLiteral("openbox"), {});
  QThread::msleep(300);

  program.setProcessEnvironment(x);
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(QStringLiteral("taskset"), {QStringLiteral("-c"), QString::number(cpu), editor});
  QString window;
  if (!WaitFor([&] {
        window = Output(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                    QStringLiteral("--name"), QStringLiteral("^Vostrela's KORVELIN$")},
                        x)
                     .section(QLatin1Char('\n'), 0, 0);
        return !window.isEmpty();
      }, 60000)) {
    wrong = QStringLiteral("no main window");
    return end();
  }
  // The window is up once it answers: Alt+A opens "Файл" (its key in the
  // Russian layout). The keys work even in a start that freezes later.
  const QStringList before = MappedWindows(x);
  QStringList menus;
  auto menuShown = [&] {
    menus.clear();
    // A window of a menu has the application's name (the splash, that may
    // map meanwhile, has its own).
    for (const QString& w : MappedWindows(x))
      if (!before.contains(w) &&
          Output(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), w}, x) == QLatin1String("Korvelin"))
        menus << w;
    return !menus.isEmpty();
  };
  auto openMenu = [&](int ms) {
    return WaitFor([&] {
      Output(QStringLiteral("xdotool"),
             {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window, QStringLiteral("key"),
              QStringLiteral("alt+a")},
             x);
      return WaitFor(menuShown, 3000);
    }, ms);
  };
  if (!openMenu(40000)) {
    wrong = QStringLiteral("the menu did not open");
    return end();
  }
  // Its first item, by the window system's pointer. A click that comes
  // while the menu is still being laid out is lost (and may close the
  // menu), so the menu is opened again where needed and the click given
  // again; a window that stopped answering opens nothing.
  auto dialogShown = [&] {
    return !Output(QStringLiteral("xdotool"),
                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                    QStringLiteral("^Размеры$")},
                   x)
                .isEmpty();
  };
  bool shown = false;
  for (int attempt = 0; attempt < 6 && !shown; ++attempt) {
    if (attempt > 0 && !menuShown() && !openMenu(10000)) break;
    const QList<int> menu = Geometry(menus.first(), x);
    Output(QStringLiteral("xdotool"),
           {QStringLiteral("mousemove"), QString::number(menu[0] + 40), QString::number(menu[1] + 12),
            QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("click"), QStringLiteral("1")},
           x);
    shown = WaitFor(dialogShown, 6000);
  }
  if (!shown)
    wrong = QStringLiteral("the menu item's window did not open");
  return end();
}

}  // namespace

class TestStartupAnswers : public QObject {
  Q_OBJECT

 private slots:
  void everyStartAnswersTheFirstMenuClick() {
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "taskset"})
      if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) QSKIP(tool);
    const QString editor = QStringLiteral(KV_BINARY_DIR "/korvelin");
    QVERIFY(QFile::exists(editor));
    const std::vector<int> cpus = Processors();
    QStringList failures;
    std::mutex guard;
    int next = 0;
    std::vector<std::thread> runners;
    for (int r = 0; r < kAtOnce; ++r)
      runners.emplace_back([&, r] {
        for (;;) {
          int start;
          {
            std::lock_guard<std::mutex> lock(guard);
            if (next == kStarts) return;
            start = next++;
          }
          const int display = FreeDisplay(500 + 40 * r);
          const QString wrong = OneStart(editor, display, cpus[size_t(start) % cpus.size()]);
          if (!wrong.isEmpty()) {
            std::lock_guard<std::mutex> lock(guard);
            failures << QStringLiteral("start %1: %2").arg(start).arg(wrong);
          }
        }
      });
    for (std::thread& t : runners) t.join();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
  }
};

QTEST_GUILESS_MAIN(TestStartupAnswers)
#include "test_startup_answers.moc"
