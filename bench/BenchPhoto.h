#pragma once
// The photograph the benchmarks and the side-by-side scripts share: the
// packaged wallpaper Kleiber_by_Lukas_Baubkus.jpg (about 20 megapixels,
// Debian package lomiri-wallpapers-20.04, installed by scripts/install-deps),
// or the picture named by KV_PHOTO (BMP or JPEG).
#include <cstdlib>
#include <exception>
#include <string>

#include "formats/Jpeg.h"
#include "formats/bmp/BmpFile.h"

inline const char* kPackagedPhoto = "/usr/share/backgrounds/Kleiber_by_Lukas_Baubkus.jpg";

// Null when the photograph cannot be read.
inline const Bitmap* BenchPhoto() {
  static const Bitmap* photo = []() -> const Bitmap* {
    const char* env = std::getenv("KV_PHOTO");
    const std::string path = env && *env ? env : kPackagedPhoto;
    try {
      const bool bmp = path.size() > 4 && (path.compare(path.size() - 4, 4, ".bmp") == 0 ||
                                           path.compare(path.size() - 4, 4, ".BMP") == 0);
      return new Bitmap(bmp ? ReadBmpFile(path) : formats::ReadJpegFile(path));
    } catch (const std::exception&) {
      return nullptr;
    }
  }();
  return photo;
}
