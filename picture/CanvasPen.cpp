// Pen set-up of the canvas: a pen or a style word resolved into what it draws.
#include <QPainterPath>

#include "picture/CanvasFigures.h"
#include "picture/PenStyles.h"

namespace canvas_detail {

namespace {

int StyleCode(PenStyle s) {
  switch (s) {
    case PenStyle::psSolid: return PS_SOLID;
    case PenStyle::psDash: return PS_DASH;
    case PenStyle::psDot: return PS_DOT;
    case PenStyle::psDashDot: return PS_DASHDOT;
    case PenStyle::psDashDotDot: return PS_DASHDOTDOT;
    case PenStyle::psClear: return PS_NULL;
    case PenStyle::psInsideFrame: return PS_INSIDEFRAME;
    case PenStyle::psAlternate: return PS_ALTERNATE;
  }
  return PS_SOLID;
}

std::vector<qreal> WidePattern(int code, bool flatCaps) {
  std::vector<qreal> dashes;
  const QList<qreal> base = WideDashes(code);
  for (qsizetype i = 0; i < base.size(); ++i)
    // Caps reach half a width beyond each dash: widen the gaps by as much.
    dashes.push_back(base[i] + (i % 2 == 1 && !flatCaps ? 1 : 0));
  return dashes;
}

}  // namespace

PenInfo Resolve(const Pen& pen) {
  PenInfo info;
  int code;
  bool geometric;
  if (pen.extended) {
    code = int(pen.styleWord & PS_STYLE_MASK);
    geometric = (pen.styleWord & PS_GEOMETRIC) != 0;
    if (!pen.extendedBrushSolid) info.none = true;
    info.cap = CapOfStyle(pen.styleWord);
    info.join = JoinOfStyle(pen.styleWord);
  } else {
    code = StyleCode(pen.style);
    geometric = pen.width > 1;
  }
  if (code == PS_NULL) info.none = true;
  // The alternate style exists only as a one-pixel pen; so does any pen one
  // pixel wide. A cosmetic pen asked for a larger width draws one pixel wide.
  info.cosmetic = !geometric || code == PS_ALTERNATE || pen.width <= 1;
  if (info.cosmetic) {
    info.width = 1;
    for (qreal on : CosmeticDashes(code)) info.pattern.push_back(int(on));
  } else {
    info.width = pen.width;
    info.dashes = WidePattern(code, info.cap == Qt::FlatCap);
  }
  return info;
}

}  // namespace canvas_detail
