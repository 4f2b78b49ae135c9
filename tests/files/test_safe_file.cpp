// Files are written whole or not at all: a full disk, a file size limit or a
// folder we may not write in leaves the old file byte for byte as it was,
// with the system's reason in the message, for every writer.
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <functional>
#include <random>

#include "FailureOf.h"
#include "formats/Jpeg.h"
#include "formats/bmp/BmpFile.h"
#include "formats/files/SafeFile.h"
#include "gif/GifPicture.h"

namespace {

using Writer = std::function<void(const Bitmap&, const std::string&)>;

Writer WriterFor(const QString& format) {
  if (format == "BMP") return [](const Bitmap& b, const std::string& path) { WriteBmpFile(b, path); };
  if (format == "JPEG") return [](const Bitmap& b, const std::string& path) { formats::WriteJpegFile(b, path, 95); };
  return [](const Bitmap& b, const std::string& path) {
    TGifPicture gif;
    gif.Assign(b);
    gif.SaveToFile(path);
  };
}

// Noise: no writer can make it small.
Bitmap Noise(int w, int h) {
  Bitmap b(w, h);
  std::mt19937 random(7);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, random() & 0xFFFFFF);
  return b;
}

QByteArray Contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList FilesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace

class TestSafeFile : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  bool canMount_ = false;
  int folders_ = 0;

  QString NewFolder() {
    const QString path = dir_.path() + "/f" + QString::number(folders_++);
    QDir().mkpath(path);
    return path;
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // A mount namespace of our own, where a tiny tmpfs can be mounted and
    // filled without touching anything outside this test.
    canMount_ = ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 &&
                ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    ::chmod(dir_.path().toLocal8Bit().constData(), 0755);  // "nobody" passes through it
  }

  void failedWriteKeepsTheOldFile_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<int>("error");
    for (const char* format : {"BMP", "JPEG", "GIF"}) {
      QTest::addRow("%s, full disk", format) << format << "full" << ENOSPC;
      QTest::addRow("%s, file size limit", format) << format << "limit" << EFBIG;
      QTest::addRow("%s, read-only folder and file", format) << format << "read-only" << EACCES;
    }
  }
  void failedWriteKeepsTheOldFile() {
    QFETCH(QString, format);
    QFETCH(QString, obstacle);
    QFETCH(int, error);
    const Writer writeFile = WriterFor(format);
    const QString folder = NewFolder();
    if (obstacle == "full") {
      if (!canMount_) QSKIP("no tmpfs can be mounted here; the file size limit stands in for a full disk");
      QCOMPARE(::mount("tmpfs", folder.toLocal8Bit().constData(), "tmpfs", 0, "size=256k,mode=0755"), 0);
    }
    const QString path = folder + "/picture." + format.toLower();
    writeFile(Noise(16, 16), path.toStdString());
    const QByteArray before = Contents(path);
    QVERIFY(!before.isEmpty());
    const Bitmap big = Noise(400, 300);

    QString message;
    if (obstacle == "full") {
      QFile filler(folder + "/filler");
      QVERIFY(filler.open(QIODevice::WriteOnly));
      const QByteArray block(4096, 'x');
      while (filler.write(block) == block.size() && filler.flush()) {
      }
      filler.close();
      message = FailureOf([&] { writeFile(big, path.toStdString()); });
    } else if (obstacle == "limit") {
      struct rlimit old;
      QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
      struct rlimit limited = old;
      limited.rlim_cur = 64 * 1024;
      const auto previous = ::signal(SIGXFSZ, SIG_IGN);
      QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
      message = FailureOf([&] { writeFile(big, path.toStdString()); });
      ::setrlimit(RLIMIT_FSIZE, &old);
      ::signal(SIGXFSZ, previous);
    } else {
      // Neither the folder nor the file may be written.
      QCOMPARE(::chmod(path.toLocal8Bit().constData(), 0444), 0);
      QCOMPARE(::chmod(folder.toLocal8Bit().constData(), 0555), 0);
      message = FailureOf([&] { writeFile(big, path.toStdString()); }, ::geteuid() == 0);
      ::chmod(folder.toLocal8Bit().constData(), 0755);
    }

    QVERIFY2(message.contains(path) && message.contains(std::strerror(error)), qPrintable(message));
    QCOMPARE(Contents(path), before);
    QStringList expected{QFileInfo(path).fileName()};
    if (obstacle == "full") expected.prepend("filler");
    QCOMPARE(FilesIn(folder), expected);  // nothing half-written left beside it
    if (obstacle == "full") ::umount2(folder.toLocal8Bit().constData(), MNT_DETACH);
  }

  // Through a link the file it names is replaced: the link stays, and so do
  // the old file's permissions.
  void replacesTheLinkedFileKeepingItsPermissions() {
    const QString folder = NewFolder();
    const QString real = folder + "/real.bmp", link = folder + "/link.bmp";
    WriteBmpFile(Noise(4, 4), real.toStdString());
    QCOMPARE(::chmod(real.toLocal8Bit().constData(), 0640), 0);
    QVERIFY(QFile::link(real, link));
    const Bitmap next = Noise(9, 7);
    WriteBmpFile(next, link.toStdString());
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(ReadBmpFile(real.toStdString()) == next);
    struct stat st;
    QCOMPARE(::stat(real.toLocal8Bit().constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), 0640);
    QCOMPARE(FilesIn(folder), (QStringList{"link.bmp", "real.bmp"}));
  }

  // A folder the user may not write in, holding a file the user may: the
  // file is rewritten where it is, keeps its owner, and nothing is left
  // beside it. (Root writes into any folder: the write runs as "nobody".)
  void writableFileInAReadOnlyFolder_data() {
    QTest::addColumn<QString>("format");
    for (const char* format : {"BMP", "JPEG", "GIF"}) QTest::newRow(format) << format;
  }
  void writableFileInAReadOnlyFolder() {
    QFETCH(QString, format);
    const Writer writeFile = WriterFor(format);
    const QString folder = NewFolder();
    const QString path = folder + "/shared." + format.toLower();
    writeFile(Noise(30, 20), path.toStdString());
    QCOMPARE(::chmod(path.toLocal8Bit().constData(), 0666), 0);
    QCOMPARE(::chmod(folder.toLocal8Bit().constData(), 0555), 0);
    const Bitmap next = Noise(16, 16);
    const QString message = FailureOf([&] { writeFile(next, path.toStdString()); }, ::geteuid() == 0);
    ::chmod(folder.toLocal8Bit().constData(), 0755);
    QVERIFY2(message.isEmpty(), qPrintable(message));
    QByteArray expected;
    {
      const QString beside = NewFolder() + "/expected." + format.toLower();
      writeFile(next, beside.toStdString());
      expected = Contents(beside);
    }
    QCOMPARE(Contents(path), expected);
    QCOMPARE(FilesIn(folder), QStringList{QFileInfo(path).fileName()});
  }

  // Written in place, a failure half-way puts the old bytes back.
  void inPlaceFailureRestoresTheOldFile() {
    const QString folder = NewFolder();
    const QString path = folder + "/shared.bin";
    const QString other = folder + "/other-name.bin";
    const std::vector<uint8_t> old(40000, 7);
    formats::WriteWholeFile(path.toStdString(), old);
    QCOMPARE(::link(path.toLocal8Bit().constData(), other.toLocal8Bit().constData()), 0);  // written in place
    struct rlimit was;
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &was), 0);
    struct rlimit limited = was;
    limited.rlim_cur = 64 * 1024;
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const QString message = FailureOf([&] { formats::WriteWholeFile(path.toStdString(), std::vector<uint8_t>(100000, 9)); });
    ::setrlimit(RLIMIT_FSIZE, &was);
    ::signal(SIGXFSZ, previous);
    QVERIFY2(message.contains(path) && message.contains(std::strerror(EFBIG)), qPrintable(message));
    QCOMPARE(Contents(path), Contents(other));
    QCOMPARE(Contents(path).size(), qsizetype(old.size()));
    QCOMPARE(uint8_t(Contents(path).at(0)), uint8_t(7));
  }

  // Every name of a file with several links sees the new contents.
  void hardLinkedFileIsRewrittenForEveryName() {
    const QString folder = NewFolder();
    const QString a = folder + "/a.bmp", b = folder + "/b.bmp";
    WriteBmpFile(Noise(5, 5), a.toStdString());
    QCOMPARE(::link(a.toLocal8Bit().constData(), b.toLocal8Bit().constData()), 0);
    const Bitmap next = Noise(12, 9);
    WriteBmpFile(next, a.toStdString());
    QVERIFY(ReadBmpFile(b.toStdString()) == next);
    struct stat st;
    QCOMPARE(::stat(a.toLocal8Bit().constData(), &st), 0);
    QCOMPARE(int(st.st_nlink), 2);
    QCOMPARE(FilesIn(folder), (QStringList{"a.bmp", "b.bmp"}));
  }

  // A link to a file not there yet makes that file; the link stays a link.
  void danglingLinkMakesTheFileItNames() {
    const QString folder = NewFolder();
    QDir().mkpath(folder + "/pictures");
    const QString link = folder + "/link.gif", real = folder + "/pictures/new.gif";
    QVERIFY(QFile::link("pictures/new.gif", link));
    QVERIFY(!QFileInfo::exists(real));
    TGifPicture gif;
    gif.Assign(Noise(6, 6));
    gif.SaveToFile(link.toStdString());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(Contents(real), QByteArray(reinterpret_cast<const char*>(gif.SaveToMemory().data()),
                                        qsizetype(gif.SaveToMemory().size())));
    QCOMPARE(FilesIn(folder + "/pictures"), QStringList{"new.gif"});
  }

  // Names up to the longest the file system takes are written (118 Cyrillic
  // letters and ".bmp" are 240 bytes); a longer one says so.
  void longNames_data() {
    QTest::addColumn<int>("letters");
    QTest::addColumn<bool>("fits");
    QTest::newRow("118 letters") << 118 << true;
    QTest::newRow("125 letters, 254 bytes") << 125 << true;
    QTest::newRow("126 letters, 256 bytes") << 126 << false;
  }
  void longNames() {
    QFETCH(int, letters);
    QFETCH(bool, fits);
    const QString folder = NewFolder();
    const QString path = folder + "/" + QString(letters, QChar(0x0416)) + ".bmp";
    const Bitmap picture = Noise(8, 8);
    const QString message = FailureOf([&] { WriteBmpFile(picture, path.toStdString()); });
    if (fits) {
      QVERIFY2(message.isEmpty(), qPrintable(message));
      QVERIFY(ReadBmpFile(path.toStdString()) == picture);
      WriteBmpFile(Noise(3, 3), path.toStdString());  // and replaced
      QCOMPARE(ReadBmpFile(path.toStdString()).Width(), 3);
      QCOMPARE(FilesIn(folder).size(), 1);
    } else {
      QVERIFY2(message.contains(std::strerror(ENAMETOOLONG)), qPrintable(message));
      QVERIFY(FilesIn(folder).isEmpty());
    }
  }

  // A write given up half-way (an error of the caller's own) changes nothing.
  void unfinishedFileChangesNothing() {
    const QString folder = NewFolder();
    const QString path = folder + "/notes.bin";
    formats::WriteWholeFile(path.toStdString(), std::vector<uint8_t>{1, 2, 3});
    {
      formats::SafeFile file(path.toStdString());
      file.Write("half", 4);
    }
    QCOMPARE(Contents(path), QByteArray("\x01\x02\x03"));
    QCOMPARE(FilesIn(folder), QStringList{"notes.bin"});
  }
};

QTEST_GUILESS_MAIN(TestSafeFile)
#include "test_safe_file.moc"
