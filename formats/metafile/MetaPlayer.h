#pragma once
// The drawing state shared by the WMF and EMF record players: mapping,
// objects, pens, brushes, fonts, clipping and paths, drawn through one
// QPainter on a 24-bit image. Geometry is worked out in device pixels with
// integer coordinates naming pixels, as the metafile's recording device did;
// a figure's outline runs through pixel centres.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QString>
#include <QTransform>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/ByteReader.h"
#include "picture/Bitmap.h"
#include "picture/Canvas.h"
#include "picture/Colour.h"
#include "picture/Rect.h"

namespace metafile {

struct Dib;
struct PatternBitmap;

// Reads inside one record; a read past its end says so.
class RecordReader : public formats::ByteReader {
 public:
  RecordReader(const uint8_t* data, size_t size, std::string where)
      : ByteReader(data, size, std::move(where), "its data runs past the end of the record") {}
};

// A region of rectangles as the system keeps one: in bands from the top,
// none overlapping. Rectangles that keep to that (in any order, touching
// ones joined) are taken in one step; any others are joined one by one,
// which costs the square of their number, so past `looseLimit` of them the
// region is refused (nullopt).
std::optional<QRegion> BandedRegion(std::vector<QRect> rects, size_t looseLimit = 2000);

struct LogPen {
  bool null = false;
  int style = 0;          // PS_SOLID .. PS_INSIDEFRAME, PS_USERSTYLE, PS_ALTERNATE
  double width = 0;       // logical units; 0 = one device pixel
  bool geometric = false; // an extended geometric pen
  bool cosmetic = false;  // an extended cosmetic pen: always one pixel
  uint32_t cap = 0, join = 0;  // PS_ENDCAP_*, PS_JOIN_* bits
  Colour colour = 0;
  std::vector<double> userDashes;  // PS_USERSTYLE, logical units
};

struct LogBrush {
  enum class Style { Solid, Null, Hatched, Pattern };
  Style style = Style::Solid;
  Colour colour = 0xFFFFFF;
  int hatch = 0;
  QImage pattern;  // Format_RGB32, tiled from the device origin
  // A DIB pattern, decoded only when a figure is filled with it, and only
  // as far as the player's surface shows it.
  std::shared_ptr<PatternBitmap> patternDib;
  bool HasPattern() const { return !pattern.isNull() || patternDib; }
};

struct LogFont {
  int height = 16;  // logical units; > 0 cell height, < 0 character height
  int width = 0;
  int escapement = 0;  // tenths of a degree, counter-clockwise
  int orientation = 0;
  int weight = 700;
  bool italic = false, underline = false, strikeOut = false;
  int charset = 0;
  QString face = QStringLiteral("Arial");
};

struct GdiObject {
  enum class Type { None, Pen, Brush, Font, Palette, Region, Other };
  Type type = Type::None;
  LogPen pen;
  LogBrush brush;
  LogFont font;
  QRegion region;  // logical units (WMF regions)
};

// GDI constants the players share.
enum { MM_TEXT = 1, MM_LOMETRIC, MM_HIMETRIC, MM_LOENGLISH, MM_HIENGLISH, MM_TWIPS, MM_ISOTROPIC, MM_ANISOTROPIC };
enum { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2, BS_PATTERN = 3, BS_DIBPATTERN = 5, BS_DIBPATTERNPT = 6 };
enum { TA_UPDATECP = 1, TA_RIGHT = 2, TA_CENTER = 6, TA_BOTTOM = 8, TA_BASELINE = 24, TA_RTLREADING = 256 };
enum { ETO_OPAQUE = 2, ETO_CLIPPED = 4, ETO_GLYPH_INDEX = 0x10, ETO_PDY = 0x2000 };
enum { R2_BLACK = 1, R2_NOTMERGEPEN, R2_MASKNOTPEN, R2_NOTCOPYPEN, R2_MASKPENNOT, R2_NOT, R2_XORPEN, R2_NOTMASKPEN,
       R2_MASKPEN, R2_NOTXORPEN, R2_NOP, R2_MERGENOTPEN, R2_COPYPEN, R2_MERGEPENNOT, R2_MERGEPEN, R2_WHITE };
enum { RGN_AND = 1, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY };

// One drawing state, saved and restored as a whole.
struct DcState {
  int mapMode = MM_TEXT;
  QPointF windowOrg{0, 0}, windowExt{1, 1}, viewportOrg{0, 0}, viewportExt{1, 1};
  QTransform world;  // EMF world transform
  LogPen pen;
  LogBrush brush;
  LogFont font;
  Colour textColour = 0, bkColour = 0xFFFFFF;
  bool bkOpaque = true;
  uint32_t textAlign = 0;
  bool winding = false;
  int rop2 = R2_COPYPEN;
  int charExtra = 0;
  QPoint position{0, 0};  // current position, logical units
  bool clipped = false;
  QRegion clip;  // device pixels, when clipped
  bool clockwise = false;
  double miterLimit = 10;
};

// The drawing engine. With no image it only keeps the state and notes the
// extent of what would be drawn (used when a file is loaded).
class MetaPlayer {
 public:
  // target: a 24-bit bitmap to draw on (null for the checking pass).
  // `rows`, when not null, limits drawing to those rows of the target, so
  // that players on different threads can each draw a band of one picture:
  // every coordinate stays that of the whole picture. A player with rows
  // must not meet a flood fill (it reads the whole picture).
  explicit MetaPlayer(Bitmap* target, const QRect& rows = QRect());
  // A player for a band buffer: `band` holds the pixels of a picture of
  // `picture` size from `origin` on (as far as the band reaches), and the
  // player draws as one over the whole picture would (every coordinate,
  // clip, tile phase and path that of the whole picture), only those pixels
  // reaching the buffer. Like a player with rows, it must not meet a flood fill.
  MetaPlayer(Bitmap* band, const QPoint& origin, const QSize& picture);
  ~MetaPlayer();
  MetaPlayer(const MetaPlayer&) = delete;
  MetaPlayer& operator=(const MetaPlayer&) = delete;

