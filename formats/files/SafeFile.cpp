#include "formats/files/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <stdexcept>

#include "formats/files/Messages.h"

namespace formats {

namespace {

std::string FolderOf(const std::string& file) {
  const size_t slash = file.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : file.substr(0, slash);
}

std::string NameOf(const std::string& file) {
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

// The longest name the folder's file system takes, in bytes.
size_t NameLimitOf(const std::string& folder) {
  const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? size_t(limit) : 255;
}

// The first `bytes` bytes of a UTF-8 name at most, never ending inside a letter.
std::string Shortened(const std::string& name, size_t bytes) {
  if (name.size() <= bytes) return name;
  while (bytes > 0 && (uint8_t(name[bytes]) & 0xC0) == 0x80) --bytes;
  return name.substr(0, bytes);
}

// A name no other writer uses at the same time: the process, a count and a
// random part (another process of ours may have left a file behind). The
// target's own name is cut short where the whole would be longer than the
// file system allows.
std::string TempNameFor(const std::string& target) {
  static std::atomic<unsigned> count{0};
  thread_local std::mt19937 random{std::random_device{}()};
  const std::string folder = FolderOf(target);
  const std::string unique = "." + std::to_string(::getpid()) + "-" + std::to_string(count++) + "-" +
                             std::to_string(random() % 1000000) + ".part";
  const size_t limit = NameLimitOf(folder);
  const size_t room = limit > unique.size() + 1 ? limit - unique.size() - 1 : 0;
  return (folder == "/" ? "" : folder) + "/." + Shortened(NameOf(target), room) + unique;
}

// The file a path names once every link on the way is followed, also when
// the last link points at a file that does not exist yet.
std::string LinkTarget(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::string link(size_t(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
    if (n < 0 || size_t(n) >= link.size()) return current;
    link.resize(size_t(n));
    current = link.front() == '/' ? link : FolderOf(current) + "/" + link;
  }
  errno = ELOOP;
  return {};
}

bool ReadWhole(int fd, std::vector<uint8_t>& out) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  out.resize(size_t(st.st_size));
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::pread(fd, out.data() + done, out.size() - done, off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// The bytes as the whole file: written from its start, cut to their length.
// The error, or 0.
int WriteWhole(int fd, const std::vector<uint8_t>& bytes, bool toDisk) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, std::min<size_t>(bytes.size() - done, size_t(1) << 30),
                               off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    done += size_t(n);
  }
  if (::ftruncate(fd, off_t(bytes.size())) != 0) return errno;
  if (toDisk && ::fsync(fd) != 0) return errno;
  return 0;
}

}  // namespace

SafeFile::SafeFile(const std::string& path, Flush flush) : path_(path), target_(path), flush_(flush) {
  if (path.empty()) Fail(ENOENT);
  target_ = LinkTarget(path);
  if (target_.empty()) Fail(errno);
  struct stat st;
  const bool exists = ::stat(target_.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) Fail(EISDIR);
  if (exists && !S_ISREG(st.st_mode)) {
    direct_ = true;
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) Fail(errno);
    return;
  }
  // A file the user may not write stays as it is, though the folder would let it be replaced.
  if (exists && ::access(target_.c_str(), W_OK) != 0) Fail(errno);
  if (NameOf(target_).size() > NameLimitOf(FolderOf(target_))) Fail(ENAMETOOLONG);
  // Every name of a file with several links is to see the new picture: the
  // file itself is rewritten, not replaced.
  if (exists && st.st_nlink > 1) {
    if (!OpenInPlace()) Fail(errno);
    return;
  }
  for (int attempt = 0; fd_ < 0; ++attempt) {
    temp_ = TempNameFor(target_);
    // 0666 and the process's umask, as for any new file; an old file's own permissions follow.
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
      const int error = errno;
      temp_.clear();
      // A folder we may not write in, holding a file we may: that file is
      // rewritten where it is.
      if (exists && OpenInPlace()) return;
      Fail(error);
    }
  }
  if (exists) {
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid())
      (void)!::fchown(fd_, st.st_uid, st.st_gid);  // where we may; the permissions matter more
    if (::fchmod(fd_, st.st_mode & 07777) != 0) {
      const int error = errno;
      Abandon();
      Fail(error);
    }
  }
}

bool SafeFile::OpenInPlace() {
  // Read as well as written: the old contents go back when the new ones fail.
  fd_ = ::open(target_.c_str(), O_RDWR | O_CLOEXEC);
  if (fd_ < 0) return false;
  inPlace_ = true;
  return true;
}

SafeFile::~SafeFile() { Abandon(); }

void SafeFile::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

void SafeFile::Fail(int error) const {
  throw std::runtime_error(Tr("Cannot write {1}: {2}", {path_, SystemReason(error)}));
}

void SafeFile::Reserve(uint64_t size) {
  if (direct_ || size == 0) return;
  if (inPlace_) contents_.reserve(size_t(size));
  // The size stays what the writes make it. File systems that cannot reserve
  // room say so; the writes find a full disk then.
  if (::fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) != 0 && errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL)
    Fail(errno);
}

void SafeFile::Write(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  if (inPlace_) {
    contents_.insert(contents_.end(), p, p + size);
    return;
  }
  while (size > 0) {
    const ssize_t n = ::write(fd_, p, std::min<size_t>(size, size_t(1) << 30));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(errno);
    if (n == 0) Fail(ENOSPC);
    p += n;
    size -= size_t(n);
  }
}

void SafeFile::WriteAt(const void* data, size_t size, uint64_t offset) {
  const auto* p = static_cast<const uint8_t*>(data);
  if (inPlace_) {  // one thread at a time here: Seekable() is false
    if (contents_.size() < offset + size) contents_.resize(size_t(offset + size));
    std::memcpy(contents_.data() + offset, p, size);
    return;
  }
  while (size > 0) {
    const ssize_t n = ::pwrite(fd_, p, std::min<size_t>(size, size_t(1) << 30), off_t(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(errno);
    if (n == 0) Fail(ENOSPC);
    p += n;
    size -= size_t(n);
    offset += uint64_t(n);
  }
}

void SafeFile::Commit() {
  if (committed_) return;
  if (inPlace_) {
    CommitInPlace();
    return;
  }
  if (!direct_ && flush_ == Flush::kToDisk && ::fsync(fd_) != 0) Fail(errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail(errno);
  if (!direct_) {
    if (::rename(temp_.c_str(), target_.c_str()) != 0) Fail(errno);
    // The new name itself on the disk too; a folder that cannot be opened or synced is no error.
    const int folder =
        flush_ == Flush::kToDisk ? ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (folder >= 0) {
      ::fsync(folder);
      ::close(folder);
    }
  }
  committed_ = true;
}

void SafeFile::CommitInPlace() {
  std::vector<uint8_t> old;
  if (!ReadWhole(fd_, old)) Fail(errno ? errno : EIO);
  const bool toDisk = flush_ == Flush::kToDisk;
  const int error = WriteWhole(fd_, contents_, toDisk);
  if (error != 0) {
    const int undoError = WriteWhole(fd_, old, toDisk);
    if (undoError != 0)
      throw std::runtime_error(
          Tr("Cannot write {1}: {2}; its old contents could not be put back either ({3}): the file is damaged",
             {path_, SystemReason(error), SystemReason(undoError)}));
    Fail(error);
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail(errno);
  committed_ = true;
}

void WriteWholeFile(const std::string& path, const void* bytes, size_t size, Flush flush) {
  SafeFile file(path, flush);
  file.Reserve(size);
  file.Write(bytes, size);
  file.Commit();
}

}  // namespace formats
