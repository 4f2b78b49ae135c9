// The rectangle tool's figures: the stripe across the picture, the 3D
// button with its bevels, and the checkered rectangle with its cell label.
#include <algorithm>
#include <cstdlib>

#include "drawing/engine/FigureParts.h"
#include "drawing/engine/Luminance.h"

namespace drawing_detail {

namespace {

void DrawBevel(Drawer& d, const FigureOptions& o, int l, int t, int r, int b) {
  const int k0 = o.d3Depth;
  const Colour fill = o.fillColour;
  const bool topLeftLight = !o.lightBottomRight;
  if (!o.d3Round) {
    d.Frame3D(Rect{l, t, r, b}, ShiftLuminance(fill, topLeftLight ? 22 : -22),
              ShiftLuminance(fill, topLeftLight ? -22 : 22), k0);
    return;
  }
  // Rounded: k0 one-pixel frames, the light fading toward the inside.
  for (int k = 1; k <= k0; ++k) {
    const Rect box{l + k0 - k, t + k0 - k, r + k - k0 - 1, b + k - k0 - 1};
    const int tl = topLeftLight ? (35 * k) / k0 - 4 : (-35 * k) / k0 - 4;
    const int br = topLeftLight ? (-35 * k) / k0 + 2 : (35 * k) / k0 + 2;
    d.Frame3D(box, ShiftLuminance(fill, tl), ShiftLuminance(fill, br), 1);
  }
}

void DrawCells(Drawer& d, const FigureOptions& o, int sx, int sy, int ex, int ey) {
  const int x0 = sx >= ex ? sx - 1 : sx, y0 = sy >= ey ? sy - 1 : sy;
  const int x1 = sx < ex ? ex - 1 : ex, y1 = sy < ey ? ey - 1 : ey;
  int rows = 0, columns = 0;
  if (o.cellsY && o.cellDY > 0)
    for (int y = std::min(y0, y1) + o.cellDY; y < std::max(y0, y1); y += o.cellDY, ++rows)
      d.Line(QPoint(x0, y), QPoint(x1, y));
  if (o.cellsX && o.cellDX > 0)
    for (int x = std::min(x0, x1) + o.cellDX; x < std::max(x0, x1); x += o.cellDX, ++columns)
      d.Line(QPoint(x, y0), QPoint(x, y1));
  d.out.cells = true;
  d.out.cellOrigin = QPoint(x0, y0);
  d.out.cellText = QStringLiteral("%1 X %2").arg(columns + 1).arg(rows + 1);
}

}  // namespace

void DrawRectangleFigure(Drawer& d, const FigureOptions& o, QPoint e, QPoint s) {
  int sx = s.x(), sy = s.y(), ex = e.x(), ey = e.y();
  if (o.stripe) {
    // "Полоса": across the whole picture, along the longer side of the drag.
    if (std::abs(ex - sx) < std::abs(ey - sy)) {
      sx = 0;
      ex = o.target.width();
    } else if (std::abs(ey - sy) < std::abs(ex - sx)) {
      sy = 0;
      ey = o.target.height();
    }
  }
  const Pen pen = d.c.pen;
  if (o.d3) {
    // The button has no outline.
    d.c.pen.style = PenStyle::psClear;
    d.c.pen.styleWord = (d.c.pen.styleWord & ~PS_STYLE_MASK) | PS_NULL;
  }
  d.Rectangle(sx, sy, ex, ey);
  d.c.pen = pen;
  if (o.d3 && std::abs(ex - sx) > 5 && std::abs(ey - sy) > 5)
    DrawBevel(d, o, std::min(sx, ex), std::min(sy, ey), std::max(sx, ex), std::max(sy, ey));
  if (o.checkered) DrawCells(d, o, sx, sy, ex, ey);
}

}  // namespace drawing_detail
