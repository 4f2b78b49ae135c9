/*
 * Decides the name and format of a saved picture and writes it. The dialog's filter gives a
 * format, SaveTargetFor weighs it against the typed extension, and WritePicture passes the picture
 * to that format's writer. GIF options are built in one place, so saving and the compression
 * preview agree.
 */
#include "fileio/engine/SavePicture.h"

#include "fileio/engine/FileExtension.h"
#include "fileio/engine/QtPictureFiles.h"
#include "formats/bmp/BmpFile.h"

namespace fileio {

TGifOptions GifOptionsOf(const SaveSettings& settings) {
  TGifOptions options;
  options.colourReduction = rmQuantize;
  options.reductionBits = settings.gifReductionBits;
  options.ditherMode = settings.gifDitherMode;
  options.refinePalette = settings.gifRefinedPalette;
  return options;
}

SaveFormat SaveFormatOfFilter(int filterIndex) {
  switch (filterIndex) {
    case 2: return SaveFormat::jpeg;
    case 3: return SaveFormat::gif;
    default: return SaveFormat::bmp;
  }
}

bool SaveFormatOfName(const QString& path, SaveFormat* format) {
  const QString e = ExtensionOf(path);
  if (e.isEmpty()) return false;
  // Our own formats are tested before the toolkit's list, so "jpg" goes to the JPEG writer even if
  // a plugin writes it too.
  if (e == u"bmp") *format = SaveFormat::bmp;
  else if (e == u"jpg" || e == u"jpeg") *format = SaveFormat::jpeg;
  else if (e == u"gif") *format = SaveFormat::gif;
  else if (WritableSuffixes().contains(e)) *format = SaveFormat::toolkit;
  else return false;
  return true;
}

SaveTarget SaveTargetFor(const QString& chosen, bool extensionAdded, SaveFormat filterFormat) {
  SaveFormat typed;
  // With the JPEG filter, a typed "a.png" stays as it is if the toolkit writes PNG, while "a.xyz"
  // becomes "a.jpg". `typed` has a value only when the call returns true.
  if (!extensionAdded && SaveFormatOfName(chosen, &typed)) return {chosen, typed};
  const QString extension = filterFormat == SaveFormat::jpeg  ? QStringLiteral("jpg")
                            : filterFormat == SaveFormat::gif ? QStringLiteral("gif")
                                                              : QStringLiteral("bmp");
  // An extension the dialog added is replaced: "a.bmp" under the GIF filter becomes "a.gif".
  return {WithExtension(chosen, extension), filterFormat};
}

void WritePicture(const Bitmap& picture, const std::string& path, SaveFormat format, const SaveSettings& settings) {
  switch (format) {
    case SaveFormat::bmp: WriteBmpFile(picture, path); break;
    case SaveFormat::jpeg: formats::WriteJpegFile(picture, path, settings.jpegQuality); break;
    case SaveFormat::gif: {
      // The options are given to the writer itself, so this file does not depend on the defaults
      // ApplyGifDefaults sets.
      TGifPicture gif(GifOptionsOf(settings));
      gif.Assign(picture);
      gif.SaveToFile(path);
      break;
    }
    case SaveFormat::toolkit: WriteQtPicture(picture, QString::fromStdString(path)); break;
  }
}

}  // namespace fileio
