// Metafiles as other programs write them: header fields only where the
// header holds them, frames anywhere on the reference device, bitmap
// records cut short, and natural sizes beyond what may be drawn.
#include <QElapsedTimer>
#include <QtTest>
#include <cmath>

#include "formats/metafile/Metafile.h"
#include "support_records.h"

namespace {

constexpr Colour kRed = 0x0000FF, kBlue = 0xFF0000, kWhite = 0xFFFFFF;

void Put32(QByteArray& b, int at, int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = char(uint32_t(v) >> (8 * i));
}
int32_t Get32(const QByteArray& b, int at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(b[at + i])) << (8 * i);
  return int32_t(v);
}

// A 200 x 100 EMF whose left half is red: a red brush, no pen.
EmfBuilder LeftHalfRed(int originX = 0, int originY = 0) {
  EmfBuilder b(200, 100);
  b.Select(0x80000008u).SolidBrush(1, kRed).Select(1);
  b.Rectangle(originX, originY, originX + 101, originY + 101);
  return b;
}

// Every pixel of the left half red, of the right half white, but for a
// pixel or two at the edges.
QString CheckLeftHalfRed(const Bitmap& b) {
  if (b.Width() != 200 || b.Height() != 100) return QString("size %1 x %2").arg(b.Width()).arg(b.Height());
  for (int y = 2; y < 98; ++y)
    for (int x = 2; x < 198; ++x) {
      if (x >= 98 && x <= 102) continue;
      const Colour want = x < 100 ? kRed : kWhite;
      if (b.Pixel(x, y) != want) return QString("pixel %1, %2 is %3").arg(x).arg(y).arg(b.Pixel(x, y), 6, 16, QChar('0'));
    }
  return {};
}

// The header's description (UTF-16, an even number of characters) put at
// `at`: over the optional fields (at 88) or after them (at 108), the header
// growing to hold it.
QByteArray WithDescription(QByteArray emf, int at, const QString& text) {
  QByteArray utf16;
  for (QChar c : text) utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
  const int grow = std::max(0, at + int(utf16.size()) - 108);
  emf.insert(108, QByteArray(grow, '\0'));
  emf.replace(at, int(utf16.size()), utf16);
  Put32(emf, 4, 108 + grow);
  Put32(emf, 48, Get32(emf, 48) + grow);
  Put32(emf, 60, int32_t(text.size()));
  Put32(emf, 64, at);
  return emf;
}

}  // namespace

class TestMetafileFiles : public QObject {
  Q_OBJECT

