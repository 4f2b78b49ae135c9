// The refined GIF palette beside the default octree palette: the default
// stays byte for byte what it was, the refined one comes closer to the
// picture.
#include <QCryptographicHash>
#include <QtTest>
#include <cmath>
#include <set>

#include "formats/bmp/BmpFile.h"
#include "gif/ColourReduction.h"
#include "gif/GifPicture.h"
#include "gif/RefinePalette.h"

namespace {

const char* kPhoto = KV_TEST_DATA "/gif/photo-240x135.bmp";

std::vector<uint8_t> Encode(const Bitmap& picture, int bits, TDitherMode mode) {
  GifDefaultColourReduction = rmQuantize;
  GifDefaultReductionBits = bits;
  GifDefaultDitherMode = mode;
  TGifPicture gif;
  gif.Assign(picture);
  return gif.SaveToMemory();
}

double Psnr(const Bitmap& a, const Bitmap& reduced) {
  double sum = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const Colour p = a.Pixel(x, y), q = reduced.Pixel(x, y);
      const int dr = RedOf(p) - RedOf(q), dg = GreenOf(p) - GreenOf(q), db = BlueOf(p) - BlueOf(q);
      sum += dr * dr + dg * dg + db * db;
    }
  const double mse = sum / (3.0 * a.Width() * a.Height());
  return mse == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace

class TestGifRefined : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { GifDefaultRefinePalette = false; }

  // The files the octree palette gave before the refined one existed, for
  // every dithering and three colour counts.
  void defaultIsByteForByteAsBefore_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QByteArray>("md5");
    const struct {
      const char* name;
      TDitherMode mode;
      const char* md5[3];  // 8, 16, 256 colours
    } rows[] = {
        {"nearest", dmNearest, {"60c7fdf19400eafc7de8a876015db814", "d70314cc8f7485d8b652a7e0d6cd077e", "93cbe13d99c87323bf77c1cf30da05df"}},
        {"floyd", dmFloydSteinberg, {"b48a277dd8c70ca51c110bcb30cd15f3", "614f73120a9a9106f8245b10816aaff5", "65958d2ad1424a5113d222ff3c73f61e"}},
        {"stucki", dmStucki, {"e788e40d486bbddc4111b060b212233b", "6f96900e16660abbe41ac96ce756e196", "0b69cd04bb074c618284cf0c980e7a54"}},
        {"sierra", dmSierra, {"cc47cdcaac596f115b2f51f4b7c1dca8", "2bc104542e4910cec5b5f5756eaf0712", "581fd23e9a84c031dc8e3bda99895ce7"}},
        {"burkes", dmBurkes, {"8d4678d7ea499247d7d1fc3a53de755a", "f1144e58f39729bbcb0b206382f3b75f", "53a73a365d655e7210d4700e9066eff3"}},
    };
    const int bits[3] = {3, 4, 8};
    for (const auto& r : rows)
      for (int i = 0; i < 3; ++i)
        QTest::newRow(qPrintable(QString("%1, %2 colours").arg(r.name).arg(1 << bits[i])))
            << int(r.mode) << bits[i] << QByteArray(r.md5[i]);
  }
  void defaultIsByteForByteAsBefore() {
    QFETCH(int, mode);
    QFETCH(int, bits);
    QFETCH(QByteArray, md5);
    QVERIFY(!GifDefaultRefinePalette);
    const std::vector<uint8_t> file = Encode(ReadBmpFile(kPhoto), bits, TDitherMode(mode));
    const QByteArray got =
        QCryptographicHash::hash(QByteArrayView(file.data(), qsizetype(file.size())), QCryptographicHash::Md5).toHex();
    QCOMPARE(got, md5);
  }

  // The refined palette is taken when asked for (a picture's own setting,
  // copied from the default), and comes clearly closer to the photograph,
  // with every entry of the 256 in use by the palette.
  void refinedComesCloser_data() {
    QTest::addColumn<int>("bits");
    QTest::addColumn<double>("gain");
    QTest::newRow("16 colours") << 4 << 2.0;
    QTest::newRow("256 colours") << 8 << 1.0;
  }
  void refinedComesCloser() {
    QFETCH(int, bits);
    QFETCH(double, gain);
    const Bitmap photo = ReadBmpFile(kPhoto);
    GifDefaultColourReduction = rmQuantize;
    GifDefaultReductionBits = bits;
    GifDefaultDitherMode = dmFloydSteinberg;
    TGifPicture plain;
    GifDefaultRefinePalette = true;
    TGifPicture refined;
    QVERIFY(!plain.refinePalette);
    QVERIFY(refined.refinePalette);
    plain.Assign(photo);
    refined.Assign(photo);
    const double p0 = Psnr(photo, plain.ReducedBitmap()), p1 = Psnr(photo, refined.ReducedBitmap());
    QVERIFY2(p1 >= p0 + gain, qPrintable(QString("octree %1 dB, refined %2 dB").arg(p0).arg(p1)));
    TOctreeQuantizer q(1 << bits);
    q.AddBitmap(photo);
    const std::vector<Colour> palette = RefinePalette(photo, q.Palette(), 1 << bits);
    QCOMPARE(palette.size(), size_t(1) << bits);
    QCOMPARE(std::set<Colour>(palette.begin(), palette.end()).size(), palette.size());
  }

  // A picture with fewer colours than the palette holds keeps each of them
  // exactly, also one big enough to be counted on several threads, and an
  // empty picture gives the palette it started from.
  void fewColoursStayExact_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("small") << 50 << 20;
    QTest::newRow("several bands") << 2000 << 1300;
  }
  void fewColoursStayExact() {
    QFETCH(int, width);
    QFETCH(int, height);
    const std::vector<Colour> colours = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(250, 240, 230), RGB(12, 80, 200),
                                         RGB(200, 30, 40)};
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) b.SetPixel(x, y, colours[size_t((x / 7 + y / 3) % 5)]);
    TOctreeQuantizer q(256);
    q.AddBitmap(b);
    const std::vector<Colour> palette = RefinePalette(b, q.Palette(), 256);
    QCOMPARE(std::set<Colour>(palette.begin(), palette.end()), std::set<Colour>(colours.begin(), colours.end()));
    const Bitmap reduced = ReduceColors(b, rmQuantize, dmFloydSteinberg, 8, true);
    QVERIFY(std::isinf(Psnr(b, reduced)));
    QCOMPARE(RefinePalette(Bitmap(0, 0), colours, 16), colours);
  }
};

QTEST_GUILESS_MAIN(TestGifRefined)
#include "test_gif_refined.moc"
