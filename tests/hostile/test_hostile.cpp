// Small hostile files (tests/data/hostile, and larger ones made when the
// test runs) read under a memory budget: a reader may take 8 times the bytes
// of the picture it gives plus 64 MB, whatever its file claims, and a few
// seconds. Each file is read in a child process (this program run with
// --read), which measures the address space it took.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

#include "formats/GifRead.h"
#include "HostileFiles.h"
#include "formats/Icon.h"
#include "formats/Jpeg.h"
#include "formats/ProgramIcons.h"
#include "formats/bmp/BmpFile.h"
#include "formats/metafile/Metafile.h"

using namespace formats;

namespace {

constexpr uint64_t kMB = uint64_t(1) << 20;
constexpr uint64_t kBudgetBase = 64 * kMB;
constexpr qint64 kMaxMilliseconds = 10000;  // with the sanitizers

uint64_t Budget(uint64_t pictureBytes, uint64_t perByte) { return perByte * pictureBytes + kBudgetBase; }

// A field of /proc/self/status in bytes (VmSize: the address space now,
// VmPeak: the most it ever was).
uint64_t StatusBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.compare(0, key.size(), key) == 0) return std::stoull(line.substr(key.size())) * 1024;
  return 0;
}

uint64_t Bytes(const QImage& image) { return image.isNull() ? 0 : uint64_t(image.sizeInBytes()); }

std::string SizeText(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

// What the reader of `kind` gives for the file: a short description and
// the bytes of its pictures (pixels shared by several images count once).
std::string Read(const std::string& kind, const std::string& path, uint64_t* bytes) {
  if (kind == "bmp" || kind == "jpeg" || kind == "gif" || kind == "metafile") {
    // A metafile as opening draws it when no size is chosen.
    const Bitmap b = kind == "bmp"    ? ReadBmpFile(path)
                     : kind == "jpeg" ? ReadJpegFile(path)
                     : kind == "gif"  ? ReadGifFile(path).Render(0xFFFFFF)
                                      : RenderMetafile(Metafile::FromFile(path));
    *bytes = Bytes(b.Image());
    return SizeText(b.Width(), b.Height());
  }
  if (kind == "icon" || kind == "program") {
    const Icon icon = kind == "icon" ? ReadIconFile(path) : ExtractIcon(path, 0);
    std::set<const uchar*> seen;
    *bytes = 0;
    for (const IconImage& i : icon.images) {
      if (seen.insert(i.colour.constBits()).second) *bytes += Bytes(i.colour);
      if (!i.invert.isNull() && seen.insert(i.invert.constBits()).second) *bytes += Bytes(i.invert);
    }
    return std::to_string(icon.images.size()) + " images, the first " +
           SizeText(icon.images[0].Width(), icon.images[0].Height());
  }
  throw std::logic_error("no reader for " + kind);
}

// The child: reads one file with its address space capped a little above
// the budget the parent expects, and prints what it gave and what it took.
int ReadUnderBudget(const std::string& kind, const std::string& path, uint64_t budget) {
  const uint64_t base = StatusBytes("VmSize");
  const rlimit cap{rlim_t(base + budget + 16 * kMB), rlim_t(base + budget + 16 * kMB)};
  setrlimit(RLIMIT_AS, &cap);
  uint64_t bytes = 0;
  std::string outcome;
  QElapsedTimer timer;
  timer.start();
  try {
    outcome = "gives " + Read(kind, path, &bytes);
  } catch (const std::exception& e) {
    outcome = std::string("error ") + e.what();
  }
  std::printf("%s\nbytes %llu\npeak %llu\ntime %lld\n", outcome.c_str(), (unsigned long long)bytes,
              (unsigned long long)(StatusBytes("VmPeak") - base), (long long)timer.elapsed());
  std::fflush(stdout);
  _exit(0);
}

}  // namespace

class TestHostile : public QObject {
  Q_OBJECT

