// korvelin-convert: GIF output with a colour count and a dithering method.
#include <stdexcept>
#include <string>

#include "fileio/engine/SavePicture.h"
#include "tools/convert/ConvertTable.h"

namespace {

// Turns the colour count into its power of two, tried from 3 to 8: 64 gives 6, and 256, the
// default, gives 8. A count such as 4 or 100 matches none of them and throws.
int ReductionBits(const convert::Options& options) {
  const int colours = convert::IntOption(options, "--colours", 256);
  for (int bits = 3; bits <= 8; ++bits)
    if (colours == (1 << bits)) return bits;
  throw std::runtime_error("--colours must be 8, 16, 32, 64, 128 or 256, not " + std::to_string(colours));
}

// Names are compared exactly, so "Floyd" is refused; a missing option means Floyd-Steinberg.
TDitherMode DitherMode(const convert::Options& options) {
  auto it = options.find("--dither");
  if (it == options.end()) return dmFloydSteinberg;
  const std::string& v = it->second;
  if (v == "nearest") return dmNearest;
  if (v == "floyd") return dmFloydSteinberg;
  if (v == "stucki") return dmStucki;
  if (v == "sierra") return dmSierra;
  if (v == "burkes") return dmBurkes;
  throw std::runtime_error("--dither must be nearest, floyd, stucki, sierra or burkes, not \"" + v + "\"");
}

// The end() test stands first, so it->second is read only when the option was given.
bool RefinedPalette(const convert::Options& options) {
  auto it = options.find("--palette");
  if (it == options.end() || it->second == "octree") return false;
  if (it->second == "refined") return true;
  throw std::runtime_error("--palette must be octree or refined, not \"" + it->second + "\"");
}

}  // namespace

// The helpers above sit in an unnamed namespace outside convert, hence their convert:: prefixes;
// in this body the qualified function name already brings Options and Part into scope.
convert::Part convert::GifPart() {
  Part p;
  p.writers.push_back({{".gif"}, [](const Bitmap& picture, const std::string& path, const Options& options) {
                         fileio::SaveSettings settings;
                         // All three settings are checked before WritePicture runs, so a bad value
                         // ends the conversion before the output is written.
                         settings.gifReductionBits = ReductionBits(options);
                         settings.gifDitherMode = DitherMode(options);
                         settings.gifRefinedPalette = RefinedPalette(options);
                         fileio::WritePicture(picture, path, fileio::SaveFormat::gif, settings);
                       }});
  p.options.push_back({"--colours", true, "GIF colour count: 8, 16, 32, 64, 128 or 256 (default 256)"});
  p.options.push_back({"--dither", true, "GIF dithering: nearest, floyd, stucki, sierra or burkes (default floyd)"});
  p.options.push_back(
      {"--palette", true,
       "GIF palette: octree (as the editor makes it) or refined (k-means passes after it; slower, closer colours)"});
  return p;
}
