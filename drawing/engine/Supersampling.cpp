#include "drawing/engine/Supersampling.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "picture/Canvas.h"
#include "picture/RowThreads.h"

QPoint SupersampledPoint(QPoint p) { return {int(float(p.x()) * kSuperSample), int(float(p.y()) * kSuperSample)}; }

QPoint SupersampledViewPoint(QPoint v, float zoomFactor) {
  return {int(float(v.x()) * kSuperSample / zoomFactor), int(float(v.y()) * kSuperSample / zoomFactor)};
}

QSize SupersampledSize(QSize s) { return {int(float(s.width()) * kSuperSample), int(float(s.height()) * kSuperSample)}; }

namespace {

// Five picture pixels are exactly twelve enlarged ones: parts of the picture
// that start on a multiple of five enlarge to whole pixels, each exactly as
// the whole picture would.
constexpr int kCell = 5, kCellEnlarged = 12;

int Enlarged(int length) { return int(int64_t(length) * kCellEnlarged / kCell); }
int DownToCell(int v) { return v / kCell * kCell; }
int UpToCell(int v) { return (v + kCell - 1) / kCell * kCell; }

}  // namespace

namespace {

// The weight of enlarged pixel j (of a cell's 12) in picture pixel i (of
// its 5): the length both share, in units of a fifth of an enlarged pixel
// (a twelfth of a picture pixel). Each picture pixel's weights add up to
// 12, each enlarged pixel's to 5.
struct CellWeights {
  int w[kCell][kCellEnlarged] = {};
  CellWeights() {
    for (int i = 0; i < kCell; ++i)
      for (int j = 0; j < kCellEnlarged; ++j)
        w[i][j] = std::max(0, std::min(12 * i + 12, 5 * j + 5) - std::max(12 * i, 5 * j));
  }
};
const CellWeights kWeights;

uint32_t Channel(uint32_t p, int shift) { return (p >> shift) & 0xFF; }

// One cell: 5 x 5 picture pixels under 12 x 12 enlarged ones. `layer` holds
// the figure's pixels, `key` where it left the picture. The smoothed cell is
// the exact area average of the enlarged picture with the figure over it;
// a picture pixel counts as changed when the figure reaches into it.
void SmoothCell(const uint32_t* layer, size_t layerStride, uint32_t key, uint32_t* const* rows, int cx, int validW,
                int validH, const uint8_t* mix) {
  bool any = false, uniform = true, keyed = false;
  const uint32_t first = layer[0] & 0xFFFFFF;
  for (int j = 0; j < kCellEnlarged; ++j) {
    const uint32_t* l = layer + size_t(j) * layerStride;
    for (int i = 0; i < kCellEnlarged; ++i) {
      const uint32_t v = l[i] & 0xFFFFFF;
      if (v == key) keyed = true;
      else any = true;
      uniform = uniform && v == first;
    }
  }
  if (!any) return;
  auto blend = [&](uint32_t old, uint32_t smoothed) {
    uint32_t out = 0xFF000000u;
    for (int shift : {0, 8, 16}) out |= uint32_t(mix[Channel(old, shift) * 256 + Channel(smoothed, shift)]) << shift;
    return out;
  };
  if (uniform) {
    for (int y = 0; y < validH; ++y)
      for (int x = 0; x < validW; ++x) rows[y][cx + x] = blend(rows[y][cx + x], first);
    return;
  }
  // The enlarged cell: the figure where it drew, the enlarged picture elsewhere.
  uint32_t big[kCellEnlarged][kCellEnlarged];
  bool figure[kCellEnlarged][kCellEnlarged];
  for (int j = 0; j < kCellEnlarged; ++j) {
    const uint32_t* l = layer + size_t(j) * layerStride;
    for (int i = 0; i < kCellEnlarged; ++i) {
      figure[j][i] = (l[i] & 0xFFFFFF) != key;
      if (figure[j][i] || !keyed) {
        big[j][i] = l[i];
        continue;
      }
      uint32_t sum[3] = {0, 0, 0};
      for (int y = 0; y < kCell; ++y) {
        const int wy = kWeights.w[y][j];
        if (!wy) continue;
        const uint32_t* row = rows[std::min(y, validH - 1)];
        for (int x = 0; x < kCell; ++x) {
          const int wxy = wy * kWeights.w[x][i];
          if (!wxy) continue;
          const uint32_t p = row[cx + std::min(x, validW - 1)];
          sum[0] += wxy * Channel(p, 0);
          sum[1] += wxy * Channel(p, 8);
          sum[2] += wxy * Channel(p, 16);
        }
      }
      big[j][i] = ((sum[2] + 12) / 25) << 16 | ((sum[1] + 12) / 25) << 8 | ((sum[0] + 12) / 25);
    }
  }
  for (int y = 0; y < validH; ++y)
    for (int x = 0; x < validW; ++x) {
      uint32_t sum[3] = {0, 0, 0};
      bool reached = false;
      for (int j = 0; j < kCellEnlarged; ++j) {
        const int wy = kWeights.w[y][j];
        if (!wy) continue;
        for (int i = 0; i < kCellEnlarged; ++i) {
          const int wxy = wy * kWeights.w[x][i];
          if (!wxy) continue;
          reached = reached || figure[j][i];
          sum[0] += wxy * Channel(big[j][i], 0);
          sum[1] += wxy * Channel(big[j][i], 8);
          sum[2] += wxy * Channel(big[j][i], 16);
        }
      }
      if (!reached) continue;
      const uint32_t smoothed = ((sum[2] + 72) / 144) << 16 | ((sum[1] + 72) / 144) << 8 | ((sum[0] + 72) / 144);
      rows[y][cx + x] = blend(rows[y][cx + x], smoothed);
    }
}

// A colour (as the low bytes of a scan line word) that neither the pen nor
// the brush paints with.
uint32_t KeyColour(const Pen& pen, const Brush& brush) {
  std::unordered_set<uint32_t> used{ColourToPixel32(pen.colour) & 0xFFFFFF, ColourToPixel32(brush.colour) & 0xFFFFFF};
  if (brush.style == BrushStyle::bsPattern && brush.pattern)
    for (int y = 0; y < brush.pattern->Height(); ++y)
      for (int x = 0; x < brush.pattern->Width(); ++x) used.insert(ColourToPixel32(brush.pattern->Pixel(x, y)) & 0xFFFFFF);
  // White when it is free: a new layer is white already.
  uint32_t key = 0xFFFFFF;
  while (used.count(key)) key = (key + 0x010203) & 0xFFFFFF;
  return key;
}

}  // namespace

