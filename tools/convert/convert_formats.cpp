// korvelin-convert: JPEG reading and writing, GIF reading, icons from icon
// files, cursors and programs.
#include <iostream>
#include <stdexcept>

#include "fileio/engine/SavePicture.h"
#include "formats/GifRead.h"
#include "formats/Icon.h"
#include "formats/Jpeg.h"
#include "formats/ProgramIcons.h"
#include "picture/Canvas.h"
#include "tools/convert/ConvertTable.h"

namespace convert {
namespace {

// Rejects sizes outside 1 to 1024 before OverWhite creates a square bitmap of that side.
int IconSize(const Options& options) {
  const int size = IntOption(options, "--icon-size", 32);
  if (size < 1 || size > 1024) throw std::runtime_error("--icon-size must be from 1 to 1024");
  return size;
}

// The icon is drawn at size x size from the top left corner, so it spans the whole bitmap; the
// white brush gives the ground behind its transparent parts.
Bitmap OverWhite(const formats::Icon& icon, int size) {
  Bitmap picture(size, size);
  const Brush white = Brush::Solid(0xFFFFFF);
  formats::DrawIconEx(picture, 0, 0, icon, size, size, &white);
  return picture;
}

}  // namespace

Part PictureFormatsPart() {
  Part p;
  p.readers.push_back(
      {{".jpg", ".jpeg"}, [](const std::string& path, const Options&) { return formats::ReadJpegFile(path); }});
  // A Reader returns one Bitmap, so the GIF is rendered into a single picture here. 0xFFFFFF is
  // white whichever end red is packed at.
  p.readers.push_back(
      {{".gif"}, [](const std::string& path, const Options&) { return formats::ReadGifFile(path).Render(0xFFFFFF); }});
  p.readers.push_back({{".ico"}, [](const std::string& path, const Options& options) {
                         return OverWhite(formats::ReadIconFile(path), IconSize(options));
                       }});
  // These types take --icon-index to pick one icon, 0 when it is absent; the .ico reader above
  // does not look at that option.
  p.readers.push_back(
      {{".exe", ".dll", ".cpl", ".scr", ".cur", ".ani"}, [](const std::string& path, const Options& options) {
         const int index = IntOption(options, "--icon-index", 0);
         return OverWhite(formats::ExtractIcon(path, index), IconSize(options));
       }});
  p.writers.push_back({{".jpg", ".jpeg"}, [](const Bitmap& picture, const std::string& path, const Options& options) {
                         fileio::SaveSettings settings;
                         // The option is parsed only now, after reading and all steps, so text
                         // that is no number is reported late, but before WritePicture is called.
                         settings.jpegQuality = IntOption(options, "--quality", formats::kJpegDefaultQuality);
                         fileio::WritePicture(picture, path, fileio::SaveFormat::jpeg, settings);
                       }});
  p.options.push_back({"--quality", true, "JPEG quality, 40 to 100 (default 70)"});
  p.options.push_back({"--icon-index", true, "which icon of a program or cursor file (default 0)"});
  p.options.push_back({"--icon-size", true, "the size icons are drawn at, over white (default 32)"});
  // Run passes the arguments after the flag, so "--icon-count a.ico" arrives as one element. The 0
  // becomes the exit code.
  p.commands.push_back(
      {"--icon-count", "FILE: print the number of icons the file holds", [](const std::vector<std::string>& args) {
         if (args.size() != 1) throw std::runtime_error("--icon-count needs one FILE");
         std::cout << formats::CountIcons(args[0]) << "\n";
         return 0;
       }});
  return p;
}

}  // namespace convert
