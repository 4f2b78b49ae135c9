#include "formats/metafile/Metafile.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/ByteReader.h"
#include "formats/files/InputFile.h"
#include "formats/files/Messages.h"
#include "formats/metafile/MetaPlayer.h"
#include "formats/metafile/PlayerShared.h"
#include "formats/metafile/Records.h"
#include "picture/RowThreads.h"

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr uint32_t kEmfSignature = 0x464D4520u;  // " EMF"
constexpr qint64 kMaxFileBytes = qint64(1) << 30;

uint16_t U16(const uint8_t* p) { return formats::Le16(p); }
uint32_t U32(const uint8_t* p) { return formats::Le32(p); }
int32_t I32(const uint8_t* p) { return int32_t(U32(p)); }

using formats::Tr;

// `why` in the language of the messages already.
[[noreturn]] void Damaged(const char* kind, const std::string& why) {
  throw std::runtime_error(Tr(std::string_view(kind) == "EMF" ? "Damaged EMF file: {1}" : "Damaged WMF file: {1}", {why}));
}
[[noreturn]] void Damaged(const char* kind, const char* why) { Damaged(kind, Tr(why)); }
std::string N(uint64_t v) { return std::to_string(v); }

bool LooksLikeEmf(const QByteArray& b) {
  if (b.size() < 44) return false;
  const auto* p = reinterpret_cast<const uint8_t*>(b.constData());
  return U32(p) == 1 && U32(p + 40) == kEmfSignature;
}

}  // namespace

Metafile Metafile::FromFile(const std::string& path) {
  const formats::InputFile file(path);
  if (file.Size() > uint64_t(kMaxFileBytes)) throw std::runtime_error(Tr("The metafile {1} is too large", {path}));
  QByteArray bytes(qsizetype(file.Size()), Qt::Uninitialized);
  bytes.truncate(qsizetype(file.ReadAll(reinterpret_cast<uint8_t*>(bytes.data()), size_t(bytes.size()))));
  try {
    return FromBytes(bytes);
  } catch (const std::runtime_error&) {
    // A file named .emf that is no Windows metafile either is a damaged
    // enhanced metafile, not a damaged WMF.
    const bool namedEmf = path.size() >= 4 && QString::fromStdString(path.substr(path.size() - 4)).toLower() == ".emf";
    if (namedEmf && !LooksLikeEmf(bytes)) Damaged("EMF", "not an enhanced metafile (no EMF header)");
    throw;
  }
}

Metafile Metafile::FromBytes(const QByteArray& bytes) {
  Metafile m;
  m.bytes_ = bytes;
  if (bytes.isEmpty()) throw std::runtime_error(Tr("Damaged metafile: the file is empty"));
  if (LooksLikeEmf(bytes)) {
    m.kind_ = Kind::Emf;
    m.LoadEmf();
  } else {
    m.kind_ = Kind::Wmf;
    m.LoadWmf();
  }
  return m;
}

