#include "history/engine/SnapshotStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "formats/bmp/BmpFile.h"
#include "formats/files/SafeFile.h"

namespace {

constexpr char kMagic[4] = {'K', 'V', 'U', 'P'};
constexpr uint32_t kVersion = 1;
constexpr int kHeaderWords = 11;  // magic, version, width, height, bits, palette, base, rect
constexpr uint64_t kMaxPixels = uint64_t(1) << 28;
// The pixels of a patch go to its file in pieces of about this size.
constexpr size_t kWritePiece = size_t(1) << 20;

[[noreturn]] void Fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

int StoredBytesPerPixel(PixelFormat f) { return f == PixelFormat::pf24bit ? 3 : 1; }

qint64 WholeBytes(const Bitmap& b) { return qint64(b.Width()) * b.Height() * StoredBytesPerPixel(b.Format()); }
qint64 PatchPixelBytes(const Bitmap& b, const Rect& r) {
  return qint64(r.right - r.left) * (r.bottom - r.top) * StoredBytesPerPixel(b.Format());
}
size_t PatchHeaderBytes(const Bitmap& b) {
  return size_t(kHeaderWords) * 4 + (b.Format() == PixelFormat::pf24bit ? 0 : b.Palette().size() * 4);
}
qint64 PatchFileBytes(const Bitmap& b, const Rect& r) { return qint64(PatchHeaderBytes(b)) + PatchPixelBytes(b, r); }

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
// `fileSize` bytes. A patch over another step than `base` (when given) is
// refused.
PatchHeader ParsePatch(const uint8_t* p, size_t available, size_t fileSize, const QString& path,
                       std::optional<int> base) {
  const QString damaged = path + QStringLiteral(": the undo snapshot is damaged");
  if (available < size_t(kHeaderWords) * 4 || std::memcmp(p, kMagic, 4) != 0 || GetWord(p + 4) != kVersion)
    Fail(damaged);
  PatchHeader h;
  h.width = int(GetWord(p + 8) & 0x7FFFFFFF);
  h.height = int(GetWord(p + 12) & 0x7FFFFFFF);
  h.bits = int(GetWord(p + 16));
  const uint32_t paletteCount = GetWord(p + 20);
  h.base = int(GetWord(p + 24) & 0x7FFFFFFF);
  h.rect = {int(GetWord(p + 28)), int(GetWord(p + 32)), int(GetWord(p + 36)), int(GetWord(p + 40))};
  if (h.bits != 4 && h.bits != 8 && h.bits != 24) Fail(damaged);
  if (h.width == 0 || h.height == 0 || uint64_t(h.width) * uint64_t(h.height) > kMaxPixels) Fail(damaged);
  if (paletteCount > (h.bits == 24 ? 0u : 256u) || h.base < 1 || (base && h.base != *base)) Fail(damaged);
  const Rect& r = h.rect;
  if (r.left < 0 || r.top < 0 || r.left > r.right || r.top > r.bottom || r.right > h.width || r.bottom > h.height)
    Fail(damaged);
  h.pixelsOffset = size_t(kHeaderWords) * 4 + size_t(paletteCount) * 4;
  const uint64_t pixels = uint64_t(r.right - r.left) * uint64_t(r.bottom - r.top) * (h.bits == 24 ? 3 : 1);
  if (uint64_t(fileSize) != h.pixelsOffset + pixels || available < h.pixelsOffset) Fail(damaged);
  for (uint32_t i = 0; i < paletteCount; ++i) h.palette.push_back(GetWord(p + kHeaderWords * 4 + 4 * i));
  return h;
}

nlink_t LinkCount(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_nlink : 0;
}

QByteArray ReadWhole(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) Fail(QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + file.errorString());
  return file.readAll();
}

