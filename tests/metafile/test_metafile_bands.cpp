// Bands against one player: a big picture is played in bands (a player for
// each band of rows, each going through every record), and the fivefold
// rendering of opening plays bands of its own and reduces each as it is
// done. Every state a record can leave must come out of the bands exactly
// as out of one player going through the whole picture.
#include <QtTest>
#include <cstring>

#include "formats/metafile/MetaPlayer.h"
#include "formats/metafile/Metafile.h"
#include "formats/metafile/Records.h"
#include "picture/Canvas.h"
#include "../picture/support_picture.h"
#include "support_compare.h"
#include "support_records.h"

namespace {

constexpr Colour kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

int32_t FloatBits(float f) {
  int32_t v;
  std::memcpy(&v, &f, 4);
  return v;
}

// EXTSELECTCLIPRGN with a region of the given rectangles (logical = device
// units of the reference device) and a mode.
// No rectangles: a record without region data.
QByteArray ClipRegion(const std::vector<std::array<int, 4>>& rects, int mode) {
  QByteArray data;
  auto put = [&](uint32_t v) { for (int i = 0; i < 4; ++i) data.append(char((v >> (8 * i)) & 0xFF)); };
  put(32);
  put(1);
  put(uint32_t(rects.size()));
  put(uint32_t(rects.size() * 16));
  for (int v : {0, 0, 300, 260}) put(uint32_t(v));
  for (const auto& r : rects)
    for (int v : r) put(uint32_t(v));
  if (rects.empty()) data.clear();
  QByteArray params;
  auto putp = [&](uint32_t v) { for (int i = 0; i < 4; ++i) params.append(char((v >> (8 * i)) & 0xFF)); };
  putp(uint32_t(data.size()));
  putp(uint32_t(mode));
  params.append(data);
  return params;
}

// What the picture would be with one player over the whole of it.
Bitmap OnePlayer(const Metafile& m, int w, int h) {
  Bitmap whole(w, h);
  metafile::MetaPlayer one(&whole);
  const auto* data = reinterpret_cast<const uint8_t*>(m.Bytes().constData());
  const QRectF dest(0, 0, w, h);
  if (m.GetKind() == Metafile::Kind::Emf)
    metafile::PlayEmf(data, size_t(m.Bytes().size()), m.Emf(), one, dest);
  else
    metafile::PlayWmf(data, size_t(m.Bytes().size()), m.Wmf(), one, dest);
  return whole;
}

Bitmap InBands(const Metafile& m, int w, int h, int bands) {
  Bitmap banded(w, h);
  const auto* data = reinterpret_cast<const uint8_t*>(m.Bytes().constData());
  const QRectF dest(0, 0, w, h);
  for (int i = 0; i < bands; ++i) {
    const int top = h * i / bands, bottom = h * (i + 1) / bands;
    metafile::MetaPlayer band(&banded, QRect(0, top, w, bottom - top));
    if (m.GetKind() == Metafile::Kind::Emf)
      metafile::PlayEmf(data, size_t(m.Bytes().size()), m.Emf(), band, dest);
    else
      metafile::PlayWmf(data, size_t(m.Bytes().size()), m.Wmf(), band, dest);
  }
  return banded;
}

}  // namespace

class TestMetafileBands : public QObject {
  Q_OBJECT

