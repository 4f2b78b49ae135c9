/*
 * Sorts files into kinds by extension and turns decoded pictures, icons and metafiles into
 * bitmaps. KindOfPath gives the kind that ReadPictureFile then switches on; icons and metafiles
 * have their own functions, because they also need a size or a fill.
 */
#include "fileio/engine/OpenPicture.h"

#include <QFileInfo>
#include <stdexcept>

#include "fileio/engine/QtPictureFiles.h"
#include "formats/Jpeg.h"
#include "formats/bmp/BmpFile.h"
#include "formats/files/Messages.h"

namespace fileio {

OpenKind KindOfPath(const QString& path) {
  // Just the part after the last dot counts, so "scan.old.GIF" is a GIF.
  const QString e = QFileInfo(path).suffix().toLower();
  if (e == u"bmp") return OpenKind::bmp;
  if (e == u"gif") return OpenKind::gif;
  if (e == u"jpg" || e == u"jpeg") return OpenKind::jpeg;
  if (e == u"wmf" || e == u"emf") return OpenKind::metafile;
  if (e == u"ico") return OpenKind::iconFile;
  if (e == u"dll" || e == u"exe" || e == u"cpl" || e == u"cur" || e == u"ani" || e == u"scr")
    return OpenKind::programIcons;
  // Asked last, so a format handled above keeps its own reader even when a plugin can read it too.
  if (!e.isEmpty() && ReadableSuffixes().contains(e)) return OpenKind::pluginPicture;
  return OpenKind::unknown;
}

Bitmap InPictureFormat(Bitmap decoded, PixelFormat pictureFormat) {
  if (decoded.Format() != pictureFormat) decoded.SetFormat(pictureFormat);
  return decoded;
}

Bitmap GifPictureOf(const formats::GifPicture& gif) { return gif.Render(0xFFFFFF).Converted(PixelFormat::pf24bit); }

Bitmap IconPictureOf(const formats::Icon& icon, int m, const Brush& fill) {
  Bitmap picture(m, m);
  // The brush is painted under the icon; ProgramIconPictureOf passes none and keeps the new
  // bitmap's background.
  formats::DrawIconEx(picture, 0, 0, icon, m, m, &fill);
  return picture;
}

Bitmap ProgramIconPictureOf(const formats::Icon& icon) {
  Bitmap picture(32, 32);
  formats::DrawIconEx(picture, 0, 0, icon, 32, 32, nullptr);
  return picture;
}

Bitmap MetafilePictureOf(const Metafile& metafile, int width, int height) {
  // Checked before rendering, so a zero or negative side ends in a message.
  if (width < 1 || height < 1) throw std::runtime_error(formats::Tr("The metafile's size is empty"));
  return RenderMetafile(metafile, width, height);
}

Bitmap ReadPictureFile(OpenKind kind, const std::string& path) {
  switch (kind) {
    case OpenKind::bmp: return ReadBmpFile(path);
    case OpenKind::gif: return GifPictureOf(formats::ReadGifFile(path));
    case OpenKind::jpeg: return formats::ReadJpegFile(path);
    case OpenKind::pluginPicture: return ReadQtPicture(QString::fromStdString(path));
    // A logic_error, because reaching this is a caller's mistake and not a bad file.
    default: throw std::logic_error("ReadPictureFile: not a plain picture kind");
  }
}

}  // namespace fileio
