// Installing into a prefix, and the desktop handing a picture to the
// installed editor: `cmake --install`, then xdg-open in an XDG data home of
// its own with the editor's desktop entry preferred for BMP.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "formats/bmp/BmpFile.h"

namespace {

// Gives the exit code of a program run to its end, or -1 if it does not start, crashes or takes
// longer than 300000 ms (five minutes). `out` is filled only when the program has finished, so
// after a timeout it keeps its earlier content.
int Run(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
        QByteArray* out = nullptr) {
  QProcess p;
  p.setProcessEnvironment(env);
  // Error text lands in `out` together with normal output, so a failed check can show it.
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  // Leaving here destroys `p`, and QProcess kills a child that is still running.
  if (!p.waitForFinished(300000)) return -1;
  if (out) *out = p.readAll();
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The processes whose executable is `exe`, with their arguments.
QList<QPair<qint64, QStringList>> ProcessesOf(const QString& exe) {
  QList<QPair<qint64, QStringList>> found;
  for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool ok = false;
    // Names that are not numbers, such as "self", are not processes and are skipped.
    const qint64 n = pid.toLongLong(&ok);
    if (!ok) continue;
    // The link gives the resolved path of the executable, so `exe` must be a canonical path or
    // nothing matches. A link that cannot be read gives an empty target and is passed over.
    if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() != exe) continue;
    QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!cmd.open(QIODevice::ReadOnly)) continue;
    QStringList args;
    // Each argument ends with a zero byte, so "korvelin\0/a b.bmp\0" splits into three parts, the
    // last one empty. Spaces inside an argument survive.
    for (const QByteArray& a : cmd.readAll().split('\0'))
      if (!a.isEmpty()) args << QString::fromLocal8Bit(a);
    // The first entry of the list is the program name itself; the file arguments follow it.
    found.append({n, args});
  }
  return found;
}

}  // namespace