 private slots:
  // Small metafiles (a 300 x 260 frame), each leaving one kind of state for
  // the records after it; `drawn` is a colour the picture must show (or, for
  // a clip that leaves nothing, must not: `shown` false).
  void bandsAsOnePlayer_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<uint32_t>("colour");
    QTest::addColumn<bool>("shown");
    auto start = [] {
      EmfBuilder e(300, 260);
      e.SolidBrush(1, kRed).Select(1).Pen(2, 0, 3, kBlue).Select(2);
      return e;
    };
    const std::vector<int> poly = {20, 20, 280, 40, 250, 240, 30, 200};
    {
      EmfBuilder e = start();
      e.Record(59, {}).Record(60, {}).Record(67, {5}).Poly(3, poly);  // an empty path as the clip
      QTest::newRow("clip from an empty path") << e.Bytes() << uint32_t(kRed) << false;
    }
    {
      EmfBuilder e = start();
      e.Record(59, {}).Ellipse(40, 30, 260, 230).Record(60, {}).Record(67, {5}).Rectangle(0, 0, 300, 260);
      QTest::newRow("clip from an ellipse path") << e.Bytes() << uint32_t(kRed) << true;
    }
    {
      EmfBuilder e = start();
      e.Record(59, {}).Ellipse(40, 30, 260, 230).Record(60, {}).Record(67, {1});  // AND with no clip yet
      e.Record(59, {}).Rectangle(100, 0, 200, 260).Record(60, {}).Record(67, {4}).Rectangle(0, 0, 300, 260);  // DIFF
      QTest::newRow("clip from two paths, and then minus") << e.Bytes() << uint32_t(kRed) << true;
    }
    {
      EmfBuilder e = start();
      e.Raw(75, ClipRegion({{10, 10, 150, 120}, {60, 150, 290, 250}}, 5)).Poly(3, poly);
      e.Raw(75, ClipRegion({{0, 100, 300, 130}}, 3)).SolidBrush(3, kGreen).Select(3).Ellipse(0, 0, 300, 260);  // XOR
      QTest::newRow("clip from regions") << e.Bytes() << uint32_t(kGreen) << true;
    }
    {
      EmfBuilder e = start();
      e.Record(30, {100, 100, 100, 200}).Poly(3, poly);  // an empty rectangle: nothing left
      QTest::newRow("clip to an empty rectangle") << e.Bytes() << uint32_t(kRed) << false;
    }
    {
      EmfBuilder e = start();
      e.Record(30, {100, 100, 100, 200}).Raw(75, ClipRegion({}, 5)).Poly(3, poly);  // RGN_COPY of nothing: no clip
      QTest::newRow("clip emptied and then reset") << e.Bytes() << uint32_t(kRed) << true;
    }
    {
      EmfBuilder e = start();
      e.Record(33, {}).Record(30, {0, 0, 150, 130}).Record(34, {-1}).Poly(3, poly);  // saved and restored
      e.Record(26, {40, 30});  // offset a clip that is not there
      QTest::newRow("clip saved and restored") << e.Bytes() << uint32_t(kRed) << true;
    }
    {
      EmfBuilder e = start();
      e.Record(30, {20, 20, 200, 180}).Record(26, {60, 70}).Ellipse(0, 0, 300, 260);
      QTest::newRow("clip offset") << e.Bytes() << uint32_t(kRed) << true;
    }
    {
      EmfBuilder e = start();
      e.Record(35, {FloatBits(0.8f), FloatBits(0.5f), FloatBits(-0.5f), FloatBits(0.8f), FloatBits(120), FloatBits(-20)});
      e.Record(36, {FloatBits(1.1f), 0, 0, FloatBits(0.9f), FloatBits(5), FloatBits(10), 2});  // left-multiply
      e.Rectangle(20, 20, 200, 150).Ellipse(100, 100, 250, 220);
      QTest::newRow("world transform") << e.Bytes() << uint32_t(kRed) << true;
    }
    {
      EmfBuilder e = start();
      e.Record(27, {10, 250}).Record(54, {150, 10}).Poly(6, {290, 250, 150, 130});  // LINETO, POLYLINETO
      e.Record(55, {60, 60, 240, 200, 240, 130, 60, 130});                         // ARCTO from there
      e.Poly(5, {20, 20, 280, 20, 150, 250}).Record(54, {10, 10});                 // POLYBEZIERTO, LINETO
      QTest::newRow("current position") << e.Bytes() << uint32_t(kBlue) << true;
    }
    {
      EmfBuilder e = start();
      e.Font(3, 48, 0, 700, "DejaVu Sans").Select(3).Record(24, {int32_t(kGreen)});
      e.Record(22, {1 | 24}).Record(27, {10, 90});  // TA_UPDATECP | TA_BASELINE
      e.TextOutW(0, 0, "Kor").TextOutW(0, 0, "velin");
      e.Record(22, {6 | 8}).TextOutW(150, 250, "bottom centre");  // TA_CENTER | TA_BOTTOM
      QTest::newRow("text alignment and position") << e.Bytes() << uint32_t(kGreen) << true;
    }
    {
      EmfBuilder e = start();
      e.Record(59, {}).Poly(3, poly).Record(60, {}).Record(64, {});  // a stroked path
      e.Record(59, {}).Ellipse(50, 50, 250, 210).Record(60, {}).Record(62, {});  // a filled one
      QTest::newRow("paths filled and stroked") << e.Bytes() << uint32_t(kRed) << true;
    }
    {
      Bitmap pattern(5, 3);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) pattern.SetPixel(x, y, (x + y) % 3 ? kGreen : kBlue);
      Bitmap photo(7, 5);
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) photo.SetPixel(x, y, RGB(x * 36, y * 60, 200 - x * 20));
      EmfBuilder e = start();
      e.Record(18, {2}).SolidBrush(3, kRed, 2, 3).Select(3).Ellipse(10, 10, 290, 250);  // opaque hatch
      e.DibPatternBrush(4, pattern).Select(4).Poly(3, {150, 5, 295, 130, 150, 255, 5, 130});
      e.StretchDiBits(200, 100, 90, 70, photo).Record(20, {7});  // then R2_XORPEN
      e.SolidBrush(5, kGreen).Select(5).Rectangle(0, 50, 300, 210);
      QTest::newRow("tiles, bitmaps and raster operations") << e.Bytes() << uint32_t(kBlue) << true;
    }
    {
      WmfBuilder w(300, 260);
      w.Pen(0, 3, kBlue).Select(0).SolidBrush(kRed).Select(1);
      w.Record(0x0416, {200, 250, 10, 30});                  // INTERSECTCLIPRECT
      w.Record(0x0220, {20, 30});                            // OFFSETCLIPRGN
      w.Record(0x0214, {40, 20}).Record(0x0213, {250, 280});  // MOVETO, LINETO
      w.Ellipse(0, 0, 300, 260);
      QTest::newRow("WMF clip and position") << w.Bytes() << uint32_t(kRed) << true;
    }
  }
  void bandsAsOnePlayer() {
    QFETCH(QByteArray, file);
    QFETCH(uint32_t, colour);
    QFETCH(bool, shown);
    const Metafile m = Metafile::FromBytes(file);
    const int w = 1201, h = 1037;
    const Bitmap whole = OnePlayer(m, w, h);
    QCOMPARE(CountPixels(whole, colour) > 0, shown);
    for (int bands : {2, 3, 4, 7}) {
      const Bitmap banded = InBands(m, w, h, bands);
      const QString diff = PixelDifference(banded, whole);
      QVERIFY2(diff.isEmpty(), qPrintable(QString("%1 bands: %2").arg(bands).arg(diff)));
    }
    // Play, with as many bands as it takes on this machine.
    Bitmap played(w, h);
    Canvas canvas(played);
    m.Play(canvas, played.Bounds());
    QCOMPARE(PixelDifference(played, whole), QString());
    // The fivefold rendering of opening, in bands of its own reduced as
    // they finish, against one player over the whole fivefold picture
    // reduced at once.
    const int ow = 240, oh = 208;
    const Bitmap big = OnePlayer(m, ow * kMetafileSupersampling, oh * kMetafileSupersampling);
    Bitmap expected(ow, oh);
    Canvas reduce(expected);
    reduce.stretchMode = StretchMode::smHalftone;
    reduce.CopyRect(expected.Bounds(), big, big.Bounds());
    QCOMPARE(PixelDifference(RenderMetafile(m, ow, oh), expected), QString());
  }
};

QTEST_MAIN(TestMetafileBands)
#include "test_metafile_bands.moc"
