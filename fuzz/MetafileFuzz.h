#pragma once
// Feeds arbitrary bytes to the metafile reader and plays what it accepts of
// one kind onto a small picture: it must refuse them with a
// std::runtime_error or draw them, never crash, hang or read outside the input.
#include <QByteArray>
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "formats/metafile/Metafile.h"
#include "fuzz/FuzzLimits.h"

// Fontconfig keeps what it learns about each face name the inputs ask for.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

// Text needs a GUI application; offscreen is enough.
inline void StartFuzzApplication() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "fuzz_metafile";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
}

inline int FuzzMetafile(const uint8_t* data, size_t size, Metafile::Kind kind) {
  try {
    const Metafile m = Metafile::FromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (m.GetKind() != kind) return 0;
    Bitmap picture(64, 48);
    Canvas canvas(picture);
    m.Play(canvas, picture.Bounds());
    // As opening draws it when no size is chosen, with the real limits.
    if (RealLimits())
      (void)RenderMetafile(m);
    else
      (void)RenderMetafile(m, 8, 6);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
