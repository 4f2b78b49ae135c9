// The BMP Suite: every good file reads as its reference rendering shows it,
// every bad file is refused with a message, and the questionable files are
// read where that is reasonable.
#include <QDir>
#include <QImage>
#include <QSet>
#include <QtTest>

#include "formats/bmp/BmpFile.h"

namespace {

// Checks the BMP reader against one table that gives each sample file its expected outcome. The
// first test compares the table with the folders on disk. Entries with a reference image are then
// read and compared pixel by pixel, and entries without one must make the reader throw. The two
// data functions split the table on the reference pointer and pass on only a row index, from which
// the test looks up its entry. The last test does not use the table: it reads one file from memory
// and from disk and compares the results. Paths are appended directly to this folder, so its
// closing slash must stay.
const QString kSuite = QStringLiteral(KV_TEST_DATA "/bmpsuite/");

// A null reference alone sends an entry to the refusal test, where bits, tolerance and
// swapRedGreen are not looked at. No test reads why; it explains the entry to whoever edits the
// table.
struct Expectation {
  // Must be spelled folder, forward slash, name, because everyFileHasAnExpectation looks up
  // exactly that text. It also serves as the row name in the test output.
  const char* file;       // relative to the suite
  const char* reference;  // in html/, or nullptr when the file is refused
  // Compared with the format of the bitmap, not with the depth stored in the file: 1-bit and 2-bit
  // files expect 4, 16-bit and 32-bit files expect 24. Any value but 24 also demands a palette.
  int bits;               // the pixel format the bitmap gets
  // Largest difference accepted in any one channel, itself included: with 1, a value of 100
  // against 101 passes and 100 against 102 fails.
  int tolerance;          // per channel
  // The swap is made on the pixel that was read, not on the reference.
  bool swapRedGreen;      // the reference shows a colour profile we do not apply
  const char* why;        // for refused or unusual entries
};

// clang-format off
const Expectation kExpectations[] = {
  // Good files: exact.
  {"g/pal1.bmp", "pal1.png", 4, 0, false, ""},
  {"g/pal1wb.bmp", "pal1.png", 4, 0, false, ""},
  {"g/pal1bg.bmp", "pal1bg.png", 4, 0, false, ""},
  {"g/pal4.bmp", "pal4.png", 4, 0, false, ""},
  {"g/pal4gs.bmp", "pal4gs.png", 4, 0, false, ""},
  {"g/pal4rle.bmp", "pal4.png", 4, 0, false, ""},
  {"g/pal8.bmp", "pal8.png", 8, 0, false, ""},
  {"g/pal8-0.bmp", "pal8.png", 8, 0, false, ""},
  {"g/pal8gs.bmp", "pal8gs.png", 8, 0, false, ""},
  {"g/pal8rle.bmp", "pal8.png", 8, 0, false, ""},
  {"g/pal8w126.bmp", "pal8w126.png", 8, 0, false, ""},
  {"g/pal8w125.bmp", "pal8w125.png", 8, 0, false, ""},
  {"g/pal8w124.bmp", "pal8w124.png", 8, 0, false, ""},
  {"g/pal8topdown.bmp", "pal8.png", 8, 0, false, ""},
  {"g/pal8nonsquare.bmp", "pal8nonsquare-e.png", 8, 0, false, "an editor keeps the stored pixels, not the aspect"},
  {"g/pal8os2.bmp", "pal8.png", 8, 0, false, ""},
  {"g/pal8v4.bmp", "pal8.png", 8, 0, false, ""},
  {"g/pal8v5.bmp", "pal8.png", 8, 0, false, ""},
  {"g/rgb16.bmp", "rgb16.png", 24, 0, false, ""},
  {"g/rgb16bfdef.bmp", "rgb16.png", 24, 0, false, ""},
  {"g/rgb16-565.bmp", "rgb16-565.png", 24, 0, false, ""},
  {"g/rgb16-565pal.bmp", "rgb16-565.png", 24, 0, false, ""},
  {"g/rgb24.bmp", "rgb24.png", 24, 0, false, ""},
  {"g/rgb24pal.bmp", "rgb24.png", 24, 0, false, ""},
  {"g/rgb32.bmp", "rgb24.png", 24, 0, false, ""},
  {"g/rgb32bfdef.bmp", "rgb24.png", 24, 0, false, ""},
  {"g/rgb32bf.bmp", "rgb24.png", 24, 0, false, ""},

  // Questionable files that are read.
  {"q/pal1p1.bmp", "pal1p1.png", 4, 0, false, ""},
  {"q/pal2.bmp", "pal2.png", 4, 0, false, "2-bit pixels become a 4-bit bitmap"},
  {"q/pal2color.bmp", "pal2color.png", 4, 0, false, ""},
  {"q/pal4rletrns.bmp", "pal4rletrns-0.png", 4, 0, false, "skipped pixels keep palette index 0"},
  {"q/pal4rlecut.bmp", "pal4rlecut-0.png", 4, 0, false, "skipped pixels keep palette index 0"},
  {"q/pal8rletrns.bmp", "pal8rletrns-0.png", 8, 0, false, "skipped pixels keep palette index 0"},
  {"q/pal8rlecut.bmp", "pal8rlecut-0.png", 8, 0, false, "skipped pixels keep palette index 0"},
  {"q/pal8offs.bmp", "pal8.png", 8, 0, false, ""},
  {"q/pal8oversizepal.bmp", "pal8.png", 8, 0, false, "the colours past 256 are dropped"},
  {"q/pal8os2-sz.bmp", "pal8.png", 8, 0, false, "the file size field is ignored when it is too small"},
  {"q/pal8os2-hs.bmp", "pal8.png", 8, 0, false, ""},
  {"q/pal8os2sp.bmp", "pal8.png", 8, 0, false, "the palette is as long as the pixel offset allows"},
  {"q/pal8os2v2.bmp", "pal8.png", 8, 0, false, ""},
  {"q/pal8os2v2-16.bmp", "pal8.png", 8, 0, false, ""},
  {"q/pal8os2v2-sz.bmp", "pal8.png", 8, 0, false, ""},
  {"q/pal8os2v2-40sz.bmp", "pal8.png", 8, 0, false, ""},
  {"q/rgb24rle24.bmp", "pal8.png", 24, 0, false, "OS/2 RLE24"},
  {"q/rgb16faketrns.bmp", "rgb16.png", 24, 0, false, "the unused bit is not alpha"},
  {"q/rgb16-231.bmp", "rgb16-231.png", 24, 0, false, ""},
  {"q/rgb16-3103.bmp", "rgb16-3103.png", 24, 0, false, ""},
  {"q/rgba16-4444.bmp", "rgba16-4444.png", 24, 0, false, "alpha ignored"},
  {"q/rgba16-5551.bmp", "rgba16-5551.png", 24, 0, false, "alpha ignored"},
  {"q/rgba16-1924.bmp", "rgba16-1924.png", 24, 0, false, "alpha ignored"},
  {"q/rgb24largepal.bmp", "rgb24.png", 24, 0, false, ""},
  {"q/rgb24prof.bmp", "rgb24.png", 24, 0, false, "the embedded profile is not applied"},
  {"q/rgb24prof2.bmp", "rgb24.png", 24, 0, true, "the profile would swap red and green back; we show the stored pixels"},
  {"q/rgb24lprof.bmp", "rgb24.png", 24, 0, false, "a linked profile is never opened"},
  {"q/rgb32h52.bmp", "rgb24.png", 24, 0, false, ""},
  {"q/rgb32-xbgr.bmp", "rgb24.png", 24, 0, false, ""},
  {"q/rgb32fakealpha.bmp", "rgb24.png", 24, 0, false, "the unused byte is not alpha"},
  {"q/rgb32-111110.bmp", "rgb24.png", 24, 1, false, "two of the stored 11-bit values round to the neighbour of the reference"},
  {"q/rgb32-7187.bmp", "rgb32-7187.png", 24, 0, false, ""},
  {"q/rgba32-1.bmp", "rgba32.png", 24, 0, false, "alpha ignored"},
  {"q/rgba32-2.bmp", "rgba32.png", 24, 0, false, "alpha ignored"},
  {"q/rgba32-1010102.bmp", "rgba32-1010102.png", 24, 0, false, "alpha ignored"},
  {"q/rgba32-81284.bmp", "rgba32-81284.png", 24, 0, false, "alpha ignored"},
  {"q/rgba32-61754.bmp", "rgba32-61754.png", 24, 0, false, "alpha ignored"},
  {"q/rgba32abf.bmp", "rgba32.png", 24, 0, false, "alpha ignored"},
  {"q/rgba32h56.bmp", "rgba32.png", 24, 0, false, "alpha ignored"},

  // Questionable files that are refused.
  {"q/pal1huffmsb.bmp", nullptr, 0, 0, false, "Huffman 1D coding is a fax format nobody writes as BMP"},
  {"q/rgb24jpeg.bmp", nullptr, 0, 0, false, "an embedded JPEG is meant for printers"},
  {"q/rgb24png.bmp", nullptr, 0, 0, false, "an embedded PNG is meant for printers"},
  {"q/rgba64.bmp", nullptr, 0, 0, false, "64-bit high dynamic range pixels have no place in a 24-bit editor"},
  {"x/ba-bm.bmp", nullptr, 0, 0, false, "an OS/2 bitmap array is a container, not a BMP"},

  // Bad files.
  {"b/badbitcount.bmp", nullptr, 0, 0, false, ""},
  {"b/badbitssize.bmp", nullptr, 0, 0, false, ""},
  {"b/baddens1.bmp", nullptr, 0, 0, false, ""},
  {"b/baddens2.bmp", nullptr, 0, 0, false, ""},
  {"b/badfilesize.bmp", nullptr, 0, 0, false, ""},
  {"b/badheadersize.bmp", nullptr, 0, 0, false, ""},
  {"b/badpalettesize.bmp", nullptr, 0, 0, false, ""},
  {"b/badplanes.bmp", nullptr, 0, 0, false, ""},
  {"b/badrle4.bmp", nullptr, 0, 0, false, ""},
  {"b/badrle4bis.bmp", nullptr, 0, 0, false, ""},
  {"b/badrle4ter.bmp", nullptr, 0, 0, false, ""},
  {"b/badrle.bmp", nullptr, 0, 0, false, ""},
  {"b/badrlebis.bmp", nullptr, 0, 0, false, ""},
  {"b/badrleter.bmp", nullptr, 0, 0, false, ""},
  {"b/badwidth.bmp", nullptr, 0, 0, false, ""},
  {"b/pal8badindex.bmp", nullptr, 0, 0, false, ""},
  {"b/reallybig.bmp", nullptr, 0, 0, false, ""},
  {"b/rgb16-880.bmp", nullptr, 0, 0, false, "a colour channel without bits"},
  {"b/rletopdown.bmp", nullptr, 0, 0, false, ""},
  {"b/shortfile.bmp", nullptr, 0, 0, false, ""},
};
// clang-format on

}  // namespace

