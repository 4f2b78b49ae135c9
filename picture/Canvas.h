#pragma once
#include <QPoint>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "picture/Bitmap.h"
#include "picture/Colour.h"
#include "picture/PenStyles.h"
#include "picture/Rect.h"

enum class PenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psAlternate };
enum class PenMode { pmCopy, pmNotXor, pmNot };
enum class BrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross, bsPattern };
enum class FillStyle { fsSurface, fsBorder };
enum class CopyMode { cmSrcCopy, cmDstInvert, cmWhiteness };
enum class StretchMode { smColorOnColor, smHalftone };

struct Pen {
  Colour colour = 0;
  int width = 1;  // 1 (or less) is cosmetic
  PenStyle style = PenStyle::psSolid;
  PenMode mode = PenMode::pmCopy;
  // An extended pen: the style word with its cap and join bits. The pen paints
  // with `colour` when `extendedBrushSolid`, and draws nothing with a null brush.
  bool extended = false;
  uint32_t styleWord = 0;
  bool extendedBrushSolid = true;

  static Pen Extended(uint32_t styleWord, int width, Colour colour, bool solidBrush = true) {
    Pen p;
    p.extended = true;
    p.styleWord = styleWord;
    p.width = width;
    p.colour = colour;
    p.extendedBrushSolid = solidBrush;
    return p;
  }
};

struct Brush {
  BrushStyle style = BrushStyle::bsSolid;
  Colour colour = 0xFFFFFF;
  // Pattern brush: the bitmap is copied in, so the brush stays valid when the
  // source is gone; tiled from the bitmap's origin.
  std::shared_ptr<const Bitmap> pattern;

  static Brush Solid(Colour c) { return {BrushStyle::bsSolid, c, nullptr}; }
  static Brush Clear() { return {BrushStyle::bsClear, 0xFFFFFF, nullptr}; }
  static Brush Hatch(BrushStyle s, Colour c) { return {s, c, nullptr}; }
  static Brush Pattern(const Bitmap& b) { return {BrushStyle::bsPattern, 0, std::make_shared<const Bitmap>(b)}; }
};

// The logical font. height > 0: the cell height in pixels; height < 0: the
// character height; 0: the default. Escapement in tenths of a degree,
// counter-clockwise, turning about the start point.
struct Font {
  QString face = QStringLiteral("Arial");
  int height = -11;
  int escapement = 0;
  int width = 0;  // average character width in pixels; 0: the face's natural width
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  Colour colour = 0;
};

// GDI-like drawing on a Bitmap: pen, brush and font are plain public state,
// read at every call. Rectangles and ellipses cover [left, right) x
// [top, bottom); LineTo leaves its end point out. Indexed bitmaps are drawn
// through a 24-bit form and mapped back to their palette.
//
// Figures: a wide pen draws the box figures (Rectangle, RoundRect, Ellipse,
// Arc, Pie, Chord) inside their box; the brush fills what the pen leaves,
// hatches and patterns aligned to the bitmap's origin. The pen mode applies
// to pen and brush: in pmNotXor every pixel of a figure is inverted once
// (crossings and overlaps included), so drawing it twice restores the
// picture; on an indexed bitmap the inversion works on the palette index.
// pmNot inverts every pixel of the figure whatever the pen and brush colours
// (the centre marks and rubber bands), likewise once per pixel.
// FillRect, FrameRect, FloodFill and the copies always copy.
class Canvas {
 public:
  explicit Canvas(Bitmap& target) : target_(&target) {}
  Bitmap& Target() { return *target_; }
  void SetTarget(Bitmap& target) { target_ = &target; }

  Pen pen;
  Brush brush;
  Font font;
  int charExtra = 0;  // extra pixels after every character (may be negative)
  CopyMode copyMode = CopyMode::cmSrcCopy;
  StretchMode stretchMode = StretchMode::smColorOnColor;
  bool transparentText = false;  // text cells not painted even with a solid brush

  QPoint PenPos() const { return penPos_; }
  void MoveTo(int x, int y) { penPos_ = {x, y}; }
  void LineTo(int x, int y);
  void Polyline(const std::vector<QPoint>& points);
  void Polygon(const std::vector<QPoint>& points);
  void Rectangle(int left, int top, int right, int bottom);
  void Rectangle(const Rect& r) { Rectangle(r.left, r.top, r.right, r.bottom); }
  void FillRect(const Rect& r);  // with the brush, no outline
  void FrameRect(const Rect& r); // one-pixel frame in the brush colour
  void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
  void Ellipse(int left, int top, int right, int bottom);
  // Counter-clockwise from the radial through (x1, y1) to the radial through (x2, y2).
  void Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
  void Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
  void Chord(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
  // Top and left edges in topLeft, bottom and right in bottomRight, `width` deep, inside r.
  void Frame3D(const Rect& r, Colour topLeft, Colour bottomRight, int width);
  void PolyBezier(const std::vector<QPoint>& points);

  // Fills from (x, y) with the brush: fsSurface over the area of colour `c`
  // connected to the point, fsBorder up to the colour `c`.
  void FloodFill(int x, int y, Colour c, FillStyle style);

  // The text's cell has its top-left corner at (x, y) (turned about it by
  // the escapement); the pen moves to the end of the text.
  void TextOut(int x, int y, const QString& text);
  int TextWidth(const QString& text);
  int TextHeight(const QString& text);

  Colour Pixel(int x, int y) const { return target_->Pixel(x, y); }
  void SetPixel(int x, int y, Colour c) { target_->SetPixel(x, y, c); }

  // Copies src's srcRect into destRect, clipped to both bitmaps; stretched
  // when the sizes differ (exact area averaging with smHalftone); copyMode
  // applies (cmDstInvert and cmWhiteness ignore the source).
  void CopyRect(const Rect& destRect, const Bitmap& src, const Rect& srcRect);
  void Draw(int x, int y, const Bitmap& src);
  void StretchDraw(const Rect& destRect, const Bitmap& src);

 private:
  Bitmap* target_;
  QPoint penPos_{0, 0};
};
