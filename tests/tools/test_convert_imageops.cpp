// korvelin-convert with the image operations: each option gives what the
// editor's own operation gives, and a bad value is one clear error.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "formats/bmp/BmpFile.h"
#include "imageops/engine/ColourCorrection.h"
#include "imageops/engine/ColourOps.h"
#include "imageops/engine/Rotate.h"
#include "imageops/engine/Skew.h"
#include "imageops/engine/Transform.h"
#include "view/engine/PictureSize.h"

// Runs the built converter as a separate process on one small generated picture and compares the
// file it writes with what the image functions return when called directly in the test. The input
// is written once before the tests; each data row then pairs an option list with an expected
// Bitmap, and the slot of the same name puts the input and output paths in front of those options.
// Bitmap is declared to Qt's type system so that it can travel through the test columns. The
// refused values need no picture to compare, only the exit code, the message and the absence of an
// output file.
Q_DECLARE_METATYPE(Bitmap)

namespace {

const QString kTool = QStringLiteral(KV_BINARY_DIR "/korvelin-convert");

// Red reaches 22 * 11 = 242 and green 16 * 15 = 240, so neither leaves its byte and each pixel has
// its own red and green pair: a pixel moved to the wrong place shows up. Blue is masked because it
// does overflow: at (22, 16) the product 2464 becomes 160.
Bitmap Sample() {
  Bitmap b(23, 17);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 23; ++x) b.SetPixel(x, y, RGB(x * 11, y * 15, (x * y * 7) & 0xFF));
  return b;
}

}  // namespace

class TestConvertImageOps : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  QString in_;

  // Returns the tool's exit code, or -1 when it fails to start, runs past 60 seconds or crashes;
  // -1 matches neither the 0 nor the 1 the tests expect. After a failed wait, err is left as it
  // was.
  int Convert(const QStringList& args, QByteArray* err = nullptr) {
    QProcess p;
    p.start(kTool, args);
    if (!p.waitForFinished(60000)) return -1;
    if (err) *err = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }

 private slots:
  void initTestCase() {
    QVERIFY2(QFile::exists(kTool), "korvelin-convert is not built");
    in_ = dir_.path() + "/in.bmp";
    WriteBmpFile(Sample(), in_.toStdString());
  }

  void operations_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<Bitmap>("expected");
    const Bitmap s = Sample();
    imageops::Correction bright;
    bright.position = 48;
    Bitmap brighter = s;
    imageops::ApplyCorrection(s, brighter, bright);
    // Invert works in place, so it gets a copy and s stays the source for the other rows.
    Bitmap inverted = s;
    imageops::Invert(inverted);
    QTest::newRow("mirror") << QStringList{"--mirror"} << imageops::MirroredLeftRight(s);
    QTest::newRow("flip") << QStringList{"--flip"} << imageops::MirroredTopBottom(s);
    QTest::newRow("turn ccw") << QStringList{"--turn", "ccw"} << imageops::QuarterTurned(s, false);
    QTest::newRow("rotate") << QStringList{"--rotate", "-25"} << imageops::Rotated(s, -25);
    QTest::newRow("skew") << QStringList{"--skew", "20,-10"} << imageops::Skewed(s, 20, -10);
    QTest::newRow("brightness") << QStringList{"--brightness", "48"} << brighter;
    QTest::newRow("invert") << QStringList{"--invert"} << inverted;
    QTest::newRow("smooth") << QStringList{"--smooth"} << imageops::Smoothed(s);
  }
  void operations() {
    QFETCH(QStringList, options);
    QFETCH(Bitmap, expected);
    const QString out = dir_.path() + "/out.bmp";
    QByteArray err;
    // A failed comparison leaves the slot here, so an out.bmp left by an earlier row is not read
    // as this row's result.
    QCOMPARE(Convert(QStringList{in_, out} + options, &err), 0);
    QCOMPARE(ReadBmpFile(out.toStdString()), expected);
  }

  // Steps run in the order given; --bits also names the format of the file,
  // wherever it stands.
  void stepsFollowTheArguments_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<Bitmap>("expected");
    const Bitmap s = Sample();
    // The bitmap comes in by value, so s itself keeps its format.
    auto as = [](Bitmap b, PixelFormat f) {
      b.SetFormat(f);
      return b;
    };
    const Bitmap s4 = as(s, PixelFormat::pf4bit), s8 = as(s, PixelFormat::pf8bit);
    // The picture is reduced before the mirroring, and the outer conversion gives the expected
    // result the file's 4 bit format.
    QTest::newRow("bits then mirror") << QStringList{"--bits", "4", "--mirror"}
                                      << as(imageops::MirroredLeftRight(s4), PixelFormat::pf4bit);
    QTest::newRow("rotate then bits") << QStringList{"--rotate", "30", "--bits", "4"}
                                      << as(imageops::Rotated(s, 30), PixelFormat::pf4bit);
    QTest::newRow("bits then turn") << QStringList{"--bits", "8", "--turn", "cw"}
                                    << as(imageops::QuarterTurned(s8, true), PixelFormat::pf8bit);
    QTest::newRow("bits then scale") << QStringList{"--bits", "4", "--scale", "32x32"}
                                     << as(StretchedPicture(s4, 32, 32), PixelFormat::pf4bit);
    QTest::newRow("mirror then rotate") << QStringList{"--mirror", "--rotate", "30"}
                                        << imageops::Rotated(imageops::MirroredLeftRight(s), 30);
    QTest::newRow("rotate then mirror") << QStringList{"--rotate", "30", "--mirror"}
                                        << imageops::MirroredLeftRight(imageops::Rotated(s, 30));
    // A repeated option must run twice: 10 and then -40, not the last value alone.
    QTest::newRow("one step twice") << QStringList{"--rotate", "10", "--rotate", "-40"}
                                    << imageops::Rotated(imageops::Rotated(s, 10), -40);
  }
  void stepsFollowTheArguments() {
    QFETCH(QStringList, options);
    QFETCH(Bitmap, expected);
    const QString out = dir_.path() + "/ordered.bmp";
    QCOMPARE(Convert(QStringList{in_, out} + options), 0);
    const Bitmap written = ReadBmpFile(out.toStdString());
    QCOMPARE(int(written.Format()), int(expected.Format()));
    QCOMPARE(written, expected);
  }

  void badValuesAreRefused_data() {
    QTest::addColumn<QStringList>("options");
    QTest::newRow("rotate past a turn") << QStringList{"--rotate", "400"};
    QTest::newRow("skew without a comma") << QStringList{"--skew", "20"};
    QTest::newRow("skew past 45") << QStringList{"--skew", "0,50"};
    QTest::newRow("turn sideways") << QStringList{"--turn", "left"};
    QTest::newRow("replace with a name") << QStringList{"--replace", "white,FF0000"};
    QTest::newRow("scale without a height") << QStringList{"--scale", "32x"};
    QTest::newRow("scale to nothing") << QStringList{"--scale", "0x32"};
  }
  void badValuesAreRefused() {
    QFETCH(QStringList, options);
    QByteArray err;
    QCOMPARE(Convert(QStringList{in_, dir_.path() + "/bad.bmp"} + options, &err), 1);
    QVERIFY(err.startsWith("korvelin-convert: option --"));
    // The rows share this path, so a file left by one would fail the later ones too.
    QVERIFY(!QFile::exists(dir_.path() + "/bad.bmp"));
  }
};

QTEST_MAIN(TestConvertImageOps)
#include "test_convert_imageops.moc"
