// A band of a picture gives exactly the pixels the whole picture has there,
// wherever the bands are cut: every metafile of the test data, and random
// record sequences (text at every alignment and escapement, clips, paths,
// world transforms, raster operations, bitmaps), played whole and in 2, 3,
// 4 and 7 bands, by players over the shared picture and by players over a
// band buffer of their own, and the fivefold rendering with any number of
// threads.
#include <QDir>
#include <QDirIterator>
#include <QtTest>
#include <cstring>
#include <random>
#include <sched.h>

#include "formats/metafile/MetaPlayer.h"
#include "formats/metafile/Metafile.h"
#include "formats/metafile/Records.h"
#include "picture/Canvas.h"
#include "support_compare.h"
#include "support_records.h"

namespace {

// Writes the low byte first whatever the machine's own order; a negative coordinate cast to
// uint32_t keeps its two's complement bits, so -1 becomes FF FF FF FF.
void Put32(QByteArray& p, uint32_t v) { for (int i = 0; i < 4; ++i) p.append(char((v >> (8 * i)) & 0xFF)); }
void Put16(QByteArray& p, int v) { p.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }

// The builder takes a record's parameters as integers, so a float has to travel as its bit
// pattern: 1.0f goes in as 0x3F800000, where a plain cast would write 1.
int32_t FloatBits(float f) {
  int32_t v;
  std::memcpy(&v, &f, 4);
  return v;
}

// Random EMF record sequences over a 300 x 260 frame.
class RandomEmf {
 public:
  // The seed alone decides what is drawn, so a failing seed can be played again. Adding, removing
  // or reordering a draw from rng_ changes the records of every seed after that point.
  explicit RandomEmf(uint32_t seed) : rng_(seed), e_(kW, kH) {}

  // Counts calls of OneRecord, not records: one call may append several, as a path or a font with
  // its text does. The builder and the handles carry on between calls, so each sequence takes a
  // fresh object.
  QByteArray Make(int records) {
    for (int i = 0; i < records; ++i) OneRecord();
    return e_.Bytes();
  }

 private:
  static constexpr int kW = 300, kH = 260;

  // Both ends are included, and lo must not exceed hi.
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(int percent) { return Int(0, 99) < percent; }
  // Reaches 40 units past the frame on either side, so that figures also cross the picture's edges
  // or miss it altogether.
  int X() { return Int(-40, kW + 40); }
  int Y() { return Int(-40, kH + 40); }
  Colour AnyColour() { return RGB(Int(0, 255), Int(0, 255), Int(0, 255)); }
  std::vector<int> Points(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(X()), v.push_back(Y());
    return v;
  }