 private slots:
  void staysWithinItsBudget_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("outcome");  // "error" or "gives", then what the message holds
    QTest::addColumn<qulonglong>("pictureBytes");  // of what the reader gives
    // The budget's bytes for each byte of the picture: 8, or what the reader
    // holds itself to (a JPEG decodes into the picture's own pixels).
    QTest::addColumn<qulonglong>("perByte");
    const qulonglong png4096 = 4096ull * 4096 * 4;
    // 16384 x 16384 pixels over 64 bytes, plain and run-length coded.
    QTest::newRow("BMP") << "bmp-24bit-16384.bmp" << "bmp" << "error BMP file is truncated" << 0ull << 8ull;
    QTest::newRow("RLE8 BMP") << "bmp-rle8-16384.bmp" << "bmp" << "error compressed data can hold" << 0ull << 8ull;
    // 16384 x 16384 frames over 16 bytes of scan data.
    QTest::newRow("baseline JPEG") << "jpeg-baseline-16384.jpg" << "jpeg" << "error Damaged JPEG file: its data cannot hold" << 0ull << 8ull;
    QTest::newRow("progressive JPEG") << "jpeg-progressive-16384.jpg" << "jpeg" << "error Damaged JPEG file: its data cannot hold" << 0ull << 8ull;
    QTest::newRow("four-component JPEG") << "jpeg-cmyk-16384.jpg" << "jpeg" << "error Damaged JPEG file: its data cannot hold" << 0ull << 8ull;
    // A 16384 x 16384 screen painted by one 1 x 1 image.
    QTest::newRow("GIF screen") << "gif-screen-16384.gif" << "gif" << "error Damaged GIF file: its logical screen of 16384 x 16384 pixels is far larger" << 0ull << 8ull;
    // Sixteen entries naming one 4096 x 4096 PNG: one image's memory.
    QTest::newRow("ICO") << "ico-16-same-png.ico" << "icon" << "gives 16 images, the first 4096 x 4096" << png4096 << 8ull;
    QTest::newRow("ANI") << "ani-16-same-png.ani" << "icon" << "gives 16 images, the first 4096 x 4096" << png4096 << 8ull;
    QTest::newRow("program") << "exe-16-same-png.exe" << "program" << "gives 16 images, the first 4096 x 4096" << png4096 << 8ull;
    // 16384 x 16384 pixels and no drawing record: drawn smaller, and at once.
    QTest::newRow("EMF") << "emf-empty-16384.emf" << "metafile" << "gives 3276 x 3276" << 3276ull * 3276 * 4 << 8ull;
    QTest::newRow("WMF") << "wmf-empty-32767.wmf" << "metafile" << "gives 3276 x 3276" << 3276ull * 3276 * 4 << 8ull;
    // Made when the test runs (a name starting with "+"), megabytes each.
    const qulonglong frame = 100ull * 100 * 4;
    // A 16384 x 16384 RLE8 bitmap drawn into 100 x 100: decoded at the size it is drawn at.
    QTest::newRow("EMF bitmap") << "+emf-rle8-16384-in-100.emf" << "metafile" << "gives 100 x 100" << frame << 8ull;
    QTest::newRow("WMF bitmap") << "+wmf-rle8-16384-in-100.wmf" << "metafile" << "gives 100 x 100" << frame << 8ull;
    // Eight 8192 x 8192 pattern brushes that no figure uses: never decoded.
    QTest::newRow("EMF patterns") << "+emf-8-unused-patterns-8192.emf" << "metafile" << "gives 100 x 100" << frame << 8ull;
    QTest::newRow("WMF patterns") << "+wmf-8-unused-patterns-8192.wmf" << "metafile" << "gives 100 x 100" << frame << 8ull;
    // An old bitmap larger than the memory there is: said so, not called damage.
    QTest::newRow("WMF old bitmap, little memory")
        << "+wmf-old-bitmap-pattern-32767.wmf"
        << "metafile"
        << "error Not enough memory for a bitmap of 32767 x 2000 pixels in the metafile" << 0ull << 8ull;
    // A million crossing points: refused at once rather than filled for a minute.
    QTest::newRow("EMF polygon") << "+emf-polygon-million-crossings.emf" << "metafile" << "error too complex to fill"
                                 << 0ull << 8ull;
    // A true 8192 x 8192 JPEG is decoded into the picture's own pixels (no
    // second copy of them), and with too little memory for them says so.
    const qulonglong big = 8192ull * 8192 * 4;
    QTest::newRow("JPEG 8192") << "+jpeg-valid-8192.jpg" << "jpeg" << "gives 8192 x 8192" << big << 1ull;
    QTest::newRow("JPEG 8192, little memory") << "+jpeg-valid-8192.jpg" << "jpeg"
                                              << "error Not enough memory for a 8192 x 8192 picture" << 0ull << 8ull;
    // Not files at all: a link to an endless device, and a pipe nobody writes.
    QTest::newRow("link to /dev/zero") << "+zero.emf" << "metafile" << "error it is not a picture file but a device"
                                       << 0ull << 8ull;
    QTest::newRow("pipe") << "+pipe.bmp" << "bmp" << "error it is not a picture file but a pipe" << 0ull << 8ull;
  }
  void staysWithinItsBudget() {
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QString, outcome);
    QFETCH(qulonglong, pictureBytes);
    QFETCH(qulonglong, perByte);
    const uint64_t budget = Budget(pictureBytes, perByte);
    const QString path = file.startsWith('+') ? QString::fromStdString(MakeLargeHostileFile(
                                                    file.mid(1).toStdString(), made_.path().toStdString()))
                                              : QStringLiteral(KV_TEST_DATA "/hostile/") + file;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Freed memory is given back at once, and a refused allocation is a
    // null pointer the reader reports, not a sanitizer abort.
    const QString asan = env.value("ASAN_OPTIONS");
    env.insert("ASAN_OPTIONS", (asan.isEmpty() ? "" : asan + ":") + "allocator_may_return_null=1:quarantine_size_mb=0");
    env.insert("MALLOC_ARENA_MAX", "1");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--read", kind, path, QString::number(budget)});
    QVERIFY(child.waitForFinished(120000));
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split('\n');
    QVERIFY2(child.exitCode() == 0 && lines.size() >= 4,
             qPrintable(lines.join('\n') + QString::fromUtf8(child.readAllStandardError())));
    const QString says = outcome.section(QChar(32), 0, 0), text = outcome.section(QChar(32), 1);
    QVERIFY2(lines[0].startsWith(says + " ") && lines[0].contains(text), qPrintable(lines[0]));
    QCOMPARE(lines[1], "bytes " + QString::number(pictureBytes));
    const qulonglong peak = lines[2].mid(5).toULongLong();
    const qint64 ms = lines[3].mid(5).toLongLong();
    qInfo("%s: took %llu MB of a budget of %llu MB, %lld ms", qPrintable(file), peak / kMB,
          (unsigned long long)(budget / kMB), ms);
    QVERIFY2(peak <= budget, qPrintable(QString("took %1 MB, the budget is %2 MB").arg(peak / kMB).arg(budget / kMB)));
    QVERIFY2(ms <= kMaxMilliseconds, qPrintable(QString("took %1 ms").arg(ms)));
  }

 private:
  QTemporaryDir made_;
};

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--read") == 0) return ReadUnderBudget(argv[2], argv[3], std::stoull(argv[4]));
  QCoreApplication app(argc, argv);
  TestHostile test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_hostile.moc"