 private slots:
  // The reference device's size in micrometres is read only where the
  // header holds it: a description at byte 88 is text, not a size.
  void headerFieldsEndWhereTheDescriptionBegins_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<double>("deviceMm");  // the reference device's width
    const QByteArray plain = LeftHalfRed().Bytes();
    // Text over bytes 88..123: "in" and "\0P" land where the micrometres
    // would be. The millimetres (265 for 1000 pixels at 96 dpi) serve.
    const QString text = QString("Korvelin") + QChar(0) + "Poster" + QChar(0) + QChar(0) + QChar(0);
    QTest::newRow("description at 88") << WithDescription(plain, 88, text) << 265.0;
    QByteArray noMm = WithDescription(plain, 108, text);
    Put32(noMm, 80, 0);  // the millimetres left out: the micrometres serve
    Put32(noMm, 84, 0);
    QTest::newRow("description after the fields") << noMm << 1000 * 25.4 / 96;
  }
  void headerFieldsEndWhereTheDescriptionBegins() {
    QFETCH(QByteArray, file);
    QFETCH(double, deviceMm);
    const Metafile m = Metafile::FromBytes(file);
    QVERIFY2(std::abs(m.Emf().deviceMmWidth - deviceMm) < 0.01, qPrintable(QString::number(m.Emf().deviceMmWidth)));
    QCOMPARE(m.NaturalSize(), QSize(200, 100));
    const QString diff = CheckLeftHalfRed(RenderMetafile(m));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
  }

  // Playing into a rectangle maps the frame onto it wherever the frame lies
  // on the reference device, whether the records draw at the frame's own
  // place or move there with a window origin.
  void theFrameMapsWhereverItLies_data() {
    QTest::addColumn<int>("dx");  // the frame's offset, reference pixels (multiples of 96)
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("windowOrigin");
    for (bool origin : {false, true}) {
      const char* how = origin ? ", window origin" : "";
      QTest::newRow(qPrintable(QString("at the origin") + how)) << 0 << 0 << origin;
      QTest::newRow(qPrintable(QString("negative") + how)) << -9600 << -4800 << origin;
      QTest::newRow(qPrintable(QString("across the origin") + how)) << -96 << -96 << origin;
      QTest::newRow(qPrintable(QString("far out") + how)) << 960000 << 1920000 << origin;
    }
  }
  void theFrameMapsWhereverItLies() {
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(bool, windowOrigin);
    EmfBuilder b(200, 100);
    if (windowOrigin) b.Record(10, {-dx, -dy});  // SETWINDOWORGEX: logical (0, 0) is the frame's corner
    b.Select(0x80000008u).SolidBrush(1, kRed).Select(1);
    const int x0 = windowOrigin ? 0 : dx, y0 = windowOrigin ? 0 : dy;
    b.Rectangle(x0, y0, x0 + 101, y0 + 101);
    QByteArray f = b.Bytes();
    // A reference device of exactly 96 dpi (96000 pixels in 25.4 m), so that
    // a frame a million pixels out lies where the records draw.
    for (int at : {72, 76}) Put32(f, at, 96000);
    for (int at : {80, 84}) Put32(f, at, 25400);
    for (int at : {100, 104}) Put32(f, at, 25400000);
    // Bounds (pixels) and frame (0.01 mm: 2540 per 96 pixels) moved by (dx, dy).
    for (int at : {8, 16}) Put32(f, at, Get32(f, at) + dx);
    for (int at : {12, 20}) Put32(f, at, Get32(f, at) + dy);
    for (int at : {24, 32}) Put32(f, at, Get32(f, at) + dx / 96 * 2540);
    for (int at : {28, 36}) Put32(f, at, Get32(f, at) + dy / 96 * 2540);
    const Metafile m = Metafile::FromBytes(f);
    QCOMPARE(m.NaturalSize(), QSize(200, 100));
    const QString diff = CheckLeftHalfRed(RenderMetafile(m));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    Bitmap picture(400, 300);
    Canvas canvas(picture);
    m.Play(canvas, Rect{100, 100, 300, 200});
    QCOMPARE(picture.Pixel(150, 150), kRed);
    QCOMPARE(picture.Pixel(250, 150), kWhite);
    QCOMPARE(picture.Pixel(90, 150), kWhite);
  }

  // A bitmap record cut short of its bitmap's last rows draws nothing;
  // the records after it still play.
  void aBitmapRecordShortOfItsRowsIsSkipped() {
    Bitmap red(4, 4);
    red.Fill(kRed);
    QByteArray params;
    auto put16 = [&](int v) { params.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    put16(0x0020), put16(0x00CC);               // SRCCOPY
    put16(0), put16(0), put16(4), put16(4);     // ySrc, xSrc, height, width
    put16(10), put16(10);                       // yDest, xDest
    params.append(PackedDib(red).chopped(18));  // 18 bytes short
    WmfBuilder b(100, 100);
    b.Window(0, 0, 100, 100);
    // A white page first, so that what is drawn spans the window.
    b.Pen(5, 0, 0).Select(0).SolidBrush(kWhite).Select(1).Rectangle(0, 0, 100, 100);
    b.Raw(0x0940, params);  // DIBBITBLT
    b.SolidBrush(kBlue).Select(2).Rectangle(60, 60, 90, 90);
    const Metafile m = Metafile::FromBytes(b.Bytes());
    Bitmap picture(100, 100);
    Canvas canvas(picture);
    m.Play(canvas, picture.Bounds());
    QCOMPARE(picture.Pixel(12, 12), kWhite);
    QCOMPARE(picture.Pixel(75, 75), kBlue);
    // The same record whole draws its bitmap.
    WmfBuilder whole(100, 100);
    whole.Window(0, 0, 100, 100);
    params.chop(int(PackedDib(red).size()) - 18);
    whole.Raw(0x0940, params + PackedDib(red));
    Bitmap shown(100, 100);
    Canvas c2(shown);
    Metafile::FromBytes(whole.Bytes()).Play(c2, shown.Bounds());
    QCOMPARE(shown.Pixel(12, 12), kRed);
  }

  // Drawn without a size asked for, a metafile whose natural size passes
  // the picture limits is drawn smaller, keeping its proportions, and says
  // so; one that draws nothing costs nothing, however large it claims to be.
  void naturalSizesBeyondTheLimitsAreScaledDown() {
    std::string note;
    const QByteArray poster = EmfBuilder(12047, 15590).Select(0x80000004u).Rectangle(0, 0, 12047, 15590).Bytes();
    const QSize fitted = DefaultMetafileSize(Metafile::FromBytes(poster), &note);
    QVERIFY2(uint64_t(fitted.width()) * fitted.height() * 25 <= kMaxSupersampledPixels, qPrintable(QString::number(fitted.width())));
    QVERIFY2(uint64_t(fitted.width() + 1) * (fitted.height() + 1) * 25 > kMaxSupersampledPixels, "scaled down too far");
    QVERIFY(std::abs(double(fitted.width()) / fitted.height() - 12047.0 / 15590) < 0.001);
    QVERIFY2(note.find("12047 x 15590") != std::string::npos && note.find(std::to_string(fitted.width())) != std::string::npos,
             note.c_str());
    note.clear();
    QCOMPARE(DefaultMetafileSize(Metafile::FromBytes(LeftHalfRed().Bytes()), &note), QSize(200, 100));
    QVERIFY(note.empty());

    const Metafile empty = Metafile::FromBytes(EmfBuilder(16384, 16384).Bytes());
    QVERIFY(empty.DrawsNothing());
    QVERIFY(!Metafile::FromBytes(poster).DrawsNothing());
    QElapsedTimer timer;
    timer.start();
    const Bitmap blank = RenderMetafile(empty, 0, 0, &note);
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(QSize(blank.Width(), blank.Height()), DefaultMetafileSize(empty));
    QCOMPARE(blank.Pixel(blank.Width() - 1, blank.Height() - 1), kWhite);
  }

  // Only the part of the picture the records reach is played: the result
  // is the picture played whole, and a small drawing in a huge picture
  // costs what the drawing costs.
  void onlyWhatTheRecordsReachIsPlayed() {
    EmfBuilder b(300, 200);
    b.Record(95, {1, 0, 0, 0, 0, 0x10000 | 0x2000, 4, 0, 0x008000, 0, 0}).Select(1);  // EXTCREATEPEN: geometric, mitred, 4 wide
    b.Record(58, {0x41200000});                            // SETMITERLIMIT 10 (a float)
    b.Poly(4, {120, 100, 160, 107, 120, 114});             // a sharp turn: its miter reaches right
    b.SolidBrush(2, kRed).Select(2).Rectangle(100, 60, 130, 90);
    Bitmap dots(3, 2);
    dots.SetPixel(1, 0, kBlue);
    b.StretchDiBits(20, 150, 9, 6, dots);
    const Metafile m = Metafile::FromBytes(b.Bytes());
    QVERIFY(m.Reach().has_value());
    QVERIFY(m.Reach()->right() < 300 && m.Reach()->left() > 0);
    // The same picture played whole at five times and reduced.
    Bitmap big(1500, 1000);
    Canvas bigCanvas(big);
    m.Play(bigCanvas, big.Bounds());
    Bitmap whole(300, 200);
    Canvas wholeCanvas(whole);
    wholeCanvas.stretchMode = StretchMode::smHalftone;
    wholeCanvas.CopyRect(whole.Bounds(), big, big.Bounds());
    const Bitmap rendered = RenderMetafile(m);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x)
        QVERIFY2(rendered.Pixel(x, y) == whole.Pixel(x, y), qPrintable(QString("pixel %1, %2").arg(x).arg(y)));
    int tip = 0;
    for (int x = 0; x < 300; ++x)
      if (rendered.Pixel(x, 107) != kWhite) tip = x;
    QVERIFY2(tip >= 166, qPrintable(QString::number(tip)));  // the miter reaches past the turn

    const Metafile corner = Metafile::FromBytes(
        EmfBuilder(3000, 3000).Select(0x80000008u).SolidBrush(1, kRed).Select(1).Rectangle(10, 10, 20, 20).Bytes());
    QElapsedTimer timer;
    timer.start();
    const Bitmap large = RenderMetafile(corner);
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(large.Pixel(15, 15), kRed);
    QCOMPARE(large.Pixel(25, 15), kWhite);
    QCOMPARE(large.Pixel(2999, 2999), kWhite);
  }
};

QTEST_MAIN(TestMetafileFiles)
#include "test_metafile_files.moc"
