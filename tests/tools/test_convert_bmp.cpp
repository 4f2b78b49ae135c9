// korvelin-convert IN.bmp OUT.bmp [--bits 4|8|24]: read, convert, write.
#include <sys/resource.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <random>

#include "formats/Jpeg.h"
#include "formats/bmp/BmpFile.h"
#include "picture/Palette.h"

namespace {

// Runs the built converter as a separate process and judges it by exit code, output text and the
// file it leaves. Pictures it writes are read back in this process and compared with pixels,
// palette or resolution worked out here. initTestCase has to write the sample file first, since
// later tests read it through in_. Files share one temporary directory, so data rows that use the
// same name overwrite each other's output.
const QString kTool = QStringLiteral(KV_BINARY_DIR "/korvelin-convert");

struct Run {
  // Stays -1 when there is no exit status to report, so a crash or timeout is never taken for the
  // tool's own error code 1.
  int exitCode = -1;
  QByteArray err;
};

Run Convert(const QStringList& args) {
  QProcess p;
  p.start(kTool, args);
  // Also false when the program could not be started; err is then empty.
  if (!p.waitForFinished(60000)) return {};
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardError()};
}

// Seven pixels per row need padding in a BMP: 21 bytes become 24 at 24 bits, 7 become 8 at 8 bits.
// Red and green stay within a byte (at most 222 and 244); blue is masked, as 6 * 4 * 23 = 552
// wraps to 40.
Bitmap Sample() {
  Bitmap b(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) b.SetPixel(x, y, RGB(x * 37, y * 61, (x * y * 23) & 0xFF));
  b.SetPixel(0, 0, 0x0000FF);
  b.SetPixel(1, 0, 0xFFFFFF);
  return b;
}

}  // namespace

