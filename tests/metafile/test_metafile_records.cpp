// Small record streams built by hand, each checked against the pixels it
// must give, and damaged files, each refused with a clear message.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <cstring>
#include <functional>

#include "formats/bmp/BmpFile.h"
#include "formats/metafile/MetaPlayer.h"
#include "formats/metafile/Metafile.h"
#include "formats/metafile/Records.h"
#include "support_records.h"

namespace {

constexpr Colour kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kBlack = 0, kWhite = 0xFFFFFF;
constexpr Colour kYellow = 0x00FFFF;

struct Probe {
  int x, y;
  Colour colour;
};

// A 100 x 100 WMF whose window is (0, 0, 100, 100), with a white background
// covering it so that the picture's extent is the whole window.
WmfBuilder Wmf100() {
  WmfBuilder b(100, 100);
  b.Window(0, 0, 100, 100);
  b.Pen(5, 0, 0).Select(0);          // null pen, slot 0
  b.SolidBrush(kWhite).Select(1);    // white brush, slot 1
  b.Rectangle(0, 0, 100, 100);
  b.Delete(0).Delete(1);
  return b;
}

Bitmap Draw(const QByteArray& bytes, int w = 100, int h = 100) {
  const Metafile m = Metafile::FromBytes(bytes);
  Bitmap picture(w, h);
  Canvas canvas(picture);
  m.Play(canvas, picture.Bounds());
  return picture;
}

QString Hex(Colour c) { return QString::number(c, 16).rightJustified(6, '0'); }

bool Near(Colour a, Colour b, int tolerance = 8) {
  return std::abs(RedOf(a) - RedOf(b)) <= tolerance && std::abs(GreenOf(a) - GreenOf(b)) <= tolerance &&
         std::abs(BlueOf(a) - BlueOf(b)) <= tolerance;
}

int CountDark(const Bitmap& b, const Rect& r) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const Colour c = b.Pixel(x, y);
      if (c != kNoPixel && RedOf(c) + GreenOf(c) + BlueOf(c) < 300) ++n;
    }
  return n;
}

// A bitmap one pixel wide: red over green.
Bitmap RedOverGreen() {
  Bitmap b(1, 2);
  b.SetPixel(0, 0, kRed);
  b.SetPixel(0, 1, kGreen);
  return b;
}

// A WMF region object of rectangles {top, bottom, left, right}, one scan each.
QByteArray RegionObject(const std::vector<std::array<int, 4>>& rects) {
  QByteArray p;
  auto put = [&](int v) { p.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
  for (int v : {0, 6, 0, 0, 0, int(rects.size()), 1, 0, 0, 0, 0}) put(v);  // header, scan count, bounds
  for (const auto& q : rects)
    for (int v : {2, q[0], q[1], q[2], q[3], 2}) put(v);
  return p;
}

}  // namespace

Q_DECLARE_METATYPE(std::vector<Probe>)

class TestMetafileRecords : public QObject {
  Q_OBJECT

 private slots:
  void pixels_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<std::vector<Probe>>("probes");