// The tests work on one installed tree, made once in the temporary folder and removed with it.
class InstallTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  // Set by initTestCase, which Qt Test runs before the other slots; if that fails, they are not
  // run.
  QString prefix;

 private slots:
  void initTestCase() {
    prefix = dir.filePath(QStringLiteral("prefix"));
    QByteArray out;
    // `cmake --install` copies from the build tree without building, so the targets must be built
    // beforehand.
    const int rc = Run(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(KV_BINARY_DIR),
                                                 QStringLiteral("--prefix"), prefix},
                       QProcessEnvironment::systemEnvironment(), &out);
    QVERIFY2(rc == 0, out.constData());
  }

  void theEditorItsCollectionsAndTheDesktopFilesAreInstalled() {
    const QString app = prefix + QStringLiteral("/bin/korvelin");
    QVERIFY(QFileInfo(app).isExecutable() && !QFileInfo(app).isSymLink());
    QVERIFY(QFileInfo(prefix + QStringLiteral("/bin/korvelin-convert")).isExecutable());
    const QString share = prefix + QStringLiteral("/share/korvelin/");
    // One of the names is Cyrillic, hence fromUtf8; the Latin-1 conversion used for the file names
    // below would garble it.
    for (const char* folder : {"ICONS_XP", "Textures", "Ссылки", "fonts"})
      QVERIFY2(QFileInfo(share + QString::fromUtf8(folder)).isDir(), folder);
    for (const char* file : {"icons/hicolor/scalable/apps/korvelin.svg", "man/man1/korvelin-convert.1.gz",
                             "doc/korvelin/copyright", "metainfo/net.vostrela.Korvelin.metainfo.xml"})
      QVERIFY2(QFileInfo::exists(prefix + QStringLiteral("/share/") + QLatin1String(file)), file);
    QByteArray out;
    // Without network access the result depends on the installed file alone.
    QCOMPARE(Run(QStringLiteral("appstreamcli"),
                 {QStringLiteral("validate"), QStringLiteral("--no-net"),
                  prefix + QStringLiteral("/share/metainfo/net.vostrela.Korvelin.metainfo.xml")},
                 QProcessEnvironment::systemEnvironment(), &out),
             0);
    const QString entry = prefix + QStringLiteral("/share/applications/korvelin.desktop");
    QCOMPARE(Run(QStringLiteral("desktop-file-validate"), {entry}, QProcessEnvironment::systemEnvironment(), &out), 0);
    QFile f(entry);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The "=" directly after the key means that the Russian text must stand in the plain key; a
    // localized "GenericName[ru]=" line would not match.
    QVERIFY(QString::fromUtf8(f.readAll()).contains(QStringLiteral("GenericName=Графический редактор")));
  }

  // Every icon of the collection holds a 16, a 32 and a 48 pixel image, and
  // every picture of the catalog opens with the editor's own readers.
  void theCollectionsAreRealPictures() {
    const QString share = prefix + QStringLiteral("/share/korvelin/");
    const QFileInfoList icons = QDir(share + QStringLiteral("ICONS_XP")).entryInfoList({QStringLiteral("*.ico")});
    QVERIFY2(icons.size() >= 36, qPrintable(QString::number(icons.size())));
    for (const QFileInfo& icon : icons) {
      QByteArray list;
      QCOMPARE(Run(QStringLiteral("icotool"), {QStringLiteral("-l"), icon.filePath()},
                   QProcessEnvironment::systemEnvironment(), &list),
               0);
      // The space after the number keeps "--width=16 " from matching a width such as 160.
      for (const char* width : {"--width=16 ", "--width=32 ", "--width=48 "})
        QVERIFY2(list.contains(width), qPrintable(icon.fileName() + QLatin1Char(' ') + QLatin1String(width)));
    }
    const QFileInfoList pictures = QDir(share + QStringLiteral("Ссылки")).entryInfoList(QDir::Files);
    QVERIFY(pictures.size() >= 12);
    QSet<QString> kinds;
    for (const QFileInfo& picture : pictures) {
      kinds << picture.suffix().toLower();
      QByteArray out;
      // Each round overwrites this one file. The exit code is checked before the file is read, so
      // a picture is not judged by the result of the one before it.
      const QString bmp = dir.filePath(QStringLiteral("catalog.bmp"));
      QCOMPARE(Run(prefix + QStringLiteral("/bin/korvelin-convert"), {picture.filePath(), bmp},
                   QProcessEnvironment::systemEnvironment(), &out),
               0);
      const Bitmap read = ReadBmpFile(bmp.toStdString());
      QVERIFY2(read.Width() >= 32 && read.Height() >= 32, qPrintable(picture.fileName()));
    }
    // Checked after the loop, since the four kinds need only occur somewhere in the catalog.
    for (const char* kind : {"bmp", "jpg", "wmf", "ico"}) QVERIFY2(kinds.contains(QLatin1String(kind)), kind);
  }

  // The desktop gives every kind of picture the editor opens to the editor:
  // the entry names the canonical types of the MIME database, not aliases.
  void theDesktopOpensEveryKindWithTheEditor_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("type");
    QTest::newRow("bmp") << "a.bmp" << "image/bmp";
    QTest::newRow("jpeg") << "a.jpg" << "image/jpeg";
    QTest::newRow("gif") << "a.gif" << "image/gif";
    QTest::newRow("icon") << "a.ico" << "image/vnd.microsoft.icon";
    QTest::newRow("cursor") << "a.cur" << "image/x-win-bitmap";
    QTest::newRow("animated cursor") << "a.ani" << "application/x-navi-animation";
    QTest::newRow("wmf") << "a.wmf" << "image/wmf";
    QTest::newRow("emf") << "a.emf" << "image/emf";
    QTest::newRow("png") << "a.png" << "image/png";
    QTest::newRow("tiff") << "a.tif" << "image/tiff";
    QTest::newRow("webp") << "a.webp" << "image/webp";
  }
  // Runs once a row: xdg-mime first names the type of the sample, then the default program for
  // that type. For "a.ico" this must give image/vnd.microsoft.icon and then korvelin.desktop.
  void theDesktopOpensEveryKindWithTheEditor() {
    QFETCH(QString, file);
    QFETCH(QString, type);
    const QString home = dir.filePath(QStringLiteral("mime-home"));
    const QString samples = dir.filePath(QStringLiteral("samples"));
    // The samples and the home folder are made for the first row that needs them and reused by the
    // later ones.
    if (!QFileInfo::exists(samples)) MakeSamples(samples);
    if (!QFileInfo::exists(home)) {
      QDir().mkpath(home + QStringLiteral("/data/applications"));
      QDir().mkpath(home + QStringLiteral("/config"));
      QFile::copy(prefix + QStringLiteral("/share/applications/korvelin.desktop"),
                  home + QStringLiteral("/data/applications/korvelin.desktop"));
      // Builds the cache that maps MIME types to desktop entries. This test sets no default by
      // hand, so the answer must come from the types the entry lists.
      QCOMPARE(Run(QStringLiteral("update-desktop-database"), {home + QStringLiteral("/data/applications")}), 0);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    // With these set, xdg-mime could turn to the tools of the running desktop instead of its
    // generic lookup in the folders above.
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
      env.remove(QLatin1String(name));
    QByteArray out;
    QCOMPARE(Run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), samples + '/' + file},
                 env, &out),
             0);
    QCOMPARE(QString::fromUtf8(out.trimmed()), type);
    QCOMPARE(Run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type}, env, &out), 0);
    QCOMPARE(out.trimmed(), QByteArray("korvelin.desktop"));
  }

  // Uses a home folder apart from the one of the MIME test, so the default set here cannot
  // influence that test. The checks of the arguments and folders wait until the editor has been
  // told to stop, so that their failure does not leave it running.
  void xdgOpenStartsTheInstalledEditorOnTheFile() {
    const QString home = dir.filePath(QStringLiteral("home"));
    QDir().mkpath(home + QStringLiteral("/data/applications"));
    QDir().mkpath(home + QStringLiteral("/config"));
    QFile::copy(prefix + QStringLiteral("/share/applications/korvelin.desktop"),
                home + QStringLiteral("/data/applications/korvelin.desktop"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    // Coming first, this folder wins over another copy of the program on the system.
    env.insert(QStringLiteral("PATH"), prefix + QStringLiteral("/bin:") + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("KORVELIN_APP_FOLDER"));
    env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    env.remove(QStringLiteral("DESKTOP_SESSION"));
    // Turns off the leak check at exit in a build with AddressSanitizer; other builds ignore the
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

    // The space in the name shows whether the path arrives as one argument.
    const QString picture = dir.filePath(QStringLiteral("some picture.bmp"));
    WriteBmpFile(Bitmap(30, 20), picture.toStdString());
    // Links in the temporary path are resolved, because ProcessesOf compares with the resolved
    // path from /proc.
    const QString app = QFileInfo(prefix + QStringLiteral("/bin/korvelin")).canonicalFilePath();
    QProcess open;
    open.setProcessEnvironment(env);
    open.setProcessChannelMode(QProcess::ForwardedChannels);
    open.start(QStringLiteral("xdg-open"), {picture});
    QList<QPair<qint64, QStringList>> editors;
    // Looks every 100 ms, up to 300 times, so for about 30 seconds. The process itself is watched
    // because xdg-open may not return before the editor ends.
    for (int i = 0; i < 300 && editors.isEmpty(); ++i) {
      QTest::qWait(100);
      editors = ProcessesOf(app);
    }
    QVERIFY2(!editors.isEmpty(), "the editor did not start");
    const qint64 pid = editors.first().first;
    const QStringList args = editors.first().second;
    // It started on the file, its working files in the user's data folder.
    const QString undo = home + QStringLiteral("/data/Vostrela/Korvelin/temp");
    // The folder appears only once the editor has got as far as its working files; stopping it
    // earlier would make the check below depend on timing.
    for (int i = 0; i < 300 && !QFileInfo::exists(undo); ++i) QTest::qWait(100);
    ::kill(pid_t(pid), SIGTERM);
    // An xdg-open that was waiting for the editor can now end by itself; one still running after
    // 20 seconds is killed.
    open.waitForFinished(20000);
    if (open.state() != QProcess::NotRunning) open.kill();
    // Without the program name, exactly one argument must remain: the unbroken path.
    QCOMPARE(args.mid(1), QStringList{picture});
    QVERIFY(QFileInfo(undo).isDir());
    QVERIFY(!QFileInfo::exists(QFileInfo(app).dir().filePath(QStringLiteral("temp"))));
  }

 private:
  // One real file of every kind the editor opens.
  void MakeSamples(const QString& samples) {
    QDir().mkpath(samples);
    // Written first, because the conversions below read it.
    WriteBmpFile(Bitmap(8, 8), (samples + QStringLiteral("/a.bmp")).toStdString());
    for (const char* kind : {"jpg", "gif", "png", "tif", "webp"})
      QCOMPARE(Run(QStringLiteral("convert"), {samples + QStringLiteral("/a.bmp"), samples + QStringLiteral("/a.") + kind}), 0);
    const QString icon = prefix + QStringLiteral("/share/korvelin/ICONS_XP/printer.ico");
    QVERIFY(QFile::copy(icon, samples + QStringLiteral("/a.ico")));
    QFile ico(icon);
    QVERIFY(ico.open(QIODevice::ReadOnly));
    const QByteArray icoBytes = ico.readAll();
    // A copy, since the animated cursor below needs the icon bytes unchanged.
    QByteArray cur = icoBytes;
    cur[2] = 2;  // the type word of a cursor file
    WriteFile(samples + QStringLiteral("/a.cur"), cur);
    // An animated cursor: the RIFF "ACON" form with one frame, that icon.
    auto chunk = [](const char* id, const QByteArray& data) {
      // A RIFF chunk is a four-letter id, the data size as four bytes with the lowest first, and
      // the data. The 36-byte header gives the size bytes 24 00 00 00 (hex) and a chunk of 44
      // bytes.
      QByteArray c(id, 4);
      const quint32 n = quint32(data.size());
      c.append(char(n & 0xFF)).append(char(n >> 8 & 0xFF)).append(char(n >> 16 & 0xFF)).append(char(n >> 24));
      c.append(data);
      // Chunks are padded to an even length, but the size does not count the padding: 5 bytes of
      // data are stored with size 5 and take 14 bytes in all.
      if (data.size() % 2) c.append('\0');
      return c;
    };
    // Nine 32-bit numbers with the lowest byte first; the values set are below 256, so one byte
    // each is enough.
    QByteArray header(36, '\0');
    header[0] = 36;
    header[4] = 1;   // frames
    header[8] = 1;   // steps
    // A jiffy is 1/60 second, so a frame lasts 1/6 second.
    header[28] = 10; // jiffies a frame
    header[32] = 1;  // the frames are icons
    // The inner chunks are built first, so that the outer sizes include their ids, sizes and
    // padding.
    const QByteArray form = QByteArray("ACON") + chunk("anih", header) +
                            chunk("LIST", QByteArray("fram") + chunk("icon", icoBytes));
    WriteFile(samples + QStringLiteral("/a.ani"), chunk("RIFF", form));
    for (const char* kind : {"wmf", "emf"})
      QVERIFY(QFile::copy(QStringLiteral(KV_TEST_DATA "/metafiles/drawing.") + kind, samples + QStringLiteral("/a.") + kind));
  }
  // The bytes are flushed when `f` closes on return, so the file is complete for the caller.
  static void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
};

// No GUI application is created here; the editor runs as a process of its own.
QTEST_GUILESS_MAIN(InstallTest)
#include "test_install.moc"
