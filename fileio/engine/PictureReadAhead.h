#pragma once
// The picture named on the command line, read and decoded on a thread of
// its own while the window is being built: its file, its pixels' memory and
// its decoding then cost the start-up nothing but the wait for what is left
// of them. The window opens it as any other file, taking the decoded picture
// in place of reading the file again.
#include <QString>
#include <optional>
#include <string>
#include <thread>

#include "picture/Bitmap.h"

namespace fileio {

class PictureReadAhead {
 public:
  // Starts reading `path` when it names a BMP, JPEG or GIF file (by its
  // extension); for any other file it does nothing. `path` as the window
  // opens it: absolute.
  explicit PictureReadAhead(const QString& path);
  ~PictureReadAhead();
  PictureReadAhead(const PictureReadAhead&) = delete;
  PictureReadAhead& operator=(const PictureReadAhead&) = delete;

  // The first opening asks once, with the file it opens, and waits for the
  // thread. The decoded picture when that is the file read ahead and it
  // was read without fault; nothing otherwise, and the opening reads the
  // file itself (a file that cannot be read then gives its message there,
  // in the words of the window). The picture read ahead is let go either
  // way: a later opening of the same file reads it as it is then.
  std::optional<Bitmap> Take(const std::string& path);

 private:
  void Wait();

  std::string path_;
  std::optional<Bitmap> picture_;
  bool asked_ = false;
  std::thread thread_;
};

}  // namespace fileio