  void Text() {
    static const char* const kFaces[] = {"DejaVu Sans", "Liberation Serif", "DejaVu Sans Mono", "Liberation Sans"};
    static const char* const kTexts[] = {"Korvelin", "Wq", "Жёлтый шрифт", "ABC xyz 123", "i", "Ag\u00e9"};
    // Tenths of a degree: 40% level, 30% a quarter turn (0, 900, 1800 or 2700), 30% any angle
    // either way.
    const int escapement = Chance(40) ? 0 : Chance(50) ? Int(0, 3) * 900 : Int(-3599, 3599);
    const int height = Chance(20) ? Int(60, 200) : Int(-60, 60);
    e_.Font(handle_, height, escapement, Chance(50) ? 400 : 700, kFaces[Int(0, 3)]);
    e_.Select(uint32_t(handle_++));
    static const int kAlign[] = {0, 2, 6};
    static const int kBase[] = {0, 8, 24};
    // One horizontal and one vertical alignment joined by OR, and in a fifth of the cases bit 1,
    // which makes the text start at the current position and move it: 6 | 24 | 1 is centred on the
    // baseline with the position updated.
    e_.Record(22, {kAlign[Int(0, 2)] | kBase[Int(0, 2)] | (Chance(20) ? 1 : 0)});
    e_.Record(24, {int32_t(AnyColour())});
    const QString text = QString::fromUtf8(kTexts[Int(0, 5)]);
    uint32_t options = 0;
    std::vector<int> rect(4, 0);
    if (Chance(40)) {
      // The two flags are drawn independently, so a rectangle may also be present with neither of
      // them set.
      options |= Chance(50) ? metafile::ETO_OPAQUE : 0;
      options |= Chance(60) ? metafile::ETO_CLIPPED : 0;
      const int l = X(), t = Y();
      rect = {l, t, l + Int(10, 200), t + Int(5, 120)};
    }
    QByteArray p;
    for (int i = 0; i < 4; ++i) Put32(p, 0);
    Put32(p, 1);
    Put32(p, 0);
    Put32(p, 0);
    Put32(p, uint32_t(X()));
    Put32(p, uint32_t(Y()));
    Put32(p, uint32_t(text.size()));
    const bool advances = Chance(40);
    // Offsets count from the start of the record: 8 bytes of type and size, then the 68 bytes of
    // fixed fields written here before the string. A field added or dropped must change the 68.
    const uint32_t offString = 8 + 68;
    // The string takes two bytes a character, rounded up to a multiple of four: the three
    // characters of "Agé" take 6 bytes, padded to 8, so the advances begin at 76 + 8 = 84. The
    // padding loop below must agree with this.
    const uint32_t offDx = offString + uint32_t((text.size() * 2 + 3) / 4 * 4);
    Put32(p, offString);
    Put32(p, options);
    for (int v : rect) Put32(p, uint32_t(v));
    Put32(p, advances ? offDx : 0);
    for (QChar c : text) Put16(p, c.unicode());
    while (p.size() % 4) p.append('\0');
    // One advance for each UTF-16 unit; a negative one steps back over the character before.
    if (advances)
      for (qsizetype i = 0; i < text.size(); ++i) Put32(p, uint32_t(Int(-5, 40)));
    e_.Raw(84, p);
  }

  void Transform() {
    // The second row has a scale factor of its own, so the axes may be skewed as well as turned.
    // The determinant is s * s * (cos² + k * sin²) with s and k at least 0.5, hence at least
    // 0.125: the transform can always be inverted.
    const double a = Int(-180, 180) * M_PI / 180, s = Int(50, 150) / 100.0;
    const float m11 = float(std::cos(a) * s), m12 = float(std::sin(a) * s), m21 = float(-std::sin(a) * s * Int(50, 150) / 100.0),
                m22 = float(std::cos(a) * s), dx = float(Int(-100, 300)), dy = float(Int(-100, 300));
    // Record 35 sets the transform outright; 36 combines it with the one in force according to the
    // mode, so the transforms of several records can pile up.
    if (Chance(50))
      e_.Record(35, {FloatBits(m11), FloatBits(m12), FloatBits(m21), FloatBits(m22), FloatBits(dx), FloatBits(dy)});
    else
      e_.Record(36, {FloatBits(m11), FloatBits(m12), FloatBits(m21), FloatBits(m22), FloatBits(dx), FloatBits(dy),
                     Int(1, 4)});
  }

  void ClipRegion() {
    const int n = Int(0, 4);
    QByteArray data;
    Put32(data, 32);
    Put32(data, 1);
    Put32(data, uint32_t(n));
    // The byte count of the rectangles alone, 16 each; the size given in the record also counts
    // the 32 byte header, so three rectangles give 48 here and 80 there.
    Put32(data, uint32_t(n * 16));
    for (int v : {0, 0, kW, kH}) Put32(data, uint32_t(v));
    // Bands from the top, apart: rectangles the system would keep.
    int top = Int(-10, 40);
    // Each rectangle starts at or below the bottom of the last, so they may touch but never
    // overlap.
    for (int i = 0; i < n; ++i) {
      const int bottom = top + Int(5, 60), l = Int(-10, 200);
      for (int v : {l, top, l + Int(5, 150), bottom}) Put32(data, uint32_t(v));
      top = bottom + Int(0, 30);
    }
    QByteArray params;
    // With no rectangles the size is 0 and the header built above is left out: a record without
    // region data, which in mode 5 takes the clip away.
    Put32(params, n ? uint32_t(data.size()) : 0);
    Put32(params, uint32_t(Int(1, 5)));
    if (n) params.append(data);
    e_.Raw(75, params);
  }

