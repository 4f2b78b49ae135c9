#include "formats/files/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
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

// A name no other writer uses at the same time: the process, a count and a
// random part (another process of ours may have left a file behind).
std::string TempNameFor(const std::string& target) {
  static std::atomic<unsigned> count{0};
  thread_local std::mt19937 random{std::random_device{}()};
  const std::string folder = FolderOf(target);
  return (folder == "/" ? "" : folder) + "/." + NameOf(target) + "." + std::to_string(::getpid()) + "-" +
         std::to_string(count++) + "-" + std::to_string(random() % 1000000) + ".part";
}

}  // namespace

SafeFile::SafeFile(const std::string& path, Flush flush) : path_(path), target_(path), flush_(flush) {
  if (path.empty()) Fail(ENOENT);
  struct stat st;
  bool exists = ::lstat(path.c_str(), &st) == 0;
  if (exists && S_ISLNK(st.st_mode)) {
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (real) target_ = real.get();
    exists = ::stat(target_.c_str(), &st) == 0;
  }
  if (exists && S_ISDIR(st.st_mode)) Fail(EISDIR);
  if (exists && !S_ISREG(st.st_mode)) {
    direct_ = true;
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) Fail(errno);
    return;
  }
  // A file the user may not write stays as it is, though the folder would let it be replaced.
  if (exists && ::access(target_.c_str(), W_OK) != 0) Fail(errno);
  for (int attempt = 0; fd_ < 0; ++attempt) {
    temp_ = TempNameFor(target_);
    // 0666 and the process's umask, as for any new file; an old file's own permissions follow.
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
      const int error = errno;
      temp_.clear();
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
  // The size stays what the writes make it. File systems that cannot reserve
  // room say so; the writes find a full disk then.
  if (::fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) != 0 && errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL)
    Fail(errno);
}

void SafeFile::Write(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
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

void WriteWholeFile(const std::string& path, const void* bytes, size_t size, Flush flush) {
  SafeFile file(path, flush);
  file.Reserve(size);
  file.Write(bytes, size);
  file.Commit();
}

}  // namespace formats