void Metafile::LoadWmf() {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes_.constData());
  const size_t size = size_t(bytes_.size());
  WmfHeader h;
  size_t at = 0;
  if (size >= 4 && U32(p) == kPlaceableKey) {
    if (size < 22) Damaged("WMF", "the placeable header is cut short");
    h.placeable = true;
    h.left = int16_t(U16(p + 6));
    h.top = int16_t(U16(p + 8));
    h.right = int16_t(U16(p + 10));
    h.bottom = int16_t(U16(p + 12));
    h.unitsPerInch = U16(p + 14);
    if (h.unitsPerInch == 0) Damaged("WMF", "the placeable header gives 0 units per inch");
    if (h.right == h.left || h.bottom == h.top) Damaged("WMF", "the placeable header's bounding box is empty");
    at = 22;
  }
  if (size - at < 18)
    Damaged("WMF", h.placeable ? "the header after the placeable header is missing" : "not a metafile (too short)");
  const uint16_t type = U16(p + at), headerWords = U16(p + at + 2), version = U16(p + at + 4);
  if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300))
    Damaged("WMF", h.placeable ? "bad metafile header" : "not a Windows metafile (bad header)");
  const uint64_t totalBytes = uint64_t(U32(p + at + 6)) * 2;
  h.objects = U16(p + at + 10);
  if (totalBytes < 18 + 6 && totalBytes != 0) Damaged("WMF", "the header gives a size too small for any record");
  // Some writers count the placeable header in the size, so the size is
  // held against the whole file; the records end where the file ends.
  if (totalBytes > size)
    Damaged("WMF", Tr("the header gives a size of {1} bytes, but the file holds only {2}", {N(totalBytes), N(size)}));
  h.recordsOffset = at + 18;
  h.end = size;

  // The chain of records: each must fit before the end; stop at the end record.
  size_t r = h.recordsOffset;
  int count = 0;
  bool sawWindowOrg = false, sawWindowExt = false;
  while (r < h.end) {
    if (h.end - r < 6) Damaged("WMF", Tr("the last record at byte {1} is cut short", {N(r)}));
    const uint64_t bytes = uint64_t(U32(p + r)) * 2;
    const uint16_t fn = U16(p + r + 4);
    if (bytes < 6)
      Damaged("WMF", Tr("record {1} at byte {2} has a length of {3} bytes", {N(count + 1), N(r), N(bytes)}));
    if (bytes > h.end - r)
      Damaged("WMF", Tr("record {1} at byte {2} is {3} bytes long and runs past the end of the file",
                        {N(count + 1), N(r), N(bytes)}));
    ++count;
    if (fn == 0) break;
    if (!sawWindowOrg && fn == 0x020B && bytes >= 10) {
      sawWindowOrg = true;
      h.windowY = int16_t(U16(p + r + 6));
      h.windowX = int16_t(U16(p + r + 8));
    }
    if (!sawWindowExt && fn == 0x020C && bytes >= 10) {
      sawWindowExt = true;
      h.windowHeight = int16_t(U16(p + r + 6));
      h.windowWidth = int16_t(U16(p + r + 8));
    }
    r += size_t(bytes);
  }
  recordCount_ = count;
  h.hasWindow = sawWindowExt;
  if (h.placeable) {
    // The window starts as the bounding box; the records may set their own.
    h.windowX = std::min(h.left, h.right);
    h.windowY = std::min(h.top, h.bottom);
    h.windowWidth = std::abs(h.right - h.left);
    h.windowHeight = std::abs(h.bottom - h.top);
    const double w = std::abs(h.right - h.left) * 96.0 / h.unitsPerInch;
    const double ht = std::abs(h.bottom - h.top) * 96.0 / h.unitsPerInch;
    naturalSize_ = QSize(std::max(1, int(std::lround(w))), std::max(1, int(std::lround(ht))));
  } else if (sawWindowExt && h.windowWidth != 0 && h.windowHeight != 0) {
    if (!sawWindowOrg) h.windowX = h.windowY = 0;
    naturalSize_ = QSize(std::abs(h.windowWidth), std::abs(h.windowHeight));
  } else {
    // No window: the records' own units, as far as they draw.
    h.windowX = h.windowY = 0;
    h.windowWidth = h.windowHeight = 0;
  }
  {
    // Where the records draw (and, for a plain file without a window, its size).
    WmfHeader probeHeader = h;
    if (probeHeader.windowWidth == 0 || probeHeader.windowHeight == 0) {
      probeHeader.windowWidth = probeHeader.windowHeight = 1;
    }
    metafile::MetaPlayer probe(nullptr);
    metafile::PlayWmf(p, size, probeHeader, probe, QRectF(0, 0, std::abs(probeHeader.windowWidth), std::abs(probeHeader.windowHeight)));
    h.drawn = probe.DrawnBounds();
    if (h.windowWidth == 0 || h.windowHeight == 0) {
      const QRect box = h.drawn.isEmpty() ? QRect(0, 0, 1, 1) : h.drawn.toAlignedRect();
      h.windowX = box.left();
      h.windowY = box.top();
      h.windowWidth = std::clamp(box.width(), 1, 32767);
      h.windowHeight = std::clamp(box.height(), 1, 32767);
      naturalSize_ = QSize(h.windowWidth, h.windowHeight);
      h.drawn = QRectF();
    }
  }
  wmf_ = h;
  // Every record understood must fit: play once without drawing.
  metafile::MetaPlayer check(nullptr);
  metafile::PlayWmf(p, size, wmf_, check, QRectF(0, 0, naturalSize_.width(), naturalSize_.height()));
  floodFills_ = check.MetFloodFill();
  manyPointRows_ = check.ManyPointFillRows();
  manyPoints_ = check.ManyPointFillPoints();
  drawsNothing_ = !check.DrewAnything();
  reach_ = check.Reach();
}