class TestBmpSuite : public QObject {
  Q_OBJECT

 private slots:
  // Compares table and disk in both directions: the lookup catches a file without an entry, and
  // the final count catches an entry without a file.
  void everyFileHasAnExpectation() {
    QSet<QString> listed;
    for (const Expectation& e : kExpectations) listed.insert(QString::fromUtf8(e.file));
    int seen = 0;
    for (const char* folder : {"g", "q", "b", "x"}) {
      const QDir dir(kSuite + folder);
      // A missing folder would simply list no files; checking here names the path instead of
      // leaving a wrong count at the end.
      QVERIFY2(dir.exists(), qPrintable(dir.path()));
      for (const QString& name : dir.entryList({"*.bmp"}, QDir::Files)) {
        QVERIFY2(listed.contains(QString(folder) + "/" + name), qPrintable(name));
        ++seen;
      }
    }
    // Every file counted was found in the table, so equal numbers mean that every entry has its
    // file too. The array is counted rather than the set, so a duplicate entry fails as well: it
    // adds one to the array but nothing to seen.
    QCOMPARE(seen, int(std::size(kExpectations)));
  }

  void readsAsReference_data() {
    QTest::addColumn<int>("index");
    // The index travels through the data table because a plain int needs no metatype registration,
    // as Expectation would.
    for (int i = 0; i < int(std::size(kExpectations)); ++i)
      if (kExpectations[i].reference) QTest::newRow(kExpectations[i].file) << i;
  }
  void readsAsReference() {
    QFETCH(int, index);
    const Expectation& e = kExpectations[index];
    Bitmap b;
    try {
      b = ReadBmpFile((kSuite + e.file).toStdString());
    } catch (const std::exception& ex) {
      // QFAIL returns from the test, so the code below runs only with a bitmap that was read.
      QFAIL(ex.what());
    }
    QCOMPARE(int(b.Format()), e.bits);
    // One common format with an alpha channel lets the loop treat palette and true colour
    // references alike. An image that failed to load stays null through the conversion and is
    // caught by the next check.
    const QImage ref = QImage(kSuite + "html/" + e.reference).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!ref.isNull());
    // Both sizes are settled before the loop, which takes its bounds from the reference and uses
    // them to read the bitmap.
    QCOMPARE(b.Width(), ref.width());
    QCOMPARE(b.Height(), ref.height());
    for (int y = 0; y < ref.height(); ++y)
      for (int x = 0; x < ref.width(); ++x) {
        const QRgb want = ref.pixel(x, y);
        if (qAlpha(want) == 0) continue;  // a fully transparent reference pixel shows no colour
        const Colour got = b.Pixel(x, y);
        int r = RedOf(got), g = GreenOf(got);
        // A stored pixel with red 10 and green 200 is compared as red 200 and green 10; blue is
        // left alone.
        if (e.swapRedGreen) std::swap(r, g);
        const int d = std::max({std::abs(r - qRed(want)), std::abs(g - qGreen(want)), std::abs(BlueOf(got) - qBlue(want))});
        if (d > e.tolerance)
          QFAIL(qPrintable(QString("pixel (%1, %2): got %3, reference %4")
                               .arg(x)
                               .arg(y)
                               .arg(got, 6, 16, QChar('0'))
                               .arg(want & 0xFFFFFF, 6, 16, QChar('0'))));
      }
    // Indexed results keep the file's palette: the reference colours come from it.
    if (e.bits != 24) QVERIFY(!b.Palette().empty());
  }

  void refusedWithMessage_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kExpectations)); ++i)
      if (!kExpectations[i].reference) QTest::newRow(kExpectations[i].file) << i;
  }
  // A refusal has to arrive as std::runtime_error. Any other exception type passes this handler
  // and fails the test, and so does a normal return, through the QFAIL after the call.
  void refusedWithMessage() {
    QFETCH(int, index);
    const std::string path = (kSuite + kExpectations[index].file).toStdString();
    try {
      ReadBmpFile(path);
      QFAIL("the file was read");
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      QVERIFY2(what.find(path) != std::string::npos, e.what());  // names the file
      // At least 11 characters must remain besides the path, so a message of just the file name
      // and a colon does not pass.
      QVERIFY2(what.size() > path.size() + 10, e.what());       // and says what is wrong
    }
  }

  // The reader sees the same bytes through memory as through the file.
  void memoryAndFileAgree() {
    // A run-length coded sample, so the comparison covers the decoding of compressed rows and not
    // just a plain copy of pixels.
    QFile f(kSuite + "g/pal4rle.bmp");
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const Bitmap fromMemory = ReadBmp(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    QVERIFY(fromMemory == ReadBmpFile(f.fileName().toStdString()));
  }
};

// Runs without a GUI application object; QImage can load and convert pictures without one.
QTEST_GUILESS_MAIN(TestBmpSuite)
#include "test_bmp_suite.moc"
