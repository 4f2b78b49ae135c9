#pragma once
// Decoding the pictures the viewer shows. The fitted view needs only the
// picture at the size of the screen: a JPEG is decoded reduced (libjpeg's
// scaled decoding) when that is enough, and the next picture is decoded on
// a thread of its own while the current one shows.
#include <QString>
#include <future>
#include <mutex>
#include <string>

#include "picture/Bitmap.h"
#include "viewer/engine/ViewerSequence.h"

namespace viewer {

struct ViewerPicture {
  QString path;
  qint64 fileSize = -1;       // the file as it was when it was read
  qint64 modified = 0;        // ms since the epoch
  int width = 0, height = 0;  // the picture's own size
  Bitmap decoded;             // the whole picture, reduced when `reduced`
  bool reduced = false;
  // The fitted view for the area it was made for (empty for the full size).
  int areaWidth = 0, areaHeight = 0;
  Fit fit;
  Bitmap fitted;
};

// Decodes a .jpg or .bmp file. With an area (areaWidth > 0), the picture is
// also fitted into it (halftone stretching), and a JPEG is decoded reduced
// where that keeps the fitted size. std::runtime_error with the reader's
// message when the file cannot be read.
ViewerPicture DecodeViewerPicture(const QString& path, int areaWidth = 0, int areaHeight = 0);
// The picture at its own size: `picture.decoded` when it is not reduced,
// else the file decoded again at full size.
Bitmap FullSizePicture(const ViewerPicture& picture);
// The fitted bitmap of a picture at full size (halftone: exact area averaging).
Bitmap FittedBitmap(const Bitmap& picture, const Fit& fit);

// One picture decoded ahead on a thread of its own. Take gives it when it
// was asked for the same file and area and the file has not changed since
// (waiting for it to finish), else decodes on the calling thread.
class DecodeAhead {
 public:
  ~DecodeAhead();
  void Start(const QString& path, int areaWidth, int areaHeight);
  ViewerPicture Take(const QString& path, int areaWidth, int areaHeight);
  // Forgets what was decoded ahead (the file changed or went away).
  void Forget();

 private:
  QString path_;
  int areaWidth_ = 0, areaHeight_ = 0;
  std::future<ViewerPicture> pending_;
};

}  // namespace viewer
