/*
 * Opens a picture file once, checks through the descriptor what was really opened, and then reads
 * by position. A constructor that throws runs no destructor, so the checks that fail after the
 * open close fd_ themselves before throwing.
 */
#include "formats/files/InputFile.h"
#include "formats/files/Messages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace formats {

InputFile::InputFile(const std::string& path) : path_(path) {
  // Without O_NONBLOCK opening a pipe waits for a writer, for ever.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd_ < 0) throw std::runtime_error(Tr("Cannot open file {1}: {2}", {path, SystemReason(errno)}));
  struct stat st;
  if (::fstat(fd_, &st) != 0) {
    // close may set errno as well, so the reason fstat gave is kept before it.
    const int error = errno;
    ::close(fd_);
    throw std::runtime_error(Tr("Cannot read file {1}: {2}", {path, SystemReason(error)}));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd_);
    throw std::runtime_error(Tr(S_ISDIR(st.st_mode)    ? "Cannot read {1}: it is not a picture file but a folder"
                                : S_ISFIFO(st.st_mode) ? "Cannot read {1}: it is not a picture file but a pipe"
                                                       : "Cannot read {1}: it is not a picture file but a device",
                                {path}));
  }
  size_ = uint64_t(st.st_size);
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

size_t InputFile::ReadAll(uint8_t* buffer, size_t size) const {
  size_t done = 0;
  while (done < size) {
    // pread may give fewer bytes than asked. `done` is both the count so far and the next offset:
    // with 100 bytes wanted and 60 read, the next call asks for 40 at offset 60.
    const ssize_t n = ::pread(fd_, buffer + done, size - done, off_t(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(Tr("Cannot read file {1}: {2}", {path_, SystemReason(errno)}));
    }
    if (n == 0) break;
    done += size_t(n);
  }
  return done;
}

NotEnoughMemory::NotEnoughMemory(uint64_t width, uint64_t height)
    : std::runtime_error(
          Tr("Not enough memory for a {1} x {2} picture", {std::to_string(width), std::to_string(height)})) {}

}  // namespace formats
