#pragma once
#include <QImage>
#include <QString>

#include "picture/Bitmap.h"

// Pixels of `ours` whose colour no pixel of `ref` within `radius` pixels
// comes close to (every channel within `tolerance`): differences that a
// shift of an edge by up to `radius` pixels does not explain.
int UnexplainedPixels(const QImage& ours, const QImage& ref, int radius = 2, int tolerance = 48);
// The same both ways (ours against ref and ref against ours), so that a
// shape missing in ours counts as well as one added.
int Mismatch(const QImage& ours, const QImage& ref, int radius = 2, int tolerance = 48);
// How two pictures of one size differ: an empty text when every pixel is
// the same, else how many pixels differ and where the first one is.
QString PixelDifference(const Bitmap& a, const Bitmap& b);
// Saves a picture under the build dir for a look when a test fails.
QString SaveForInspection(const QImage& image, const QString& name);
