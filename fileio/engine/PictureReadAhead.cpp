#include "fileio/engine/PictureReadAhead.h"

#include <exception>
#include <system_error>

#include "fileio/engine/OpenPicture.h"

namespace fileio {

PictureReadAhead::PictureReadAhead(const QString& path) {
  const OpenKind kind = KindOfPath(path);
  if (kind != OpenKind::bmp && kind != OpenKind::jpeg && kind != OpenKind::gif) return;
  path_ = path.toStdString();
  try {
    thread_ = std::thread([this, kind] {
      try {
        picture_ = ReadPictureFile(kind, path_);
      } catch (...) {
        // The opening reads the file again and shows why it cannot.
      }
    });
  } catch (const std::system_error&) {
    path_.clear();  // no thread to be had: the opening reads the file
  }
}

PictureReadAhead::~PictureReadAhead() { Wait(); }

void PictureReadAhead::Wait() {
  if (thread_.joinable()) thread_.join();
}

std::optional<Bitmap> PictureReadAhead::Take(const std::string& path) {
  if (asked_) return std::nullopt;
  asked_ = true;
  Wait();
  std::optional<Bitmap> picture = std::move(picture_);
  picture_.reset();
  if (path != path_) return std::nullopt;
  return picture;
}

}  // namespace fileio