  void Figure() {
    switch (Int(0, 11)) {
      case 0: e_.Rectangle(X(), Y(), X(), Y()); break;
      case 1: e_.Ellipse(X(), Y(), X(), Y()); break;
      case 2: e_.Record(44, {X(), Y(), X(), Y(), Int(0, 80), Int(0, 80)}); break;
      case 3: e_.Poly(3, Points(Int(3, 7))); break;
      case 4: e_.Poly(4, Points(Int(2, 6))); break;
      case 5: e_.Poly(2, Points(4)); break;
      case 6: e_.Record(uint32_t(Int(45, 47)), {X(), Y(), X(), Y(), X(), Y(), X(), Y()}); break;
      // Leaves a current position behind, from which the records of cases 9 and 10 start. They may
      // come much later, so every band's player has to keep track of it even where it draws
      // nothing.
      case 7: e_.Record(27, {X(), Y()}).Record(54, {X(), Y()}); break;
      case 8: e_.PolyPoly(8, {Points(Int(3, 5)), Points(Int(3, 5))}); break;
      case 9: e_.Poly(6, Points(Int(1, 4))); break;
      // Each curve continuing from the current position takes three points; case 5 has four
      // because it brings its own start.
      case 10: e_.Poly(5, Points(3)); break;
      default: e_.Record(15, {X(), Y(), int32_t(AnyColour())}); break;  // SETPIXELV
    }
  }

  void Path() {
    e_.Record(59, {});
    for (int i = Int(1, 3); i > 0; --i) {
      // Without the move, a figure that starts from the current position continues from wherever
      // the record before left it.
      if (Chance(60)) e_.Record(27, {X(), Y()});
      Figure();
      if (Chance(50)) e_.Record(61, {});
    }
    e_.Record(60, {});
    // One path in five becomes a clip, which then limits the records after it; the others are
    // filled, stroked or both.
    const int end = Int(0, 4);
    if (end == 4)
      e_.Record(67, {Int(1, 5)});  // SELECTCLIPPATH
    else
      e_.Record(uint32_t(62 + Int(0, 2)), {0, 0, kW, kH});
  }

  // Inside the class this method hides the type of the same name, hence the :: below.
  void Bitmap() {
    ::Bitmap b(Int(1, 9), Int(1, 7));
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, AnyColour());
    static const uint32_t kRops[] = {0x00CC0020, 0x008800C6, 0x00EE0086, 0x00660046, 0x00330008, 0x00F00021, 0x005A0049};
    // A negative width or height mirrors the bitmap, and zero is possible too.
    e_.StretchDiBits(X(), Y(), Int(-80, 160), Int(-80, 160), b, kRops[Int(0, 6)]);
  }

  void OneRecord() {
    // Text has three numbers of the twenty and so have plain figures (17 to 19, by the default);
    // every other kind has one.
    switch (Int(0, 19)) {
      case 0: case 1: case 2: Text(); break;
      case 3: Transform(); break;
      case 4: e_.Record(30, {X(), Y(), X(), Y()}); break;  // INTERSECTCLIPRECT
      case 5: e_.Record(29, {X(), Y(), X(), Y()}); break;  // EXCLUDECLIPRECT
      case 6: ClipRegion(); break;
      case 7: e_.Record(26, {Int(-30, 30), Int(-30, 30)}); break;  // OFFSETCLIPRGN
      case 8: Path(); break;
      case 9: Bitmap(); break;
      case 10: e_.Record(20, {Int(1, 16)}); break;  // SETROP2
      case 11: e_.Record(18, {Int(1, 2)}).Record(25, {int32_t(AnyColour())}); break;
      case 12: e_.Pen(handle_, Chance(50) ? 0 : Int(0, 5), Chance(50) ? Int(0, 1) : Int(2, 14), AnyColour());
               e_.Select(uint32_t(handle_++)); break;
      // 30% hatched, then a tenth of the rest style 1, which leaves 63% solid. The hatch number is
      // passed in every case.
      case 13: e_.SolidBrush(handle_, AnyColour(), Chance(30) ? 2 : Chance(10) ? 1 : 0, Int(0, 5));
               e_.Select(uint32_t(handle_++)); break;
      case 14: e_.Record(33, {}); break;
      // Drawn independently of the saves, so a restore may ask for more levels than were saved.
      case 15: e_.Record(34, {-Int(1, 2)}); break;
      case 16: e_.Record(19, {Int(1, 2)}); break;  // SETPOLYFILLMODE
      default: Figure(); break;
    }
  }