class TestConvertBmp : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  QString in_;

 private slots:
  void initTestCase() {
    QVERIFY2(QFile::exists(kTool), "korvelin-convert is not built");
    in_ = dir_.path() + "/in.bmp";
    WriteBmpFile(Sample(), in_.toStdString());
  }

  void converts_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("bits");
    QTest::newRow("as it is") << QStringList{} << 24;
    QTest::newRow("to 4 bits") << QStringList{"--bits", "4"} << 4;
    QTest::newRow("to 8 bits") << QStringList{"--bits", "8"} << 8;
    QTest::newRow("to 24 bits") << QStringList{"--bits", "24"} << 24;
  }
  void converts() {
    QFETCH(QStringList, options);
    QFETCH(int, bits);
    const QString out = dir_.path() + "/out" + QString::number(bits) + ".bmp";
    const Run r = Convert(QStringList{in_, out} + options);
    QVERIFY2(r.exitCode == 0, r.err.constData());
    const Bitmap got = ReadBmpFile(out.toStdString());
    QCOMPARE(int(got.Format()), bits);
    // Nearest palette colour, with the palette the format gets (padded as written).
    Bitmap want = Sample().Converted(PixelFormat(bits));
    if (bits != 24) {
      std::vector<Colour> padded = want.Palette();
      padded.resize(bits == 4 ? 16 : 256, 0);
      want.SetPalette(padded);
    }
    QVERIFY(got == want);
    QCOMPARE(got.Pixel(0, 0), Colour(0x0000FF));  // pure red is in every palette
  }

  // The packaged photograph converts to the exact nearest palette colour of
  // every pixel, as one lookup going through the rows in order gives it.
  void photographConvertsExactly_data() {
    QTest::addColumn<int>("bits");
    QTest::newRow("8") << 8;
    QTest::newRow("4") << 4;
  }
  void photographConvertsExactly() {
    QFETCH(int, bits);
    const QString photo = "/usr/share/backgrounds/Kleiber_by_Lukas_Baubkus.jpg";
    if (!QFile::exists(photo)) QSKIP("the packaged photograph is not installed (scripts/install-deps)");
    const QString out = dir_.path() + "/photo" + QString::number(bits) + ".bmp";
    const Run r = Convert({photo, out, "--bits", QString::number(bits)});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    const Bitmap got = ReadBmpFile(out.toStdString());
    const Bitmap source = formats::ReadJpegFile(photo.toStdString());
    // The sizes must match before the loop, which walks the source's rows and columns over the
    // result's memory.
    QCOMPARE(got.Width(), source.Width());
    QCOMPARE(got.Height(), source.Height());
    NearestColourCache one(DefaultPalette(PixelFormat(bits)));
    for (int y = 0; y < source.Height(); ++y) {
      const uint32_t* src = source.Row32(y);
      // One byte holds one index here even at 4 bits, unlike the two per byte of a BMP file.
      const uint8_t* dst = got.ScanLine(y);
      for (int x = 0; x < source.Width(); ++x)
        if (dst[x] != one.Index(Pixel32ToColour(src[x])))
          QFAIL(qPrintable(QString("pixel %1, %2 differs").arg(x).arg(y)));
    }
  }

  // A BMP's resolution reaches the JPEG written from it, and back.
  void resolutionCrossesFormats() {
    Bitmap b = Sample();
    // This is 300 dots per inch: 300 / 0.0254 = 11811.02, so the value survives rounding to whole
    // dots per inch. Whole dots per centimetre would bring back 11800.
    b.SetPixelsPerMetre(11811, 11811);
    const QString bmp = dir_.path() + "/dpi.bmp", jpg = dir_.path() + "/dpi.jpg", again = dir_.path() + "/dpi2.bmp";
    WriteBmpFile(b, bmp.toStdString());
    QCOMPARE(Convert({bmp, jpg}).exitCode, 0);
    QCOMPARE(formats::ReadJpegFile(jpg.toStdString()).PixelsPerMetreX(), 11811);
    QCOMPARE(Convert({jpg, again, "--bits", "8"}).exitCode, 0);
    const Bitmap back = ReadBmpFile(again.toStdString());
    QCOMPARE(back.PixelsPerMetreX(), 11811);
    QCOMPARE(back.PixelsPerMetreY(), 11811);
  }

  // An indexed file keeps its own palette through a plain conversion.
  void keepsTheFilePalette() {
    Bitmap indexed(3, 1, PixelFormat::pf4bit, {0x123456, 0x654321});
    // Pixel 1 uses the second entry, so 0x654321 comes back only if index and palette both
    // survive.
    indexed.SetIndex(1, 0, 1);
    const QString src = dir_.path() + "/indexed.bmp", out = dir_.path() + "/indexed-out.bmp";
    WriteBmpFile(indexed, src.toStdString());
    QCOMPARE(Convert({src, out}).exitCode, 0);
    const Bitmap got = ReadBmpFile(out.toStdString());
    QCOMPARE(got.Format(), PixelFormat::pf4bit);
    QCOMPARE(got.Pixel(1, 0), Colour(0x654321));
  }

  void failures_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    QTest::newRow("damaged file") << "damaged.bmp" << QStringList{} << "Not a BMP file";
    QTest::newRow("truncated file") << "truncated.bmp" << QStringList{} << "truncated";
    QTest::newRow("missing file") << "missing.bmp" << QStringList{} << "No such file";
    QTest::newRow("bits 5") << "in.bmp" << QStringList{"--bits", "5"} << "--bits";
    // A parser that stops at the first non-digit would take this as 8.
    QTest::newRow("bits not a number") << "in.bmp" << QStringList{"--bits", "8x"} << "whole number";
    QTest::newRow("bits without a value") << "in.bmp" << QStringList{"--bits"} << "needs a value";
    QTest::newRow("unknown option") << "in.bmp" << QStringList{"--frob"} << "--frob";
    // No test creates in.xyz, so the type has to be refused before the file is found missing.
    QTest::newRow("unknown input type") << "in.xyz" << QStringList{} << "cannot read files of this type";
    QTest::newRow("a third file name") << "in.bmp" << QStringList{"more.bmp"} << "an input and an output";
  }
  void failures() {
    QFETCH(QString, input);
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    QFile damaged(dir_.path() + "/damaged.bmp");
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("GIF89a and then some bytes that are not a bitmap");
    damaged.close();
    QFile whole(in_);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    QFile truncated(dir_.path() + "/truncated.bmp");
    QVERIFY(truncated.open(QIODevice::WriteOnly));
    // With the usual 54 bytes of headers, 26 bytes of pixels are left of the 5 * 24 = 120 the
    // sample needs.
    truncated.write(whole.read(80));
    truncated.close();

    const QString out = dir_.path() + "/never.bmp";
    const Run r = Convert(QStringList{dir_.path() + "/" + input, out} + options);
    QCOMPARE(r.exitCode, 1);
    const QByteArray text = r.err.trimmed();
    // trimmed() drops the final line break, so one found now means a message of several lines.
    QVERIFY2(!text.isEmpty() && !text.contains('\n'), r.err.constData());
    QVERIFY2(QString::fromUtf8(text).contains(message), r.err.constData());
    QVERIFY(!QFile::exists(out));
  }

  // Under a file size limit the write fails with a message; the program is
  // not ended by the limit's signal, and the old file stays as it was.
  void sizeLimitFailsTheWrite_data() {
    QTest::addColumn<QString>("extension");
    QTest::newRow("BMP") << "bmp";
    QTest::newRow("JPEG") << "jpg";
    QTest::newRow("GIF") << "gif";
  }
  void sizeLimitFailsTheWrite() {
    QFETCH(QString, extension);
    // Noise hardly compresses, so the JPEG and GIF should pass 64 KiB as the 360,000 bytes of BMP
    // pixels do. The fixed seed gives the same picture on every run.
    Bitmap noise(400, 300);
    std::mt19937 random(3);
    for (int y = 0; y < noise.Height(); ++y)
      for (int x = 0; x < noise.Width(); ++x) noise.SetPixel(x, y, random() & 0xFFFFFF);
    const QString big = dir_.path() + "/noise.bmp", out = dir_.path() + "/limited." + extension;
    WriteBmpFile(noise, big.toStdString());
    // The small sample makes the old file that the failed write must leave alone.
    QCOMPARE(Convert({in_, out}).exitCode, 0);
    QFile old(out);
    QVERIFY(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();
    old.close();

    QProcess p;
    // Runs in the child between fork and exec: the limit carries over into the tool and leaves the
    // test process unlimited. Going past it raises SIGXFSZ, which ends a process by default; one
    // that ignores the signal gets EFBIG from write instead.
    p.setChildProcessModifier([] {
      struct rlimit limit = {64 * 1024, 64 * 1024};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    p.start(kTool, {big, out});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    const QByteArray err = p.readAllStandardError();
    QVERIFY2(err.contains(std::strerror(EFBIG)), err.constData());
    // Opened by name again, so this reads whatever file is at the path now, replaced or not.
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), before);
  }

  // Too few file names is a plain error too; --help lists the options.
  void fileNamesAndHelp() {
    for (const QStringList& args : {QStringList{}, QStringList{in_}}) {
      const Run r = Convert(args);
      QCOMPARE(r.exitCode, 1);
      const QByteArray text = r.err.trimmed();
      QVERIFY2(text.contains("an input and an output") && !text.contains('\n'), r.err.constData());
    }
    QProcess p;
    // Help goes to standard output with code 0, although no file names are given.
    p.start(kTool, {"--help"});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(p.readAllStandardOutput().contains("--bits"));
  }
};

QTEST_GUILESS_MAIN(TestConvertBmp)
#include "test_convert_bmp.moc"
