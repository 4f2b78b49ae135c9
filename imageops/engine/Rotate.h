#pragma once
// Rotation by a whole number of degrees into a box that holds the turned
// picture, white where the picture does not reach.
#include "imageops/engine/Bands.h"
#include "picture/Bitmap.h"

namespace imageops {

// The angle's radians are degrees / 57 (not pi / 180), kept in single
// precision; the box and the offsets of the turned picture inside it follow
// from that angle's sine and cosine.
struct RotationGeometry {
  float radians = 0;
  double sine = 0, cosine = 1;
  int width = 0, height = 0;  // the box
  int p = 0, q = 0;           // where the turned picture's origin lies in it
};
RotationGeometry RotationFor(int sourceWidth, int sourceHeight, int degrees);

// Every target pixel (n, m) reads the source at xs = cos * (n - p) - sin * (m - q),
// ys = cos * (m - q) + sin * (n - p), weighting its four neighbours linearly
// by closeness: 0.25 * ((cx + cy) TL + (cx + 1 - cy) BL + (1 - cx + cy) TR
// + (2 - cx - cy) BR), with cx, cy = 1 minus the fractions. Outside the
// source reads white. The result is 24-bit.
// One channel of the weighting above, truncated and clamped to 0 ... 255.
int LinearFour(double cx, double cy, int tl, int bl, int tr, int br);

Bitmap Rotated(const Bitmap& source, int degrees, const Progress& progress = {});

}  // namespace imageops
