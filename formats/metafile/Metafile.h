#pragma once
#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "picture/Bitmap.h"
#include "picture/Canvas.h"
#include "picture/Rect.h"

// A Windows metafile (WMF, with or without the placeable header) or an
// enhanced metafile (EMF), held as its bytes and played as vectors.
//
// Loading checks the header and the whole chain of records, and plays the
// records once without drawing so that every record it understands is known
// to fit; a damaged file raises std::runtime_error with a message saying
// what is wrong. Records it does not understand are skipped when playing.
class Metafile {
 public:
  enum class Kind { Wmf, Emf };

  Metafile() = default;
  static Metafile FromFile(const std::string& path);
  static Metafile FromBytes(const QByteArray& bytes);

  bool IsEmpty() const { return bytes_.isEmpty(); }
  Kind GetKind() const { return kind_; }
  const QByteArray& Bytes() const { return bytes_; }
  int RecordCount() const { return recordCount_; }
  // No record of the file draws anything (a header and state records only).
  bool DrawsNothing() const { return drawsNothing_; }
  // Where its records may change pixels when played at its natural size
  // (pixels of that size); nothing when that is not known before drawing.
  const std::optional<QRectF>& Reach() const { return reach_; }

  // The size it has when shown at 96 dots per inch: the bounding box and
  // units per inch of a placeable WMF, the window extent of a plain WMF (the
  // extent of what it draws when it sets none), the frame (0.01 mm) of an EMF.
  QSize NaturalSize() const { return naturalSize_; }
  int Width() const { return naturalSize_.width(); }
  int Height() const { return naturalSize_.height(); }

  // Plays the records onto the canvas so that the picture fills `dest`
  // (device pixels of the canvas's bitmap); the canvas's own pen, brush and
  // font are left as they were.
  void Play(Canvas& canvas, const Rect& dest) const;

  // --- what loading learnt from the header ---
  struct WmfHeader {
    bool placeable = false;
    int16_t left = 0, top = 0, right = 0, bottom = 0;  // bounding box, logical units
    int unitsPerInch = 0;
    bool hasWindow = false;  // a window origin/extent record before any drawing
    int windowX = 0, windowY = 0, windowWidth = 0, windowHeight = 0;
    size_t objects = 0;        // size of the object table
    QRectF drawn;              // extent of what the records draw on a page the window's size
    size_t recordsOffset = 0;  // first record
    size_t end = 0;            // end of the records
  };
  struct EmfHeader {
    int32_t boundsLeft = 0, boundsTop = 0, boundsRight = 0, boundsBottom = 0;  // device units
    int32_t frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;      // 0.01 mm
    int32_t deviceWidth = 0, deviceHeight = 0;                                 // reference device, pixels
    double deviceMmWidth = 0, deviceMmHeight = 0;                              // and its size in mm
    uint32_t bytes = 0;
    uint32_t records = 0;
    uint16_t handles = 0;
  };
  const WmfHeader& Wmf() const { return wmf_; }
  const EmfHeader& Emf() const { return emf_; }

 private:
  friend Bitmap RenderMetafile(const Metafile&, int, int, std::string*);
  void LoadWmf();
  void LoadEmf();
  // One player going through every record, drawing only `rows` of the
  // 24-bit target (all of them when null).
  void PlayRows(Bitmap& target, const QRectF& rect, const QRect& rows) const;
  // One player drawing the pixels of a picture of `picture` size from
  // `origin` on into the band buffer, as one player over the whole picture.
  void PlayBand(Bitmap& band, const QPoint& origin, const QSize& picture, const QRectF& rect) const;

  QByteArray bytes_;
  Kind kind_ = Kind::Wmf;
  QSize naturalSize_;
  int recordCount_ = 0;
  bool floodFills_ = false;  // a flood fill record: played by one player, never in bands
  double manyPointRows_ = 0;  // rows spanned by the edges of figures of very many points, at the natural size
  int manyPoints_ = 0;
  bool drawsNothing_ = false;  // no record draws: playing leaves the picture as it was
  std::optional<QRectF> reach_;
  WmfHeader wmf_;
  EmfHeader emf_;
};

// How many bands Play draws a picture of this size in, each on a thread:
// the same on any machine.
int PlayingBands(int width, int height);

// How many times larger than the wanted size a metafile is drawn before it
// is reduced with halftone averaging when it is opened.
constexpr int kMetafileSupersampling = 5;

// The most pixels the fivefold picture of a metafile drawn at its natural
// size may have: as many as the largest picture a reader gives (16384 x 16384).
constexpr uint64_t kMaxSupersampledPixels = uint64_t(1) << 28;

// The size a metafile is drawn at when none is asked for: its natural size,
// scaled down (keeping its proportions) when five times that would pass
// kMaxSupersampledPixels; then *note (when given) says so.
QSize DefaultMetafileSize(const Metafile& metafile, std::string* note = nullptr);

// Renders as opening a metafile does: plays it at five times width x height
// onto white, then reduces that by halftone averaging to width x height
// (DefaultMetafileSize when width or height is 0 or less, with its note);
// only the part the records reach is played, and a metafile that draws
// nothing is not played at all. The fivefold picture never exists at once:
// it is made in bands of rows (cut the same way on any machine), each
// played by one player into a buffer its thread reuses and reduced as soon
// as it is done, the bands shared out over up to eight threads. The result
// is exactly that of one player over the whole fivefold picture. A file
// with a flood fill is played in one piece on one thread, unless that
// piece would pass 256 MB: then band after band, each fill seeing its band.
// Throws std::runtime_error for a size beyond what a picture may have.
Bitmap RenderMetafile(const Metafile& metafile, int width = 0, int height = 0, std::string* note = nullptr);
