// Where the editor writes its working files and where it finds its
// collections, for an installed, a portable and a forced working folder.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "platform/AppFolder.h"

namespace {

void MakeFolders(const QString& root, const QStringList& names) {
  for (const QString& n : names) QVERIFY(QDir().mkpath(root + QLatin1Char('/') + n));
}

}  // namespace

class AppFoldersTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  QString Path(const QString& tail) const { return QDir::cleanPath(dir.path() + QLatin1Char('/') + tail); }

 private slots:
  void initTestCase() {
    // An installed tree, a portable folder and a folder named by the environment.
    MakeFolders(Path("usr"), {"bin", "share/korvelin/ICONS_XP", "share/korvelin/Ссылки", "share/korvelin/Textures",
                              "share/korvelin/fonts"});
    MakeFolders(Path("portable"), {"ICONS_XP", "Ссылки"});
    MakeFolders(Path("forced"), {"Ссылки"});
  }

  void workingFolder_data() {
    QTest::addColumn<QString>("exeDir");
    QTest::addColumn<QString>("forced");
    QTest::addColumn<QString>("expected");
    // Installed: never beside the executable, though root could write there.
    QTest::newRow("installed") << "usr/bin" << "" << "home/data";
    QTest::newRow("portable, writable") << "portable" << "" << "portable";
    QTest::newRow("forced over installed") << "usr/bin" << "forced" << "forced";
    QTest::newRow("forced, made when missing") << "portable" << "new/work" << "new/work";
  }
  void workingFolder() {
    QFETCH(QString, exeDir);
    QFETCH(QString, forced);
    QFETCH(QString, expected);
    const QString got =
        ResolveAppFolder(Path(exeDir), forced.isEmpty() ? QString() : Path(forced), Path("home/data"));
    QCOMPARE(got, Path(expected));
    QVERIFY(QFileInfo(got).isDir());
    QVERIFY(!QFileInfo::exists(Path("usr/bin/temp.bmp")));
  }

  void collections_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("exeDir");
    QTest::addColumn<QString>("forced");
    QTest::addColumn<QString>("expected");
    QTest::newRow("installed icons") << "ICONS_XP" << "usr/bin" << "" << "usr/share/korvelin/ICONS_XP";
    QTest::newRow("installed fonts") << "fonts" << "usr/bin" << "" << "usr/share/korvelin/fonts";
    QTest::newRow("portable catalog") << "Ссылки" << "portable" << "" << "portable/Ссылки";
    QTest::newRow("forced catalog first") << "Ссылки" << "usr/bin" << "forced" << "forced/Ссылки";
    QTest::newRow("forced lacks the icons") << "ICONS_XP" << "usr/bin" << "forced" << "usr/share/korvelin/ICONS_XP";
    // Nowhere: the working folder's, as a folder the user may fill.
    QTest::newRow("portable lacks textures") << "Textures" << "portable" << "" << "work/Textures";
  }
  void collections() {
    QFETCH(QString, name);
    QFETCH(QString, exeDir);
    QFETCH(QString, forced);
    QFETCH(QString, expected);
    QCOMPARE(FindCollection(name, Path("work"), Path(exeDir), forced.isEmpty() ? QString() : Path(forced)),
             Path(expected));
  }
};

QTEST_GUILESS_MAIN(AppFoldersTest)
#include "test_app_folders.moc"
