/*
 * Reads and writes .bmp files and makes --bits a step that changes the pixel format in the middle
 * of a run, so the next step starts from the converted picture.
 */
#include <stdexcept>

#include "fileio/engine/SavePicture.h"
#include "formats/bmp/BmpFile.h"
#include "tools/convert/ConvertTable.h"

namespace convert {

Part BmpPart() {
  Part p;
  p.readers.push_back({{".bmp"}, [](const std::string& path, const Options&) { return ReadBmpFile(path); }});
  p.writers.push_back(
      {{".bmp"}, [](const Bitmap& picture, const std::string& path, const Options&) {
         fileio::WritePicture(picture, path, fileio::SaveFormat::bmp, fileio::SaveSettings{});
       }});
  p.options.push_back({"--bits", true,
                       "4, 8 or 24: convert to that pixel format (nearest palette colour) where it stands; "
                       "the file is written in it even when later steps work in 24 bits"});
  p.operations.push_back({"--bits", [](Bitmap& picture, const std::string&, const Options& options) {
                            const int bits = IntOption(options, "--bits", 24);
                            // The number is cast straight to PixelFormat, so other values must
                            // stop here. Run in main.cpp casts --bits again after the steps
                            // without a check and relies on this one.
                            if (bits != 4 && bits != 8 && bits != 24)
                              throw std::runtime_error("option --bits takes 4, 8 or 24, not " + std::to_string(bits));
                            picture.SetFormat(PixelFormat(bits));
                          }});
  return p;
}

}  // namespace convert