void Metafile::LoadEmf() {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes_.constData());
  const size_t size = size_t(bytes_.size());
  EmfHeader h;
  const uint32_t headerBytes = U32(p + 4);
  if (headerBytes < 88 || headerBytes > size) Damaged("EMF", "the header record has a bad length");
  h.boundsLeft = I32(p + 8);
  h.boundsTop = I32(p + 12);
  h.boundsRight = I32(p + 16);
  h.boundsBottom = I32(p + 20);
  h.frameLeft = I32(p + 24);
  h.frameTop = I32(p + 28);
  h.frameRight = I32(p + 32);
  h.frameBottom = I32(p + 36);
  h.bytes = U32(p + 48);
  h.records = U32(p + 52);
  h.handles = U16(p + 56);
  h.deviceWidth = I32(p + 72);
  h.deviceHeight = I32(p + 76);
  h.deviceMmWidth = I32(p + 80);
  h.deviceMmHeight = I32(p + 84);
  // The header's optional fields end where its description or pixel format
  // begins, whatever the record's length says: writers put the description
  // right after the 88 bytes every header has.
  uint32_t fieldsEnd = headerBytes;
  const uint32_t descriptionChars = U32(p + 60), descriptionAt = U32(p + 64);
  if (descriptionChars > 0 && descriptionAt >= 88 && descriptionAt < fieldsEnd) fieldsEnd = descriptionAt;
  if (fieldsEnd >= 100) {
    const uint32_t pixelFormatBytes = U32(p + 88), pixelFormatAt = U32(p + 92);
    if (pixelFormatBytes > 0 && pixelFormatAt >= 88 && pixelFormatAt < fieldsEnd) fieldsEnd = pixelFormatAt;
  }
  if (fieldsEnd >= 108) {
    const int32_t umX = I32(p + 100), umY = I32(p + 104);
    if (umX > 0 && umY > 0) {
      h.deviceMmWidth = umX / 1000.0;
      h.deviceMmHeight = umY / 1000.0;
    }
  }
  if (h.deviceWidth <= 0 || h.deviceHeight <= 0 || h.deviceMmWidth <= 0 || h.deviceMmHeight <= 0) {
    // No usable reference device: take a 96 dpi screen.
    h.deviceWidth = 1920;
    h.deviceHeight = 1080;
    h.deviceMmWidth = 1920 * 25.4 / 96;
    h.deviceMmHeight = 1080 * 25.4 / 96;
  }
  if (h.bytes > size)
    Damaged("EMF", Tr("the header gives a size of {1} bytes, but the file holds {2}", {N(h.bytes), N(size)}));
  if (h.bytes < headerBytes) Damaged("EMF", "the header gives a size smaller than the header itself");
  if (h.records == 0 || h.records > h.bytes / 8)
    Damaged("EMF", Tr("the header counts {1} records, which do not fit in {2} bytes", {N(h.records), N(h.bytes)}));

  size_t r = 0;
  uint32_t count = 0;
  while (r < h.bytes) {
    if (h.bytes - r < 8) Damaged("EMF", Tr("the last record at byte {1} is cut short", {N(r)}));
    const uint32_t type = U32(p + r), bytes = U32(p + r + 4);
    if (bytes < 8 || bytes % 4)
      Damaged("EMF", Tr("record {1} at byte {2} has a bad length of {3} bytes", {N(count + 1), N(r), N(bytes)}));
    if (bytes > h.bytes - r)
      Damaged("EMF", Tr("record {1} at byte {2} is {3} bytes long and runs past the end of the file",
                        {N(count + 1), N(r), N(bytes)}));
    ++count;  // writers do not agree whether the count includes the end record: it is not held against them
    if (type == 14) break;
    r += bytes;
  }
  recordCount_ = int(count);
  emf_ = h;

  double w = (double(h.frameRight) - h.frameLeft) * 96.0 / 2540.0;
  double ht = (double(h.frameBottom) - h.frameTop) * 96.0 / 2540.0;
  if (w <= 0 || ht <= 0) {
    const double dpiX = h.deviceWidth / (h.deviceMmWidth / 25.4), dpiY = h.deviceHeight / (h.deviceMmHeight / 25.4);
    w = (double(h.boundsRight) - h.boundsLeft + 1) * 96.0 / dpiX;
    ht = (double(h.boundsBottom) - h.boundsTop + 1) * 96.0 / dpiY;
  }
  naturalSize_ = QSize(std::clamp(int(std::lround(std::min(w, 1e6))), 1, 32767),
                       std::clamp(int(std::lround(std::min(ht, 1e6))), 1, 32767));
  metafile::MetaPlayer check(nullptr);
  metafile::PlayEmf(p, size, emf_, check, QRectF(0, 0, naturalSize_.width(), naturalSize_.height()));
  floodFills_ = check.MetFloodFill();
  manyPointRows_ = check.ManyPointFillRows();
  manyPoints_ = check.ManyPointFillPoints();
  drawsNothing_ = !check.DrewAnything();
  reach_ = check.Reach();
}

