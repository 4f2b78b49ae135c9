#include <stdexcept>

#include "fileio/engine/SavePicture.h"
#include "formats/bmp/BmpFile.h"
#include "tools/convert/ConvertRegistry.h"

namespace convert {
namespace {

const Registration bmpReader(Reader{{".bmp"}, [](const std::string& path, const Options&) { return ReadBmpFile(path); }});
const Registration bmpWriter(
    Writer{{".bmp"}, [](const Bitmap& picture, const std::string& path, const Options&) {
      fileio::WritePicture(picture, path, fileio::SaveFormat::bmp, fileio::SaveSettings{});
    }});

const Registration bitsOption(OptionInfo{"--bits", true, "4, 8 or 24: convert to that pixel format (nearest palette colour)"});
const Registration bitsOperation(Operation{"--bits", [](Bitmap& picture, const std::string&, const Options& options) {
                                             const int bits = IntOption(options, "--bits", 24);
                                             if (bits != 4 && bits != 8 && bits != 24)
                                               throw std::runtime_error("option --bits takes 4, 8 or 24, not " +
                                                                        std::to_string(bits));
                                             picture.SetFormat(PixelFormat(bits));
                                           }});

}  // namespace
}  // namespace convert
