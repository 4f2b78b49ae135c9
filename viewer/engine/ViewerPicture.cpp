/*
 * Decodes picture files into ViewerPicture records and keeps at most one decode running ahead on
 * another thread. Start launches it, Take collects it or decodes on the spot, and Forget waits for
 * it and drops it. The path and area stored by Start are the key that Take must match.
 */
#include "viewer/engine/ViewerPicture.h"

#include <QDateTime>
#include <QFileInfo>
#include <stdexcept>

#include "formats/Jpeg.h"
#include "formats/bmp/BmpFile.h"
#include "formats/FormatLimits.h"
#include "picture/Canvas.h"

namespace viewer {
namespace {

bool IsJpeg(const QString& path) { return path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive); }

}  // namespace

Bitmap FittedBitmap(const Bitmap& picture, const Fit& fit) {
  if (picture.Width() == fit.width && picture.Height() == fit.height) return picture;
  Bitmap fitted(fit.width, fit.height);
  Canvas canvas(fitted);
  canvas.stretchMode = StretchMode::smHalftone;
  canvas.CopyRect(Rect{0, 0, fit.width, fit.height}, picture, picture.Bounds());
  return fitted;
}

ViewerPicture DecodeViewerPicture(const QString& path, int areaWidth, int areaHeight) {
  ViewerPicture p;
  p.path = path;
  const QFileInfo info(path);
  // Size and time are read before the contents. If the file changes during the decoding, the stamp
  // is the older one and Take notices the difference.
  p.fileSize = info.size();
  p.modified = info.lastModified().toMSecsSinceEpoch();
  const std::string file = path.toStdString();
  if (IsJpeg(path)) {
    const std::vector<uint8_t> bytes = formats::ReadWholeFile(file);
    formats::JpegToFit jpeg = formats::DecodeJpegToFit(bytes.data(), bytes.size(), areaWidth, areaHeight);
    p.width = jpeg.width;
    p.height = jpeg.height;
    p.reduced = jpeg.denominator > 1;
    p.decoded = std::move(jpeg.picture);
  } else {
    p.decoded = ReadBmpFile(file);
    p.width = p.decoded.Width();
    p.height = p.decoded.Height();
  }
  if (areaWidth > 0 && areaHeight > 0) {
    p.areaWidth = areaWidth;
    p.areaHeight = areaHeight;
    // Uses the own size: a 4000x3000 JPEG decoded at 1000x750 for a 1000x800 area gives r = 4, so
    // 1000x750 at 25%. The decoded size would give 100%.
    p.fit = FitIntoArea(p.width, p.height, areaWidth, areaHeight);
    p.fitted = FittedBitmap(p.decoded, p.fit);
  }
  return p;
}

// A reduced picture needs its file still readable at path; otherwise the decoding throws.
Bitmap FullSizePicture(const ViewerPicture& picture) {
  if (!picture.reduced) return picture.decoded;
  return DecodeViewerPicture(picture.path).decoded;
}

DecodeAhead::~DecodeAhead() { Forget(); }

void DecodeAhead::Start(const QString& path, int areaWidth, int areaHeight) {
  // The same request is left running. A different one first waits in Forget, so two decodes never
  // overlap.
  if (pending_.valid() && path == path_ && areaWidth == areaWidth_ && areaHeight == areaHeight_) return;
  Forget();
  path_ = path;
  areaWidth_ = areaWidth;
  areaHeight_ = areaHeight;
  pending_ = std::async(std::launch::async, [path, areaWidth, areaHeight] {
    return DecodeViewerPicture(path, areaWidth, areaHeight);
  });
}

ViewerPicture DecodeAhead::Take(const QString& path, int areaWidth, int areaHeight) {
  if (pending_.valid() && path == path_ && areaWidth == areaWidth_ && areaHeight == areaHeight_) {
    // Moving the future out leaves pending_ invalid, so the Forget below has nothing to wait for
    // if this result is rejected.
    std::future<ViewerPicture> ready = std::move(pending_);
    path_.clear();
    try {
      ViewerPicture p = ready.get();
      const QFileInfo now(path);
      if (now.exists() && now.size() == p.fileSize && now.lastModified().toMSecsSinceEpoch() == p.modified) return p;
    } catch (const std::exception&) {
      // Read again below: the file may have been mended meanwhile, and the
      // error then comes from the reading the user asked for.
    }
  }
  Forget();
  // Outside the try block, so a reading error reaches the caller.
  return DecodeViewerPicture(path, areaWidth, areaHeight);
}

void DecodeAhead::Forget() {
  if (pending_.valid()) {
    try {
      // get both waits for the thread and takes over its exception.
      pending_.get();
    } catch (const std::exception&) {
      // A picture decoded ahead that is not shown: its error does not matter.
    }
  }
  path_.clear();
}

}  // namespace viewer
