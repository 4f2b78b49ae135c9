// RLE4, RLE8 and RLE24 streams, row by row.
#include <algorithm>

#include "formats/bmp/BmpInternal.h"

namespace bmpfile {

int WalkRle(const DibLayout& d, const uint8_t* data, size_t size, const RleRow& give, const RleWants& wants) {
  const int w = d.width, h = d.height;
  const bool rgb = d.coding == Coding::kRle24;
  const uint32_t none = rgb ? 0xFF000000u : 0u;
  std::vector<uint32_t> line(size_t(w), none);
  int dirtyFrom = w, dirtyTo = 0;  // the part of `line` written since it was last given
  int64_t row = 0, x = 0;          // file rows count from the bottom
  int maxIndex = 0;
  bool written = false;  // the current row has pixels of the stream
  // Rows nobody wants are only read through (their indices still count).
  bool keep = !wants || wants(0);
  auto endRow = [&](int64_t next) {
    if (written && row < h) give(row, line.data());
    if (dirtyFrom < dirtyTo) std::fill(line.begin() + dirtyFrom, line.begin() + dirtyTo, none);
    dirtyFrom = w, dirtyTo = 0;
    written = false;
    row = next;
    keep = row < h && (!wants || wants(row));
  };
  auto need = [&](size_t at, size_t bytes) {
    if (bytes > size - at) Fail(Tr(kTruncated) + " (" + Tr("the compressed pixel data ends early") + ")");
  };
  // How many of the run's pixels lie on its row.
  auto enterRun = [&](int count) {
    if (row >= h) Fail(Tr("BMP compressed pixel data runs past the last row"));
    const int shown = int(std::clamp<int64_t>(w - x, 0, count));
    if (shown > 0 && keep) {
      dirtyFrom = std::min(dirtyFrom, int(x)), dirtyTo = std::max(dirtyTo, int(x) + shown);
      written = true;
    }
    return shown;
  };
  size_t i = 0;
  for (;;) {
    if (i >= size) {
      if (row >= h || (row == h - 1 && x == w)) break;  // every row given, the end mark left out
      Fail(Tr(kTruncated) + " (" + Tr("the compressed pixel data ends early") + ")");
    }
    const int count = data[i++];
    if (count > 0) {
      const int shown = enterRun(count);
      uint32_t* dst = line.data() + x;
      if (rgb) {
        need(i, 3);
        if (keep)
          std::fill_n(dst, shown, 0xFF000000u | data[i] | (uint32_t(data[i + 1]) << 8) | (uint32_t(data[i + 2]) << 16));
        i += 3;
      } else {
        need(i, 1);
        const uint8_t v = data[i++];
        if (d.coding == Coding::kRle8) {
          if (keep) std::fill_n(dst, shown, v);
          if (shown > 0) maxIndex = std::max(maxIndex, int(v));
        } else if (shown > 0) {
          if (keep)
            for (int k = 0; k < shown; ++k) dst[k] = (k & 1) ? (v & 0x0F) : (v >> 4);
          maxIndex = std::max(maxIndex, int(shown > 1 ? std::max(v >> 4, v & 0x0F) : v >> 4));
        }
      }
      x += shown;
      continue;
    }
    if (i >= size && (row >= h || (row == h - 1 && x == w))) break;
    need(i, 1);
    const int code = data[i++];
    if (code == 0) {  // end of line
      endRow(row + 1);
      x = 0;
    } else if (code == 1) {  // end of bitmap
      break;
    } else if (code == 2) {  // move right and up
      need(i, 2);
      const int64_t nx = x + data[i], nrow = row + data[i + 1];
      i += 2;
      if (nx > w || nrow > h || (nrow == h && nx > 0)) Fail(Tr("BMP compressed pixel data moves outside the picture"));
      if (nrow != row) endRow(nrow);
      x = nx;
    } else {  // absolute run of `code` pixels, padded to an even byte count
      const int shown = enterRun(code);
      const size_t bytes = rgb ? size_t(code) * 3 : d.coding == Coding::kRle8 ? size_t(code) : (size_t(code) + 1) / 2;
      need(i, bytes);
      const uint8_t* src = data + i;
      uint32_t* dst = line.data() + x;
      for (int k = 0; k < shown; ++k) {
        if (rgb) {
          if (keep) dst[k] = 0xFF000000u | src[3 * k] | (uint32_t(src[3 * k + 1]) << 8) | (uint32_t(src[3 * k + 2]) << 16);
        } else {
          const uint32_t v = d.coding == Coding::kRle8 ? src[k] : (k & 1) ? (src[k >> 1] & 0x0F) : (src[k >> 1] >> 4);
          if (keep) dst[k] = v;
          maxIndex = std::max(maxIndex, int(v));
        }
      }
      i += bytes + (bytes & 1);
      i = std::min(i, size);
      x += shown;
    }
  }
  endRow(h);
  return maxIndex;
}

}  // namespace bmpfile
