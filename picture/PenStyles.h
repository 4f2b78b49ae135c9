#pragma once
// The pen vocabulary the canvas and the metafile player share: the style
// codes and bits of a pen's style word, the dash patterns of the styles and
// the caps and joins the bits stand for.
#include <QList>
#include <Qt>
#include <cstdint>

// The style codes (the low bits of a style word).
enum : int { PS_SOLID = 0, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME, PS_USERSTYLE, PS_ALTERNATE };

// Style-word bits of an extended pen.
constexpr uint32_t PS_GEOMETRIC = 0x10000;
constexpr uint32_t PS_ENDCAP_ROUND = 0x0, PS_ENDCAP_SQUARE = 0x100, PS_ENDCAP_FLAT = 0x200;
constexpr uint32_t PS_JOIN_ROUND = 0x0, PS_JOIN_BEVEL = 0x1000, PS_JOIN_MITER = 0x2000;
constexpr uint32_t PS_STYLE_MASK = 0xF, PS_ENDCAP_MASK = 0xF00, PS_JOIN_MASK = 0xF000;

// Whether a style draws a pattern of dashes (a user style included).
constexpr bool IsDashedStyle(int code) { return code != PS_SOLID && code != PS_INSIDEFRAME && code != PS_NULL; }

// The pattern of a one-pixel pen: on, off, on, ... in pixels; empty for a solid line.
inline QList<qreal> CosmeticDashes(int code) {
  switch (code) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    case PS_ALTERNATE: return {1, 1};
    default: return {};
  }
}

// The pattern of a wide pen in multiples of its width; empty for a solid line.
inline QList<qreal> WideDashes(int code) {
  switch (code) {
    case PS_DASH: return {3, 1};
    case PS_DOT: return {1, 1};
    case PS_DASHDOT: return {3, 1, 1, 1};
    case PS_DASHDOTDOT: return {3, 1, 1, 1, 1, 1};
    case PS_ALTERNATE: return {1, 1};
    default: return {};
  }
}

// The cap and the join of the style word's bits (round where the bits name none).
constexpr Qt::PenCapStyle CapOfStyle(uint32_t styleWord) {
  switch (styleWord & PS_ENDCAP_MASK) {
    case PS_ENDCAP_FLAT: return Qt::FlatCap;
    case PS_ENDCAP_SQUARE: return Qt::SquareCap;
    default: return Qt::RoundCap;
  }
}
constexpr Qt::PenJoinStyle JoinOfStyle(uint32_t styleWord) {
  switch (styleWord & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL: return Qt::BevelJoin;
    case PS_JOIN_MITER: return Qt::MiterJoin;
    default: return Qt::RoundJoin;
  }
}