  // The reference-device-to-destination part of the mapping.
  void SetDeviceTransform(const QTransform& t) { device_ = t; Remap(); }
  // WMF playback maps the window straight onto `dest` whatever the mapping mode.
  void SetWindowToRect(const QRectF& dest) { wmfDest_ = dest; wmfMode_ = true; Remap(); }
  // Reference device size for the fixed mapping modes (pixels and millimetres).
  void SetReferenceDevice(double pixelsX, double pixelsY, double mmX, double mmY);
  bool Drawing() const { return painter_ != nullptr; }

  DcState& State() { return s_; }
  void Remap();  // after any change to mapping, window, viewport or world transform

  // --- mapping ---
  QPointF Map(double x, double y) const { return t_.map(QPointF(x, y)); }
  QPoint MapRound(double x, double y) const;
  double MapWidth(double w) const;   // a length along x in device pixels
  double MapHeight(double h) const;  // a length along y
  const QTransform& Transform() const { return t_; }
  const QTransform& DeviceTransform() const { return device_; }

  // --- state ---
  void SaveDC();
  void RestoreDC(int which);
  void SetMapMode(int mode);
  void SetWindowOrg(double x, double y);
  void SetWindowExt(double x, double y);
  void SetViewportOrg(double x, double y);
  void SetViewportExt(double x, double y);
  void SetWorld(const QTransform& t) { s_.world = t; Remap(); }

  // --- objects (the table is indexed by the caller's handle numbers) ---
  std::vector<GdiObject>& Objects() { return objects_; }
  void SelectObject(const GdiObject& o);
  void SelectStock(uint32_t index);  // 0 WHITE_BRUSH .. 19 DC_PEN

  // --- clipping, in logical units unless said otherwise ---
  void IntersectClipRect(double l, double t, double r, double b);
  void ExcludeClipRect(double l, double t, double r, double b);
  void SetClipRegionDevice(const QRegion& rgn, int mode);  // device pixels; mode RGN_*
  QRegion DeviceRegion(const QRegion& logical) const;  // a region in logical units, in device pixels
  void ResetClip() { s_.clipped = false; s_.clip = QRegion(); }
  void OffsetClip(double dx, double dy);  // logical units