    // WMF objects take the lowest free slot: the background's were freed, so
    // the first new object is 0, the next 1, ...
    QTest::newRow("wmf rectangle with outline") << Wmf100().Pen(0, 1, kBlack).Select(0).SolidBrush(kRed).Select(1)
                                                        .Rectangle(10, 10, 50, 40).Bytes()
        << std::vector<Probe>{{30, 25, kRed}, {10, 25, kBlack}, {49, 25, kBlack}, {30, 39, kBlack}, {50, 25, kWhite},
                              {9, 25, kWhite}, {30, 41, kWhite}};
    QTest::newRow("wmf null pen fills inside") << Wmf100().Pen(5, 0, 0).Select(0).SolidBrush(kBlue).Select(1)
                                                       .Rectangle(10, 10, 50, 40).Bytes()
        << std::vector<Probe>{{10, 10, kBlue}, {30, 25, kBlue}, {60, 25, kWhite}};
    QTest::newRow("wmf null brush leaves inside") << Wmf100().Pen(0, 1, kRed).Select(0).SolidBrush(0, 1).Select(1)
                                                          .Rectangle(10, 10, 50, 40).Bytes()
        << std::vector<Probe>{{30, 25, kWhite}, {10, 25, kRed}};
    QTest::newRow("wmf ellipse") << Wmf100().Pen(5, 0, 0).Select(0).SolidBrush(kGreen).Select(1)
                                         .Ellipse(0, 0, 100, 100).Bytes()
        << std::vector<Probe>{{50, 50, kGreen}, {50, 3, kGreen}, {3, 3, kWhite}, {96, 96, kWhite}};
    QTest::newRow("wmf polygon") << Wmf100().Pen(5, 0, 0).Select(0).SolidBrush(kRed).Select(1)
                                         .Poly(0x0324, {0, 0, 100, 0, 0, 100}).Bytes()
        << std::vector<Probe>{{20, 20, kRed}, {80, 80, kWhite}, {60, 10, kRed}, {10, 60, kRed}};
    QTest::newRow("wmf polyline and lineto") << Wmf100().Pen(0, 3, kBlack).Select(0)
                                                     .Poly(0x0325, {10, 20, 90, 20})
                                                     .Record(0x0214, {80, 10}).Record(0x0213, {80, 50}).Bytes()
        << std::vector<Probe>{{50, 20, kBlack}, {50, 21, kBlack}, {50, 30, kWhite}, {30, 80, kBlack}, {70, 80, kWhite}};
    QTest::newRow("wmf window maps onto the picture")
        << WmfBuilder(100, 100).Window(0, 0, 200, 200).Pen(5, 0, 0).Select(0).SolidBrush(kWhite).Select(1)
               .Rectangle(0, 0, 200, 200).SolidBrush(kRed).Select(2).Rectangle(100, 100, 200, 200).Bytes()
        << std::vector<Probe>{{75, 75, kRed}, {52, 52, kRed}, {25, 25, kWhite}, {75, 25, kWhite}};
    QTest::newRow("wmf save and restore") << Wmf100().Pen(5, 0, 0).Select(0).SolidBrush(kRed).Select(1)
                                                  .SolidBrush(kBlue).Record(0x001E, {}).Select(2)
                                                  .Record(0x0127, {-1}).Rectangle(0, 0, 50, 50).Bytes()
        << std::vector<Probe>{{25, 25, kRed}};
    QTest::newRow("wmf intersect clip") << Wmf100().Pen(5, 0, 0).Select(0).SolidBrush(kRed).Select(1)
                                                .Record(0x0416, {100, 50, 0, 0}).Rectangle(0, 0, 100, 100).Bytes()
        << std::vector<Probe>{{25, 50, kRed}, {48, 50, kRed}, {52, 50, kWhite}, {75, 50, kWhite}};
    QTest::newRow("wmf exclude clip") << Wmf100().Pen(5, 0, 0).Select(0).SolidBrush(kRed).Select(1)
                                              .Record(0x0415, {60, 60, 40, 40}).Rectangle(0, 0, 100, 100).Bytes()
        << std::vector<Probe>{{20, 20, kRed}, {50, 50, kWhite}, {80, 80, kRed}};
    QTest::newRow("wmf hatched brush") << Wmf100().Pen(5, 0, 0).Select(0).SolidBrush(kBlue, 2, 4).Select(1)
                                               .Record(0x0201, {int(kYellow & 0xFFFF), int(kYellow >> 16)})
                                               .Rectangle(0, 0, 100, 100).Bytes()
        << std::vector<Probe>{{7, 3, kBlue}, {4, 7, kBlue}, {3, 2, kYellow}, {61, 62, kYellow}};
    QTest::newRow("wmf pie, counter-clockwise") << Wmf100().Pen(5, 0, 0).Select(0).SolidBrush(kRed).Select(1)
                                                        .Record(0x081A, {0, 50, 50, 100, 100, 100, 0, 0}).Bytes()
        << std::vector<Probe>{{70, 30, kRed}, {30, 30, kWhite}, {30, 70, kWhite}, {70, 70, kWhite}};
    QTest::newRow("wmf chord") << Wmf100().Pen(5, 0, 0).Select(0).SolidBrush(kRed).Select(1)
                                       .Record(0x0830, {50, 0, 50, 100, 100, 100, 0, 0}).Bytes()
        << std::vector<Probe>{{50, 20, kRed}, {50, 80, kWhite}};
    QTest::newRow("wmf stretched dib") << [] {
      Bitmap b(2, 2);
      b.SetPixel(0, 0, kRed);
      b.SetPixel(1, 0, kGreen);
      b.SetPixel(0, 1, kBlue);
      b.SetPixel(1, 1, kYellow);
      return Wmf100().StretchDib(0, 0, 100, 100, b).Bytes();
    }() << std::vector<Probe>{{25, 25, kRed}, {75, 25, kGreen}, {25, 75, kBlue}, {75, 75, kYellow}};
    QTest::newRow("wmf object slots are reused") << Wmf100().Pen(5, 0, 0).SolidBrush(kBlue).Delete(0)
                                                         .SolidBrush(kRed).Select(1).Select(0)
                                                         .Rectangle(0, 0, 50, 50).Bytes()
        << std::vector<Probe>{{25, 25, kRed}};
    QTest::newRow("wmf unknown records are skipped") << Wmf100().Record(0x0777, {1, 2, 3}).Pen(5, 0, 0).Select(0)
                                                             .SolidBrush(kRed).Select(1).Rectangle(0, 0, 50, 50).Bytes()
        << std::vector<Probe>{{25, 25, kRed}};
    QTest::newRow("wmf polypolygon alternate") << Wmf100().Pen(5, 0, 0).Select(0).SolidBrush(kRed).Select(1)
                                                       .Record(0x0538, {2, 4, 4, 0, 0, 100, 0, 100, 100, 0, 100, 25,
                                                                        25, 75, 25, 75, 75, 25, 75}).Bytes()
        << std::vector<Probe>{{10, 10, kRed}, {50, 50, kWhite}};
    QTest::newRow("wmf polypolygon winding") << Wmf100().Pen(5, 0, 0).Select(0).SolidBrush(kRed).Select(1)
                                                     .Record(0x0106, {2})
                                                     .Record(0x0538, {2, 4, 4, 0, 0, 100, 0, 100, 100, 0, 100, 25,
                                                                      25, 75, 25, 75, 75, 25, 75}).Bytes()
        << std::vector<Probe>{{10, 10, kRed}, {50, 50, kRed}};