// The patch held in `data` (the file `path`, already parsed as `h`) laid
// over `base`, the picture it was made against.
void ApplyPatch(Bitmap& base, const QByteArray& data, const PatchHeader& h, const QString& path) {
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

// Snapshot `step` built on `base` (snapshot step - 1) and its patch file.
void ApplyPatchFile(Bitmap& base, const QString& path, int step) {
  const QByteArray data = ReadWhole(path);
  const auto* p = reinterpret_cast<const uint8_t*>(data.constData());
  ApplyPatch(base, data, ParsePatch(p, size_t(data.size()), size_t(data.size()), path, step - 1), path);
}

// The patch file `path`: the picture's pixels in `changed`, over snapshot
// `base`. Written row by row: a large patch takes no second copy of itself.
void WritePatchFile(const Bitmap& picture, const Rect& changed, int base, const QString& path) {
  std::vector<uint8_t> head;
  head.insert(head.end(), kMagic, kMagic + 4);
  for (uint32_t v : {kVersion, uint32_t(picture.Width()), uint32_t(picture.Height()), uint32_t(picture.Format()),
                     uint32_t(picture.Format() == PixelFormat::pf24bit ? 0 : picture.Palette().size()), uint32_t(base),
                     uint32_t(changed.left), uint32_t(changed.top), uint32_t(changed.right), uint32_t(changed.bottom)})
    PutWord(head, v);
  if (picture.Format() != PixelFormat::pf24bit)
    for (Colour c : picture.Palette()) PutWord(head, c);
  formats::SafeFile file(path.toStdString(), formats::Flush::kToSystem);
  if (file.Seekable()) file.Reserve(uint64_t(PatchFileBytes(picture, changed)));
  file.Write(head.data(), head.size());
  const bool full = picture.Format() == PixelFormat::pf24bit;
  const size_t rowBytes = size_t(changed.right - changed.left) * (full ? 3 : 1);
  std::vector<uint8_t> piece;
  piece.reserve(std::max(rowBytes, std::min(kWritePiece, rowBytes * size_t(changed.bottom - changed.top))));
  for (int y = changed.top; y < changed.bottom; ++y) {
    if (full) {
      const uint32_t* row = picture.Row32(y);
      for (int x = changed.left; x < changed.right; ++x) {
        piece.push_back(uint8_t(row[x]));
        piece.push_back(uint8_t(row[x] >> 8));
        piece.push_back(uint8_t(row[x] >> 16));
      }
    } else {
      const uint8_t* row = picture.ScanLine(y) + changed.left;
      piece.insert(piece.end(), row, row + (changed.right - changed.left));
    }
    if (piece.size() + rowBytes > piece.capacity() || y + 1 == changed.bottom) {
      file.Write(piece.data(), piece.size());
      piece.clear();
    }
  }
  file.Commit();
}

// The steps whose patches rebuild snapshot `step`, lowest first, after the
// whole snapshot `start`.
struct Chain {
  int start = 0;
  std::vector<int> patches;
};

std::optional<Chain> FindChain(const QString& folder, int step) {
  Chain c;
  // With 5.bmp, 6.patch and 7.patch, step 7 gives start 5 and patches 6 and 7. A whole file wins
  // over a patch of the same step. A gap, or reaching step 0 without a whole file, means the step
  // cannot be rebuilt.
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
    ApplyPatchFile(b, path, k);
    bytes += QFileInfo(path).size();
  }
  if (patchBytes) *patchBytes = bytes;
  return b;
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
    ParsePatch(reinterpret_cast<const uint8_t*>(head.constData()), size_t(head.size()), size_t(size), path, step - 1);
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

// Either file of snapshot `step` is there (the ones it is built on are not
// looked for).
bool HasSnapshotFile(const QString& folder, int step) {
  return QFileInfo::exists(SnapshotPath(folder, step)) || QFileInfo::exists(SnapshotPatchPath(folder, step));
}

}  // namespace

QString SnapshotPath(const QString& undoFolder, int step) {
  return QDir::cleanPath(undoFolder + QLatin1Char('/') + QString::number(step) + QStringLiteral(".bmp"));
}

QString SnapshotPatchPath(const QString& undoFolder, int step) {
  return QDir::cleanPath(undoFolder + QLatin1Char('/') + QString::number(step) + QStringLiteral(".patch"));
}

QString CurrentPicturePath(const QString& undoFolder) {
  return QDir::cleanPath(undoFolder + QStringLiteral("/current.snapshot"));
}

bool IsSnapshotFileName(const QString& name) {
  static const QRegularExpression snapshot(QStringLiteral("^[0-9]+\\.(bmp|patch)$"));
  return snapshot.match(name).hasMatch();
}

