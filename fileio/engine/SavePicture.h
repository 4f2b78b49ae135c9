#pragma once
// Writing the picture (or the floating selection) as a file: which file a
// name from the save dialog comes to, in which format, and the one routine
// that writes it with the settings of the command.
#include <QString>
#include <string>

#include "formats/Jpeg.h"
#include "gif/GifPicture.h"
#include "picture/Bitmap.h"

namespace fileio {

enum class SaveFormat {
  bmp,
  jpeg,
  gif,
  toolkit,  // PNG, TIFF, WebP, ...: the toolkit's writers, as the export writes them
};

// What JPEG and GIF files are written with.
struct SaveSettings {
  int jpegQuality = formats::kJpegDefaultQuality;
  int gifReductionBits = 8;  // 2^bits colours
  TDitherMode gifDitherMode = dmFloydSteinberg;
  bool gifRefinedPalette = false;
};
// The GIF writer's options for the settings: the colours always quantized.
TGifOptions GifOptionsOf(const SaveSettings& settings);

// The format of the save dialog's filter: 1 "BMP", 2 "JPEG", 3 "GIF" (any other is BMP).
SaveFormat SaveFormatOfFilter(int filterIndex);
// The format the name's extension names among those we write, compared in
// small letters: .bmp, .jpg and .jpeg, .gif, then the toolkit's writers.
// False when we write no such format.
bool SaveFormatOfName(const QString& path, SaveFormat* format);

struct SaveTarget {
  QString path;  // the file written, whose extension says what it holds
  SaveFormat format;
};
// The file a name chosen in the save dialog comes to. An extension typed by
// the user that names a format we write is kept, and that format is
// written; any other name (also one the dialog gave its default extension,
// `extensionAdded`) gets the extension of the filter's format.
SaveTarget SaveTargetFor(const QString& chosen, bool extensionAdded, SaveFormat filterFormat);

// Writes the picture to `path` in the format, whole or not at all; a
// failure raises std::runtime_error with the writer's reason.
void WritePicture(const Bitmap& picture, const std::string& path, SaveFormat format, const SaveSettings& settings);
inline void WritePicture(const Bitmap& picture, const SaveTarget& target, const SaveSettings& settings) {
  WritePicture(picture, target.path.toStdString(), target.format, settings);
}

}  // namespace fileio
