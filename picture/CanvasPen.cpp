// Pen set-up of the canvas: a pen or a style word resolved into what it draws.
#include <QPainterPath>

#include "picture/CanvasFigures.h"

namespace canvas_detail {

namespace {

// The style codes of a style word.
enum : int { kSolid = 0, kDash = 1, kDot = 2, kDashDot = 3, kDashDotDot = 4, kNull = 5, kInsideFrame = 6,
             kUserStyle = 7, kAlternate = 8 };

int StyleCode(PenStyle s) {
  switch (s) {
    case PenStyle::psSolid: return kSolid;
    case PenStyle::psDash: return kDash;
    case PenStyle::psDot: return kDot;
    case PenStyle::psDashDot: return kDashDot;
    case PenStyle::psDashDotDot: return kDashDotDot;
    case PenStyle::psClear: return kNull;
    case PenStyle::psInsideFrame: return kInsideFrame;
    case PenStyle::psAlternate: return kAlternate;
  }
  return kSolid;
}

std::vector<int> CosmeticPattern(int code) {
  switch (code) {
    case kDash: return {18, 6};
    case kDot: return {3, 3};
    case kDashDot: return {9, 6, 3, 6};
    case kDashDotDot: return {9, 3, 3, 3, 3, 3};
    case kAlternate: return {1, 1};
    default: return {};
  }
}

std::vector<qreal> WidePattern(int code, bool flatCaps) {
  // Caps reach half a width beyond each dash: widen the gaps by as much.
  const qreal gap = flatCaps ? 1 : 2;
  switch (code) {
    case kDash: return {3, gap};
    case kDot: return {1, gap};
    case kDashDot: return {3, gap, 1, gap};
    case kDashDotDot: return {3, gap, 1, gap, 1, gap};
    default: return {};
  }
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
    switch (pen.styleWord & PS_ENDCAP_MASK) {
      case PS_ENDCAP_FLAT: info.cap = Qt::FlatCap; break;
      case PS_ENDCAP_SQUARE: info.cap = Qt::SquareCap; break;
      default: info.cap = Qt::RoundCap; break;
    }
    switch (pen.styleWord & PS_JOIN_MASK) {
      case PS_JOIN_BEVEL: info.join = Qt::BevelJoin; break;
      case PS_JOIN_MITER: info.join = Qt::MiterJoin; break;
      default: info.join = Qt::RoundJoin; break;
    }
  } else {
    code = StyleCode(pen.style);
    geometric = pen.width > 1;
  }
  if (code == kNull) info.none = true;
  // The alternate style exists only as a one-pixel pen; so does any pen one
  // pixel wide. A cosmetic pen asked for a larger width draws one pixel wide.
  info.cosmetic = !geometric || code == kAlternate || pen.width <= 1;
  if (info.cosmetic) {
    info.width = 1;
    info.pattern = CosmeticPattern(code);
  } else {
    info.width = pen.width;
    info.dashes = WidePattern(code, info.cap == Qt::FlatCap);
  }
  return info;
}

}  // namespace canvas_detail
