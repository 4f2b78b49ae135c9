// A bitmap stretched over whole pixels under a source raster operation, by
// our own scan lines: the pixels the painter gives for the same drawing,
// each taking the source pixel under its centre, kept to the clip and to
// the image, and the same on a band of the picture as on the whole of it.
#include <QPainter>
#include <QtTest>
#include <cstring>

#include "formats/metafile/StretchBlit.h"

namespace {

using metafile::SourceOp;

// Odd sizes: no pixel centre falls on the edge between two source pixels,
// where the painter's arithmetic and ours may round either way.
QImage Source() {
  QImage s(3, 5, QImage::Format_RGB32);
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) s.setPixel(x, y, qRgb(40 + 70 * x, 200 - 35 * y, (x * 91 + y * 57) & 0xFF));
  return s;
}

QImage Picture(int w, int h) {
  QImage p(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.setPixel(x, y, qRgb((x * 13) & 0xFF, (y * 29) & 0xFF, ((x + y) * 7) & 0xFF));
  return p;
}

// A clip with a hole and a piece off to the side, as a region's bands.
QRegion Clip() {
  QRegion r(QRect(0, 0, 240, 120));
  r -= QRegion(QRect(50, 30, 70, 25));
  r += QRegion(QRect(250, 10, 20, 90));
  return r;
}

}  // namespace

class TestStretchBlit : public QObject {
  Q_OBJECT

 private slots:
  void rasterOperationsGiveThePaintersPixels_data() {
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("mode");
    QTest::newRow("NOTSRCCOPY") << int(SourceOp::NotCopy) << int(QPainter::RasterOp_NotSource);
    QTest::newRow("SRCAND") << int(SourceOp::And) << int(QPainter::RasterOp_SourceAndDestination);
    QTest::newRow("SRCPAINT") << int(SourceOp::Or) << int(QPainter::RasterOp_SourceOrDestination);
    QTest::newRow("SRCINVERT") << int(SourceOp::Xor) << int(QPainter::RasterOp_SourceXorDestination);
    QTest::newRow("SRCERASE") << int(SourceOp::AndNotDest) << int(QPainter::RasterOp_SourceAndNotDestination);
    QTest::newRow("NOTSRCERASE") << int(SourceOp::NotOr) << int(QPainter::RasterOp_NotSourceAndNotDestination);
    QTest::newRow("MERGEPAINT") << int(SourceOp::NotSourceOrDest) << int(QPainter::RasterOp_NotSourceOrDestination);
  }
  void rasterOperationsGiveThePaintersPixels() {
    QFETCH(int, op);
    QFETCH(int, mode);
    // Enlarged hundreds of times and reaching past the picture on the left
    // and the top, as the masks of a drawing at five times its size do.
    const QRect to(-300, -140, 1000, 301);
    QImage painted = Picture(300, 130);
    {
      QPainter p(&painted);
      p.setClipRegion(Clip());
      p.setCompositionMode(QPainter::CompositionMode(mode));
      p.drawImage(QRectF(to), Source());
    }
    for (int y = 0; y < painted.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(painted.scanLine(y));
      for (int x = 0; x < painted.width(); ++x) row[x] |= 0xFF000000u;  // raster operations reach the alpha byte too
    }
    QImage ours = Picture(300, 130);
    metafile::StretchOnto(ours, QPoint(), Source(), to, SourceOp(op), Clip());
    QCOMPARE(ours, painted);
  }

  // A copy takes the source pixel under each centre: three source columns
  // over ten pixels from x = 7 take 3, 4 and 3 of them; the rest is untouched.
  void copyTakesThePixelUnderEachCentre() {
    QImage source(3, 1, QImage::Format_RGB32);
    for (int x = 0; x < 3; ++x) source.setPixel(x, 0, qRgb(10 * (x + 1), 0, 0));
    QImage ours(20, 2, QImage::Format_RGB32);
    ours.fill(qRgb(0, 255, 0));
    metafile::StretchOnto(ours, QPoint(), source, QRect(7, 0, 10, 1), SourceOp::Copy, QRegion(ours.rect()));
    const int expected[20] = {-1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, -1, -1, -1};
    for (int x = 0; x < 20; ++x) {
      const QRgb want = expected[x] < 0 ? qRgb(0, 255, 0) : source.pixel(expected[x], 0);
      QCOMPARE(ours.pixel(x, 0), want);
      QCOMPARE(ours.pixel(x, 1), qRgb(0, 255, 0));
    }
  }

  // An image holding rows 37 .. 81 and columns 100 .. 299 of the picture
  // gets exactly the pixels the whole picture gets there; nothing outside
  // the image is written (the image is the middle of a larger buffer).
  void aBandGetsThePixelsOfTheWholePicture() {
    const QRect to(-310, -150, 1002, 307);
    for (SourceOp op : {SourceOp::Copy, SourceOp::Or, SourceOp::And}) {
      QImage whole = Picture(300, 130);
      metafile::StretchOnto(whole, QPoint(), Source(), to, op, Clip());
      const QPoint origin(100, 37);
      const QImage picture = Picture(300, 130);
      QImage buffer(200, 45 + 2, QImage::Format_RGB32);
      buffer.fill(0xFF123456u);
      QImage band(buffer.scanLine(1), 200, 45, buffer.bytesPerLine(), QImage::Format_RGB32);
      for (int y = 0; y < 45; ++y)
        std::memcpy(band.scanLine(y), picture.constScanLine(origin.y() + y) + origin.x() * 4, 200 * 4);
      metafile::StretchOnto(band, origin, Source(), to, op, Clip());
      QCOMPARE(band, whole.copy(QRect(origin, band.size())));
      for (int x = 0; x < 200; ++x) {
        QCOMPARE(buffer.pixel(x, 0), 0xFF123456u);
        QCOMPARE(buffer.pixel(x, 46), 0xFF123456u);
      }
    }
  }
};

QTEST_MAIN(TestStretchBlit)
#include "test_stretch_blit.moc"