bool IsHistoryFileName(const QString& name) {
  // The safe writer's unfinished files are ".<name>.<process>-<count>-<random>.part".
  static const QRegularExpression file(
      QStringLiteral("^(\\.)?([0-9]+\\.(bmp|patch)|current\\.snapshot(\\.new)?)(?(1)\\.[0-9]+-[0-9]+-[0-9]+\\.part)$"));
  return file.match(name).hasMatch();
}

// Removes the step's patch first, so that a step is not left with files of both kinds.
void WriteSnapshot(const Bitmap& picture, const QString& undoFolder, int step) {
  QFile::remove(SnapshotPatchPath(undoFolder, step));
  WriteBmpFile(picture, SnapshotPath(undoFolder, step).toStdString(), formats::Flush::kToSystem);
}

void WriteSnapshotPatch(const Bitmap& picture, const Rect& changed, const QString& undoFolder, int step) {
  QFile::remove(SnapshotPath(undoFolder, step));
  WritePatchFile(picture, changed, step - 1, SnapshotPatchPath(undoFolder, step));
}

bool SnapshotExists(const QString& undoFolder, int step) { return FindChain(undoFolder, step).has_value(); }

Bitmap ReadSnapshot(const QString& undoFolder, int step) {
  const std::optional<Chain> c = FindChain(undoFolder, step);
  if (!c) Fail(QStringLiteral("The undo snapshot %1 is missing in ").arg(step) + undoFolder);
  return Rebuild(undoFolder, *c, nullptr);
}

Bitmap ReadCurrentPicture(const QString& undoFolder, int* base) {
  const QString path = CurrentPicturePath(undoFolder);
  if (base) *base = 0;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) Fail(QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + file.errorString());
  if (file.peek(2) == "BM") {
    file.close();
    return ReadBmpFile(path.toStdString());
  }
  const QByteArray data = file.readAll();
  const auto* p = reinterpret_cast<const uint8_t*>(data.constData());
  // The step under it is known before the rest is checked.
  if (base && data.size() >= 28 && std::memcmp(p, kMagic, 4) == 0) *base = int(GetWord(p + 24) & 0x7FFFFFFF);
  const PatchHeader h = ParsePatch(p, size_t(data.size()), size_t(data.size()), path, std::nullopt);
  Bitmap picture = ReadSnapshot(undoFolder, h.base);
  ApplyPatch(picture, data, h, path);
  return picture;
}

SnapshotStore::Seen SnapshotStore::Seen::Of(const Bitmap& picture) {
  return {picture.Image().cacheKey(), picture.Format(), picture.Palette()};
}

bool SnapshotStore::Seen::Same(const Bitmap& picture) const {
  return key != 0 && picture.Image().cacheKey() == key && picture.Format() == format && picture.Palette() == palette;
}

SnapshotStore::Plan SnapshotStore::PlanOver(const Bitmap& picture, int base) const {
  Plan plan;
  plan.hashes = current_.seen.Same(picture) ? current_.hashes : Knows(picture) ? known_.hashes : history::HashTiles(picture);
  const auto since = patchBytesSinceWhole_.find(base);
  if (base <= 0 || knownStep_ != base || since == patchBytesSinceWhole_.end() || !HasSnapshotFile(folder_, base))
    return plan;
  plan.changed = history::ChangedTiles(known_.hashes, plan.hashes);
  if (plan.changed && since->second + PatchPixelBytes(picture, *plan.changed) <= WholeBytes(picture) / 2) {
    plan.patch = plan.changed;
    plan.patchBytesSinceWhole = since->second + PatchFileBytes(picture, *plan.changed);
  }
  return plan;
}