    QTest::newRow("wmf round rectangle") << Wmf100().Pen(5, 0, 0).Select(0).SolidBrush(kRed).Select(1)
                                                 .Record(0x061C, {40, 40, 100, 100, 0, 0}).Bytes()
        << std::vector<Probe>{{50, 50, kRed}, {50, 2, kRed}, {2, 2, kWhite}, {97, 97, kWhite}};
    QTest::newRow("wmf arc, outline only") << Wmf100().Pen(0, 3, kBlack).Select(0).SolidBrush(kRed).Select(1)
                                                   .Record(0x0817, {0, 50, 50, 100, 100, 100, 0, 0}).Bytes()
        << std::vector<Probe>{{85, 15, kBlack}, {70, 30, kWhite}, {15, 85, kWhite}};
    QTest::newRow("wmf dib pattern brush") << [] {
      Bitmap b(2, 2);
      b.SetPixel(0, 0, kRed);
      b.SetPixel(1, 1, kRed);
      b.SetPixel(1, 0, kBlue);
      b.SetPixel(0, 1, kBlue);
      QByteArray params("\x05\x00\x00\x00", 4);  // BS_DIBPATTERN, DIB_RGB_COLORS
      return Wmf100().Pen(5, 0, 0).Select(0).Raw(0x0142, params + PackedDib(b)).Select(1)
          .Rectangle(0, 0, 100, 100).Bytes();
    }() << std::vector<Probe>{{10, 10, kRed}, {11, 10, kBlue}, {11, 11, kRed}, {98, 97, kBlue}};
    // The old pattern brush record: a bitmap header, 18 bytes no one reads, then the rows.
    QTest::newRow("wmf pattern brush from an old bitmap") << [] {
      QByteArray p;
      auto put = [&](int v) { p.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
      for (int v : {0, 8, 8, 2, 0x0101, 0, 0}) put(v);  // type, 8 x 8, 2 bytes a row, 1 plane of 1 bit, pointer
      p.append(18, '\0');
      for (int y = 0; y < 8; ++y) p.append(char(y % 2 ? 0x0F : 0xFF)).append('\0');
      return Wmf100().Pen(5, 0, 0).Select(0).Raw(0x01F9, p).Select(1).Rectangle(0, 0, 100, 100).Bytes();
    }() << std::vector<Probe>{{2, 0, kWhite}, {2, 1, kBlack}, {6, 1, kWhite}, {2, 2, kWhite}, {2, 17, kBlack}};
    QTest::newRow("wmf dashed pen") << Wmf100().Pen(1, 1, kBlack).Select(0).Poly(0x0325, {10, 50, 90, 50}).Bytes()
        << std::vector<Probe>{{15, 50, kBlack}, {25, 50, kBlack}, {31, 50, kWhite}, {40, 50, kBlack}};
    // In opaque background mode the gaps of a styled pen take the background colour.
    QTest::newRow("wmf dashed pen, opaque gaps") << Wmf100().Pen(5, 0, 0).Select(0).SolidBrush(kBlue).Select(1)
                                                       .Rectangle(0, 0, 100, 100)
                                                       .Record(0x0201, {int(kGreen & 0xFFFF), int(kGreen >> 16)})
                                                       .Pen(1, 1, kBlack).Select(2).Poly(0x0325, {10, 50, 90, 50})
                                                       .Record(0x0102, {1}).Poly(0x0325, {10, 60, 90, 60}).Bytes()
        << std::vector<Probe>{{15, 50, kBlack}, {31, 50, kGreen}, {15, 60, kBlack}, {31, 60, kBlue}, {31, 55, kBlue}};
    QTest::newRow("emf dotted pen, opaque gaps") << EmfBuilder(100, 100).Select(0x80000008u).SolidBrush(1, kBlue)
                                                       .Select(1).Rectangle(0, 0, 100, 100).Record(25, {int32_t(kRed)})
                                                       .Pen(2, 2, 1, kBlack).Select(2).Record(27, {10, 50})
                                                       .Record(54, {90, 50}).Bytes()
        << std::vector<Probe>{{11, 50, kBlack}, {14, 50, kRed}, {17, 50, kBlack}, {14, 49, kBlue}};
    QTest::newRow("wmf opaque text rectangle") << [] {
      WmfBuilder b = Wmf100();
      b.Record(0x0201, {int(kGreen & 0xFFFF), int(kGreen >> 16)});
      // ExtTextOut: y, x, count, options (opaque), rectangle, text
      b.Record(0x0A32, {10, 10, 1, 2, 10, 10, 60, 60, 0x2E});
      return b.Bytes();
    }() << std::vector<Probe>{{55, 55, kGreen}, {65, 65, kWhite}};

    // EMF: the frame is 100 x 100 pixels of a 96 dpi reference device.
    QTest::newRow("emf rectangle") << EmfBuilder(100, 100).Pen(1, 0, 1, kBlack).Select(1).SolidBrush(2, kRed)
                                          .Select(2).Rectangle(10, 10, 50, 40).Bytes()
        << std::vector<Probe>{{30, 25, kRed}, {10, 25, kBlack}, {49, 25, kBlack}, {50, 25, kWhite}};
    QTest::newRow("emf stock objects") << EmfBuilder(100, 100).Select(0x80000008u).Select(0x80000004u)
                                              .Rectangle(0, 0, 50, 50).Bytes()
        << std::vector<Probe>{{25, 25, kBlack}, {75, 75, kWhite}};
    QTest::newRow("emf world transform") << EmfBuilder(100, 100).Select(0x80000008u).Select(0x80000004u)
                                                .Record(35, {0x3f800000, 0, 0, 0x3f800000, 0x42480000, 0})
                                                .Rectangle(0, 0, 50, 50).Bytes()
        << std::vector<Probe>{{75, 25, kBlack}, {25, 25, kWhite}};
    QTest::newRow("emf anisotropic mapping") << EmfBuilder(100, 100).Select(0x80000008u).Select(0x80000004u)
                                                    .Record(17, {8}).Record(9, {10, 10}).Record(11, {100, 100})
                                                    .Rectangle(5, 5, 10, 10).Bytes()
        << std::vector<Probe>{{75, 75, kBlack}, {52, 52, kBlack}, {45, 45, kWhite}};
    QTest::newRow("emf lometric, y up") << EmfBuilder(100, 100).Select(0x80000008u).Select(0x80000004u)
                                               .Record(17, {2}).Record(12, {0, 100})
                                               .Rectangle(0, 0, 132, 132).Bytes()  // 13.2 mm = 50 px up from the bottom
        << std::vector<Probe>{{25, 75, kBlack}, {25, 25, kWhite}, {75, 75, kWhite}};
    QTest::newRow("emf path filled") << EmfBuilder(100, 100).Select(0x80000008u).Select(0x80000004u)
                                            .Record(59, {}).Record(27, {0, 0}).Record(54, {100, 0})
                                            .Record(54, {0, 100}).Record(61, {}).Record(60, {}).Record(62, {0, 0, 99, 99})
                                            .Bytes()
        << std::vector<Probe>{{20, 20, kBlack}, {80, 80, kWhite}};
    QTest::newRow("emf path stroked only") << EmfBuilder(100, 100).Pen(1, 0, 5, kRed).Select(1).Select(0x80000004u)
                                                  .Record(59, {}).Record(27, {10, 50}).Record(54, {90, 50})
                                                  .Record(60, {}).Record(64, {0, 0, 99, 99}).Bytes()
        << std::vector<Probe>{{50, 50, kRed}, {50, 40, kWhite}};
    QTest::newRow("emf path as clip") << EmfBuilder(100, 100).Select(0x80000008u).Select(0x80000004u)
                                             .Record(59, {}).Record(27, {0, 0}).Record(54, {100, 0})
                                             .Record(54, {0, 100}).Record(61, {}).Record(60, {}).Record(67, {5})
                                             .Rectangle(0, 0, 100, 100).Bytes()
        << std::vector<Probe>{{20, 20, kBlack}, {80, 80, kWhite}, {60, 10, kBlack}};
    QTest::newRow("emf bezier 16") << EmfBuilder(100, 100).Pen(1, 0, 5, kRed).Select(1)
                                          .Poly(85, {0, 50, 33, 50, 66, 50, 100, 50}).Bytes()
        << std::vector<Probe>{{50, 50, kRed}, {50, 60, kWhite}};
    QTest::newRow("emf polygon 16 and polypolygon") << EmfBuilder(100, 100).Select(0x80000008u).Select(0x80000004u)
                                                           .Poly(86, {0, 0, 40, 0, 0, 40})
                                                           .PolyPoly(8, {{60, 60, 100, 60, 100, 100}}).Bytes()
        << std::vector<Probe>{{5, 5, kBlack}, {95, 70, kBlack}, {50, 50, kWhite}};
    QTest::newRow("emf clip rectangle") << EmfBuilder(100, 100).Select(0x80000008u).Select(0x80000004u)
                                               .Record(30, {50, 0, 100, 100}).Rectangle(0, 0, 100, 100).Bytes()
        << std::vector<Probe>{{25, 50, kWhite}, {75, 50, kBlack}};
    QTest::newRow("emf restore brings the clip back") << EmfBuilder(100, 100).Select(0x80000008u).Select(0x80000004u)
                                                             .Record(33, {}).Record(30, {50, 0, 100, 100})
                                                             .Record(34, {-1}).Rectangle(0, 0, 100, 100).Bytes()
        << std::vector<Probe>{{25, 50, kBlack}, {75, 50, kBlack}};
    QTest::newRow("emf dib pattern brush") << [] {
      Bitmap b(2, 2);
      b.SetPixel(0, 0, kRed);
      b.SetPixel(1, 1, kRed);
      b.SetPixel(1, 0, kBlue);
      b.SetPixel(0, 1, kBlue);
      return EmfBuilder(100, 100).Select(0x80000008u).DibPatternBrush(1, b).Select(1).Rectangle(0, 0, 100, 100).Bytes();
    }() << std::vector<Probe>{{10, 10, kRed}, {11, 10, kBlue}, {11, 11, kRed}};
    QTest::newRow("emf stretchdibits") << [] {
      Bitmap b(2, 1);
      b.SetPixel(0, 0, kRed);
      b.SetPixel(1, 0, kGreen);
      return EmfBuilder(100, 100).StretchDiBits(0, 0, 100, 50, b).Bytes();
    }() << std::vector<Probe>{{25, 25, kRed}, {75, 25, kGreen}, {50, 75, kWhite}};
    QTest::newRow("emf inverting pen mode") << EmfBuilder(100, 100).Select(0x80000008u).Select(0x80000004u)
                                                   .Rectangle(0, 0, 100, 100).Record(20, {6})
                                                   .Rectangle(0, 0, 50, 50).Bytes()
        << std::vector<Probe>{{25, 25, kWhite}, {75, 75, kBlack}, {75, 25, kBlack}};
    QTest::newRow("emf bitblt of a bitmap") << [] {
      Bitmap b(2, 2);
      b.SetPixel(0, 0, kRed);
      b.SetPixel(1, 0, kGreen);
      b.SetPixel(0, 1, kBlue);
      b.SetPixel(1, 1, kYellow);
      const QByteArray dib = PackedDib(b);
      // BITBLT: bounds, x, y, cx, cy, rop, xSrc, ySrc, transform, background, usage, bitmap offsets and sizes
      QByteArray p(92, '\0');
      auto put = [&](int at, uint32_t v) { for (int i = 0; i < 4; ++i) p[at - 8 + i] = char(v >> (8 * i)); };
      put(24, 40); put(28, 40); put(32, 2); put(36, 2); put(40, 0x00CC0020);
      put(84, 100); put(88, 40); put(92, 140); put(96, uint32_t(dib.size() - 40));
      return EmfBuilder(100, 100).Raw(76, p + dib).Bytes();
    }() << std::vector<Probe>{{40, 40, kRed}, {41, 40, kGreen}, {40, 41, kBlue}, {41, 41, kYellow}, {42, 42, kWhite}};
    QTest::newRow("emf bitblt with the brush") << [] {
      QByteArray p(92, '\0');
      auto put = [&](int at, uint32_t v) { for (int i = 0; i < 4; ++i) p[at - 8 + i] = char(v >> (8 * i)); };
      put(24, 10); put(28, 10); put(32, 30); put(36, 30); put(40, 0x00F00021);  // PATCOPY, no bitmap
      return EmfBuilder(100, 100).SolidBrush(1, kBlue).Select(1).Raw(76, p).Bytes();
    }() << std::vector<Probe>{{20, 20, kBlue}, {39, 39, kBlue}, {41, 41, kWhite}};
    // The corners' ellipses are the given width and height: corners as large
    // as the box make the ellipse itself.
    QTest::newRow("wmf round rectangle with corners as large as its box")
        << Wmf100().Pen(5, 0, 0).Select(0).SolidBrush(kRed).Select(1).Record(0x061C, {100, 100, 100, 100, 0, 0}).Bytes()
        << std::vector<Probe>{{50, 50, kRed}, {50, 2, kRed}, {2, 50, kRed}, {12, 12, kWhite}, {87, 87, kWhite},
                              {87, 12, kWhite}};
    QTest::newRow("emf round rectangle corners") << EmfBuilder(100, 100).Select(0x80000008u).Select(0x80000004u)
                                                        .Record(44, {0, 0, 100, 100, 60, 60}).Bytes()
        << std::vector<Probe>{{50, 2, kBlack}, {2, 50, kBlack}, {5, 5, kWhite}, {94, 94, kWhite}, {12, 12, kBlack}};
    // A blit's source is a bitmap selected into a device: its rows count
    // from the top whichever way the bitmap stores them.
    QTest::newRow("emf stretchblt source from the top") << [] {
      const QByteArray dib = PackedDib(RedOverGreen());
      // STRETCHBLT: bounds, x, y, cx, cy, rop, xSrc, ySrc, transform, background, usage, bitmap, cxSrc, cySrc
      QByteArray p(100, '\0');
      auto put = [&](int at, uint32_t v) { for (int i = 0; i < 4; ++i) p[at - 8 + i] = char(v >> (8 * i)); };
      put(24, 0); put(28, 0); put(32, 100); put(36, 50); put(40, 0x00CC0020); put(44, 0); put(48, 0);
      put(52, 0x3f800000); put(64, 0x3f800000);
      put(84, 108); put(88, 40); put(92, 148); put(96, uint32_t(dib.size() - 40)); put(100, 1); put(104, 1);
      EmfBuilder e(100, 100);
      e.Raw(77, p + dib);
      put(28, 50); put(48, 1);  // the lower half from the bottom row
      return e.Raw(77, p + dib).Bytes();
    }() << std::vector<Probe>{{50, 25, kRed}, {50, 75, kGreen}};
    QTest::newRow("wmf dib stretchblt source from the top") << [] {
      const QByteArray dib = PackedDib(RedOverGreen());
      // DIBSTRETCHBLT: rop, srcH, srcW, ySrc, xSrc, destH, destW, yDst, xDst, DIB
      auto record = [&](int ySrc, int yDst) {
        QByteArray p;
        for (int v : {0x0020, 0x00CC, 1, 1, ySrc, 0, 50, 100, yDst, 0}) p.append(char(v & 0xFF)).append(char(v >> 8));
        return p + dib;
      };
      return Wmf100().Raw(0x0B41, record(0, 0)).Raw(0x0B41, record(1, 50)).Bytes();
    }() << std::vector<Probe>{{50, 25, kRed}, {50, 75, kGreen}};
    QTest::newRow("wmf dib bitblt source from the top") << [] {
      const QByteArray dib = PackedDib(RedOverGreen());
      // DIBBITBLT: rop, ySrc, xSrc, height, width, yDest, xDest, DIB
      QByteArray p;
      for (int v : {0x0020, 0x00CC, 0, 0, 1, 1, 30, 30}) p.append(char(v & 0xFF)).append(char(v >> 8));
      return Wmf100().Raw(0x0940, p + dib).Bytes();
    }() << std::vector<Probe>{{30, 30, kRed}, {30, 31, kWhite}};
    // StretchDIBits counts a bottom-up bitmap's rows from the bottom.
    QTest::newRow("emf stretchdibits source from the bottom") << [] {
      QByteArray f = EmfBuilder(100, 100).StretchDiBits(0, 0, 100, 100, RedOverGreen()).Bytes();
      f[108 + 44] = 1;  // cySrc: one row, from the bottom
      return f;
    }() << std::vector<Probe>{{50, 50, kGreen}};
    // A region object of two bands, filled and then taken as the clip.
    QTest::newRow("wmf region fill and clip") << Wmf100().Raw(0x06FF, RegionObject({{10, 30, 10, 30}, {10, 30, 60, 80},
                                                                                    {50, 70, 40, 60}}))
                                                     .SolidBrush(kRed).Record(0x0228, {1, 0})
                                                     .Pen(5, 0, 0).Select(2).SolidBrush(kBlue).Select(3)
                                                     .Record(0x012C, {0}).Rectangle(0, 80, 100, 100)
                                                     .Rectangle(0, 0, 100, 80).Bytes()
        << std::vector<Probe>{{10, 10, kBlue}, {29, 29, kBlue}, {70, 20, kBlue}, {45, 60, kBlue}, {35, 20, kWhite},
                              {50, 40, kWhite}, {61, 60, kWhite}, {50, 90, kWhite}};
    // AlphaBlend of a bitmap with its own alpha: a transparent pixel leaves
    // what lies under it, a half-covering one blends.
    QTest::newRow("emf alphablend with per-pixel alpha") << [] {
      // A 3 x 1 top-down bitmap of premultiplied pixels: clear, opaque red, half green.
      QByteArray dib(40, '\0');
      auto put = [](QByteArray& b, int at, uint32_t v) { for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i)); };
      put(dib, 0, 40); put(dib, 4, 3); put(dib, 8, uint32_t(-1)); put(dib, 12, 0x00200001);
      for (uint32_t px : {0x00000000u, 0xFFFF0000u, 0x80008000u}) { dib.append(4, '\0'); put(dib, dib.size() - 4, px); }
      // ALPHABLEND: bounds, x, y, cx, cy, blend (constant alpha 255, per-pixel alpha), xSrc, ySrc, transform,
      // background, usage, bitmap offsets and sizes, cxSrc, cySrc
      QByteArray p(100, '\0');
      auto at = [&](int o, uint32_t v) { put(p, o - 8, v); };
      at(24, 0); at(28, 0); at(32, 90); at(36, 50); at(40, 0x01FF0000); at(52, 0x3f800000); at(64, 0x3f800000);
      at(84, 108); at(88, 40); at(92, 148); at(96, 12); at(100, 3); at(104, 1);
      return EmfBuilder(100, 100).Raw(114, p + dib).Bytes();
    }() << std::vector<Probe>{{15, 25, kWhite}, {45, 25, kRed}, {75, 25, 0x7FFF7F}, {50, 75, kWhite}};
    QTest::newRow("emf opaque text box") << EmfBuilder(100, 100).Record(25, {int32_t(kBlue)})
                                                .TextOutW(10, 10, "x", 2, {10, 10, 60, 60}).Bytes()
        << std::vector<Probe>{{55, 55, kBlue}, {70, 70, kWhite}};
  }
  void pixels() {
    QFETCH(QByteArray, file);
    QFETCH(std::vector<Probe>, probes);
    const Bitmap b = Draw(file);
    for (const Probe& p : probes) {
      const Colour c = b.Pixel(p.x, p.y);
      QVERIFY2(Near(c, p.colour), qPrintable(QString("(%1, %2) is %3, not %4").arg(p.x).arg(p.y).arg(Hex(c), Hex(p.colour))));
    }
  }

  // Text lands in its box: dark pixels right of and below a top-left
  // reference point, and right of it only (not below) with escapement.
  void text() {
    const QByteArray plain = Wmf100().Font(-20, 0, 400, "Arial").Select(0).Record(0x0102, {1})
                                 .TextOut(10, 10, "WWW").Bytes();
    const Bitmap a = Draw(plain);
    QVERIFY(CountDark(a, {10, 10, 60, 32}) > 40);
    QCOMPARE(CountDark(a, {0, 40, 100, 100}), 0);
    QCOMPARE(CountDark(a, {0, 0, 9, 100}), 0);

    // Bottom-aligned text turned a quarter counter-clockwise runs upwards from (50, 90).
    const QByteArray turned = Wmf100().Font(-20, 900, 700, "Arial").Select(0).Record(0x0102, {1})
                                  .Record(0x012E, {8}).TextOut(50, 90, "WWW").Bytes();
    const Bitmap t = Draw(turned);
    QVERIFY(CountDark(t, {28, 30, 51, 91}) > 40);
    QCOMPARE(CountDark(t, {55, 0, 100, 100}), 0);
    QCOMPARE(CountDark(t, {0, 92, 100, 100}), 0);

    // Right-aligned text ends at its reference point.
    const Bitmap right = Draw(Wmf100().Font(-20, 0, 400, "Arial").Select(0).Record(0x0102, {1})
                                  .Record(0x012E, {2}).TextOut(90, 10, "WWW").Bytes());
    QVERIFY(CountDark(right, {40, 10, 91, 32}) > 40);
    QCOMPARE(CountDark(right, {92, 0, 100, 100}), 0);

    // A heavier weight darkens more of the box.
    const Bitmap bold = Draw(Wmf100().Font(-20, 0, 700, "Arial").Select(0).Record(0x0102, {1})
                                 .TextOut(10, 10, "WWW").Bytes());
    QVERIFY(CountDark(bold, {0, 0, 100, 100}) > CountDark(a, {0, 0, 100, 100}) * 11 / 10);

    // Opaque background mode paints the cell in the background colour.
    const QByteArray opaque = Wmf100().Font(-20, 0, 400, "Arial").Select(0).Record(0x0201, {0x00FF, 0})
                                  .TextOut(10, 10, "..").Bytes();
    QCOMPARE(Draw(opaque).Pixel(12, 13), kRed);

    // EMF text in UTF-16.
    const QByteArray emf = EmfBuilder(100, 100).Font(1, -20, 0, 400, "Arial").Select(1).Record(18, {1})
                               .TextOutW(10, 10, QStringLiteral("ЖЖЖ")).Bytes();
    const Bitmap e = Draw(emf);
    QVERIFY(CountDark(e, {10, 10, 60, 32}) > 40);
    QCOMPARE(CountDark(e, {0, 40, 100, 100}), 0);
  }

  // The picture fills whatever rectangle it is played into.
  // A wide dashed pen stretched by the mapping, on curves running far past
  // the picture: drawn where it shows, without an outline of countless
  // dashes nobody sees being built first.
  void stretchedDashesFarPastThePicture() {
    EmfBuilder b(100, 100);
    b.Record(35, {0x3f800000, 0, 0, 0x3f000000, 0, 0});  // x as it is, y halved
    // EXTCREATEPEN: handle, no bitmap, geometric dashes 6 wide with flat ends, solid red
    b.Record(95, {1, 0, 0, 0, 0, 0x10201, 6, 0, int32_t(kRed), 0, 0}).Select(1);
    for (int y = 20; y < 200; y += 40) b.Poly(2, {-100000000, y, -30000000, y, 30000000, y, 100000000, y});
    const Bitmap picture = Draw(b.Bytes());
    int red = 0;
    for (int x = 0; x < 100; ++x) red += Near(picture.Pixel(x, 50), kRed) ? 1 : 0;
    QVERIFY2(red > 20, qPrintable(QString::number(red) + " red pixels of 100 on the line"));
    QCOMPARE(picture.Pixel(50, 40), kWhite);
  }

  // A wide dashed pen stretched by an anisotropic mapping and a world
  // transform, on a polyline reaching millions of units past the picture:
  // only the dashes near the picture are built, each where dashing the whole
  // line puts it.
  static QByteArray StretchedDashes(const std::vector<std::vector<int>>& lines, int viewportX = 200, int viewportY = 60,
                                    int style = 0x10201) {
    auto bits = [](float f) {
      int32_t i;
      std::memcpy(&i, &f, 4);
      return i;
    };
    EmfBuilder b(100, 100);
    b.Record(17, {8}).Record(9, {1000, 1000}).Record(11, {viewportX, viewportY});  // ANISOTROPIC
    b.Record(35, {bits(1.f), bits(0.05f), bits(0.f), bits(1.f), bits(0.f), bits(0.f)});
    // EXTCREATEPEN: geometric dashes 13 wide, solid red
    b.Record(95, {1, 0, 0, 0, 0, style, 13, 0, int32_t(kRed), 0, 0}).Select(1);
    for (const std::vector<int>& xy : lines) b.Poly(4, xy);  // POLYLINE
    return b.Bytes();
  }

  void stretchedDashesMillionsOfUnitsLong() {
    // Zigzags left of the picture long enough for thousands of dashes, then
    // through it: the dashes in the picture as when the whole line lies in
    // a larger picture (played into the middle of one), so with its phase.
    std::vector<int> xy;
    for (int i = 0; i < 20; ++i) xy.insert(xy.end(), {-7000, 100 + 40 * i, -500, 120 + 40 * i});
    xy.insert(xy.end(), {100, 500, 900, 300, 300, 900});
    const Metafile zigzag = Metafile::FromBytes(StretchedDashes({xy}));  // x 0.2, y 0.06 a unit
    Bitmap small(100, 100);
    Canvas smallCanvas(small);
    zigzag.Play(smallCanvas, small.Bounds());
    Bitmap large(3100, 3100);
    Canvas largeCanvas(large);
    zigzag.Play(largeCanvas, Rect{1500, 1500, 1600, 1600});
    int differ = 0, red = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        differ += small.Pixel(x, y) != large.Pixel(1500 + x, 1500 + y) ? 1 : 0;
        red += small.Pixel(x, y) == kRed ? 1 : 0;
      }
    QCOMPARE(differ, 0);
    QVERIFY2(red > 60, qPrintable(QString::number(red)));

    // Lines of thousands of dashes, nearly all of them millions of units
    // away and each as tall as the picture, through the picture at (25, 8):
    // drawn as opening draws a file (x 10, y 30 pixels a unit).
    std::vector<std::vector<int>> lines;
    for (int slope : {300, 600, 900, 1200, 1500, 1800, 2100, 2400})
      lines.push_back({-2500000, -slope, 25, 8, 2500000, slope});
    const Metafile far = Metafile::FromBytes(StretchedDashes(lines, 2000, 6000, 0x10001));
    QElapsedTimer clock;
    clock.start();
    const Bitmap picture = RenderMetafile(far);
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed()) + " ms"));
    int drawn = 0;
    for (int x = 0; x < picture.Width(); ++x)
      for (int y = 0; y < picture.Height(); ++y) drawn += picture.Pixel(x, y) != kWhite ? 1 : 0;
    QVERIFY2(drawn > 100, qPrintable(QString::number(drawn)));
  }

  void destinationRectangle() {
    const QByteArray f = Wmf100().Pen(5, 0, 0).Select(0).SolidBrush(kRed).Select(1).Rectangle(50, 50, 101, 101).Bytes();
    const Metafile m = Metafile::FromBytes(f);
    Bitmap b(400, 300);
    Canvas c(b);
    m.Play(c, Rect{100, 100, 300, 200});
    QCOMPARE(b.Pixel(250, 170), kRed);
    QCOMPARE(b.Pixel(150, 120), kWhite);
    QCOMPARE(b.Pixel(310, 170), kWhite);
    QCOMPARE(b.Pixel(250, 210), kWhite);
  }

  void indexedTarget() {
    const QByteArray f = Wmf100().Pen(5, 0, 0).Select(0).SolidBrush(kRed).Select(1).Rectangle(0, 0, 50, 50).Bytes();
    Bitmap b(100, 100, PixelFormat::pf8bit);
    b.Fill(kWhite);
    Canvas c(b);
    Metafile::FromBytes(f).Play(c, b.Bounds());
    QCOMPARE(b.Format(), PixelFormat::pf8bit);
    QCOMPARE(b.Pixel(20, 20), kRed);
    QCOMPARE(b.Pixel(80, 80), kWhite);
  }

  void naturalSize() {
    QCOMPARE(Metafile::FromBytes(WmfBuilder(300, 150, 1440).Bytes()).NaturalSize(), QSize(20, 10));
    QCOMPARE(Metafile::FromBytes(WmfBuilder(0, 0, 96, false).Window(0, 0, 120, 80).Bytes()).NaturalSize(), QSize(120, 80));
    // A plain file that sets no window: as far as it draws.
    QCOMPARE(Metafile::FromBytes(WmfBuilder(0, 0, 96, false).Rectangle(0, 0, 40, 30).Bytes()).NaturalSize(), QSize(40, 30));
    QCOMPARE(Metafile::FromBytes(EmfBuilder(250, 40).Bytes()).NaturalSize(), QSize(250, 40));
    // Writers differ on whether the header's record count includes the end record.
    QByteArray uncounted = EmfBuilder(30, 20).Rectangle(0, 0, 5, 5).Bytes();
    uncounted[52] = char(uncounted[52] - 1);
    QCOMPARE(Metafile::FromBytes(uncounted).NaturalSize(), QSize(30, 20));
  }

  // Opening renders at five times the size and reduces by halftone
  // averaging: a slanted edge comes out in blended shades.
  void supersampledRendering() {
    const QByteArray f = EmfBuilder(40, 40).Select(0x80000008u).Select(0x80000004u).Poly(3, {0, 0, 40, 0, 0, 37}).Bytes();
    const Metafile m = Metafile::FromBytes(f);
    const Bitmap natural = RenderMetafile(m);
    QCOMPARE(natural.Width(), 40);
    QCOMPARE(natural.Height(), 40);
    QCOMPARE(natural.Pixel(5, 5), kBlack);
    QCOMPARE(natural.Pixel(35, 35), kWhite);
    int blended = 0;
    for (int x = 0; x < 40; ++x)
      for (int y = 0; y < 40; ++y) {
        const Colour c = natural.Pixel(x, y);
        if (c != kBlack && c != kWhite) ++blended;
      }
    QVERIFY2(blended >= 30, qPrintable(QString::number(blended)));

    const Bitmap sized = RenderMetafile(m, 80, 20);
    QCOMPARE(sized.Width(), 80);
    QCOMPARE(sized.Height(), 20);
    QCOMPARE(sized.Pixel(10, 2), kBlack);
    QCOMPARE(sized.Pixel(75, 18), kWhite);

    QVERIFY_THROWS_EXCEPTION(std::runtime_error, RenderMetafile(m, 40000, 40000));
  }

  // A tall rendering is made in several bands of the fivefold picture;
  // the bands must join without a seam or a shift.
  void bandedRendering() {
    const QByteArray f = EmfBuilder(100, 100).Select(0x80000008u).Select(0x80000004u).Poly(3, {0, 0, 100, 100, 0, 100})
                             .Bytes();
    const Bitmap b = RenderMetafile(Metafile::FromBytes(f), 1000, 1200);
    for (int y = 3; y < 1197; y += 7) {
      const int x = y * 1000 / 1200;  // the edge runs from the top-left to the bottom-right
      QVERIFY2(b.Pixel(std::max(0, x - 3), y) == kBlack, qPrintable(QString::number(y)));
      QVERIFY2(b.Pixel(std::min(999, x + 3), y) == kWhite, qPrintable(QString::number(y)));
    }
  }

  // A big picture is played in bands, a player for each; the bands must give
  // exactly the picture one player gives: tiles keep their phase, clipping
  // and raster operations stay inside each band, text crosses the seams.
  void bandsGiveThePictureOfOnePlayer() {
    Bitmap pattern(5, 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) pattern.SetPixel(x, y, (x + y) % 3 ? kYellow : kBlue);
    Bitmap photo(7, 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) photo.SetPixel(x, y, RGB(x * 36, y * 60, 200 - x * 20));
    EmfBuilder e(300, 260);
    e.Record(18, {2});                                      // opaque background
    e.SolidBrush(1, kRed, 2, 3).Select(1).Pen(2, 0, 3, kBlue).Select(2);
    e.Ellipse(10, 10, 290, 250).Rectangle(40, 20, 120, 240);
    e.DibPatternBrush(3, pattern).Select(3).Poly(3, {150, 5, 295, 130, 150, 255, 5, 130});
    e.Pen(4, 2, 1, kBlack).Select(4).Poly(2, {0, 0, 300, 60, 0, 200, 300, 260});
    e.Font(5, 40, 300, 700, "DejaVu Sans").Select(5).TextOutW(30, 90, "Korvelin", 4, {20, 80, 200, 120});
    e.StretchDiBits(200, 100, 90, 70, photo);
    e.Record(30, {60, 60, 240, 200});                       // intersect the clip
    e.Record(20, {7});                                      // R2_XORPEN
    e.SolidBrush(6, kGreen).Select(6).Rectangle(0, 50, 300, 210).Ellipse(100, 0, 200, 260);
    const Metafile m = Metafile::FromBytes(e.Bytes());
    const auto* data = reinterpret_cast<const uint8_t*>(m.Bytes().constData());
    const size_t size = size_t(m.Bytes().size());
    const QRectF dest(0, 0, 1201, 1037);

    Bitmap whole(1201, 1037);
    { metafile::MetaPlayer one(&whole); metafile::PlayEmf(data, size, m.Emf(), one, dest); }
    for (int bands : {2, 3, 4}) {
      Bitmap banded(1201, 1037);
      for (int i = 0; i < bands; ++i) {
        const int top = 1037 * i / bands, bottom = 1037 * (i + 1) / bands;
        metafile::MetaPlayer band(&banded, QRect(0, top, 1201, bottom - top));
        metafile::PlayEmf(data, size, m.Emf(), band, dest);
      }
      QVERIFY2(banded.Image() == whole.Image(), qPrintable(QString::number(bands) + " bands"));
    }
    // Play itself, with as many bands as it takes here.
    Bitmap played(1201, 1037);
    Canvas canvas(played);
    m.Play(canvas, played.Bounds());
    QVERIFY(played.Image() == whole.Image());
    QCOMPARE(PlayingBands(100, 100), 1);
  }

  // A flood fill reads the whole picture: a big picture with one is played
  // by one player, and the fill runs over what would be band seams.
  void floodFillOfABigPicture() {
    EmfBuilder e(100, 100);
    e.Pen(1, 0, 1, kBlack).Select(1).SolidBrush(2, kWhite).Select(2).Rectangle(10, 10, 90, 90);
    e.SolidBrush(3, kGreen).Select(3).Record(53, {50, 50, 0, 0});  // fill up to the black border
    const Bitmap b = Draw(e.Bytes(), 1000, 1000);
    for (int y : {120, 400, 500, 750, 880}) QCOMPARE(b.Pixel(500, y), kGreen);
    QCOMPARE(b.Pixel(50, 50), kWhite);
  }

  void damaged_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    const QByteArray good = Wmf100().Rectangle(0, 0, 10, 10).Bytes();
    const QByteArray plain = WmfBuilder(0, 0, 96, false).Window(0, 0, 10, 10).Rectangle(0, 0, 10, 10).Bytes();
    const QByteArray emf = EmfBuilder(10, 10).Rectangle(0, 0, 10, 10).Bytes();
    auto patched = [](QByteArray b, int at, QByteArray with) { return b.replace(at, with.size(), with); };
    auto u32 = [](uint32_t v) { QByteArray b(4, 0); for (int i = 0; i < 4; ++i) b[i] = char(v >> (8 * i)); return b; };

    QTest::newRow("empty") << QByteArray() << "empty";
    QTest::newRow("not a metafile") << QByteArray("GIF89a and some more bytes here") << "not a Windows metafile";
    QTest::newRow("placeable header cut") << good.left(12) << "cut short";
    QTest::newRow("placeable with no units per inch") << patched(good, 14, QByteArray(2, 0)) << "units per inch";
    QTest::newRow("bad header size") << patched(plain, 2, QByteArray("\x08\x00", 2)) << "bad header";
    QTest::newRow("header size beyond the file") << patched(plain, 6, u32(100000)) << "the file holds only";
    QTest::newRow("record runs past the end") << patched(plain, 18, u32(1000)) << "runs past the end";
    QTest::newRow("record of length zero") << patched(plain, 18, u32(0)) << "length of 0";
    QTest::newRow("polygon count beyond its record")
        << WmfBuilder(0, 0, 96, false).Window(0, 0, 10, 10).Record(0x0324, {32767, 0, 0, 5, 5}).Bytes()
        << "do not fit";
    QTest::newRow("text longer than its record")
        << WmfBuilder(0, 0, 96, false).Window(0, 0, 10, 10).Record(0x0521, {30000, 0x4141}).Bytes() << "runs past";
    QTest::newRow("emf cut") << emf.left(60) << "bad length";
    QTest::newRow("emf size beyond the file") << patched(emf, 48, u32(uint32_t(emf.size() + 100))) << "file holds";
    QTest::newRow("emf record count does not fit") << patched(emf, 52, u32(1000000)) << "do not fit";
    QTest::newRow("emf record runs past the end") << patched(emf, 108 + 4, u32(4000)) << "runs past the end";
    QTest::newRow("emf record of odd length") << patched(emf, 108 + 4, u32(13)) << "bad length";
    QTest::newRow("emf polygon of 2^31 points")
        << EmfBuilder(10, 10).Record(3, {0, 0, 10, 10, int32_t(0x80000000u), 1, 1}).Bytes() << "do not fit";
    QTest::newRow("emf polypolygon counts beyond the total")
        << EmfBuilder(10, 10).Record(8, {0, 0, 10, 10, 1, 1, 500, 1, 1}).Bytes() << "more points";
    // Scans out of order and overlapping: joining them costs the square of their number.
    QTest::newRow("region of overlapping rectangles") << [] {
      std::vector<std::array<int, 4>> rects;
      for (int i = 0; i < 3000; ++i) rects.push_back({(i * 7919) % 15000, (i * 7919) % 15000 + 15000, (i * 104729) % 15000,
                                                      (i * 104729) % 15000 + 15000});
      return WmfBuilder(0, 0, 96, false).Window(0, 0, 30000, 30000).Raw(0x06FF, RegionObject(rects)).Bytes();
    }() << "overlap";
    QTest::newRow("emf 100000 x 100000 bitmap") << [] {
      Bitmap tiny(2, 2);
      QByteArray f = EmfBuilder(10, 10).StretchDiBits(0, 0, 10, 10, tiny).Bytes();
      // The bitmap header inside the record claims a huge picture.
      const int header = 108 + 8 + 72;
      QByteArray big(4, 0);
      for (int i = 0; i < 4; ++i) big[i] = char(100000 >> (8 * i));
      f.replace(header + 4, 4, big);
      f.replace(header + 8, 4, big);
      return f;
    }() << "bitmap";
  }
  void damaged() {
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    try {
      Metafile::FromBytes(file);
      QFAIL("a damaged file was accepted");
    } catch (const std::runtime_error& e) {
      QVERIFY2(QString(e.what()).contains(message, Qt::CaseInsensitive), e.what());
    }
  }

  // korvelin-convert renders a metafile as opening does, at its natural size or --size.
  void convertTool() {
    const QString tool = QStringLiteral(KV_BINARY_DIR) + "/korvelin-convert";
    if (!QFile::exists(tool)) QSKIP("korvelin-convert is not built");
    QTemporaryDir dir;
    const QString in = dir.filePath("red.emf");
    QFile f(in);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(EmfBuilder(60, 40).Select(0x80000008u).SolidBrush(1, kRed).Select(1).Rectangle(0, 0, 30, 40).Bytes());
    f.close();
    for (const QStringList& extra : {QStringList{}, QStringList{"--size", "120x20"}}) {
      const QString out = dir.filePath("out.bmp");
      QProcess p;
      p.start(tool, QStringList{in, out} + extra);
      QVERIFY(p.waitForFinished(60000));
      QCOMPARE(p.exitCode(), 0);
      const Bitmap b = ReadBmpFile(out.toStdString());
      const QSize want = extra.isEmpty() ? QSize(60, 40) : QSize(120, 20);
      QCOMPARE(QSize(b.Width(), b.Height()), want);
      QCOMPARE(b.Pixel(want.width() / 4, want.height() / 2), kRed);
      QCOMPARE(b.Pixel(want.width() * 3 / 4, want.height() / 2), kWhite);
    }
    QProcess bad;
    bad.start(tool, {in, dir.filePath("x.bmp"), "--size", "12"});
    QVERIFY(bad.waitForFinished(60000));
    QVERIFY(bad.exitCode() != 0);
    QVERIFY(bad.readAllStandardError().contains("--size"));
  }

  void missingFileNamesIt() {
    try {
      Metafile::FromFile("/nonexistent/picture.wmf");
      QFAIL("no error");
    } catch (const std::runtime_error& e) {
      QVERIFY(QString(e.what()).contains("/nonexistent/picture.wmf"));
    }
  }
};

QTEST_MAIN(TestMetafileRecords)
#include "test_metafile_records.moc"
