// Bitmaps, pattern brushes and big polygons in metafiles, drawn from only
// what shows of them: a bitmap drawn smaller is taken at the size it is
// drawn at, a large pattern only where the band being drawn needs it, and a
// polygon of tens of thousands of points is filled by our own scan lines.
// The picture must be what drawing them whole gives.
#include <QtTest>

#include "formats/metafile/Metafile.h"
#include "support_records.h"

namespace {

constexpr Colour kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kYellow = 0x00FFFF;
constexpr Colour kBlack = 0, kWhite = 0xFFFFFF;

// Four quadrants: red, green above; blue, yellow below.
Bitmap Quadrants(int side) {
  Bitmap b(side, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const bool right = x >= side / 2, bottom = y >= side / 2;
      b.SetPixel(x, y, bottom ? (right ? kYellow : kBlue) : (right ? kGreen : kRed));
    }
  return b;
}

bool Near(Colour a, Colour b) {
  for (int s : {0, 8, 16})
    if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > 8) return false;
  return true;
}

}  // namespace

class TestMetafileBitmaps : public QObject {
  Q_OBJECT

 private slots:
  // 1600 x 1600 pixels drawn into 80 x 80 (400 x 400 at five times): each
  // quadrant where it belongs, mirrored when the destination is.
  void bitmapDrawnSmallerKeepsItsParts_data() {
    QTest::addColumn<bool>("emf");
    QTest::addColumn<bool>("mirrored");
    QTest::newRow("EMF") << true << false;
    QTest::newRow("EMF mirrored") << true << true;
    QTest::newRow("WMF") << false << false;
    QTest::newRow("WMF mirrored") << false << true;
  }
  void bitmapDrawnSmallerKeepsItsParts() {
    QFETCH(bool, emf);
    QFETCH(bool, mirrored);
    const Bitmap big = Quadrants(1600);
    const int x = mirrored ? 80 : 0, w = mirrored ? -80 : 80;
    const QByteArray bytes = emf ? EmfBuilder(80, 80).StretchDiBits(x, 0, w, 80, big).Bytes()
                                 : WmfBuilder(80, 80).StretchDib(x, 0, w, 80, big).Bytes();
    const Bitmap out = RenderMetafile(Metafile::FromBytes(bytes), 80, 80);
    QCOMPARE(out.Width(), 80);
    const Colour left = mirrored ? kGreen : kRed, right = mirrored ? kRed : kGreen;
    const Colour lowLeft = mirrored ? kYellow : kBlue, lowRight = mirrored ? kBlue : kYellow;
    QVERIFY2(Near(out.Pixel(20, 20), left), qPrintable(QString::number(out.Pixel(20, 20), 16)));
    QVERIFY(Near(out.Pixel(60, 20), right));
    QVERIFY(Near(out.Pixel(20, 60), lowLeft));
    QVERIFY(Near(out.Pixel(60, 60), lowRight));
    QVERIFY(Near(out.Pixel(39, 39), left));
    QVERIFY(Near(out.Pixel(40, 40), lowRight));
  }

  // A bitmap hanging far outside the picture: the part inside is drawn.
  void bitmapMostlyOutsideShowsItsVisiblePart() {
    const Bitmap big = Quadrants(1600);
    // Drawn at 800 x 800 from (-400, -400): the picture shows the centre.
    const QByteArray bytes = EmfBuilder(80, 80).StretchDiBits(-360, -360, 800, 800, big).Bytes();
    const Bitmap out = RenderMetafile(Metafile::FromBytes(bytes), 80, 80);
    QVERIFY(Near(out.Pixel(10, 10), kRed));
    QVERIFY(Near(out.Pixel(70, 10), kGreen));
    QVERIFY(Near(out.Pixel(10, 70), kBlue));
    QVERIFY(Near(out.Pixel(70, 70), kYellow));
  }

  // A pattern of more than a megapixel fills the picture with its phase
  // kept from the picture's origin in every band.
  void largePatternKeepsItsPhaseInBands() {
    Bitmap tile(1100, 1000);
    for (int y = 0; y < 1000; ++y)
      for (int x = 0; x < 1100; ++x) tile.SetPixel(x, y, (x < 550) != (y >= 500) ? kBlack : kWhite);
    EmfBuilder b(300, 300);
    b.DibPatternBrush(1, tile).Select(1).Record(37, {int32_t(0x80000008u)});  // NULL_PEN
    b.Rectangle(0, 0, 301, 301);
    const Bitmap out = RenderMetafile(Metafile::FromBytes(b.Bytes()), 300, 300);
    // Output pixel p is tile pixel (5p + 2) modulo the tile.
    for (int y : {50, 150, 250})
      for (int x : {50, 150, 250}) {
        const int tx = (5 * x + 2) % 1100, ty = (5 * y + 2) % 1000;
        const Colour want = (tx < 550) != (ty >= 500) ? kBlack : kWhite;
        QVERIFY2(Near(out.Pixel(x, y), want), qPrintable(QString("at %1, %2").arg(x).arg(y)));
      }
  }

  // A polygon of 30000 points (the outline of a square walked in small
  // steps) is filled, by our scan lines, where the painter would fill it.
  void polygonOfManyPointsIsFilled() {
    std::vector<int> xy;
    const int steps = 7500;  // each side
    auto side = [&](int x0, int y0, int x1, int y1) {
      for (int i = 0; i < steps; ++i) {
        xy.push_back(x0 + (x1 - x0) * i / steps);
        xy.push_back(y0 + (y1 - y0) * i / steps);
      }
    };
    side(10, 10, 50, 10);
    side(50, 10, 50, 50);
    side(50, 50, 10, 50);
    side(10, 50, 10, 10);
    EmfBuilder b(60, 60);
    b.SolidBrush(1, kRed).Select(1).Poly(3, xy);
    const Bitmap out = RenderMetafile(Metafile::FromBytes(b.Bytes()), 60, 60);
    QVERIFY2(Near(out.Pixel(30, 30), kRed), qPrintable(QString::number(out.Pixel(30, 30), 16)));
    QVERIFY(Near(out.Pixel(12, 47), kRed));
    QVERIFY2(Near(out.Pixel(5, 5), kWhite), qPrintable(QString::number(out.Pixel(5, 5), 16)));
    QVERIFY(Near(out.Pixel(55, 30), kWhite));
  }
};

QTEST_GUILESS_MAIN(TestMetafileBitmaps)
#include "test_metafile_bitmaps.moc"
