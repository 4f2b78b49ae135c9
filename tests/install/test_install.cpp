// Installing into a prefix, and the desktop handing a picture to the
// installed editor: `cmake --install`, then xdg-open in an XDG data home of
// its own with the editor's desktop entry preferred for BMP.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "formats/bmp/BmpFile.h"

namespace {

int Run(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
        QByteArray* out = nullptr) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  if (!p.waitForFinished(300000)) return -1;
  if (out) *out = p.readAll();
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The processes whose executable is `exe`, with their arguments.
QList<QPair<qint64, QStringList>> ProcessesOf(const QString& exe) {
  // `exe` must be the resolved path, because the kernel's /proc/<pid>/exe link names the real file
  // and not a symlink to it. A link that cannot be read gives an empty target, so that process is
  // passed over.
  QList<QPair<qint64, QStringList>> found;
  for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool ok = false;
    const qint64 n = pid.toLongLong(&ok);
    // /proc also holds folders that are no processes, such as `sys`; only wholly numeric names are
    // pids.
    if (!ok) continue;
    if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() != exe) continue;
    QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(pid));
    // A process may end between the listing and this point; it is then left out and is no failure.
    if (!cmd.open(QIODevice::ReadOnly)) continue;
    // The arguments are separated by zero bytes with one more after the last, so the split leaves
    // an empty piece that has to go. A truly empty argument is lost with it. The first entry is
    // the program name, which the caller skips.
    QStringList args;
    for (const QByteArray& a : cmd.readAll().split('\0'))
      if (!a.isEmpty()) args << QString::fromLocal8Bit(a);
    found.append({n, args});
  }
  return found;
}

}  // namespace

