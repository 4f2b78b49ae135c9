// korvelin-convert: scaling the picture to a new size, as "Сжать/Растянуть"
// of the size dialog does (halftone stretching).
#include <stdexcept>
#include <string>

#include "tools/convert/ConvertRegistry.h"
#include "view/engine/PictureSize.h"

namespace convert {
namespace {

void Scale(Bitmap& picture, const std::string& value, const Options&) {
  const size_t x = value.find_first_of("xX");
  auto side = [&](const std::string& s) {
    // Nine digits at most keep stoi inside the range of int, as 999999999 still fits.
    if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos)
      throw std::runtime_error("option --scale needs WIDTHxHEIGHT, e.g. 3000x2000, not \"" + value + "\"");
    return std::stoi(s);
  };
  // Empty text makes side throw its usual message, so the lines below can count on x being a real
  // position. In "10x20x30" the second side is "20x30", refused for its letter.
  if (x == std::string::npos) side("");
  const int w = side(value.substr(0, x)), h = side(value.substr(x + 1));
  // Checked before stretching, so a refused size never reaches StretchedPicture.
  if (!PictureSizeAllowed(w, h)) throw std::runtime_error(PictureSizeRefusal(w, h).toStdString());
  picture = StretchedPicture(picture, w, h);
}

const Registration scaleOption(
    OptionInfo{"--scale", true, "WIDTHxHEIGHT: stretch the picture to that size, averaging (halftone)"});
const Registration scaleOperation(Operation{"--scale", Scale});

}  // namespace
}  // namespace convert
