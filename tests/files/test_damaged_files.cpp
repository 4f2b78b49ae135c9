// Whatever is wrong with a file, the editor's window tells it in Russian:
// every reader is given its sample files cut at many lengths and with bytes
// spoiled in their headers, and every message it gives is checked for
// words of English (names of formats and the file's path aside).
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QtTest>
#include <functional>

#include "EnglishWords.h"
#include "formats/GifRead.h"
#include "formats/Icon.h"
#include "formats/Jpeg.h"
#include "formats/ProgramIcons.h"
#include "formats/bmp/BmpFile.h"
#include "formats/files/Messages.h"
#include "formats/metafile/Metafile.h"
#include "gif/GifPicture.h"
#include "metafile/support_records.h"

using namespace formats;

namespace {

// Hands damaged copies of sample files to the readers and gathers the error messages that contain
// English words. Samples pairs the bytes of a file with the function that decodes them, Damaged
// makes the spoiled copies, and the test runs one over the other and looks at what is thrown. A
// copy that still decodes is no failure, but each sample must be refused often enough for the
// check to mean something. Test data that cannot be read ends the program at once through qFatal,
// so a missing file cannot pass for a refused one.
QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
  return f.readAll();
}

// The same seed gives the same picture on each run, so a failure can be repeated. The unsigned
// arithmetic wraps at 32 bits by design, and the shift drops the low bits, which repeat soonest in
// such a generator.
Bitmap Noise(int w, int h, uint32_t seed) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1103515245u + 12345u;
      b.SetPixel(x, y, (seed >> 8) & 0xFFFFFF);
    }
  return b;
}

// An icon file of one 16 x 16 image of `bits` bits a pixel (a palette for
// 8 bits), with its mask.
QByteArray DibIcon(int bits) {
  const int side = 16, colours = bits == 8 ? 256 : 0;
  // Rows are padded to whole groups of 4 bytes: at 8 bits (128 + 31) / 32 * 4 = 16, at 32 bits
  // (512 + 31) / 32 * 4 = 64. A mask row needs 2 bytes and is padded to 4.
  const int xorStride = (side * bits + 31) / 32 * 4, andStride = 4;
  QByteArray image;
  // Numbers are written low byte first, as the format demands, whatever the machine's own order.
  auto u16 = [&image](int v) { image.append(char(v)), image.append(char(v >> 8)); };
  auto u32 = [&](uint32_t v) { u16(int(v & 0xFFFF)), u16(int(v >> 16)); };
  // The height is given as 32, twice the side, because an icon's header counts the colour rows and
  // the mask rows together.
  u32(40), u32(side), u32(2 * side), u16(1), u16(bits), u32(0), u32(0), u32(0), u32(0), u32(colours), u32(0);
  for (int i = 0; i < colours; ++i) u32(uint32_t(i * 0x010101));
  for (int i = 0; i < xorStride * side; ++i) image.append(char(i * 7));
  // Byte 1 of each mask row becomes 0xF0, which marks pixels 8 to 11 as transparent; byte 3 is
  // padding.
  for (int i = 0; i < andStride * side; ++i) image.append(char(i & 1 ? 0xF0 : 0));
  QByteArray file;
  auto f16 = [&file](int v) { file.append(char(v)), file.append(char(v >> 8)); };
  f16(0), f16(1), f16(1);
  file.append(char(side)), file.append(char(side)), file.append(char(0)), file.append(char(0));
  f16(1), f16(bits);
  // The image follows the 6-byte header and one 16-byte entry, hence 22. For 8 bits the size is 40
  // + 1024 + 256 + 64 = 1384.
  const uint32_t size = uint32_t(image.size()), offset = 22;
  f16(int(size & 0xFFFF)), f16(int(size >> 16)), f16(int(offset)), f16(0);
  return file + image;
}

// The file with its PNG image (a large one) replaced, in place, by a
// 16 x 16 one: the directories around it stay as they are.
QByteArray WithSmallPng(QByteArray file) {
  QImage small(16, 16, QImage::Format_ARGB32);
  small.fill(0x80FF8000u);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  small.save(&buffer, "PNG");
  const qsizetype at = file.indexOf(QByteArray("\x89PNG", 4));
  // The new image must fit between the old one's start and the end of the file, or replacing would
  // lengthen the file.
  if (at < 0 || file.size() - at < png.size()) qFatal("no room for the PNG image");
  // As many bytes go out as come in, so offsets elsewhere stay right; the rest of the old image
  // remains behind the new one.
  file.replace(at, png.size(), png);
  return file;
}

// `read` reports a refusal by throwing; its results are thrown away. `name` serves the failure
// report.
struct Sample {
  QString name;
  QByteArray bytes;
  std::function<void(const QByteArray&)> read;
};

// Drawn as well as parsed, so that messages raised only while records are played are reached too.
void PlayMetafile(const QByteArray& bytes) { RenderMetafile(Metafile::FromBytes(bytes), 40, 30); }

