#pragma once
// Writing a file whole or not at all.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace formats {

// How far a finished file is pushed before it takes the target's place.
enum class Flush {
  kToDisk,    // onto the disk itself: a file the user keeps
  kToSystem,  // to the system only: a file the program needs only while it runs (an undo snapshot)
};

// A file written so that the previous one stays as it was until the new one
// is complete. The contents go to a new file in the target's folder (the
// same file system); Commit() flushes it to the disk and renames it over the
// target, whose permissions it keeps. Until then, and whenever anything
// fails, the target is untouched and the new file is removed.
//
// A file the program makes for itself (Flush::kToSystem) is not waited for
// to reach the disk; it is still renamed into place only when complete.
//
// Where no new file can be made beside the target (a folder the user may
// not write in) but the target itself may be written, and for a file with
// several names (hard links), the new contents are kept in memory and
// written over the file itself at Commit(); when that fails half-way the
// old contents are written back.
//
// Every failure throws std::runtime_error "Cannot write <path>: <the system's
// reason>" (e.g. "No space left on device", "Permission denied"). A link is
// followed: the file it names is replaced and the link kept; a link to a
// file not there yet makes that file. A target that is a device or a pipe is
// written directly, as it is.
class SafeFile {
 public:
  explicit SafeFile(const std::string& path, Flush flush = Flush::kToDisk);
  ~SafeFile();
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  // Reserves room for `size` bytes at once, so that a full disk or a file
  // size limit is found before the contents are made.
  void Reserve(uint64_t size);
  // Appends the bytes.
  void Write(const void* data, size_t size);
  // Writes the bytes at `offset`; several threads may write parts of their own.
  // Only where Seekable().
  void WriteAt(const void* data, size_t size, uint64_t offset);
  bool Seekable() const { return !direct_ && !inPlace_; }
  // Puts the new contents in the target's place.
  void Commit();

  const std::string& Path() const { return path_; }

 private:
  [[noreturn]] void Fail(int error) const;
  void Abandon();  // closes and removes the new file
  bool OpenInPlace();  // false (errno set) when the target cannot be rewritten
  void CommitInPlace();

  std::string path_;    // as the caller named it, for messages
  std::string target_;  // the file replaced
  std::string temp_;    // the new file beside it; empty when writing directly
  int fd_ = -1;
  Flush flush_;
  bool direct_ = false;
  bool inPlace_ = false;
  std::vector<uint8_t> contents_;  // the new file, while it is to be written in place
  bool committed_ = false;
};

// The whole of `bytes` as the file `path`, through a SafeFile.
void WriteWholeFile(const std::string& path, const void* bytes, size_t size, Flush flush = Flush::kToDisk);
inline void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes, Flush flush = Flush::kToDisk) {
  WriteWholeFile(path, bytes.data(), bytes.size(), flush);
}

}  // namespace formats
