// The readers' and writers' messages in the editor's language: with Russian
// chosen (as the window chooses it) a damaged file, a file that is no file
// and a write that fails are reported in Russian, with the file's name;
// English stays the language of korvelin-convert.
#include <sys/stat.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "FailureOf.h"
#include "formats/Jpeg.h"
#include "formats/ProgramIcons.h"
#include "formats/bmp/BmpFile.h"
#include "formats/files/Messages.h"
#include "formats/files/SafeFile.h"
#include "formats/metafile/Metafile.h"

using namespace formats;

namespace {

QString ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  }
  return QStringLiteral("<no error>");
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Words of English: three small Latin letters in a row (names of formats,
// numbers and the file's path aside).
bool HasEnglishWords(QString message, const QString& path) {
  message.remove(path);
  return QRegularExpression(QStringLiteral("[a-z]{3,}")).match(message).hasMatch();
}

}  // namespace

class TestMessages : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

 private slots:
  void cleanup() { SetMessageLanguage(Language::kEnglish); }

  void readersAndWritersSpeakRussian_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("russian");  // a part of the message
    const QByteArray jpeg = QByteArray::fromStdString(
        [] { const auto b = EncodeJpeg(Bitmap(64, 64), 70); return std::string(b.begin(), b.end()); }());
    WriteFile(Path("cut.jpg"), jpeg.left(jpeg.size() / 2));
    WriteFile(Path("not.jpg"), QByteArray("BM not a JPEG at all"));
    WriteFile(Path("bad.emf"), QByteArray(200, '\x7f'));
    WriteFile(Path("bad.wmf"), QByteArray(200, '\x7f'));
    QByteArray program("MZ", 2);
    program.append(QByteArray(58, 0));
    program.append("\x40\0\0\0PE\0\0", 8);  // a PE header cut short after its signature
    WriteFile(Path("cut.exe"), program);
    mkfifo(Path("pipe.bmp").toLocal8Bit().constData(), 0600);
    QTest::newRow("truncated JPEG") << "cut.jpg" << "Файл JPEG";
    QTest::newRow("not a JPEG") << "not.jpg" << "не файл JPEG";
    QTest::newRow("damaged .emf") << "bad.emf" << "Файл EMF повреждён";
    QTest::newRow("damaged .wmf") << "bad.wmf" << "Файл WMF повреждён";
    QTest::newRow("damaged program") << "cut.exe" << "Файл программы повреждён";
    QTest::newRow("a pipe") << "pipe.bmp" << "это канал";
    QTest::newRow("missing file") << "none.bmp" << "нет такого файла";
    QTest::newRow("write into a missing folder") << "нет/папки/x.bmp" << "Не удалось записать";
  }
  void readersAndWritersSpeakRussian() {
    QFETCH(QString, name);
    QFETCH(QString, russian);
    const std::string path = Path(name.toUtf8().constData()).toStdString();
    auto read = [&] {
      if (name.endsWith(".jpg")) ReadJpegFile(path);
      else if (name.endsWith("mf")) Metafile::FromFile(path);
      else if (name.endsWith(".exe")) ExtractIcon(path, 0);
      else if (name.startsWith("нет/")) WriteBmpFile(Bitmap(4, 4), path);
      else ReadBmpFile(path);
    };
    SetMessageLanguage(Language::kRussian);
    const QString message = ErrorOf(read);
    QVERIFY2(message.contains(russian), qPrintable(message));
    QVERIFY2(!HasEnglishWords(message, QString::fromStdString(path)), qPrintable(message));
    // The same in English, for the command line.
    SetMessageLanguage(Language::kEnglish);
    const QString english = ErrorOf(read);
    QVERIFY2(english != message && !english.contains(russian), qPrintable(english));
  }

  // A folder the user may not write in, and a full disk: the writer's
  // message names the file and the reason in Russian.
  void failedWritesAreRussian() {
    SetMessageLanguage(Language::kRussian);
    ::chmod(dir_.path().toLocal8Bit().constData(), 0755);  // "nobody" passes through it
    const QString locked = Path("locked");
    QVERIFY(QDir().mkpath(locked));
    QCOMPARE(::chmod(locked.toLocal8Bit().constData(), 0555), 0);
    const QString inLocked = locked + "/x.bmp";
    QCOMPARE(FailureOf([&] { WriteBmpFile(Bitmap(4, 4), inLocked.toStdString()); }, ::geteuid() == 0),
             "Не удалось записать " + inLocked + ": доступ запрещён");
    if (!QFile::exists("/dev/full")) return;
    const QString full = Path("full.bmp");
    QVERIFY(QFile::link("/dev/full", full));
    QCOMPARE(FailureOf([&] { WriteBmpFile(Bitmap(4, 4), full.toStdString()); }),
             "Не удалось записать " + full + ": на диске нет места");
  }

  // The system's reason of a failed write, in Russian too.
  void systemReasonsAreRussian() {
    SetMessageLanguage(Language::kRussian);
    QCOMPARE(QString::fromStdString(SystemReason(ENOSPC)), QStringLiteral("на диске нет места"));
    QCOMPARE(QString::fromStdString(Tr("Cannot write {1}: {2}", {"/a/b.bmp", SystemReason(ENOSPC)})),
             QStringLiteral("Не удалось записать /a/b.bmp: на диске нет места"));
    SetMessageLanguage(Language::kEnglish);
    QCOMPARE(QString::fromStdString(SystemReason(ENOSPC)), QStringLiteral("No space left on device"));
  }
};

QTEST_GUILESS_MAIN(TestMessages)
#include "test_messages.moc"