  std::mt19937 rng_;
  EmfBuilder e_;
  // Goes up with each object and is never reused, so a new object cannot replace one still
  // selected. Handle 0 stands for the metafile itself in an EMF.
  int handle_ = 1;
};

// The destination is the whole picture for every player, never the band: scaling to the band would
// move each coordinate. With one band ownBuffers has no effect.
Bitmap Played(const Metafile& m, int w, int h, int bands, bool ownBuffers) {
  const auto* data = reinterpret_cast<const uint8_t*>(m.Bytes().constData());
  const size_t size = size_t(m.Bytes().size());
  const QRectF dest(0, 0, w, h);
  auto play = [&](metafile::MetaPlayer& player) {
    if (m.GetKind() == Metafile::Kind::Emf)
      metafile::PlayEmf(data, size, m.Emf(), player, dest);
    else
      metafile::PlayWmf(data, size, m.Wmf(), player, dest);
  };
  Bitmap picture(w, h);
  if (bands == 1) {
    metafile::MetaPlayer one(&picture);
    play(one);
    return picture;
  }
  for (int i = 0; i < bands; ++i) {
    // One band's bottom is the next one's top, and the last bottom is h, so no row is missed or
    // played twice. 541 rows in 7 bands are cut at 77, 154, 231, 309, 386 and 463.
    const int top = h * i / bands, bottom = h * (i + 1) / bands;
    if (ownBuffers) {
      Bitmap band(w, bottom - top);
      { metafile::MetaPlayer player(&band, QPoint(0, top), QSize(w, h)); play(player); }
      // The player's scope has closed by now, so its destructor has run before the rows are
      // copied. Row 0 of the buffer is row `top` of the picture.
      for (int y = top; y < bottom; ++y) std::memcpy(picture.Row32(y), band.Row32(y - top), size_t(w) * 4);
    } else {
      metafile::MetaPlayer player(&picture, QRect(0, top, w, bottom - top));
      play(player);
    }
  }
  return picture;
}

// Lets this thread (and the threads it starts) run on the first `n` of the
// processors in `all`, as `taskset` would; false when there are fewer.
bool RunOn(const cpu_set_t& all, int n) {
  cpu_set_t some;
  CPU_ZERO(&some);
  for (int cpu = 0, got = 0; cpu < CPU_SETSIZE && got < n; ++cpu)
    if (CPU_ISSET(cpu, &all)) CPU_SET(cpu, &some), ++got;
  // The count is tested first, so with too few processors the affinity stays as it was. The 0
  // means the calling thread.
  return CPU_COUNT(&some) == n && sched_setaffinity(0, sizeof some, &some) == 0;
}

void CheckBands(const QByteArray& bytes, const QString& what) {
  const Metafile m = Metafile::FromBytes(bytes);
  // 541 leaves a remainder when divided by 2, 3, 4 or 7, so the bands differ in height and the
  // cuts fall at uneven places.
  const int w = 613, h = 541;
  const Bitmap whole = Played(m, w, h, 1, false);
  for (bool own : {false, true})
    for (int bands : {2, 3, 4, 7}) {
      const QString diff = PixelDifference(Played(m, w, h, bands, own), whole);
      // QFAIL returns from this function only, not from the test that called it, so callers make
      // this their last step.
      if (!diff.isEmpty())
        QFAIL(qPrintable(QString("%1, %2 bands%3: %4").arg(what).arg(bands).arg(own ? " of their own" : "").arg(diff)));
    }
}

}  // namespace

class TestMetafileBandProperty : public QObject {
  Q_OBJECT

