// Writing BMP files: the layout, the headers, the rows, and the file itself.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>

#include "formats/bmp/BmpFile.h"
#include "formats/bmp/BmpInternal.h"

using namespace bmpfile;

namespace {

struct WriteLayout {
  int bpp = 24;
  uint32_t stride = 0;
  uint32_t colours = 0;
  uint32_t offBits = 0;
  uint32_t fileSize = 0;
};

WriteLayout LayoutFor(const Bitmap& bitmap) {
  if (bitmap.IsEmpty())
    Fail("An empty picture (" + Num(bitmap.Width()) + " x " + Num(bitmap.Height()) + ") cannot be written as BMP");
  WriteLayout l;
  l.bpp = int(bitmap.Format());
  l.colours = l.bpp == 4 ? 16 : l.bpp == 8 ? 256 : 0;
  const uint64_t stride = (uint64_t(bitmap.Width()) * uint64_t(l.bpp) + 31) / 32 * 4;
  const uint64_t off = kFileHeaderSize + 40 + uint64_t(l.colours) * 4;
  const uint64_t total = off + stride * uint64_t(bitmap.Height());
  // What the reader refuses is never written: an undo snapshot must read back.
  if (total > 0xFFFFFFFFu || uint64_t(bitmap.Width()) * uint64_t(bitmap.Height()) > kMaxPixels)
    Fail("Picture of " + Num(bitmap.Width()) + " x " + Num(bitmap.Height()) + " pixels is too large for a BMP file");
  l.stride = uint32_t(stride);
  l.offBits = uint32_t(off);
  l.fileSize = uint32_t(total);
  return l;
}

void WriteHeaders(const Bitmap& bitmap, const WriteLayout& l, uint8_t* out) {
  std::memset(out, 0, l.offBits);
  out[0] = 'B';
  out[1] = 'M';
  Put32(out + 2, l.fileSize);
  Put32(out + 10, l.offBits);
  uint8_t* info = out + kFileHeaderSize;
  Put32(info, 40);
  Put32(info + 4, uint32_t(bitmap.Width()));
  Put32(info + 8, uint32_t(bitmap.Height()));
  Put16(info + 12, 1);
  Put16(info + 14, uint32_t(l.bpp));
  Put32(info + 16, kBiRgb);
  Put32(info + 20, l.fileSize - l.offBits);
  Put32(info + 24, uint32_t(bitmap.PixelsPerMetreX()));
  Put32(info + 28, uint32_t(bitmap.PixelsPerMetreY()));
  Put32(info + 32, l.colours);
  const std::vector<Colour>& palette = bitmap.Palette();
  for (size_t i = 0; i < l.colours && i < palette.size(); ++i) {
    uint8_t* e = info + 40 + 4 * i;
    e[0] = uint8_t(BlueOf(palette[i]));
    e[1] = uint8_t(GreenOf(palette[i]));
    e[2] = uint8_t(RedOf(palette[i]));
  }
}

// Row `y` of the picture as the file stores it, padding included.
void EncodeRow(const Bitmap& bitmap, const WriteLayout& l, int y, uint8_t* out) {
  const int w = bitmap.Width();
  std::memset(out + l.stride - 4, 0, 4);  // the padding (every row is at least 4 bytes)
  if (l.bpp == 24) {
    Rgb32ToBgr24(bitmap.Row32(y), out, w);
  } else if (l.bpp == 8) {
    std::memcpy(out, bitmap.ScanLine(y), size_t(w));
  } else {
    const uint8_t* src = bitmap.ScanLine(y);
    int x = 0;
    for (; x + 2 <= w; x += 2) out[x >> 1] = uint8_t(((src[x] & 0x0F) << 4) | (src[x + 1] & 0x0F));
    if (x < w) out[x >> 1] = uint8_t((src[x] & 0x0F) << 4);
  }
}

void WriteAll(int fd, const uint8_t* data, size_t size, const std::string& path) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, std::min<size_t>(size, size_t(1) << 30));
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot write " + path + ": " + SystemError(errno));
    }
    if (n == 0) Fail("Cannot write " + path + ": " + SystemError(ENOSPC));
    data += n;
    size -= size_t(n);
  }
}

}  // namespace

std::vector<uint8_t> EncodeBmp(const Bitmap& bitmap) {
  const WriteLayout l = LayoutFor(bitmap);
  std::vector<uint8_t> out(l.fileSize);
  WriteHeaders(bitmap, l, out.data());
  for (int y = 0; y < bitmap.Height(); ++y)
    EncodeRow(bitmap, l, y, out.data() + l.offBits + uint64_t(bitmap.Height() - 1 - y) * l.stride);
  return out;
}

namespace {

// The whole file, from the current offset of `fd` (the start).
void WriteContents(int fd, const Bitmap& bitmap, const WriteLayout& l, const std::string& path) {
  const size_t chunkRows = std::max<size_t>(1, (size_t(2) << 20) / l.stride);
  std::vector<uint8_t> buffer(std::max<size_t>(l.offBits, chunkRows * l.stride));
  WriteHeaders(bitmap, l, buffer.data());
  WriteAll(fd, buffer.data(), l.offBits, path);
  for (int row = 0; row < bitmap.Height();) {
    const int rows = int(std::min<size_t>(chunkRows, size_t(bitmap.Height() - row)));
    for (int k = 0; k < rows; ++k)
      EncodeRow(bitmap, l, bitmap.Height() - 1 - (row + k), buffer.data() + size_t(k) * l.stride);
    WriteAll(fd, buffer.data(), size_t(rows) * l.stride, path);
    row += rows;
  }
}

void WriteAllAt(int fd, const uint8_t* data, size_t size, uint64_t offset, const std::string& path) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, data, std::min<size_t>(size, size_t(1) << 30), off_t(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot write " + path + ": " + SystemError(errno));
    }
    if (n == 0) Fail("Cannot write " + path + ": " + SystemError(ENOSPC));
    data += n;
    size -= size_t(n);
    offset += uint64_t(n);
  }
}