std::vector<Sample> Samples() {
  // The pointer borrows the array's memory and is used only during the call it is made for.
  auto raw = [](const QByteArray& b) { return reinterpret_cast<const uint8_t*>(b.constData()); };
  auto bmp = [raw](const QByteArray& b) { ReadBmp(raw(b), size_t(b.size())); };
  auto gif = [raw](const QByteArray& b) { DecodeGif(raw(b), size_t(b.size())); };
  auto jpeg = [raw](const QByteArray& b) { DecodeJpeg(raw(b), size_t(b.size())); };
  auto icon = [raw](const QByteArray& b) {
    const Icon icon = DecodeIconFile(raw(b), size_t(b.size()));
    icon.ScaledImage(20, 20);
  };
  auto ani = [raw](const QByteArray& b) { DecodeAniFile(raw(b), size_t(b.size())); };
  auto program = [raw](const QByteArray& b) {
    const int count = CountIcons(raw(b), size_t(b.size()));
    // Indexes run from 0 to count - 1, so asking for `count` itself brings out the message for an
    // icon that is not there.
    for (int i = 0; i <= count; ++i) ExtractIcon(raw(b), size_t(b.size()), i);  // the last one is missing
  };
  const QString data = QStringLiteral(KV_TEST_DATA);
  std::vector<Sample> samples;
  for (const char* name :
       {"g/pal4rle.bmp", "g/pal8rle.bmp", "g/rgb16-565.bmp", "g/pal8v5.bmp", "g/rgb32bf.bmp", "g/pal8os2.bmp"})
    samples.push_back({name, ReadBytes(data + "/bmpsuite/" + name), bmp});
  {
    TGifPicture writer;
    writer.Assign(Noise(24, 10, 3));
    const std::vector<uint8_t> bytes = writer.SaveToMemory();
    samples.push_back(
        {"written.gif", QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())), gif});
  }
  {
    const std::vector<uint8_t> bytes = EncodeJpeg(Noise(24, 16, 5), 80);
    samples.push_back(
        {"written.jpg", QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())), jpeg});
  }
  samples.push_back({"8-bit.ico", DibIcon(8), icon});
  samples.push_back({"32-bit.ico", DibIcon(32), icon});
  samples.push_back({"png.ico", WithSmallPng(ReadBytes(data + "/hostile/ico-16-same-png.ico")), icon});
  samples.push_back({"png.ani", WithSmallPng(ReadBytes(data + "/hostile/ani-16-same-png.ani")), ani});
  samples.push_back({"png.exe", WithSmallPng(ReadBytes(data + "/hostile/exe-16-same-png.exe")), program});
  samples.push_back({"drawing.wmf", ReadBytes(data + "/metafiles/drawing.wmf"), PlayMetafile});
  samples.push_back({"drawing.emf", ReadBytes(data + "/metafiles/drawing.emf"), PlayMetafile});
  // Built in memory so that the bitmap inside a metafile record gets damaged as well.
  samples.push_back({"bitmap.wmf", WmfBuilder(40, 30).StretchDib(0, 0, 40, 30, Noise(6, 5, 9)).Bytes(), PlayMetafile});
  samples.push_back({"bitmap.emf",
                     EmfBuilder(40, 30)
                         .DibPatternBrush(1, Noise(4, 4, 2))
                         .Select(1)
                         .Rectangle(0, 0, 30, 20)
                         .StretchDiBits(0, 0, 40, 30, Noise(6, 5, 9))
                         .Bytes(),
                     PlayMetafile});
  return samples;
}

// The sample cut at many lengths, and with single bytes of its first part
// set to values that spoil sizes, counts and offsets.
std::vector<QByteArray> Damaged(const QByteArray& whole) {
  std::vector<QByteArray> out;
  const qsizetype size = whole.size();
  // About 300 cuts for a large file: 1384 bytes give a step of 4 and 346 cuts. Below 600 bytes the
  // step is 1, so each length is tried.
  const qsizetype step = std::max<qsizetype>(1, size / 300);
  // Starts with the empty file and stops short of the whole one, which would not be damaged.
  for (qsizetype n = 0; n < size; n += step) out.push_back(whole.left(n));
  const qsizetype header = std::min<qsizetype>(size, 256);
  for (qsizetype at = 0; at < header; ++at)
    for (const char value : {'\x00', '\xff'}) {
      // A byte that already has this value would give an undamaged copy.
      if (whole[at] == value) continue;
      QByteArray spoiled = whole;
      spoiled[at] = value;
      out.push_back(spoiled);
    }
  return out;
}

}  // namespace

class TestDamagedFiles : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls init before each test function and cleanup after it, so the language is set back
  // even when a check fails.
  void init() { SetMessageLanguage(Language::kRussian); }
  void cleanup() { SetMessageLanguage(Language::kEnglish); }

  void everyMessageIsRussian() {
    QSet<QString> english;
    for (const Sample& sample : Samples()) {
      int refused = 0;
      for (const QByteArray& bytes : Damaged(sample.bytes)) {
        try {
          sample.read(bytes);
        } catch (const std::exception& e) {
          ++refused;
          const QString message = QString::fromUtf8(e.what());
          // The set keeps one entry for a message that hundreds of copies of a sample may repeat.
          // No path is passed, since the readers get bytes only.
          if (!EnglishIn(message).isEmpty()) english.insert(sample.name + ": " + message);
        }
      }
      // Without this a reader that accepted everything would pass with no message checked.
      QVERIFY2(refused > 50, qPrintable(sample.name));
    }
    QStringList sorted = english.values();
    // A QSet has no fixed order; sorting keeps the report the same from run to run, and all the
    // messages come out in one failure.
    sorted.sort();
    QVERIFY2(sorted.isEmpty(), qPrintable(sorted.join('\n')));
  }
};

QTEST_GUILESS_MAIN(TestDamagedFiles)
#include "test_damaged_files.moc"