Rect CommitSmoothed(Bitmap& picture, const SmoothedFigure& f, float weight) {
  const int w = picture.Width(), h = picture.Height();
  const QSize big = SupersampledSize(QSize(w, h));
  FigureOptions o = f.options;
  o.target = big;
  o.enlarged = true;
  const Rect reach = FigureDirtyRect(o, f.end, f.start, f.pen.width, big);
  if (reach.IsEmpty()) return Rect{};
  // The part of the picture under the figure's reach, on whole cells.
  const Rect part{DownToCell(std::max(0, int(reach.left / 2.4) - 1)), DownToCell(std::max(0, int(reach.top / 2.4) - 1)),
                  std::min(w, UpToCell(int(reach.right / 2.4) + 2)), std::min(h, UpToCell(int(reach.bottom / 2.4) + 2))};
  if (part.IsEmpty()) return Rect{};
  // The figure is drawn band by band onto a layer of a colour it does not
  // paint with; each cell it reaches is smoothed on its own.
  std::vector<uint8_t> mix(256 * 256);
  for (int old = 0; old < 256; ++old)
    for (int s = 0; s < 256; ++s)
      mix[size_t(old) * 256 + size_t(s)] =
          uint8_t(std::clamp(int(old * double(weight) + (1.0 - double(weight)) * s), 0, 255));
  Pen pen = f.pen;
  pen.mode = PenMode::pmCopy;
  const Brush& brush = f.brush;
  const uint32_t key = KeyColour(pen, brush);
  uint8_t* const base = picture.ScanLine(0);  // once, before the threads
  const size_t stride = size_t(picture.BytesPerLine());
  constexpr int kBandCells = 20;  // a band is 100 picture rows: drawing the figure costs per band
  const int cellsX = (part.Width() + kCell - 1) / kCell;
  const int cellRows = (part.Height() + kCell - 1) / kCell;
  const int bands = (cellRows + kBandCells - 1) / kBandCells;
  const int threads = int(std::clamp<int64_t>(int64_t(part.Width()) * part.Height() / 100000, 1, UsableCores()));
  ForEachRowBand(bands, threads, [&](int firstBand, int lastBand) {
    for (int band = firstBand; band < lastBand; ++band) {
      const int cellTop = band * kBandCells, cellBottom = std::min(cellRows, cellTop + kBandCells);
      const int lw = cellsX * kCellEnlarged, lh = (cellBottom - cellTop) * kCellEnlarged;
      Bitmap layer(lw, lh);
      if (key != 0xFFFFFF) layer.Fill(Pixel32ToColour(key));
      Canvas c(layer);
      c.pen = pen;
      c.brush = brush;
      FigureOptions here = o;
      here.origin = QPoint(Enlarged(part.left), Enlarged(part.top + cellTop * kCell));
      DrawFigureOn(c, here, f.end, f.start);
      const size_t layerStride = size_t(layer.BytesPerLine()) / 4;
      for (int cy = cellTop; cy < cellBottom; ++cy) {
        const int y0 = part.top + cy * kCell;
        const int validH = std::min(kCell, h - y0);
        uint32_t* rows[kCell];
        for (int k = 0; k < kCell; ++k)
          rows[k] = reinterpret_cast<uint32_t*>(base + size_t(y0 + std::min(k, validH - 1)) * stride);
        const uint32_t* layerRow = layer.Row32((cy - cellTop) * kCellEnlarged);
        for (int cx = 0; cx < cellsX; ++cx) {
          const int x0 = part.left + cx * kCell;
          SmoothCell(layerRow + size_t(cx) * kCellEnlarged, layerStride, key, rows, x0, std::min(kCell, w - x0), validH,
                     mix.data());
        }
      }
    }
  });
  return part;
}