int PlayingBands(int width, int height) {
  // Below about a megapixel the records cost more than the pixels. The
  // count does not follow the processors at hand: the picture must not.
  if (int64_t(width) * height < (int64_t(1) << 20) || height < 256) return 1;
  return 4;
}

void Metafile::PlayRows(Bitmap& target, const QRectF& rect, const QRect& rows) const {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes_.constData());
  const size_t size = size_t(bytes_.size());
  metafile::MetaPlayer player(&target, rows);
  if (kind_ == Kind::Wmf)
    metafile::PlayWmf(p, size, wmf_, player, rect);
  else
    metafile::PlayEmf(p, size, emf_, player, rect);
}

void Metafile::PlayBand(Bitmap& band, const QPoint& origin, const QSize& picture, const QRectF& rect) const {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes_.constData());
  const size_t size = size_t(bytes_.size());
  metafile::MetaPlayer player(&band, origin, picture);
  if (kind_ == Kind::Wmf)
    metafile::PlayWmf(p, size, wmf_, player, rect);
  else
    metafile::PlayEmf(p, size, emf_, player, rect);
}

void Metafile::Play(Canvas& canvas, const Rect& dest) const {
  if (IsEmpty() || drawsNothing_ || dest.Width() == 0 || dest.Height() == 0) return;
  metafile::player::CheckManyPointFills(manyPointRows_, manyPoints_, naturalSize_, QSize(dest.Width(), dest.Height()));
  const QRectF rect(dest.left, dest.top, dest.Width(), dest.Height());
  // A big picture is drawn in bands on threads of their own, each player
  // going through every record but drawing only its rows. A flood fill reads
  // the whole picture, so a metafile with one is drawn by one player.
  auto runInBands = [&](Bitmap& target) {
    const int bands = floodFills_ ? 1 : PlayingBands(target.Width(), target.Height());
    if (bands <= 1) {
      PlayRows(target, rect, QRect());
      return;
    }
    target.Image().bits();  // unshared now, before the bands share its pixels
    ForEachRowBand(target.Height(), bands, [&](int top, int bottom) {
      PlayRows(target, rect, QRect(0, top, target.Width(), bottom - top));
    });
  };
  Bitmap& target = canvas.Target();
  if (target.IsEmpty()) return;
  if (target.Format() == PixelFormat::pf24bit) {
    runInBands(target);
    return;
  }
  // Indexed pictures are drawn through a 24-bit copy and mapped back to their palette.
  Bitmap work = target.Converted(PixelFormat::pf24bit);
  runInBands(work);
  const CopyMode mode = canvas.copyMode;
  canvas.copyMode = CopyMode::cmSrcCopy;
  canvas.Draw(0, 0, work);
  canvas.copyMode = mode;
}

