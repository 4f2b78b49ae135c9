#include "history/engine/SnapshotStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include "formats/bmp/BmpFile.h"
#include "formats/files/SafeFile.h"

namespace {

constexpr char kMagic[4] = {'K', 'V', 'U', 'P'};
constexpr uint32_t kVersion = 1;
constexpr int kHeaderWords = 11;  // magic, version, width, height, bits, palette, base, rect
constexpr uint64_t kMaxPixels = uint64_t(1) << 28;

[[noreturn]] void Fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

int StoredBytesPerPixel(PixelFormat f) { return f == PixelFormat::pf24bit ? 3 : 1; }
int RowBytesInMemory(const Bitmap& b) { return b.Format() == PixelFormat::pf24bit ? b.Width() * 4 : b.Width(); }

qint64 WholeBytes(const Bitmap& b) { return qint64(b.Width()) * b.Height() * StoredBytesPerPixel(b.Format()); }
qint64 PatchBytes(const Bitmap& b, const Rect& r) {
  return qint64(r.right - r.left) * (r.bottom - r.top) * StoredBytesPerPixel(b.Format());
}

bool RowsEqual(const Bitmap& a, const Bitmap& b, int y, int rowBytes) {
  return std::memcmp(a.ScanLine(y), b.ScanLine(y), size_t(rowBytes)) == 0;
}

// The unused fourth byte of a 24-bit pixel takes no part.
bool PixelsDiffer(const Bitmap& a, const Bitmap& b, int x, int y, bool full) {
  if (full) return ((a.Row32(y)[x] ^ b.Row32(y)[x]) & 0xFFFFFFu) != 0;
  return a.ScanLine(y)[x] != b.ScanLine(y)[x];
}

void PutWord(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
uint32_t GetWord(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

struct PatchHeader {
  int width = 0, height = 0, bits = 0, base = 0;
  Rect rect;
  std::vector<Colour> palette;
  size_t pixelsOffset = 0;
};

// The header of a patch: `p` holds the first `available` bytes of a file of
// `fileSize` bytes.
PatchHeader ParsePatch(const uint8_t* p, size_t available, size_t fileSize, const QString& path, int step) {
  const QString damaged = path + QStringLiteral(": the undo snapshot is damaged");
  if (available < size_t(kHeaderWords) * 4 || std::memcmp(p, kMagic, 4) != 0 || GetWord(p + 4) != kVersion)
    Fail(damaged);
  PatchHeader h;
  h.width = int(GetWord(p + 8) & 0x7FFFFFFF);
  h.height = int(GetWord(p + 12) & 0x7FFFFFFF);
  h.bits = int(GetWord(p + 16));
  const uint32_t paletteCount = GetWord(p + 20);
  h.base = int(GetWord(p + 24));
  h.rect = {int(GetWord(p + 28)), int(GetWord(p + 32)), int(GetWord(p + 36)), int(GetWord(p + 40))};
  if (h.bits != 4 && h.bits != 8 && h.bits != 24) Fail(damaged);
  if (h.width == 0 || h.height == 0 || uint64_t(h.width) * uint64_t(h.height) > kMaxPixels) Fail(damaged);
  if (paletteCount > (h.bits == 24 ? 0u : 256u) || h.base != step - 1) Fail(damaged);
  const Rect& r = h.rect;
  if (r.left < 0 || r.top < 0 || r.left > r.right || r.top > r.bottom || r.right > h.width || r.bottom > h.height)
    Fail(damaged);
  h.pixelsOffset = size_t(kHeaderWords) * 4 + size_t(paletteCount) * 4;
  const uint64_t pixels = uint64_t(r.right - r.left) * uint64_t(r.bottom - r.top) * (h.bits == 24 ? 3 : 1);
  if (uint64_t(fileSize) != h.pixelsOffset + pixels || available < h.pixelsOffset) Fail(damaged);
  for (uint32_t i = 0; i < paletteCount; ++i) h.palette.push_back(GetWord(p + kHeaderWords * 4 + 4 * i));
  return h;
}

// Snapshot `step` built on `base` (snapshot step - 1) and its patch file.
void ApplyPatch(Bitmap& base, const QString& path, int step) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) Fail(QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + file.errorString());
  const QByteArray data = file.readAll();
  const PatchHeader h = ParsePatch(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()),
                                   size_t(data.size()), path, step);
  if (base.Width() != h.width || base.Height() != h.height || int(base.Format()) != h.bits ||
      base.Palette() != h.palette)
    Fail(path + QStringLiteral(": the undo snapshot does not fit the one before it"));
  const auto* src = reinterpret_cast<const uint8_t*>(data.constData()) + h.pixelsOffset;
  const int w = h.rect.right - h.rect.left;
  for (int y = h.rect.top; y < h.rect.bottom; ++y) {
    if (h.bits == 24) {
      uint32_t* row = base.Row32(y) + h.rect.left;
      for (int x = 0; x < w; ++x, src += 3) row[x] = 0xFF000000u | uint32_t(src[2]) << 16 | uint32_t(src[1]) << 8 | src[0];
    } else {
      std::memcpy(base.ScanLine(y) + h.rect.left, src, size_t(w));
      src += w;
    }
  }
}

