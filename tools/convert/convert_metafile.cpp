#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "formats/metafile/Metafile.h"
#include "tools/convert/ConvertRegistry.h"

namespace convert {
namespace {

// "WxH" -> width and height; anything else is refused.
QSize ParseSize(const std::string& v) {
  const size_t x = v.find_first_of("xX");
  auto whole = [&](const std::string& s) {
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos)
      throw std::runtime_error("option --size needs WIDTHxHEIGHT, e.g. 640x480, not \"" + v + "\"");
    return std::stoi(s);
  };
  if (x == std::string::npos) whole("");
  const int w = whole(v.substr(0, x)), h = whole(v.substr(x + 1));
  if (w < 1 || h < 1) throw std::runtime_error("option --size needs a width and a height of at least 1");
  return QSize(w, h);
}

// Text needs a GUI application for its fonts; the tool runs without a display.
void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "korvelin-convert";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
}

Bitmap ReadMetafile(const std::string& path, const Options& options) {
  QSize size;
  if (auto it = options.find("--size"); it != options.end()) size = ParseSize(it->second);
  const Metafile m = Metafile::FromFile(path);
  EnsureGuiApplication();
  // As opening does: drawn at five times the size, then reduced by halftone averaging.
  std::string note;
  Bitmap picture = RenderMetafile(m, size.width(), size.height(), &note);
  if (!note.empty()) std::fprintf(stderr, "korvelin-convert: %s\n", note.c_str());
  return picture;
}

const Registration metafileReader(Reader{{".wmf", ".emf"}, ReadMetafile});
const Registration sizeOption(
    OptionInfo{"--size", true, "WIDTHxHEIGHT a metafile is rendered at (default: its natural size at 96 dpi)"});

}  // namespace
}  // namespace convert