  // --- figures (logical coordinates) ---
  void MoveTo(double x, double y) {
    s_.position = QPoint(int(x), int(y));
    if (inPath_) path_.moveTo(MapRound(x, y)), figureOpen_ = false;
  }
  void LineTo(double x, double y);
  void Polyline(const std::vector<QPointF>& pts);
  void PolylineTo(const std::vector<QPointF>& pts);
  void Polygon(const std::vector<QPointF>& pts);
  void PolyPolygon(const std::vector<std::vector<QPointF>>& polys);
  void PolyPolyline(const std::vector<std::vector<QPointF>>& polys);
  void PolyBezier(const std::vector<QPointF>& pts);
  void PolyBezierTo(const std::vector<QPointF>& pts);
  void PolyDraw(const std::vector<QPointF>& pts, const std::vector<uint8_t>& types);
  void Rectangle(double l, double t, double r, double b);
  void RoundRect(double l, double t, double r, double b, double cw, double ch);
  void Ellipse(double l, double t, double r, double b);
  enum class ArcKind { Arc, ArcTo, Pie, Chord };
  void ArcFigure(ArcKind kind, double l, double t, double r, double b, double xs, double ys, double xe, double ye);
  void AngleArc(double x, double y, double radius, double start, double sweep);
  void SetPixel(double x, double y, Colour c);
  void FloodFill(double x, double y, Colour c, bool border);
  bool MetFloodFill() const { return metFloodFill_; }
  // The filled figures of so many points that our own scan lines fill
  // them: the rows their edges span together (device pixels of this
  // player), and the points of the largest.
  double ManyPointFillRows() const { return manyPointRows_; }
  int ManyPointFillPoints() const { return manyPoints_; }

  // Fills a rectangle [l, r) x [t, b) (logical) with a brush, no outline.
  void FillRectWith(double l, double t, double r, double b, const LogBrush& brush);
  // PatBlt: the brush under a raster operation over a logical rectangle.
  void PatBlt(double l, double t, double w, double h, uint32_t rop);
  // Region fills (region in device pixels).
  void FillRegion(const QRegion& devRgn, const LogBrush& brush);
  void FrameRegion(const QRegion& devRgn, const LogBrush& brush, int w, int h);
  void InvertRegion(const QRegion& devRgn);

  // --- paths ---
  void BeginPath();
  void EndPath() { inPath_ = false; }
  void AbortPath() { inPath_ = false; havePath_ = false; path_ = QPainterPath(); }
  void CloseFigure() { if (inPath_) path_.closeSubpath(), figureOpen_ = false; }
  void FillPath();
  void StrokePath();
  void StrokeAndFillPath();
  void SelectClipPath(int mode);
  void FlattenPath();
  void WidenPath();

  // --- text ---
  // x, y logical; text in Unicode; dx: advances in logical units (may be empty);
  // rect (logical) used with ETO_OPAQUE / ETO_CLIPPED.
  void TextOut(double x, double y, const QString& text, uint32_t options, const std::optional<QRectF>& rect,
               const std::vector<double>& dx, const std::vector<double>& dy = {});

  // --- bitmaps ---
  // Draws src's (sx, sy, sw, sh) into the logical rectangle (x, y, w, h) under a ternary raster op.
  // A null `src` (or one of no size): the operations that ignore the source.
  void StretchBits(double x, double y, double w, double h, const Dib* src, QRectF srcRect, uint32_t rop);
  void AlphaBlend(double x, double y, double w, double h, const Dib& src, QRectF srcRect, int constantAlpha,
                  bool perPixel);

  // The extent of everything drawn, device pixels (for plain WMFs without a window).
  const QRectF& DrawnBounds() const { return drawn_; }
  // Whether any record drew (or would have drawn) something: text counts
  // even where no fonts are to be had.
  bool DrewAnything() const { return drewAnything_; }
  // Where the records may have changed pixels, device pixels (wide pens'
  // joins and caps included): nothing when they drew text or flood-filled,
  // whose reach is not known before drawing.
  std::optional<QRectF> Reach() const {
    if (drewText_ || metFloodFill_) return std::nullopt;
    return reach_;
  }

  // Decodes 8-bit text in the code page of the selected font.
  QString Decode8Bit(const uint8_t* p, size_t n) const;

