#include <QTemporaryDir>
#include <QtTest>

#include "formats/Jpeg.h"
#include "support_formats.h"

using namespace formats;

class TestJpeg : public QObject {
  Q_OBJECT
  QString dir_;
  QTemporaryDir tmp_;

  QString F(const char* name) const { return dir_ + "/" + name; }
  std::vector<uint8_t> FileBytes(const char* name) const { return ToVector(ReadBytes(F(name))); }

 private slots:
  void initTestCase() {
    QString error;
    dir_ = MakeFixtures("jpeg", &error);
    QVERIFY2(!dir_.isEmpty(), qPrintable(error));
    QVERIFY(tmp_.isValid());
  }

  // Every kind of file cjpeg writes decodes to exactly what djpeg gives.
  void decodesLikeDjpeg_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reference");
    for (const char* n : {"default", "s444", "s422", "progressive", "restart", "arithmetic", "rgb"})
      QTest::newRow(n) << QString(n) + ".jpg" << QString(n) + ".ref.ppm";
    for (const char* n : {"grayscale", "gray1"}) QTest::newRow(n) << QString(n) + ".jpg" << QString(n) + ".ref.pgm";
  }
  void decodesLikeDjpeg() {
    QFETCH(QString, name);
    QFETCH(QString, reference);
    const Bitmap b = ReadJpegFile((dir_ + "/" + name).toStdString());
    QCOMPARE(b.Format(), PixelFormat::pf24bit);
    QCOMPARE(b.Image().format(), QImage::Format_RGB32);
    const QString diff = CompareToImage(b, QImage(dir_ + "/" + reference));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    // The unused byte of every pixel stays 0xFF, as the picture format wants.
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) QVERIFY((b.Row32(y)[x] >> 24) == 0xFF);
  }

  // Decoding to fit a box uses the smallest reduction that keeps the fitted
  // size, and gives what djpeg -scale gives at that reduction.
  void decodesReducedToFit_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("boxWidth");
    QTest::addColumn<int>("boxHeight");
    QTest::addColumn<int>("denominator");
    QTest::newRow("no box: full size") << "default" << 0 << 0 << 1;
    QTest::newRow("box larger than the picture") << "default" << 4000 << 4000 << 1;
    QTest::newRow("a little smaller: still full") << "default" << 70 << 70 << 1;
    QTest::newRow("half") << "default" << 30 << 30 << 2;
    QTest::newRow("a quarter") << "default" << 16 << 100 << 4;
    QTest::newRow("an eighth, progressive") << "progressive" << 1 << 1 << 8;
    QTest::newRow("a quarter, progressive") << "progressive" << 100 << 12 << 4;
  }
  void decodesReducedToFit() {
    QFETCH(QString, name);
    QFETCH(int, boxWidth);
    QFETCH(int, boxHeight);
    QFETCH(int, denominator);
    const std::vector<uint8_t> bytes = ToVector(ReadBytes(dir_ + "/" + name + ".jpg"));
    const Bitmap full = DecodeJpeg(bytes.data(), bytes.size());
    const JpegToFit fit = DecodeJpegToFit(bytes.data(), bytes.size(), boxWidth, boxHeight);
    QCOMPARE(fit.denominator, denominator);
    QCOMPARE(fit.width, full.Width());
    QCOMPARE(fit.height, full.Height());
    QCOMPARE(fit.picture.Width(), (full.Width() + denominator - 1) / denominator);
    QCOMPARE(fit.picture.Height(), (full.Height() + denominator - 1) / denominator);
    const QString reference =
        denominator == 1 ? dir_ + "/" + name + ".ref.ppm" : dir_ + "/" + name + ".d" + QString::number(denominator) + ".ppm";
    const QString diff = CompareToImage(fit.picture, QImage(reference));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    // A reduced picture still holds the fitted size.
    const double r = boxWidth > 0 ? std::max(double(full.Width()) / boxWidth, double(full.Height()) / boxHeight) : 0;
    if (r > 1) {
      QVERIFY(fit.picture.Width() >= int(full.Width() / r));
      QVERIFY(fit.picture.Height() >= int(full.Height() / r));
    }
  }

  // A file that ends right after its last scan, without the end marker,
  // still holds the whole picture.
  void aMissingEndMarkerIsHarmless_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("tail");  // what follows the last scan instead
    for (const char* n : {"default", "s422", "progressive", "restart"}) QTest::newRow(n) << QString(n) << QByteArray();
    QTest::newRow("zeros after the last scan") << QString("progressive") << QByteArray(6, '\0');
  }
  void aMissingEndMarkerIsHarmless() {
    QFETCH(QString, name);
    QFETCH(QByteArray, tail);
    const QByteArray bytes = ReadBytes(dir_ + "/" + name + ".jpg");
    QVERIFY(bytes.endsWith("\xFF\xD9"));
    const QByteArray cut = bytes.left(bytes.size() - 2) + tail;
    Bitmap b;
    const std::string e = ErrorOf([&] { b = DecodeJpeg(reinterpret_cast<const uint8_t*>(cut.constData()), size_t(cut.size())); });
    QVERIFY2(e == "<no error>", e.c_str());
    const QString diff = CompareToImage(b, QImage(dir_ + "/" + name + ".ref.ppm"));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
  }

  void cmykBecomesRgb() {
    const Bitmap b = ReadJpegFile(F("cmyk.jpg").toStdString());
    QCOMPARE(b.Format(), PixelFormat::pf24bit);
    const QString diff = CompareToImage(b, QImage(F("cmyk.ref.ppm")), 3);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
  }

  // At quality 70 our file is the one cjpeg makes of the same pixels, and
  // djpeg reads it back to what we decode.
  void encodesAsCjpeg() {
    const Bitmap photo = Bitmap::FromQImage(QImage(F("photo.ppm")));
    QVERIFY(!photo.IsEmpty());
    const QString ours = tmp_.filePath("ours.jpg"), theirs = tmp_.filePath("theirs.jpg");
    WriteJpegFile(photo, ours.toStdString(), 70);
    QCOMPARE(RunTool("cjpeg", {"-quality", "70", "-outfile", theirs, F("photo.ppm")}), 0);
    // The same file, but for the density: cjpeg gives only the aspect (unit
    // 0), we the picture's 96 dots per inch.
    QByteArray expected = ReadBytes(theirs);
    QCOMPARE(expected.mid(6, 5), QByteArray("JFIF\0", 5));
    expected[13] = 1;
    expected[14] = 0;
    expected[15] = 96;
    expected[16] = 0;
    expected[17] = 96;
    QCOMPARE(ReadBytes(ours), expected);
    const QString decoded = tmp_.filePath("ours.ppm");
    QCOMPARE(RunTool("djpeg", {"-pnm", "-outfile", decoded, ours}), 0);
    const QString diff = CompareToImage(ReadJpegFile(ours.toStdString()), QImage(decoded));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    // And it still looks like the (very noisy) photograph: garbage would be off by 60 or more.
    const QImage back(decoded);
    double error = 0;
    for (int y = 0; y < photo.Height(); ++y)
      for (int x = 0; x < photo.Width(); ++x) {
        const Colour c = photo.Pixel(x, y);
        const QRgb r = back.pixel(x, y);
        error += std::abs(RedOf(c) - qRed(r)) + std::abs(GreenOf(c) - qGreen(r)) + std::abs(BlueOf(c) - qBlue(r));
      }
    error /= 3.0 * photo.Width() * photo.Height();
    QVERIFY2(error < 15, qPrintable(QString::number(error)));
  }

  // The resolution goes into the JFIF density in dots per inch and comes
  // back from it; a file in dots per centimetre reads too, and one that gives
  // only the aspect (or no JFIF header) reads at 96 dpi.
  void resolutionKept() {
    Bitmap b(8, 8);
    QCOMPARE(EncodeJpeg(b, 80)[13], uint8_t(1));
    QCOMPARE(EncodeJpeg(b, 80)[15], uint8_t(96));
    b.SetPixelsPerMetre(11811, 5906);
    std::vector<uint8_t> file = EncodeJpeg(b, 80);
    QCOMPARE(file[13], uint8_t(1));
    QCOMPARE(file[14] << 8 | file[15], 300);
    QCOMPARE(file[16] << 8 | file[17], 150);
    Bitmap back = DecodeJpeg(file.data(), file.size());
    QCOMPARE(back.PixelsPerMetreX(), 11811);
    QCOMPARE(back.PixelsPerMetreY(), 5906);
    file[13] = 2;  // the same numbers per centimetre
    back = DecodeJpeg(file.data(), file.size());
    QCOMPARE(back.PixelsPerMetreX(), 30000);
    QCOMPARE(back.PixelsPerMetreY(), 15000);
    file[13] = 0;
    back = DecodeJpeg(file.data(), file.size());
    QCOMPARE(back.PixelsPerMetreX(), Bitmap::kDefaultPixelsPerMetre);
    QCOMPARE(back.PixelsPerMetreY(), Bitmap::kDefaultPixelsPerMetre);
  }

  void qualityGovernsSize() {
    const Bitmap photo = Bitmap::FromQImage(QImage(F("photo.ppm")));
    const size_t low = EncodeJpeg(photo, 40).size(), mid = EncodeJpeg(photo, 70).size(), high = EncodeJpeg(photo, 100).size();
    QVERIFY(low < mid && mid < high);
    for (int q : {0, 39, 101})
      QVERIFY(QString::fromStdString(ErrorOf([&] { EncodeJpeg(photo, q); })).contains("quality"));
  }

  void indexedBitmapsEncodeTheirColours() {
    Bitmap b(20, 10, PixelFormat::pf8bit, {RGB(0, 0, 255), RGB(255, 255, 0)});
    for (int x = 10; x < 20; ++x)
      for (int y = 0; y < 10; ++y) b.SetIndex(x, y, 1);
    const std::vector<uint8_t> bytes = EncodeJpeg(b, 100);
    const Bitmap back = DecodeJpeg(bytes.data(), bytes.size());
    QCOMPARE(back.Width(), 20);
    const Colour left = back.Pixel(2, 5), right = back.Pixel(17, 5);
    QVERIFY(BlueOf(left) > 240 && RedOf(left) < 15);
    QVERIFY(RedOf(right) > 240 && GreenOf(right) > 240 && BlueOf(right) < 15);
  }

  // A failed save leaves the file that was there; an unwritable place says so.
  void writeFailuresKeepFiles() {
    const QString path = tmp_.filePath("keep.jpg");
    WriteBytes(path, "old contents");
    QVERIFY(ErrorOf([&] { WriteJpegFile(Bitmap(), path.toStdString(), 70); }) != "<no error>");
    QCOMPARE(ReadBytes(path), QByteArray("old contents"));
    const std::string e = ErrorOf([&] { WriteJpegFile(Bitmap(4, 4), tmp_.filePath("no/such/dir/x.jpg").toStdString(), 70); });
    QVERIFY2(QString::fromStdString(e).contains("x.jpg"), e.c_str());
  }

  void damagedFilesAreRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QByteArray good = ReadBytes(F("default.jpg")), progressive = ReadBytes(F("progressive.jpg"));
    QTest::newRow("empty") << QByteArray() << "Empty";
    QTest::newRow("not a JPEG") << QByteArray("BM\x10\0\0\0not a picture", 18) << "Not a JPEG";
    QTest::newRow("cut in the header") << good.left(120) << "";
    QTest::newRow("cut in the picture") << good.left(good.size() / 2) << "Premature end";
    // Cut, and the end marker put back after the cut.
    QTest::newRow("cut, end marker after") << good.left(good.size() / 2) + "\xFF\xD9" << "Premature end";
    QTest::newRow("progressive, cut") << progressive.left(progressive.size() * 2 / 3) << "Premature end";
    QTest::newRow("progressive, cut, end marker after") << progressive.left(progressive.size() * 2 / 3) + "\xFF\xD9" << "Premature end";
    // Cut where a scan starts: the scans before it are whole, the picture is not.
    QTest::newRow("progressive, cut between scans") << progressive.left(progressive.lastIndexOf("\xFF\xDA")) << "Premature end";
    // The frame header claims 65000 x 65000 pixels.
    QByteArray huge = good;
    const int sof = huge.indexOf("\xFF\xC0");
    QVERIFY(sof > 0);
    huge[sof + 5] = char(0xFD), huge[sof + 6] = char(0xE8), huge[sof + 7] = char(0xFD), huge[sof + 8] = char(0xE8);
    QTest::newRow("absurd size") << huge << "too large";
    // 16000 x 16000 pixels claimed by a file of a few kilobytes.
    huge[sof + 5] = char(0x3E), huge[sof + 6] = char(0x80), huge[sof + 7] = char(0x3E), huge[sof + 8] = char(0x80);
    QTest::newRow("size beyond its data") << huge << "cannot hold a picture of 16000 x 16000";
    QByteArray zero = good;
    zero[sof + 5] = 0, zero[sof + 6] = 0;
    QTest::newRow("no rows") << zero << "";
  }
  void damagedFilesAreRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const std::string e = ErrorOf([&] {
      DecodeJpeg(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    });
    QVERIFY2(e != "<no error>" && !e.empty(), e.c_str());
    QVERIFY2(QString::fromStdString(e).contains(message), e.c_str());
  }

  void missingFileNamesItself() {
    const std::string e = ErrorOf([&] { ReadJpegFile(tmp_.filePath("absent.jpg").toStdString()); });
    QVERIFY2(QString::fromStdString(e).contains("absent.jpg"), e.c_str());
  }

  // korvelin-convert reads and writes JPEG (quality 70 unless told).
  void convertTool() {
    const QString tool = QStringLiteral(KV_BINARY_DIR "/korvelin-convert");
    const QString out70 = tmp_.filePath("c70.jpg"), out95 = tmp_.filePath("c95.jpg");
    QCOMPARE(RunTool(tool, {F("default.jpg"), out70}), 0);
    QCOMPARE(RunTool(tool, {F("default.jpg"), out95, "--quality", "95"}), 0);
    const Bitmap source = ReadJpegFile(F("default.jpg").toStdString());
    QCOMPARE(ReadBytes(out70), QByteArray(reinterpret_cast<const char*>(EncodeJpeg(source, 70).data()),
                                          qsizetype(EncodeJpeg(source, 70).size())));
    QVERIFY(ReadBytes(out95).size() > ReadBytes(out70).size());
    QByteArray err;
    QCOMPARE(RunTool(tool, {F("default.jpg"), tmp_.filePath("c.jpg"), "--quality", "20"}, nullptr, &err), 1);
    QVERIFY2(err.contains("quality"), err.constData());
  }
};

QTEST_GUILESS_MAIN(TestJpeg)
#include "test_jpeg.moc"
