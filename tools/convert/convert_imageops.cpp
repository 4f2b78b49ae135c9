// The image operations as steps between reading and writing, in this order:
// --mirror, --flip, --turn, --rotate, --skew, the colour corrections,
// --invert, --replace, --smooth.
#include <stdexcept>

#include "imageops/engine/ColourCorrection.h"
#include "imageops/engine/ColourOps.h"
#include "imageops/engine/Rotate.h"
#include "imageops/engine/Skew.h"
#include "imageops/engine/Transform.h"
#include "tools/convert/ConvertRegistry.h"

namespace convert {
namespace {

// Reads RRGGBB as one hexadecimal number and splits it into bytes: FF8000 becomes 255, 128, 0.
// stoul stops at the first character it can't use and reports the place, so "12G456" leaves used
// at 2 and fails the comparison with the length.
Colour ParseColour(const std::string& option, const std::string& text) {
  size_t used = 0;
  unsigned long rgb = 0;
  try {
    rgb = std::stoul(text, &used, 16);
  } catch (const std::exception&) {
    // Text that doesn't start as a number makes stoul throw, and a used of 0 then fails the check
    // below. For empty text 0 does equal the length, which is why the length of 6 is tested as
    // well.
    used = 0;
  }
  if (used != text.size() || text.size() != 6)
    throw std::runtime_error("option " + option + " needs a colour RRGGBB, not \"" + text + "\"");
  return RGB(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

// Both ends of the range are allowed. A missing option reads as 0, but the callers here either run
// because their option was given or pass a map they have just filled.
int InRange(const Options& options, const std::string& name, int low, int high) {
  const int v = IntOption(options, name, 0);
  if (v < low || v > high)
    throw std::runtime_error("option " + name + " takes " + std::to_string(low) + " ... " + std::to_string(high) +
                             ", not " + std::to_string(v));
  return v;
}

// Does the work of all four colour corrections. The picture is taken to 24 bits, corrected, and
// put back in the format it came in, so an 8-bit picture is still 8-bit for the steps that follow.
void Correct(Bitmap& picture, const Options& options, const std::string& name, imageops::CorrectionMode mode) {
  imageops::Correction k;
  k.mode = mode;
  k.position = InRange(options, name, 0, 60);
  // --fill has no operation of its own and is read only here. It is parsed for every mode, so a
  // malformed colour stops --brightness as well as --colourize.
  if (auto it = options.find("--fill"); it != options.end()) k.fill = ParseColour("--fill", it->second);
  const PixelFormat format = picture.Format();
  picture.SetFormat(PixelFormat::pf24bit);
  // ApplyCorrection reads one bitmap and writes the other. Copying after SetFormat gives both the
  // same 24-bit format.
  const Bitmap source = picture;
  imageops::ApplyCorrection(source, picture, k);
  picture.SetFormat(format);
}

// Tells the command line parser which names exist and whether a value follows. An option does its
// work only through an entry in operations below or through code that looks it up, as Correct does
// with --fill.
const Registration options[] = {
    Registration(OptionInfo{"--mirror", false, "mirror left to right"}),
    Registration(OptionInfo{"--flip", false, "mirror top to bottom"}),
    Registration(OptionInfo{"--turn", true, "cw or ccw: a quarter turn"}),
    Registration(OptionInfo{"--rotate", true, "DEG, -360 ... 360: rotate (degrees / 57 radians, white corners)"}),
    Registration(OptionInfo{"--skew", true, "H,V, each -45 ... 45 degrees: skew rows, then columns"}),
    Registration(OptionInfo{"--brightness", true, "0 ... 60 (30 unchanged): brightness"}),
    Registration(OptionInfo{"--saturation", true, "0 ... 60 (30 unchanged): colour saturation"}),
    Registration(OptionInfo{"--contrast", true, "0 ... 60 (30 unchanged): contrast"}),
    Registration(OptionInfo{"--colourize", true, "0 ... 60 (30 unchanged): tint toward --fill"}),
    Registration(OptionInfo{"--fill", true, "RRGGBB: the colour of --colourize (white)"}),
    Registration(OptionInfo{"--invert", false, "invert every colour"}),
    Registration(OptionInfo{"--replace", true, "RRGGBB,RRGGBB: set every pixel of exactly the first colour to the second"}),
    Registration(OptionInfo{"--smooth", false, "smooth with the 3 x 3 kernel 1 2 1 / 2 5 2 / 1 2 1"}),
};

// The order of this array is the order of the steps, since its elements are constructed, and so
// registered, from first to last. "--smooth --mirror" on the command line still mirrors first, and
// moving an entry changes results. The place of steps registered by other files, such as --bits,
// is not settled here.
const Registration operations[] = {
    Registration(Operation{"--mirror", [](Bitmap& b, const std::string&, const Options&) { b = imageops::MirroredLeftRight(b); }}),
    Registration(Operation{"--flip", [](Bitmap& b, const std::string&, const Options&) { b = imageops::MirroredTopBottom(b); }}),
    Registration(Operation{"--turn",
                           [](Bitmap& b, const std::string& v, const Options&) {
                             if (v != "cw" && v != "ccw") throw std::runtime_error("option --turn takes cw or ccw, not \"" + v + "\"");
                             // Only the two words get this far, so anything that isn't cw is ccw.
                             b = imageops::QuarterTurned(b, v == "cw");
                           }}),
    Registration(Operation{"--rotate",
                           [](Bitmap& b, const std::string&, const Options& o) {
                             b = imageops::Rotated(b, InRange(o, "--rotate", -360, 360));
                           }}),
    Registration(Operation{"--skew",
                           [](Bitmap& b, const std::string& v, const Options&) {
                             const size_t comma = v.find(',');
                             if (comma == std::string::npos) throw std::runtime_error("option --skew needs H,V, not \"" + v + "\"");
                             // The halves get made-up option names so that InRange can check them
                             // and its message can say which one is wrong: "10,50" is refused with
                             // "option --skew V takes -45 ... 45, not 50". A second comma stays in
                             // the V part and fails there as not a whole number.
                             const Options parts{{"--skew H", v.substr(0, comma)}, {"--skew V", v.substr(comma + 1)}};
                             b = imageops::Skewed(b, InRange(parts, "--skew H", -45, 45), InRange(parts, "--skew V", -45, 45));
                           }}),
    Registration(Operation{"--brightness",
                           [](Bitmap& b, const std::string&, const Options& o) {
                             Correct(b, o, "--brightness", imageops::CorrectionMode::Brightness);
                           }}),
    Registration(Operation{"--saturation",
                           [](Bitmap& b, const std::string&, const Options& o) {
                             Correct(b, o, "--saturation", imageops::CorrectionMode::Saturation);
                           }}),
    Registration(Operation{"--contrast",
                           [](Bitmap& b, const std::string&, const Options& o) {
                             Correct(b, o, "--contrast", imageops::CorrectionMode::Contrast);
                           }}),
    Registration(Operation{"--colourize",
                           [](Bitmap& b, const std::string&, const Options& o) {
                             Correct(b, o, "--colourize", imageops::CorrectionMode::Colourize);
                           }}),
    Registration(Operation{"--invert", [](Bitmap& b, const std::string&, const Options&) { imageops::Invert(b); }}),
    Registration(Operation{"--replace",
                           [](Bitmap& b, const std::string& v, const Options&) {
                             const size_t comma = v.find(',');
                             if (comma == std::string::npos) throw std::runtime_error("option --replace needs RRGGBB,RRGGBB, not \"" + v + "\"");
                             // Works at 24 bits and restores the former format, as Correct does.
                             // The colours are parsed after the switch, but a throw there ends the
                             // run before the writer is called. With nothing after the comma the
                             // second colour is empty, which ParseColour refuses.
                             const PixelFormat format = b.Format();
                             b.SetFormat(PixelFormat::pf24bit);
                             imageops::ReplaceColour(b, ParseColour("--replace", v.substr(0, comma)),
                                                     ParseColour("--replace", v.substr(comma + 1)));
                             b.SetFormat(format);
                           }}),
    Registration(Operation{"--smooth", [](Bitmap& b, const std::string&, const Options&) { b = imageops::Smoothed(b); }}),
};

}  // namespace
}  // namespace convert
