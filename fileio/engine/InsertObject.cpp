/*
 * Builds insertable objects and draws them onto a bitmap. Each builder sets the source, the member
 * that source names, and the width and height; DrawInto later picks the member by the source.
 * OverlayOf runs DrawInto over two backgrounds to learn how much of the background the object
 * hides.
 */
#include "fileio/engine/InsertObject.h"

#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

#include "fileio/engine/OpenPicture.h"
#include "fileio/engine/QtPictureFiles.h"
#include "formats/Jpeg.h"
#include "formats/bmp/BmpFile.h"
#include "formats/files/Messages.h"

namespace fileio {

void InsertedObject::DrawInto(Bitmap& target, int x, int y) const {
  switch (source) {
    case ObjectSource::bitmap: {
      Canvas canvas(target);
      canvas.Draw(x, y, bitmap);
      break;
    }
    case ObjectSource::icon: formats::DrawIconEx(target, x, y, icon, width, height, nullptr); break;
    case ObjectSource::metafile: {
      Canvas canvas(target);
      // The rectangle is the object's own size moved to (x, y), so the metafile is stretched to
      // the size chosen for it.
      metafile.Play(canvas, Rect{x, y, x + width, y + height});
      break;
    }
    case ObjectSource::gif: gif.Draw(target, x, y); break;
  }
}

ObjectOverlay OverlayOf(const InsertedObject& object) {
  ObjectOverlay o;
  // A plain bitmap leaves the coverage empty, which stands for fully opaque, and skips the two
  // drawings.
  if (object.source == ObjectSource::bitmap) {
    o.overWhite = object.bitmap;
    return o;
  }
  const int w = object.width, h = object.height;
  o.overWhite = Bitmap(w, h);
  object.DrawInto(o.overWhite, 0, 0);
  Bitmap overBlack(w, h);
  // The same drawing over black: a pixel that differs between the two results lets its background
  // through.
  overBlack.Fill(0);
  object.DrawInto(overBlack, 0, 0);
  o.coverage.resize(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) {
    const uint32_t* white = o.overWhite.Row32(y);
    const uint32_t* black = overBlack.Row32(y);
    uint8_t* cover = o.coverage.data() + size_t(y) * size_t(w);
    for (int x = 0; x < w; ++x) {
      // Each channel lets through 255 - coverage of what lies under it.
      int through = 0;
      // The largest difference of the three channels counts, so a pixel is rated by its most
      // transparent channel.
      for (int shift : {0, 8, 16})
        through = std::max(through, int((white[x] >> shift) & 0xFF) - int((black[x] >> shift) & 0xFF));
      // White 255 against black 0 gives coverage 0, equal values give 255, and 178 against 50 lets
      // 128 through, leaving 127.
      cover[x] = uint8_t(255 - std::clamp(through, 0, 255));
    }
  }
  return o;
}

// The cast drops the fraction: 33 x 15 at zoom 0.5 becomes 16 x 7.
QSize ShownAtZoom(int width, int height, float zoom) { return {int(float(width) * zoom), int(float(height) * zoom)}; }

InsertedObject GifObject(formats::GifPicture gif) {
  InsertedObject o;
  o.source = ObjectSource::gif;
  o.width = gif.width;
  o.height = gif.height;
  // Moved last, after its width and height have been read.
  o.gif = std::move(gif);
  return o;
}

InsertedObject IconObject(formats::Icon icon, int size) {
  InsertedObject o;
  o.source = ObjectSource::icon;
  o.width = o.height = size;
  icon.width = icon.height = size;
  o.icon = std::move(icon);
  return o;
}

InsertedObject ProgramIconObject(formats::Icon icon) { return IconObject(std::move(icon), 32); }

InsertedObject MetafileObject(Metafile metafile, int width, int height) {
  // Refused here, so an object with an empty box never reaches OverlayOf.
  if (width < 1 || height < 1) throw std::runtime_error(formats::Tr("The metafile's size is empty"));
  InsertedObject o;
  o.source = ObjectSource::metafile;
  o.width = width;
  o.height = height;
  o.metafile = std::move(metafile);
  return o;
}

InsertedObject BitmapObject(const QString& path) {
  const std::string file = path.toStdString();
  InsertedObject o;
  switch (KindOfPath(path)) {
    case OpenKind::bmp: o.bitmap = ReadBmpFile(file); break;
    case OpenKind::jpeg: o.bitmap = formats::ReadJpegFile(file); break;
    case OpenKind::pluginPicture: o.bitmap = ReadQtPicture(path); break;
    case OpenKind::metafile: o.bitmap = RenderMetafile(Metafile::FromFile(file)); break;
    case OpenKind::iconFile: {
      Bitmap b(32, 32);
      formats::DrawIconEx(b, 0, 0, formats::ReadIconFile(file), 32, 32, nullptr);
      o.bitmap = b;
      break;
    }
    default:
      throw std::runtime_error(formats::Tr("{1}: this kind of picture cannot be inserted", {file}));
  }
  // The size comes from the decoded bitmap, whichever reader made it.
  o.width = o.bitmap.Width();
  o.height = o.bitmap.Height();
  return o;
}

}  // namespace fileio