// The whole file into a regular file, the two halves of a large picture at
// once: one converts its rows while the other's are copied into the file.
void WriteContentsAt(int fd, const Bitmap& bitmap, const WriteLayout& l, const std::string& path) {
  std::vector<uint8_t> header(l.offBits);
  WriteHeaders(bitmap, l, header.data());
  WriteAllAt(fd, header.data(), header.size(), 0, path);
  const int h = bitmap.Height();
  ForEachRowBand(h, BandsFor(uint64_t(l.stride) * uint64_t(h)), [&](int begin, int end) {
    const size_t chunkRows = std::max<size_t>(1, (size_t(2) << 20) / l.stride);
    std::vector<uint8_t> buffer(std::min<size_t>(chunkRows, size_t(end - begin)) * l.stride);
    for (int row = begin; row < end;) {
      const int rows = int(std::min<size_t>(chunkRows, size_t(end - row)));
      for (int k = 0; k < rows; ++k) EncodeRow(bitmap, l, h - 1 - (row + k), buffer.data() + size_t(k) * l.stride);
      WriteAllAt(fd, buffer.data(), size_t(rows) * l.stride, l.offBits + uint64_t(row) * l.stride, path);
      row += rows;
    }
  });
}

void CloseChecked(Fd& fd, const std::string& path) {
  if (::close(fd.release()) != 0) Fail("Cannot write " + path + ": " + SystemError(errno));
}

// Writes a file that did not exist; a failed write removes what was written.
bool WriteNewFile(const Bitmap& bitmap, const WriteLayout& l, const std::string& file, const std::string& path) {
  const int raw = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (raw < 0) {
    if (errno == EEXIST) return false;
    Fail("Cannot create " + path + ": " + SystemError(errno));
  }
  Fd fd(raw);
  try {
    // Room reserved at once: a full disk is found before the pixels are converted.
    if (::fallocate(fd.get(), 0, 0, off_t(l.fileSize)) != 0 && errno != EOPNOTSUPP && errno != ENOSYS &&
        errno != EINVAL)
      Fail("Cannot write " + path + ": " + SystemError(errno));
    WriteContentsAt(fd.get(), bitmap, l, path);
    CloseChecked(fd, path);
  } catch (...) {
    ::unlink(file.c_str());
    throw;
  }
  return true;
}

}  // namespace

void WriteBmpFile(const Bitmap& bitmap, const std::string& path) {
  const WriteLayout l = LayoutFor(bitmap);
  std::string target = path;
  struct stat st;
  bool exists = ::lstat(path.c_str(), &st) == 0;
  if (exists && S_ISLNK(st.st_mode)) {  // the picture goes to the file the link names
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (real) target = real.get();
    exists = ::stat(target.c_str(), &st) == 0;
  }
  if (!exists && WriteNewFile(bitmap, l, target, path)) return;

  if (exists && !S_ISREG(st.st_mode)) {  // a device or a pipe is written as it is
    Fd fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
    if (fd.get() < 0) Fail("Cannot write " + path + ": " + SystemError(errno));
    WriteContents(fd.get(), bitmap, l, path);
    CloseChecked(fd, path);
    return;
  }

  // An existing file is overwritten in place once room for the new contents
  // is reserved, so a full disk or a size limit refuses the write before any
  // byte of the old picture changes.
  {
    Fd fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
    if (fd.get() < 0) Fail("Cannot write " + path + ": " + SystemError(errno));
    if (::fallocate(fd.get(), 0, 0, off_t(l.fileSize)) == 0) {
      WriteContentsAt(fd.get(), bitmap, l, path);
      if (::ftruncate(fd.get(), off_t(l.fileSize)) != 0) Fail("Cannot write " + path + ": " + SystemError(errno));
      CloseChecked(fd, path);
      return;
    }
    if (errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL)
      Fail("Cannot write " + path + ": " + SystemError(errno));
  }

  // The file system cannot reserve room: the new file is written beside the
  // old one and renamed over it once it is complete.
  static std::atomic<unsigned> counter{0};
  const std::string temp = target + ".kvtmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  const int raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (raw < 0) {  // a folder we may not create files in: write in place
    Fd fd(::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (fd.get() < 0) Fail("Cannot write " + path + ": " + SystemError(errno));
    WriteContentsAt(fd.get(), bitmap, l, path);
    CloseChecked(fd, path);
    return;
  }
  Fd fd(raw);
  try {
    ::fchmod(fd.get(), st.st_mode & 07777);
    WriteContentsAt(fd.get(), bitmap, l, path);
    CloseChecked(fd, path);
    if (::rename(temp.c_str(), target.c_str()) != 0) Fail("Cannot write " + path + ": " + SystemError(errno));
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
}
