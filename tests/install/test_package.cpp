// The Debian package: made with cpack from this build, its control fields
// and contents, then installed with apt-get into a throw-away root and tried
// there as a user who cannot write the installed files.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

#include "formats/bmp/BmpFile.h"

namespace {

// Gives the exit code, or -1 after a crash. Unlike a plain wait, a run over the limit (ten minutes
// by default) is killed, and what it printed until then still reaches `out`.
int Run(const QString& program, const QStringList& args, QByteArray* out = nullptr, int timeoutMs = 600000) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    // Waits for the killed process to be gone, so that its exit status is settled before it is
    // read.
    p.waitForFinished();
  }
  if (out) *out = p.readAll();
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

}  // namespace

class PackageTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  // Path of the one package that the tests inspect and install; set only after its name has been
  // checked.
  QString deb;

 private slots:
  void initTestCase() {
    QByteArray out;
    // A quick compression: the test's own package is thrown away.
    const int rc = Run(QStringLiteral("cpack"), {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                                                 QStringLiteral(KV_BINARY_DIR "/CPackConfig.cmake"), QStringLiteral("-B"),
                                                 dir.path(), QStringLiteral("-D"),
                                                 QStringLiteral("CPACK_DEBIAN_COMPRESSION_TYPE=gzip")},
                       &out);
    QVERIFY2(rc == 0, out.constData());
    const QStringList debs = QDir(dir.path()).entryList({QStringLiteral("*.deb")});
    // Comparing the whole list demands exactly one package, with the right version and
    // architecture in its name.
    QCOMPARE(debs, QStringList{QStringLiteral("korvelin_%1_amd64.deb").arg(QStringLiteral(KV_VERSION))});
    deb = dir.filePath(debs.first());
  }

  void itsDependenciesComeFromTheBinaries() {
    QByteArray depends;
    QCOMPARE(Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Depends")}, &depends), 0);
    // Names are looked up as plain substrings, so a version bound after a name, as in "libc6 (>=
    // 2.34)", does no harm.
    for (const char* package : {"libqt6widgets6", "libqt6printsupport6", "libjpeg62-turbo", "libcups2", "libc6",
                                "qt6-qpa-plugins", "fonts-liberation2"})
      QVERIFY2(depends.contains(package), depends.constData());
  }

  void itHoldsTheProgramsTheDesktopFilesAndTheCollections() {
    QByteArray list;
    QCOMPARE(Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb}, &list), 0);
    const QString contents = QString::fromUtf8(list);
    // The listing ends each line with the path. Including the line break keeps
    // "./usr/bin/korvelin-convert" from passing for "./usr/bin/korvelin".
    for (const char* path :
         {"./usr/bin/korvelin", "./usr/bin/korvelin-convert", "./usr/share/applications/korvelin.desktop",
          "./usr/share/icons/hicolor/scalable/apps/korvelin.svg", "./usr/share/metainfo/net.vostrela.Korvelin.metainfo.xml",
          "./usr/share/man/man1/korvelin-convert.1.gz", "./usr/share/doc/korvelin/copyright",
          "./usr/share/korvelin/ICONS_XP/printer.ico", "./usr/share/korvelin/Ссылки/Закат.bmp",
          "./usr/share/korvelin/Ссылки/Домик.wmf", "./usr/share/korvelin/Textures/bricks.bmp",
          "./usr/share/korvelin/fonts/smilly.ttf"})
      QVERIFY2(contents.contains(QString::fromUtf8(path) + QLatin1Char('\n')), path);
    QVERIFY(contents.count(QStringLiteral(".ico\n")) >= 37);
  }

  void installedInAThrowAwayRootItWorksForAUserWhoCannotWriteIt() {
    if (geteuid() != 0) QSKIP("installing a package takes root");
    const QString picture = dir.filePath(QStringLiteral("picture.bmp"));
    WriteBmpFile(Bitmap(120, 80), picture.toStdString());
    QByteArray out;
    // The script gets a private mount namespace, so what it mounts stays invisible to the rest of
    // the system and goes away with its last process.
    const int rc = Run(QStringLiteral("unshare"),
                       {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                        QStringLiteral("sh"), QStringLiteral(KV_SOURCE_DIR "/tests/install/package-root.sh"), deb,
                        picture, dir.filePath(QStringLiteral("shot.png"))},
                       &out);
    // Must come before the check for 0, or a system without the needed file system would count as
    // a failure.
    if (rc == 77) QSKIP("no overlay file system here for a throw-away root");
    qInfo().noquote() << out;
    if (rc != 0) {
      // What the screen showed when it failed, kept beside the build.
      const QString kept = QStringLiteral(KV_BINARY_DIR "/package-trial-shot.png");
      // QFile::copy does not overwrite, so a shot kept from an earlier run has to go first.
      QFile::remove(kept);
      QFile::copy(dir.filePath(QStringLiteral("shot.png")), kept);
    }
    QVERIFY2(rc == 0, out.constData());
  }
};

// A core application is enough, as the programs under test run in processes of their own.
QTEST_GUILESS_MAIN(PackageTest)
#include "test_package.moc"
