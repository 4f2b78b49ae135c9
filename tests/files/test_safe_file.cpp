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

// Runs the write, in a child process as the user "nobody" where `asNobody`
// (root may write into any folder); the error message, empty when written.
QString FailureOf(const std::function<void()>& write, bool asNobody = false) {
  if (!asNobody) {
    try {
      write();
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return {};
  }
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    std::string message;
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
      message = "cannot become nobody";
    } else {
      try {
        write();
      } catch (const std::runtime_error& e) {
        message = e.what();
      }
    }
    (void)!::write(pipeFds[1], message.data(), message.size());
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  QByteArray got;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) got.append(buffer, int(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return QString::fromUtf8(got);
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
      QTest::addRow("%s, read-only folder", format) << format << "read-only" << EACCES;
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
      // Only the folder stands in the way: the file itself may be written.
      QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther |
                                              QFileDevice::WriteOther | QFileDevice::ReadGroup |
                                              QFileDevice::WriteGroup));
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
