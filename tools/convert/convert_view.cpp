// korvelin-convert: scaling the picture to a new size, as "Сжать/Растянуть"
// of the size dialog does (halftone stretching).
#include <stdexcept>
#include <string>

#include "tools/convert/ConvertTable.h"
#include "view/engine/PictureSize.h"

namespace convert {
namespace {

void Scale(Bitmap& picture, const std::string& value, const Options&) {
  const WidthHeight size = ParseWidthHeight("--scale", value, "3000x2000");
  if (!PictureSizeAllowed(size.width, size.height))
    throw std::runtime_error(PictureSizeRefusal(size.width, size.height).toStdString());
  picture = StretchedPicture(picture, size.width, size.height);
}

}  // namespace

Part ScalePart() {
  Part p;
  p.options.push_back({"--scale", true, "WIDTHxHEIGHT: stretch the picture to that size, averaging (halftone)"});
  p.operations.push_back({"--scale", Scale});
  return p;
}

}  // namespace convert
