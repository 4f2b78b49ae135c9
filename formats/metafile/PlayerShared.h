// What the parts of the metafile player share: limits and small conversions.
#pragma once

#include <QColor>
#include <QSize>
#include <QTransform>
#include <string>

#include "picture/Colour.h"

namespace metafile::player {

// Device coordinates beyond this are clamped: nothing real lies there, and
// the rasteriser is spared absurd numbers from damaged files.
constexpr double kFar = double(1 << 22);
constexpr double kMaxPenWidth = 32000;
// A stretched dashed outline is built dash by dash before it is drawn; past
// this many dashes it is drawn as the painter strokes, cut to the picture.
constexpr double kMaxOutlineDashes = 100000;
constexpr double kMaxFontPixels = 20000;
// Filled figures of more points than this are filled by our own scan-line
// fill (the painter's rasteriser slows down and grows with their crossings),
// which takes at most so many edge crossings over the whole picture.
constexpr int kPaintedPoints = 20000;
constexpr uint64_t kMaxFillCrossings = uint64_t(1) << 26;

// The message of a figure refused by that limit.
std::string TooComplexToFill(int points, const QSize& size);
// Refuses (std::runtime_error) to draw at `drawn` a metafile whose figures
// of many points span `rowsAtNatural` rows together at its `natural` size,
// before any player starts on it.
void CheckManyPointFills(double rowsAtNatural, int points, const QSize& natural, const QSize& drawn);
// Fills sample at pixel centres just inside the top and left edges, so that
// [l, r) covers pixels l .. r-1 whatever the rasteriser does on an edge.
constexpr double kFillShift = 0.5 - 1.0 / 32;

inline QColor ToQColor(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

inline double Det(const QTransform& t) { return t.m11() * t.m22() - t.m12() * t.m21(); }

inline bool Aligned(const QTransform& t) { return t.m12() == 0 && t.m21() == 0; }

}  // namespace metafile::player
