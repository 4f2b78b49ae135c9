#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "formats/metafile/Metafile.h"
#include "tools/convert/ConvertTable.h"

namespace convert {
namespace {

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
  WidthHeight size;
  if (auto it = options.find("--size"); it != options.end()) size = ParseWidthHeight("--size", it->second, "640x480");
  const Metafile m = Metafile::FromFile(path);
  EnsureGuiApplication();
  // As opening does: drawn at five times the size, then reduced by halftone averaging.
  std::string note;
  Bitmap picture = RenderMetafile(m, size.width, size.height, &note);
  if (!note.empty()) std::fprintf(stderr, "korvelin-convert: %s\n", note.c_str());
  return picture;
}

}  // namespace

Part MetafilePart() {
  Part p;
  p.readers.push_back({{".wmf", ".emf"}, ReadMetafile});
  p.options.push_back({"--size", true, "WIDTHxHEIGHT a metafile is rendered at (default: its natural size at 96 dpi)"});
  return p;
}

}  // namespace convert