 private:
  QTransform BoxTransform(double l, double t, double r, double b, bool insideFrame) const;
  void Figure(QPainterPath shape, bool fill, bool closed);
  void EndOpenFigure(const QPainterPath& p, QPointF last);
  void AddFromPosition(const QPainterPath& p);
  QPolygonF MapPoints(const std::vector<QPointF>& pts) const;
  QRect DeviceRect(double l, double t, double r, double b) const;  // [l, r) x [t, b) in device pixels
  void SetPositionFromPixel(QPointF px);
  double PenPixels() const;
  bool WidePenStretched() const;
  bool Prepare(bool fill);
  static bool Tiled(const LogBrush& b) {
    return b.style == LogBrush::Style::Hatched || (b.style == LogBrush::Style::Pattern && b.HasPattern());
  }
  // The tile of a pattern brush as far as this player's surface needs it:
  // tile pixel (x - origin.x, y - origin.y) modulo its size paints picture pixel (x, y).
  QImage PatternTile(const LogBrush& b, QPoint* origin) const;
  void Stroke(const QPainterPath& pixelPath);  // path in pixel coordinates; offset to centres here
  void Fill(const QPainterPath& pixelPath, const LogBrush& brush);
  // A filled figure of so many points that the painter's rasteriser would
  // take minutes and gigabytes: filled by our own scan-line fill instead,
  // or refused (std::runtime_error) when even that would take too long.
  static bool TooManyPointsToPaint(const QPainterPath& p);
  void FillMany(const QPainterPath& pixelPath, const LogBrush& brush);
  void NoteManyPointFill(const QPolygonF& pixels);
  bool PenVisible() const;
  bool GapsOpaque() const;  // a styled pen whose gaps are drawn in the background colour
  QPen GapPen();
  bool BrushVisible(const LogBrush& b) const { return b.style != LogBrush::Style::Null; }
  QPen MakePen();
  QPen BuildPen(double w) const;
  bool penCached_ = false;
  LogPen cachedLogPen_;
  double cachedPenWidth_ = 0, cachedMiter_ = 0;
  QPen cachedPen_;
  QBrush MakeBrush(const LogBrush& b);
  struct HatchEntry {
    int hatch;
    Colour colour, background;
    bool opaque;
    QBrush brush;
  };
  std::vector<HatchEntry> hatches_;
  void ApplyRop(int rop2);
  void BeginPainting();
  void ApplyClip();
  void Note(const QRectF& r);
  void NotePath(const QPainterPath& p) { Note(p.boundingRect()); }
  void NoteStroked(const QRectF& r);
  QPointF Clamp(QPointF p) const;
  QPainterPath ArcPath(ArcKind kind, double l, double t, double r, double b, double xs, double ys, double xe, double ye,
                       QPointF* startPt, QPointF* endPt) const;
  // The pixels of `srcRect` of `src` that drawing it into `target` (picture
  // pixels) shows on this player's surface, and where they go: decoded at
  // their own size when that is no larger than what is shown, else only the
  // part shown, at the size it is shown at. False when nothing shows.
  bool DrawnPart(const Dib& src, QRectF srcRect, const QRectF& target, bool mirrorX, bool mirrorY, bool alpha,
                 QImage* image, QRectF* at) const;
  QFont MakeFont(double* ascent, double* descent);
  QFont BuildFont(double* ascent, double* descent) const;
  struct FontEntry {
    LogFont font;
    double scaleX = 0, scaleY = 0;
    QFont qfont;
    double ascent = 0, descent = 0;
  };
  std::vector<FontEntry> fonts_;

  Bitmap* target_;
  QImage view_;               // a band's own device over the target's pixels
  QImage* surface_ = nullptr;  // what the painter and the tiled fills draw on
  QRect rows_;      // what this player may draw: the whole surface or one band
  bool banded_ = false;
  QPoint origin_;          // the picture pixel the surface's first pixel shows (row 0 always)
  QTransform toSurface_;   // picture to surface pixels: a shift by -origin_
  QRect picture_;          // the whole picture
  std::unique_ptr<QPainter> painter_;
  DcState s_;
  std::vector<DcState> saved_;
  std::vector<GdiObject> objects_;
  QTransform device_;
  QTransform page_;
  QTransform t_;  // world * page * device
  bool wmfMode_ = false;
  QRectF wmfDest_;
  double refPixelsX_ = 96, refPixelsY_ = 96, refMmX_ = 25.4, refMmY_ = 25.4;
  bool inPath_ = false, havePath_ = false;
  QPainterPath path_;  // pixel coordinates
  // The path's last figure goes on from the current position: a figure
  // drawn from there joins it. A move, a closed figure or a figure of its
  // own (a rectangle, a polyline) ends it.
  bool figureOpen_ = false;
  QRectF drawn_;
  int appliedRop_ = -1;
  bool clipDirty_ = true;
  bool usedRasterOps_ = false;
  bool metFloodFill_ = false;
  double manyPointRows_ = 0;
  int manyPoints_ = 0;
  bool drewAnything_ = false;
  bool drewText_ = false;
  QRectF reach_;
  void Reaches(const QRectF& r);
};

}  // namespace metafile