// Qt Test runs the slots in the order they are declared. initTestCase installs into `prefix` and
// the other slots read from there; when it fails, they are skipped. `dir` removes the whole tree
// when the object is destroyed.
class InstallTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  QString prefix;

 private slots:
  void initTestCase() {
    prefix = dir.filePath(QStringLiteral("prefix"));
    QByteArray out;
    // `cmake --install` copies what the build tree already holds and builds nothing itself, so the
    // build must be complete before this test runs.
    const int rc = Run(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(KV_BINARY_DIR),
                                                 QStringLiteral("--prefix"), prefix},
                       QProcessEnvironment::systemEnvironment(), &out);
    QVERIFY2(rc == 0, out.constData());
  }

  void theEditorItsFoldersAndTheDesktopEntryAreInstalled() {
    const QFileInfo command(prefix + QStringLiteral("/bin/korvelin"));
    QVERIFY(command.isSymLink());
    // The command in bin is a link, so the folders below are looked for beside the file it
    // resolves to and not in bin.
    const QString app = command.canonicalFilePath();
    QVERIFY(QFileInfo(app).isExecutable());
    for (const char* folder : {"ICONS_XP", "Textures", "Ссылки", "fonts"})
      QVERIFY2(QFileInfo(QFileInfo(app).dir().filePath(QString::fromUtf8(folder))).isDir(), folder);
    QVERIFY(QFileInfo(prefix + QStringLiteral("/bin/korvelin-convert")).isExecutable());
    QVERIFY(QFileInfo::exists(prefix + QStringLiteral("/share/icons/hicolor/scalable/apps/korvelin.svg")));
    const QString entry = prefix + QStringLiteral("/share/applications/korvelin.desktop");
    QByteArray out;
    QCOMPARE(Run(QStringLiteral("desktop-file-validate"), {entry}, QProcessEnvironment::systemEnvironment(), &out), 0);
    QFile f(entry);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The semicolon ends an item of the list, so a longer type that merely begins with the same
    // letters does not count as a match.
    for (const char* type : {"image/bmp", "image/jpeg", "image/gif", "image/x-icon", "image/x-wmf", "image/x-emf",
                             "image/png", "image/tiff", "image/webp"})
      QVERIFY2(text.contains(QLatin1String(type) + QLatin1Char(';')), type);
    QVERIFY(text.contains(QStringLiteral("GenericName=Графический редактор")));
  }

  void xdgOpenStartsTheInstalledEditorOnTheFile() {
    const QString home = dir.filePath(QStringLiteral("home"));
    // Entry and configuration live under the temporary folder: xdg-mime writes its default there,
    // and the settings of whoever runs the test stay as they were.
    QDir().mkpath(home + QStringLiteral("/data/applications"));
    QDir().mkpath(home + QStringLiteral("/config"));
    QFile::copy(prefix + QStringLiteral("/share/applications/korvelin.desktop"),
                home + QStringLiteral("/data/applications/korvelin.desktop"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    // The prefix comes first, so a bare `korvelin` finds the copy just installed before one
    // elsewhere on the system.
    env.insert(QStringLiteral("PATH"), prefix + QStringLiteral("/bin:") + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("KORVELIN_APP_FOLDER"));
    // xdg-open uses these two to recognise a desktop and hand the file to that desktop's own
    // opener, which need not follow the preference set here.
    env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    env.remove(QStringLiteral("DESKTOP_SESSION"));
    // Leak reports are switched off for programs built with AddressSanitizer; others ignore the
    // variable.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    // xdg-open asks the desktop entries only in a session with a display;
    // the editor itself draws off screen.
    if (!env.contains(QStringLiteral("DISPLAY"))) env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":kv-none"));
    QByteArray out;
    QCOMPARE(Run(QStringLiteral("xdg-mime"), {QStringLiteral("default"), QStringLiteral("korvelin.desktop"),
                                              QStringLiteral("image/bmp")}, env, &out), 0);
    QCOMPARE(Run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                              QStringLiteral("image/bmp")}, env, &out), 0);
    QCOMPARE(out.trimmed(), QByteArray("korvelin.desktop"));

    // The space in the name is deliberate work for the entry's command line: the path has to reach
    // the editor as one argument, which the comparison near the end checks.
    const QString picture = dir.filePath(QStringLiteral("some picture.bmp"));
    WriteBmpFile(Bitmap(30, 20), picture.toStdString());
    const QString app = QFileInfo(prefix + QStringLiteral("/bin/korvelin")).canonicalFilePath();
    QProcess open;
    open.setProcessEnvironment(env);
    open.setProcessChannelMode(QProcess::ForwardedChannels);
    // Started without Run, which would wait for xdg-open to end, and that can take as long as the
    // editor stays open.
    open.start(QStringLiteral("xdg-open"), {picture});
    QList<QPair<qint64, QStringList>> editors;
    // 300 waits of 100 ms give the editor about 30 seconds to appear.
    for (int i = 0; i < 300 && editors.isEmpty(); ++i) {
      QTest::qWait(100);
      editors = ProcessesOf(app);
    }
    QVERIFY2(!editors.isEmpty(), "the editor did not start");
    const qint64 pid = editors.first().first;
    const QStringList args = editors.first().second;
    // It started in its own folder and on the file.
    const QString undo = QFileInfo(app).dir().filePath(QStringLiteral("temp"));
    // Another 30 seconds at most for `temp` to appear beside the real binary. A timeout is not
    // reported here: a failed check returns from the slot at once, so the checks wait until the
    // editor has been told to stop.
    for (int i = 0; i < 300 && !QFileInfo::exists(undo); ++i) QTest::qWait(100);
    ::kill(pid_t(pid), SIGTERM);
    open.waitForFinished(20000);
    if (open.state() != QProcess::NotRunning) open.kill();
    // mid(1) drops the program name; the picture's path must be the one argument left.
    QCOMPARE(args.mid(1), QStringList{picture});
    QVERIFY(QFileInfo(undo).isDir());
  }
};

QTEST_GUILESS_MAIN(InstallTest)
#include "test_install.moc"
