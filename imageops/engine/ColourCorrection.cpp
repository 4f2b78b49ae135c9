/*
 * Changes colours by a slider formula that is first evaluated into lookup tables, so the threads
 * of the row pass only read tables and write their own rows. Saturation depends on each pixel's
 * average and has a larger table and a pass of its own; the other modes share a pass with one
 * table per channel. The target's old content matters: skipped rows keep it, and so do channels
 * that brightness leaves out.
 */
#include "imageops/engine/ColourCorrection.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "imageops/engine/Bands.h"

namespace imageops {
namespace {

int Clamp(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

}  // namespace

// In the last three modes position 0 gives the average, 127 or the fill, 30 gives c back, and 60
// doubles the distance from that reference: contrast at 60 turns 200 into 273, clamped to 255. The
// clamp matters because the tables store the result in a byte, where 273 would wrap to 17.
int CorrectedChannel(const Correction& k, int c, int avg, int f) {
  const int pos = k.position;
  switch (k.mode) {
    case CorrectionMode::Brightness: return Clamp(c + pos - 30);
    case CorrectionMode::Saturation: return Clamp((c * pos + (30 - pos) * avg) / 30);
    case CorrectionMode::Contrast: return Clamp((127 * (30 - pos) + c * pos) / 30);
    case CorrectionMode::Colourize: return Clamp((f * (30 - pos) + c * pos) / 30);
  }
  return c;
}

void ApplyCorrection(const Bitmap& source, Bitmap& target, const Correction& k) {
  if (source.Format() != PixelFormat::pf24bit || target.Format() != PixelFormat::pf24bit ||
      source.Width() != target.Width() || source.Height() != target.Height())
    throw std::invalid_argument("ApplyCorrection needs a 24-bit source and target of the same size");
  const int w = source.Width(), h = source.Height();
  const int step = k.everyOtherRow ? 2 : 1;
  // Counts the rows to correct, rounded up: 5 rows with step 2 give 3, and r * step below makes
  // them rows 0, 2 and 4.
  const int rows = (h + step - 1) / step;
  const ConstRows32 in(source);
  const Rows32 to(target);

  if (k.mode == CorrectionMode::Saturation) {
    // Per pixel: each channel against the pixel's average, by a table of
    // every average and channel (64 KB, kept in the cache).
    std::vector<uint8_t> byAverage(256 * 256);
    for (int avg = 0; avg < 256; ++avg)
      for (int c = 0; c < 256; ++c) byAverage[size_t(avg * 256 + c)] = uint8_t(CorrectedChannel(k, c, avg, 0));
    // Maps a channel sum straight to the start of its average's table row, without a division per
    // pixel: sum 100 gives 33 * 256 = 8448. The largest, 765, gives 65280 and still fits 16 bits.
    std::array<uint16_t, 766> thirds{};
    for (int i = 0; i < 766; ++i) thirds[size_t(i)] = uint16_t(i / 3 * 256);
    ForEachRowChunk(rows, int64_t(w) * rows, [&](int begin, int end) {
      for (int r = begin; r < end; ++r) {
        const uint32_t* s = in[r * step];
        uint32_t* d = to[r * step];
        for (int x = 0; x < w; ++x) {
          const uint32_t p = s[x];
          const int b = int(p & 0xFF), g = int((p >> 8) & 0xFF), red = int((p >> 16) & 0xFF);
          const uint8_t* t = byAverage.data() + thirds[size_t(b + g + red)];
          d[x] = 0xFF000000u | (uint32_t(t[red]) << 16) | (uint32_t(t[g]) << 8) | t[b];
        }
      }
    });
    return;
  }

  // The other modes change each channel on its own: one table per channel.
  std::array<std::array<uint8_t, 256>, 3> table{};  // blue, green, red
  const int fills[3] = {BlueOf(k.fill), GreenOf(k.fill), RedOf(k.fill)};
  for (int ch = 0; ch < 3; ++ch)
    for (int c = 0; c < 256; ++c) table[size_t(ch)][size_t(c)] = uint8_t(CorrectedChannel(k, c, 0, fills[ch]));
  // Brightness leaves an unticked channel as the target holds it.
  uint32_t keep = 0;
  // `keep` masks the bits taken from the target: with only red ticked it is 0x00FFFF, so green and
  // blue stay. With `keep` at 0 the pass never has to read the target.
  if (k.mode == CorrectionMode::Brightness) {
    if (!k.blue) keep |= 0xFFu;
    if (!k.green) keep |= 0xFF00u;
    if (!k.red) keep |= 0xFF0000u;
  }
  const auto& tb = table[0];
  const auto& tg = table[1];
  const auto& tr = table[2];
  ForEachRowChunk(rows, int64_t(w) * rows, [&](int begin, int end) {
    for (int r = begin; r < end; ++r) {
      const uint32_t* s = in[r * step];
      uint32_t* d = to[r * step];
      if (keep == 0) {
        for (int x = 0; x < w; ++x) {
          const uint32_t p = s[x];
          d[x] = 0xFF000000u | (uint32_t(tr[(p >> 16) & 0xFF]) << 16) | (uint32_t(tg[(p >> 8) & 0xFF]) << 8) |
                 tb[p & 0xFF];
        }
      } else {
        for (int x = 0; x < w; ++x) {
          const uint32_t p = s[x];
          const uint32_t made = (uint32_t(tr[(p >> 16) & 0xFF]) << 16) | (uint32_t(tg[(p >> 8) & 0xFF]) << 8) |
                                tb[p & 0xFF];
          d[x] = 0xFF000000u | (d[x] & keep) | (made & ~keep & 0xFFFFFFu);
        }
      }
    }
  });
}

}  // namespace imageops