void SnapshotStore::Write(const Bitmap& picture, int step) {
  if (!QFileInfo(folder_).isDir()) {
    // Made again (a failure shows in the write below); the snapshots it held
    // are gone, so nothing can be built on them.
    QDir().mkpath(folder_);
    Forget();
    patchBytesSinceWhole_.clear();
    current_ = {};
  }
  // The steps above this one are cut off: what is known of them no longer
  // holds.
  patchBytesSinceWhole_.erase(patchBytesSinceWhole_.upper_bound(step), patchBytesSinceWhole_.end());
  if (knownStep_ == step && Exists(step)) {
    // Recorded again (after an undo): when unchanged, the file holds it.
    const Plan again = PlanOver(picture, step);
    if (again.changed && again.changed->IsEmpty()) {
      known_.seen = Seen::Of(picture);
      SaveCurrent(picture);
      return;
    }
  }
  patchBytesSinceWhole_.erase(step);
  if (current_.seen.Same(picture) && LinkCurrentAs(step)) return;
  const Plan plan = PlanOver(picture, step - 1);
  if (plan.patch)
    WriteSnapshotPatch(picture, *plan.patch, folder_, step);
  else
    WriteSnapshot(picture, folder_, step);
  known_ = {Seen::Of(picture), plan.hashes};
  knownStep_ = step;
  patchBytesSinceWhole_[step] = plan.patch ? plan.patchBytesSinceWhole : 0;
  // The current picture is this snapshot: a patch of nothing over it.
  Plan same;
  same.hashes = known_.hashes;
  same.patch = Rect{0, 0, 0, 0};
  same.patchBytesSinceWhole = patchBytesSinceWhole_[step] + PatchFileBytes(picture, *same.patch);
  WriteCurrent(picture, same, step);
}

// The current picture file as snapshot `step`, when it is a whole picture or
// a patch over step - 1: one more name for the same file.
bool SnapshotStore::LinkCurrentAs(int step) {
  const bool whole = current_.base == 0;
  if (!whole && (current_.base != step - 1 || knownStep_ != step - 1 || !patchBytesSinceWhole_.count(step - 1) ||
                 !HasSnapshotFile(folder_, step - 1)))
    return false;
  const QString target = whole ? SnapshotPath(folder_, step) : SnapshotPatchPath(folder_, step);
  QFile::remove(SnapshotPath(folder_, step));
  QFile::remove(SnapshotPatchPath(folder_, step));
  // A file system without links writes the snapshot from the picture.
  if (::link(QFile::encodeName(CurrentPicturePath(folder_)).constData(), QFile::encodeName(target).constData()) != 0)
    return false;
  known_ = {current_.seen, current_.hashes};
  knownStep_ = step;
  patchBytesSinceWhole_[step] = current_.patchBytesSinceWhole;
  return true;
}

void SnapshotStore::WriteCurrent(const Bitmap& picture, const Plan& plan, int base) {
  const QString path = CurrentPicturePath(folder_);
  // Linked as a step, the file is that step's snapshot too, and the safe
  // writer writes a file of several names in place: the new picture goes to
  // a name of its own, which then takes the current picture's name.
  const bool linked = QFileInfo(path).exists() && LinkCount(path) > 1;
  const QString target = linked ? path + QStringLiteral(".new") : path;
  if (plan.patch)
    WritePatchFile(picture, *plan.patch, base, target);
  else
    WriteBmpFile(picture, target.toStdString(), formats::Flush::kToSystem);
  if (linked && ::rename(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) != 0)
    Fail(QStringLiteral("Cannot write ") + path);
  current_ = {Seen::Of(picture), plan.hashes, plan.patch ? base : 0, plan.patch ? plan.patchBytesSinceWhole : 0};
}

void SnapshotStore::SaveCurrent(const Bitmap& picture) {
  if (picture.IsEmpty() || current_.seen.Same(picture) || !QFileInfo(folder_).isDir()) return;
  WriteCurrent(picture, PlanOver(picture, knownStep_), knownStep_);
}

// Checks each file the step depends on by its header and size alone; damaged pixel values go
// unnoticed.
bool SnapshotStore::LooksReadable(int step) const {
  const std::optional<Chain> c = FindChain(folder_, step);
  if (!c || !LooksWhole(SnapshotPath(folder_, c->start), false, c->start)) return false;
  for (int k : c->patches)
    if (!LooksWhole(SnapshotPatchPath(folder_, k), true, k)) return false;
  return true;
}

Bitmap SnapshotStore::Read(int step) {
  const std::optional<Chain> c = FindChain(folder_, step);
  if (!c) Fail(QStringLiteral("The undo snapshot %1 is missing in ").arg(step) + folder_);
  qint64 bytes = 0;
  Bitmap picture = Rebuild(folder_, *c, &bytes);
  known_ = {Seen::Of(picture), history::HashTiles(picture)};
  knownStep_ = step;
  patchBytesSinceWhole_[step] = bytes;
  return picture;
}
