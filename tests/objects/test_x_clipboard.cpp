// The clipboard against another X client: a picture xclip offers pastes,
// and what we copy xclip can take. The program runs itself again on a
// virtual X display (xvfb-run) when it is not started on one; without
// xvfb-run or xclip it skips.
#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include "window/WindowTestSupport.h"

namespace {

bool OnX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Runs a program while the event loop goes on (so that we can answer the
// other client's clipboard requests); its standard output, or an empty
// array when it failed or took too long.
QByteArray RunServing(const QString& program, const QStringList& args) {
  QProcess p;
  QEventLoop loop;
  QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  p.start(program, args);
  loop.exec();
  if (p.state() != QProcess::NotRunning) {
    p.kill();
    p.waitForFinished();
    return {};
  }
  return p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray();
}

QImage Pattern() {
  QImage image(37, 23, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 6, y * 11, (x * y) & 0xFF));
  return image;
}

}  // namespace

class TestXClipboard : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    if (!OnX()) QSKIP("not on an X display");
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty()) QSKIP("xclip is not installed");
  }
  void pictureFromAnotherProgramPastes();
  void ourCopyPastesInAnotherProgram();
};

void TestXClipboard::pictureFromAnotherProgramPastes() {
  RunningEditor editor;
  TFormMain& f = *editor;
  const QString png = editor.folder.Path(QStringLiteral("offered.png"));
  QVERIFY(Pattern().save(png));
  // xclip leaves a process of its own in the background, serving the
  // picture until another program takes the clipboard.
  RunServing(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                                       QStringLiteral("image/png"), QStringLiteral("-i"), png});
  QTRY_VERIFY_WITH_TIMEOUT(f.ToolButton8->isEnabled() || (f.ToolButton8MouseMove(), f.ToolButton8->isEnabled()), 5000);
  f.Paste1->trigger();
  QVERIFY(f.FloatingSelectionShown());
  QCOMPARE(f.selectionSize, Pattern().size());
  QVERIFY(f.Image1->Picture() == Bitmap::FromQImage(Pattern()));
}

void TestXClipboard::ourCopyPastesInAnotherProgram() {
  RunningEditor editor;
  TFormMain& f = *editor;
  Bitmap& b = f.Picture();
  const QImage pattern = Pattern();
  for (int y = 0; y < pattern.height(); ++y)
    for (int x = 0; x < pattern.width(); ++x) {
      const QRgb c = pattern.pixel(x, y);
      b.SetPixel(x + 10, y + 20, Colour(qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16)));
    }
  f.FormMouseDown(f.Image, Qt::RightButton, Qt::NoModifier, 10, 20);
  f.FormMouseMove(f.Image, Qt::RightButton, Qt::NoModifier, 47, 43);
  f.FormMouseUp(f.Image, Qt::RightButton, Qt::NoModifier, 47, 43);
  f.Copy1->trigger();
  const QByteArray png = RunServing(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                                              QStringLiteral("-t"), QStringLiteral("image/png"),
                                                              QStringLiteral("-o")});
  QVERIFY(!png.isEmpty());
  const QImage taken = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
  QCOMPARE(taken.size(), pattern.size());
  QCOMPARE(taken, pattern);
}

// On the offscreen platform the program runs itself again under xvfb-run
// on the X platform and reports what that run reports.
int main(int argc, char** argv) {
  const bool x = qgetenv("QT_QPA_PLATFORM") == "xcb";
  if (!x && !QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty() &&
      !QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty()) {
    QCoreApplication probe(argc, argv);
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList args{QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"),
                     QCoreApplication::applicationFilePath()};
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    run.start(QStringLiteral("xvfb-run"), args);
    if (!run.waitForFinished(300000)) return 1;
    return run.exitCode();
  }
  if (!x) qputenv("QT_QPA_PLATFORM", "offscreen");
  KorvelinApplication app(argc, argv);
  TestXClipboard tc;
  return QTest::qExec(&tc, argc, argv);
}

#include "test_x_clipboard.moc"
