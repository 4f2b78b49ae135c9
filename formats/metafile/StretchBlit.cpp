#include "formats/metafile/StretchBlit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace metafile {

namespace {

// The source pixel under the centre of each of `count` pixels from `first`
// of a span of `length` pixels that shows `sourceLength` source pixels, in
// whole numbers: a centre on the edge between two source pixels takes the
// latter, the same on every band.
void SourceIndices(int first, int count, int length, int sourceLength, std::vector<int>* out) {
  out->resize(size_t(count));
  for (int i = 0; i < count; ++i) {
    const int64_t at = ((2 * int64_t(first + i) + 1) * sourceLength) / (2 * int64_t(length));
    (*out)[size_t(i)] = int(std::clamp<int64_t>(at, 0, sourceLength - 1));
  }
}

template <typename Op>
void Combine(uint32_t* dst, const uint32_t* src, int n, Op op) {
  for (int i = 0; i < n; ++i) dst[i] = op(src[i], dst[i]) | 0xFF000000u;
}

void CombineRow(SourceOp op, uint32_t* dst, const uint32_t* src, int n) {
  switch (op) {
    case SourceOp::Copy: std::memcpy(dst, src, size_t(n) * 4); break;
    case SourceOp::NotCopy: Combine(dst, src, n, [](uint32_t s, uint32_t) { return ~s; }); break;
    case SourceOp::And: Combine(dst, src, n, [](uint32_t s, uint32_t d) { return s & d; }); break;
    case SourceOp::Or: Combine(dst, src, n, [](uint32_t s, uint32_t d) { return s | d; }); break;
    case SourceOp::Xor: Combine(dst, src, n, [](uint32_t s, uint32_t d) { return s ^ d; }); break;
    case SourceOp::AndNotDest: Combine(dst, src, n, [](uint32_t s, uint32_t d) { return s & ~d; }); break;
    case SourceOp::NotOr: Combine(dst, src, n, [](uint32_t s, uint32_t d) { return ~s & ~d; }); break;
    case SourceOp::NotSourceOrDest: Combine(dst, src, n, [](uint32_t s, uint32_t d) { return ~s | d; }); break;
  }
}

}  // namespace

void StretchOnto(QImage& image, const QPoint& origin, const QImage& sourceIn, const QRect& to, SourceOp op,
                 const QRegion& clip) {
  if (image.isNull() || sourceIn.isNull() || to.isEmpty()) return;
  const QImage source = sourceIn.format() == QImage::Format_RGB32 ? sourceIn : sourceIn.convertToFormat(QImage::Format_RGB32);
  const QRect area = to & image.rect().translated(origin);
  if (area.isEmpty()) return;
  const QRegion reached = clip.intersected(area);
  std::vector<int> columns, rows;
  std::vector<uint32_t> expanded;
  // The clip's rectangles lie in bands from the top; the rows of one band
  // share its spans, and a run of rows on the same source row shares the
  // stretched source row.
  for (const QRect& r : reached) {
    SourceIndices(r.left() - to.left(), r.width(), to.width(), source.width(), &columns);
    SourceIndices(r.top() - to.top(), r.height(), to.height(), source.height(), &rows);
    expanded.resize(size_t(r.width()));
    int stretchedRow = -1;
    for (int j = 0; j < r.height(); ++j) {
      const int sy = rows[size_t(j)];
      if (sy != stretchedRow) {
        const auto* src = reinterpret_cast<const uint32_t*>(source.constScanLine(sy));
        for (size_t i = 0; i < columns.size(); ++i) expanded[i] = src[columns[i]];
        stretchedRow = sy;
      }
      auto* dst = reinterpret_cast<uint32_t*>(image.scanLine(r.top() + j - origin.y())) + (r.left() - origin.x());
      CombineRow(op, dst, expanded.data(), r.width());
    }
  }
}

}  // namespace metafile