// The steps whose patches rebuild snapshot `step`, lowest first, after the
// whole snapshot `start`.
struct Chain {
  int start = 0;
  std::vector<int> patches;
};

std::optional<Chain> FindChain(const QString& folder, int step) {
  Chain c;
  for (int k = step; k > 0; --k) {
    if (QFileInfo(SnapshotPath(folder, k)).isFile()) {
      c.start = k;
      break;
    }
    if (!QFileInfo(SnapshotPatchPath(folder, k)).isFile()) return std::nullopt;
    c.patches.push_back(k);
  }
  if (c.start == 0) return std::nullopt;
  std::reverse(c.patches.begin(), c.patches.end());
  return c;
}

// Reading the whole snapshot again is faster than copying the picture in
// memory: the reader converts straight from the page cache into memory it
// keeps for pictures of that size.
Bitmap Rebuild(const QString& folder, const Chain& c, qint64* patchBytes) {
  Bitmap b = ReadBmpFile(SnapshotPath(folder, c.start).toStdString());
  qint64 bytes = 0;
  for (int k : c.patches) {
    const QString path = SnapshotPatchPath(folder, k);
    ApplyPatch(b, path, k);
    bytes += QFileInfo(path).size();
  }
  if (patchBytes) *patchBytes = bytes;
  return b;
}

// The first row from the top (or the bottom) in which the pictures differ;
// `h` (or -1) when none does.
int FirstDifferentRow(const Bitmap& a, const Bitmap& b, int rowBytes, bool fromTop) {
  const int h = a.Height();
  if (fromTop) {
    for (int y = 0; y < h; ++y)
      if (!RowsEqual(a, b, y, rowBytes)) return y;
    return h;
  }
  for (int y = h - 1; y >= 0; --y)
    if (!RowsEqual(a, b, y, rowBytes)) return y;
  return -1;
}

// Whether a file looks whole without reading its pixels: a patch's header
// against its size, a BMP's file header against its size.
bool LooksWhole(const QString& path, bool patch, int step) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const qint64 size = file.size();
  if (!patch) {
    const QByteArray head = file.read(6);
    return head.size() == 6 && head.startsWith("BM") &&
           qint64(GetWord(reinterpret_cast<const uint8_t*>(head.constData()) + 2)) == size;
  }
  const QByteArray head = file.read(qint64(kHeaderWords) * 4 + 256 * 4);
  try {
    ParsePatch(reinterpret_cast<const uint8_t*>(head.constData()), size_t(head.size()), size_t(size), path, step);
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

}  // namespace

std::optional<Rect> ChangedRect(const Bitmap& a, const Bitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height() || a.Format() != b.Format() || a.Palette() != b.Palette())
    return std::nullopt;
  if (a.IsEmpty() || a.Image().constBits() == b.Image().constBits()) return Rect{0, 0, 0, 0};
  const int w = a.Width(), h = a.Height(), rowBytes = RowBytesInMemory(a);
  const bool full = a.Format() == PixelFormat::pf24bit;
  // The search from the bottom runs beside the one from the top: on a large
  // picture with a small change each reads half of the memory.
  int top = h, bottom = -1;
  if (uint64_t(rowBytes) * uint64_t(h) >= (uint64_t(8) << 20)) {
    std::thread up([&] { bottom = FirstDifferentRow(a, b, rowBytes, false); });
    top = FirstDifferentRow(a, b, rowBytes, true);
    up.join();
  } else {
    top = FirstDifferentRow(a, b, rowBytes, true);
    bottom = FirstDifferentRow(a, b, rowBytes, false);
  }
  if (top >= h) return Rect{0, 0, 0, 0};
  int left = w, right = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = 0; x < left; ++x)
      if (PixelsDiffer(a, b, x, y, full)) {
        left = x;
        break;
      }
    for (int x = w - 1; x >= right; --x)
      if (PixelsDiffer(a, b, x, y, full)) {
        right = x + 1;
        break;
      }
  }
  if (left >= right) return Rect{0, 0, 0, 0};  // rows differed only in the unused byte
  return Rect{left, top, right, bottom + 1};
}

QString SnapshotPath(const QString& undoFolder, int step) {
  return QDir::cleanPath(undoFolder + QLatin1Char('/') + QString::number(step) + QStringLiteral(".bmp"));
}

QString SnapshotPatchPath(const QString& undoFolder, int step) {
  return QDir::cleanPath(undoFolder + QLatin1Char('/') + QString::number(step) + QStringLiteral(".patch"));
}

bool IsSnapshotFileName(const QString& name) {
  static const QRegularExpression snapshot(QStringLiteral("^[0-9]+\\.(bmp|patch)$"));
  return snapshot.match(name).hasMatch();
}

