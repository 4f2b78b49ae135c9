// The image operations as steps between reading and writing, each applied
// where its option stands among the arguments.
#include <stdexcept>

#include "imageops/engine/ColourCorrection.h"
#include "imageops/engine/ColourOps.h"
#include "imageops/engine/Rotate.h"
#include "imageops/engine/Skew.h"
#include "imageops/engine/Transform.h"
#include "tools/convert/ConvertTable.h"

namespace convert {
namespace {

// Red comes first in the text: "FF8000" gives 0xFF8000, split into 255, 128 and 0. RGB packs the
// parts, so callers need not know how Colour stores them.
Colour ParseColour(const std::string& option, const std::string& text) {
  size_t used = 0;
  unsigned long rgb = 0;
  try {
    rgb = std::stoul(text, &used, 16);
  } catch (const std::exception&) {
    used = 0;
  }
  // stoul stops at the first character it cannot use, so "FF80G0" leaves used at 4 and fails here;
  // the length test keeps out "FFF", which parses whole.
  if (used != text.size() || text.size() != 6)
    throw std::runtime_error("option " + option + " needs a colour RRGGBB, not \"" + text + "\"");
  return RGB(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

// Both bounds are allowed. The name is the key into options and also the name in the message,
// which lets --skew report its two halves separately. The fallback 0 is not reached from the
// steps, as they run only when their option was given.
int InRange(const Options& options, const std::string& name, int low, int high) {
  const int v = IntOption(options, name, 0);
  if (v < low || v > high)
    throw std::runtime_error("option " + name + " takes " + std::to_string(low) + " ... " + std::to_string(high) +
                             ", not " + std::to_string(v));
  return v;
}

// Shared by the steps that move a 0 to 60 position. The value comes from options rather than a
// parameter, which works because Run stores the step's own value there before each call.
void Correct(Bitmap& picture, const Options& options, const std::string& name, imageops::CorrectionMode mode) {
  imageops::Correction k;
  k.mode = mode;
  k.position = InRange(options, name, 0, 60);
  // --fill is no step of its own, so its place among the arguments does not matter and the last
  // one given counts. It is parsed for each correction, so a malformed colour stops --contrast
  // too.
  if (auto it = options.find("--fill"); it != options.end()) k.fill = ParseColour("--fill", it->second);
  // The correction works in 24 bits and the earlier format comes back afterwards, so a 4-bit
  // picture stays 4-bit. The source copy is taken after the switch, so both bitmaps passed on have
  // the same format.
  const PixelFormat format = picture.Format();
  picture.SetFormat(PixelFormat::pf24bit);
  const Bitmap source = picture;
  imageops::ApplyCorrection(source, picture, k);
  picture.SetFormat(format);
}

}  // namespace

Part ImageOpsPart() {
  Part p;
  // Options and operations are joined only by their name: one without an operation, like --fill,
  // is accepted but adds no step.
  p.options = {
      {"--mirror", false, "mirror left to right"},
      {"--flip", false, "mirror top to bottom"},
      {"--turn", true, "cw or ccw: a quarter turn"},
      {"--rotate", true, "DEG, -360 ... 360: rotate (degrees / 57 radians, white corners)"},
      {"--skew", true, "H,V, each -45 ... 45 degrees: skew rows, then columns"},
      {"--brightness", true, "0 ... 60 (30 unchanged): brightness"},
      {"--saturation", true, "0 ... 60 (30 unchanged): colour saturation"},
      {"--contrast", true, "0 ... 60 (30 unchanged): contrast"},
      {"--colourize", true, "0 ... 60 (30 unchanged): tint toward --fill"},
      {"--fill", true, "RRGGBB: the colour of --colourize (white)"},
      {"--invert", false, "invert every colour"},
      {"--replace", true, "RRGGBB,RRGGBB: set every pixel of exactly the first colour to the second"},
      {"--smooth", false, "smooth with the 3 x 3 kernel 1 2 1 / 2 5 2 / 1 2 1"},
  };
  // The order of this list does not set the order of work; Run follows the command line.
  p.operations = {
      Operation{"--mirror", [](Bitmap& b, const std::string&, const Options&) { b = imageops::MirroredLeftRight(b); }},
      Operation{"--flip", [](Bitmap& b, const std::string&, const Options&) { b = imageops::MirroredTopBottom(b); }},
      Operation{"--turn",
                [](Bitmap& b, const std::string& v, const Options&) {
                  if (v != "cw" && v != "ccw")
                    throw std::runtime_error("option --turn takes cw or ccw, not \"" + v + "\"");
                  b = imageops::QuarterTurned(b, v == "cw");
                }},
      Operation{"--rotate", [](Bitmap& b, const std::string&,
                               const Options& o) { b = imageops::Rotated(b, InRange(o, "--rotate", -360, 360)); }},
      Operation{"--skew",
                [](Bitmap& b, const std::string& v, const Options&) {
                  const size_t comma = v.find(',');
                  if (comma == std::string::npos)
                    throw std::runtime_error("option --skew needs H,V, not \"" + v + "\"");
                  // The halves get keys of their own so InRange can check them: "10,-5" becomes
                  // "--skew H" = 10 and "--skew V" = -5. Only the first comma splits, so "1,2,3"
                  // fails on "2,3".
                  const Options parts{{"--skew H", v.substr(0, comma)}, {"--skew V", v.substr(comma + 1)}};
                  b = imageops::Skewed(b, InRange(parts, "--skew H", -45, 45), InRange(parts, "--skew V", -45, 45));
                }},
      Operation{"--brightness",
                [](Bitmap& b, const std::string&, const Options& o) {
                  Correct(b, o, "--brightness", imageops::CorrectionMode::Brightness);
                }},
      Operation{"--saturation",
                [](Bitmap& b, const std::string&, const Options& o) {
                  Correct(b, o, "--saturation", imageops::CorrectionMode::Saturation);
                }},
      Operation{"--contrast",
                [](Bitmap& b, const std::string&, const Options& o) {
                  Correct(b, o, "--contrast", imageops::CorrectionMode::Contrast);
                }},
      Operation{"--colourize",
                [](Bitmap& b, const std::string&, const Options& o) {
                  Correct(b, o, "--colourize", imageops::CorrectionMode::Colourize);
                }},
      Operation{"--invert", [](Bitmap& b, const std::string&, const Options&) { imageops::Invert(b); }},
      Operation{"--replace",
                [](Bitmap& b, const std::string& v, const Options&) {
                  const size_t comma = v.find(',');
                  if (comma == std::string::npos)
                    throw std::runtime_error("option --replace needs RRGGBB,RRGGBB, not \"" + v + "\"");
                  // In 24 bits the second colour need not be in a palette; going back to 4 or 8
                  // bits fits the pixels to a palette again.
                  const PixelFormat format = b.Format();
                  b.SetFormat(PixelFormat::pf24bit);
                  imageops::ReplaceColour(b, ParseColour("--replace", v.substr(0, comma)),
                                          ParseColour("--replace", v.substr(comma + 1)));
                  b.SetFormat(format);
                }},
      Operation{"--smooth", [](Bitmap& b, const std::string&, const Options&) { b = imageops::Smoothed(b); }},
  };
  return p;
}

}  // namespace convert
