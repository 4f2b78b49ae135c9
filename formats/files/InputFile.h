#pragma once
// Opening a file to read it whole, as the picture readers do.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace formats {

// A picture file opened for reading. Only a regular file is read: a pipe, a
// device or a link to one is refused at once, without waiting for a writer
// and without reading a byte, and a folder likewise. std::runtime_error
// naming the file otherwise.
class InputFile {
 public:
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  int Descriptor() const { return fd_; }
  // The size the file had when it was opened.
  uint64_t Size() const { return size_; }
  const std::string& Path() const { return path_; }
  // Reads at most `size` bytes from the start into `buffer`; gives what it
  // read (less when the file has shrunk since it was opened).
  size_t ReadAll(uint8_t* buffer, size_t size) const;

 private:
  std::string path_;
  int fd_ = -1;
  uint64_t size_ = 0;
};

// A reader that cannot get the memory of the picture a file holds says so
// with this; it is no damage of the file.
class NotEnoughMemory : public std::runtime_error {
 public:
  NotEnoughMemory(uint64_t width, uint64_t height);
  // For memory of another kind than the picture's own, said in `message`.
  explicit NotEnoughMemory(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace formats