void WriteSnapshot(const Bitmap& picture, const QString& undoFolder, int step) {
  QFile::remove(SnapshotPatchPath(undoFolder, step));
  WriteBmpFile(picture, SnapshotPath(undoFolder, step).toStdString(), formats::Flush::kToSystem);
}

void WriteSnapshotPatch(const Bitmap& picture, const Rect& changed, const QString& undoFolder, int step) {
  std::vector<uint8_t> out;
  const int w = changed.right - changed.left;
  out.reserve(size_t(kHeaderWords + picture.Palette().size()) * 4 + size_t(PatchBytes(picture, changed)));
  out.insert(out.end(), kMagic, kMagic + 4);
  for (uint32_t v : {kVersion, uint32_t(picture.Width()), uint32_t(picture.Height()), uint32_t(picture.Format()),
                     uint32_t(picture.Palette().size()), uint32_t(step - 1), uint32_t(changed.left),
                     uint32_t(changed.top), uint32_t(changed.right), uint32_t(changed.bottom)})
    PutWord(out, v);
  if (picture.Format() != PixelFormat::pf24bit)
    for (Colour c : picture.Palette()) PutWord(out, c);
  size_t at = out.size();
  out.resize(at + size_t(PatchBytes(picture, changed)));
  for (int y = changed.top; y < changed.bottom; ++y) {
    if (picture.Format() == PixelFormat::pf24bit) {
      const uint32_t* row = picture.Row32(y) + changed.left;
      uint8_t* dst = out.data() + at;
      for (int x = 0; x < w; ++x, dst += 3) {
        dst[0] = uint8_t(row[x]);
        dst[1] = uint8_t(row[x] >> 8);
        dst[2] = uint8_t(row[x] >> 16);
      }
      at += size_t(w) * 3;
    } else {
      std::memcpy(out.data() + at, picture.ScanLine(y) + changed.left, size_t(w));
      at += size_t(w);
    }
  }
  const QString path = SnapshotPatchPath(undoFolder, step);
  QFile::remove(SnapshotPath(undoFolder, step));
  formats::WriteWholeFile(path.toStdString(), out, formats::Flush::kToSystem);
}

bool SnapshotExists(const QString& undoFolder, int step) { return FindChain(undoFolder, step).has_value(); }

Bitmap ReadSnapshot(const QString& undoFolder, int step) {
  const std::optional<Chain> c = FindChain(undoFolder, step);
  if (!c) Fail(QStringLiteral("The undo snapshot %1 is missing in ").arg(step) + undoFolder);
  return Rebuild(undoFolder, *c, nullptr);
}

void SnapshotStore::Write(const Bitmap& picture, int step) {
  if (!QFileInfo(folder_).isDir()) {
    // Made again (a failure shows in the write below); the snapshots it held
    // are gone, so nothing can be built on them.
    QDir().mkpath(folder_);
    Forget();
    patchBytesSinceWhole_.clear();
  }
  // The steps above this one are cut off: what is known of them no longer
  // holds.
  patchBytesSinceWhole_.erase(patchBytesSinceWhole_.upper_bound(step), patchBytesSinceWhole_.end());
  if (knownStep_ == step && Exists(step) && ChangedRect(known_, picture) == Rect{0, 0, 0, 0}) {
    // Recorded again unchanged (after an undo): the file already holds it.
    known_ = picture;
    return;
  }
  patchBytesSinceWhole_.erase(step);
  std::optional<Rect> changed;
  qint64 since = -1;
  if (knownStep_ == step - 1 && knownStep_ > 0) {
    const auto it = patchBytesSinceWhole_.find(step - 1);
    if (it != patchBytesSinceWhole_.end()) {
      changed = ChangedRect(known_, picture);
      since = it->second;
    }
  }
  qint64 bytes = 0;
  if (changed && since + PatchBytes(picture, *changed) <= WholeBytes(picture) / 2) {
    WriteSnapshotPatch(picture, *changed, folder_, step);
    bytes = since + QFileInfo(SnapshotPatchPath(folder_, step)).size();
  } else {
    WriteSnapshot(picture, folder_, step);
  }
  known_ = picture;
  knownStep_ = step;
  patchBytesSinceWhole_[step] = bytes;
}

bool SnapshotStore::LooksReadable(int step) const {
  const std::optional<Chain> c = FindChain(folder_, step);
  if (!c || !LooksWhole(SnapshotPath(folder_, c->start), false, c->start)) return false;
  for (int k : c->patches)
    if (!LooksWhole(SnapshotPatchPath(folder_, k), true, k)) return false;
  return true;
}

Bitmap SnapshotStore::Read(int step) {
  if (step == knownStep_) return known_;
  const std::optional<Chain> c = FindChain(folder_, step);
  if (!c) Fail(QStringLiteral("The undo snapshot %1 is missing in ").arg(step) + folder_);
  qint64 bytes = 0;
  known_ = Rebuild(folder_, *c, &bytes);
  knownStep_ = step;
  patchBytesSinceWhole_[step] = bytes;
  return known_;
}
