/*
 * Turns a picture by working backwards: the geometry gives the box and the place of the source's
 * origin in it, then each box pixel is mapped to a source position and mixed from the pixels
 * around it. The size is checked before the box is allocated. Box rows do not depend on each
 * other, so the threads share only data they read. A small positive angle turns the picture
 * counter-clockwise on screen.
 */
#include "imageops/engine/Rotate.h"

#include <cmath>

#include "imageops/engine/Limits.h"

namespace imageops {

RotationGeometry RotationFor(int w, int h, int degrees) {
  RotationGeometry g;
  g.radians = float(double(degrees) * (1.0 / 57.0));
  const double s = std::sin(double(g.radians)), c = std::cos(double(g.radians));
  g.sine = s;
  g.cosine = c;
  // Each product is truncated before the sum. A 100 x 50 source at 45 degrees has sine 0.710 and
  // cosine 0.704: the width is 35 + 70 = 105, the height 70 + 35 = 105, and q = 70 puts the origin
  // on the left edge, 70 rows down.
  g.width = int(std::abs(std::trunc(s * h)) + std::abs(std::trunc(c * w)));
  g.height = int(std::abs(std::trunc(s * w)) + std::abs(std::trunc(c * h)));
  // A sine or cosine that is not >= 0 counts as negative.
  if (c > 0 && s > 0) {
    g.q = int(std::trunc(s * w));
  } else if (c > 0 && !(s >= 0)) {
    g.p = int(std::trunc(s * -h));
  } else if (!(c >= 0) && s > 0) {
    g.q = int(std::trunc(s * w - c * h));
    g.p = int(std::trunc(c * -w));
  } else if (!(c >= 0) && !(s >= 0)) {
    g.q = int(std::trunc(c * -h));
    g.p = int(std::trunc(s * -h - c * w));
  }
  return g;
}

int LinearFour(double cx, double cy, int tl, int bl, int tr, int br) {
  // The four weights add up to 4, hence the 0.25. With both fractions 0.75, cx and cy are 0.25,
  // and TL, BL, TR and BR count 0.125, 0.25, 0.25 and 0.375.
  const double value = 0.25 * ((cx + cy) * tl + (cx + 1 - cy) * bl + (1 - cx + cy) * tr + (2 - cx - cy) * br);
  return value <= 0 ? 0 : value >= 255 ? 255 : int(value);
}

Bitmap Rotated(const Bitmap& source, int degrees, const Progress& progress) {
  Bitmap holder;
  const Bitmap& src = As24(source, holder);
  const int w = src.Width(), h = src.Height();
  const RotationGeometry g = RotationFor(w, h, degrees);
  CheckResultSize("Rotation", g.width, g.height);
  Bitmap out = Unfilled(g.width, g.height);
  const ConstRows32 in(src);
  const Rows32 to(out);
  const double s = g.sine, c = g.cosine;
  auto at = [&](int x, int y) -> uint32_t {
    return (x >= 0 && y >= 0 && x < w && y < h) ? in[y][x] : 0xFFFFFFFFu;
  };
  // The weights are exact in double precision (the fractions of single
  // precision coordinates and 8-bit channels have few bits), so an exact
  // pixel is copied unchanged and a uniform area keeps its colour.
  ForEachRowChunk(
      g.height, int64_t(g.width) * g.height,
      [&](int begin, int end) {
        for (int m = begin; m < end; ++m) {
          uint32_t* row = to[m];
          const double v = m - g.q;
          for (int n = 0; n < g.width; ++n) {
            const double u = n - g.p;
            const float xs = float(c * u - s * v), ys = float(c * v + s * u);
            const double fx = std::floor(double(xs)), fy = std::floor(double(ys));
            const int x0 = int(fx), y0 = int(fy);
            // This is ceil and not floor + 1: on a whole coordinate both neighbours are then the
            // same pixel. The exact copy relies on it, since BL and TR still weigh a quarter each
            // there.
            const int x1 = int(std::ceil(xs)), y1 = int(std::ceil(ys));
            if (x1 < 0 || y1 < 0 || x0 >= w || y0 >= h) {  // all four outside
              row[n] = 0xFFFFFFFFu;
              continue;
            }
            const double cx = 1.0 - (double(xs) - fx), cy = 1.0 - (double(ys) - fy);
            uint32_t tl, bl, tr, br;
            if (x0 >= 0 && y0 >= 0 && x1 < w && y1 < h) {
              tl = in[y0][x0];
              bl = in[y1][x0];
              tr = in[y0][x1];
              br = in[y1][x1];
            } else {
              // At the border the neighbours outside read white, so the picture's edge blends into
              // the background.
              tl = at(x0, y0);
              bl = at(x0, y1);
              tr = at(x1, y0);
              br = at(x1, y1);
            }
            uint32_t pixel = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8)
              pixel |= uint32_t(LinearFour(cx, cy, int((tl >> shift) & 0xFF), int((bl >> shift) & 0xFF),
                                           int((tr >> shift) & 0xFF), int((br >> shift) & 0xFF)))
                       << shift;
            row[n] = pixel;
          }
        }
      },
      progress);
  return out;
}

}  // namespace imageops