namespace {

// The most one band buffer of the fivefold rendering takes: about what a
// processor keeps close at hand, so that clearing the band, drawing on it
// and reducing it do not each go out to memory. Bands of 8 MB made a
// drawing of large filled figures half as fast again as bands of 2 MB,
// while the records played once more for each band cost little.
constexpr int64_t kBandBytes = int64_t(2) << 20;
// The most the fivefold picture of a metafile with a flood fill takes to be
// played in one piece.
constexpr int64_t kOnePieceBytes = int64_t(256) << 20;

// Each k x k block of `band` (rows from its top) averaged into one pixel of
// the output rows starting at `out`, rounded to the nearest value: what the
// halftone copy of the canvas gives for a reduction by a whole factor.
static_assert(kMetafileSupersampling * kMetafileSupersampling * 255 <= 0xFFFF, "ReduceBand's sums fit in 16 bits");
void ReduceBand(const Bitmap& band, int rows, int k, uint8_t* out, qsizetype outStride, int outWidth) {
  const int total = k * k, half = total / 2;
  // Red and blue are summed side by side in one word (k * k * 255 fits in
  // 16 bits), green in another.
  std::vector<uint32_t> redBlue(static_cast<size_t>(outWidth)), green(static_cast<size_t>(outWidth));
  for (int oy = 0; oy < rows / k; ++oy) {
    std::fill(redBlue.begin(), redBlue.end(), 0u);
    std::fill(green.begin(), green.end(), 0u);
    for (int dy = 0; dy < k; ++dy) {
      const uint32_t* src = band.Row32(oy * k + dy);
      for (int ox = 0; ox < outWidth; ++ox) {
        uint32_t rb = 0, g = 0;
        for (int dx = 0; dx < k; ++dx) {
          const uint32_t p = src[ox * k + dx];
          rb += p & 0x00FF00FFu;
          g += (p >> 8) & 0xFFu;
        }
        redBlue[size_t(ox)] += rb;
        green[size_t(ox)] += g;
      }
    }
    auto* dst = reinterpret_cast<uint32_t*>(out + outStride * oy);
    for (int ox = 0; ox < outWidth; ++ox) {
      const uint32_t rb = redBlue[size_t(ox)];
      const uint32_t r = ((rb >> 16) + half) / total, g = (green[size_t(ox)] + half) / total,
                     b = ((rb & 0xFFFFu) + half) / total;
      dst[ox] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
  }
}

}  // namespace

QSize DefaultMetafileSize(const Metafile& metafile, std::string* note) {
  const QSize natural = metafile.NaturalSize();
  const uint64_t pixels = uint64_t(std::max(0, natural.width())) * uint64_t(std::max(0, natural.height()));
  const uint64_t limit = kMaxSupersampledPixels / (kMetafileSupersampling * kMetafileSupersampling);
  if (pixels <= limit) return natural;
  const double f = std::sqrt(double(limit) / double(pixels));
  const QSize fitted(std::max(1, int(natural.width() * f)), std::max(1, int(natural.height() * f)));
  if (note)
    *note = Tr("The metafile's natural size of {1} x {2} pixels is too large to draw; it is drawn at {3} x {4}",
               {std::to_string(natural.width()), std::to_string(natural.height()), std::to_string(fitted.width()),
                std::to_string(fitted.height())});
  return fitted;
}

Bitmap RenderMetafile(const Metafile& metafile, int width, int height, std::string* note) {
  if (width <= 0 || height <= 0) {
    const QSize fitted = DefaultMetafileSize(metafile, note);
    width = fitted.width();
    height = fitted.height();
  }
  if (width <= 0 || height <= 0) throw std::runtime_error(Tr("The metafile has no size"));
  if (width > 32767 || height > 32767 || uint64_t(width) * uint64_t(height) > (uint64_t(1) << 28))
    throw std::runtime_error(
        Tr("The picture would be too large ({1} x {2})", {std::to_string(width), std::to_string(height)}));
  Bitmap out(width, height);
  if (metafile.IsEmpty() || metafile.DrawsNothing()) return out;  // white: no record draws
  constexpr int k = kMetafileSupersampling;
  const int bigW = width * k, bigH = height * k;
  metafile::player::CheckManyPointFills(metafile.manyPointRows_, metafile.manyPoints_, metafile.NaturalSize(),
                                        QSize(bigW, bigH));
  const QRectF whole(0, 0, bigW, bigH);
  // The part of the fivefold picture played starts at a multiple of 40
  // pixels each way: of 5 (whole output pixels) and of 8 (hatch and pattern
  // phase, for a band played as a picture of its own).
  constexpr int unit = 40;
  // Only the part the records reach is drawn; the rest stays white, so the
  // work follows what the records draw, not the size the file claims.
  int left = 0, top = 0, right = bigW, bottom = bigH;
  if (const std::optional<QRectF> reach = metafile.Reach()) {
    const double sx = double(bigW) / std::max(1, metafile.Width()), sy = double(bigH) / std::max(1, metafile.Height());
    auto down = [](double v, int limit) { return int(std::clamp(std::floor(v / unit) * unit, 0.0, double(limit))); };
    auto up = [](double v, int limit) { return int(std::clamp(std::ceil(v / k) * k, 0.0, double(limit))); };
    left = down(reach->left() * sx, bigW), right = up(reach->right() * sx, bigW);
    top = down(reach->top() * sy, bigH), bottom = up(reach->bottom() * sy, bigH);
    if (right <= left || bottom <= top) return out;
  }
  // The bands are cut the same way whatever the processors at hand, so that
  // the picture cannot depend on how many there are: at least eight where
  // the picture is tall enough (the most threads that share them), each
  // buffer at most kBandBytes, so that all the threads' buffers together
  // stay well within what the picture itself takes. A flood fill reads what
  // is drawn before it: such a file is played in one piece by one thread
  // when that piece fits in kOnePieceBytes, and band after band (each fill
  // seeing its band) only past that. A band played over the whole picture
  // takes every coordinate and phase from it, so its rows need only be whole
  // output rows; a band played as a picture of its own starts at a unit.
  const int bandW = right - left, height5 = bottom - top;
  const int64_t rowBytes = int64_t(bandW) * 4;
  const int step = metafile.floodFills_ ? unit : k;
  auto roundUp = [step](int64_t rows) { return (rows + step - 1) / step * step; };
  const bool onePiece = metafile.floodFills_ && rowBytes * height5 <= kOnePieceBytes;
  const int64_t budgetRows = std::max<int64_t>(step, kBandBytes / rowBytes / step * step);
  const int bandRows = onePiece ? height5
                                : int(std::clamp<int64_t>(roundUp((int64_t(height5) + 7) / 8), step, budgetRows));
  const int bandCount = (height5 + bandRows - 1) / bandRows;
  const int threads = metafile.floodFills_ ? 1 : std::clamp(UsableCores(), 1, 8);
  uint8_t* const outBase = out.Image().bits();  // once: the threads write their own rows
  const qsizetype outStride = out.Image().bytesPerLine();
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  const int workers = std::min(threads, bandCount);
  ForEachRowBand(workers, workers, [&](int, int) {
    Bitmap band;  // this thread's buffer, reused band after band
    for (int i = next++; i < bandCount && !failed; i = next++) {
      const int y0 = top + i * bandRows, rows = std::min(bandRows, bottom - y0);
      try {
        if (band.Height() != rows) band = Bitmap(bandW, rows);
        else band.Fill(0xFFFFFF);
        if (metafile.floodFills_)
          metafile.PlayRows(band, whole.translated(-left, -y0), QRect());  // the band as a picture of its own
        else
          metafile.PlayBand(band, QPoint(left, y0), QSize(bigW, bigH), whole);
        ReduceBand(band, rows, k, outBase + outStride * (y0 / k) + (left / k) * 4, outStride, bandW / k);
      } catch (...) {
        failed = true;
        throw;
      }
    }
  });
  return out;
}