 private slots:
  void filesOfTheTestData_data() {
    QTest::addColumn<QString>("path");
    QDirIterator it(QStringLiteral(KV_TEST_DATA), {"*.wmf", "*.emf", "*.WMF", "*.EMF"}, QDir::Files,
                    QDirIterator::Subdirectories);
    int n = 0;
    while (it.hasNext()) {
      const QString path = it.next();
      QFile f(path);
      if (!f.open(QIODevice::ReadOnly)) continue;
      try {
        // Parsed only to see whether it throws; the row keeps the path, and the test reads the
        // file again.
        Metafile::FromBytes(f.readAll());
      } catch (const std::exception&) {
        continue;  // damaged on purpose
      }
      QTest::newRow(qPrintable(QDir(KV_TEST_DATA).relativeFilePath(path))) << path;
      ++n;
    }
    // A wrong or empty directory would otherwise give no rows, and the test would pass without
    // comparing a picture.
    QVERIFY(n >= 2);
  }
  void filesOfTheTestData() {
    QFETCH(QString, path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    CheckBands(f.readAll(), path);
  }

  void randomRecords_data() {
    QTest::addColumn<uint32_t>("seed");
    // The seed is the row's name, so one failing sequence can be run by itself.
    for (uint32_t seed = 1; seed <= 60; ++seed) QTest::newRow(qPrintable(QString::number(seed))) << seed;
  }
  void randomRecords() {
    QFETCH(uint32_t, seed);
    CheckBands(RandomEmf(seed).Make(40), QString("seed %1").arg(seed));
  }

  // A flood fill reads what was drawn before it, across any seam of bands:
  // the fivefold rendering of such a file is that of one player over the
  // whole fivefold picture.
  void floodFillInOnePiece() {
    EmfBuilder e(100, 100);
    e.Pen(1, 0, 1, 0).Select(1).SolidBrush(2, 0xFFFFFF).Select(2);
    e.Poly(3, {50, 2, 98, 98, 2, 98, 50, 30});  // a closed outline over the whole height
    e.SolidBrush(3, 0x00FF00).Select(3).Record(53, {50, 80, 0, 0});  // fill up to the black border
    const Metafile m = Metafile::FromBytes(e.Bytes());
    const int w = 800, h = 1200;
    const Bitmap big = Played(m, w * kMetafileSupersampling, h * kMetafileSupersampling, 1, false);
    Bitmap expected(w, h);
    Canvas reduce(expected);
    // The reduction has to be the one the rendering uses, or the pictures would differ along every
    // edge even with the fill right.
    reduce.stretchMode = StretchMode::smHalftone;
    reduce.CopyRect(expected.Bounds(), big, big.Bounds());
    // Guards against comparing two unfilled pictures. The pixel is (50, 40) in the frame, inside
    // the outline but 40 units above the seed at (50, 80), so the fill has climbed 480 output rows
    // to get there.
    QCOMPARE(expected.Pixel(400, 480), Colour(0x00FF00));
    QCOMPARE(PixelDifference(RenderMetafile(m, w, h), expected), QString());
  }

  // The fivefold rendering and the playing of a big picture share their
  // bands out over the processors there are: the picture is the same on
  // one processor as on several.
  void sameWhateverTheProcessors() {
    cpu_set_t all;
    CPU_ZERO(&all);
    // Kept to choose processors from and to put back afterwards, since the affinity outlasts the
    // test function.
    QVERIFY(sched_getaffinity(0, sizeof all, &all) == 0);
    if (CPU_COUNT(&all) < 2) QSKIP("one processor only");
    for (uint32_t seed : {3u, 17u, 41u}) {
      const Metafile m = Metafile::FromBytes(RandomEmf(seed).Make(40));
      auto playedBig = [&] {
        // Five times the 300 x 260 frame.
        Bitmap b(1500, 1300);
        Canvas c(b);
        m.Play(c, b.Bounds());
        return b;
      };
      QVERIFY(RunOn(all, 1));
      const Bitmap rendered = RenderMetafile(m, 400, 347), played = playedBig();
      for (int n : {2, 3, 4, 8}) {
        // The counts go up, so once one is too many the later ones are as well.
        if (!RunOn(all, n)) break;
        QString diff = PixelDifference(RenderMetafile(m, 400, 347), rendered);
        if (diff.isEmpty()) diff = PixelDifference(playedBig(), played);
        if (!diff.isEmpty()) {
          // Put back before QFAIL, which returns at once and would leave the tests after this one
          // confined to n processors.
          sched_setaffinity(0, sizeof all, &all);
          QFAIL(qPrintable(QString("seed %1, %2 processors: %3").arg(seed).arg(n).arg(diff)));
        }
      }
      QVERIFY(sched_setaffinity(0, sizeof all, &all) == 0);
    }
  }
};

QTEST_MAIN(TestMetafileBandProperty)
#include "test_metafile_band_property.moc"
