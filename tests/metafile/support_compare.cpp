/*
 * Compares two pictures either loosely, allowing for shifted edges and small colour differences,
 * or exactly, pixel by pixel. The loose count looks from one picture into the other, so the
 * symmetric form runs it both ways and adds the results. Saving a picture serves inspection only
 * and plays no part in comparing.
 */
#include "support_compare.h"

#include <QDir>
#include <algorithm>
#include <cstdlib>

int UnexplainedPixels(const QImage& oursIn, const QImage& refIn, int radius, int tolerance) {
  const QImage ours = oursIn.convertToFormat(QImage::Format_RGB32);
  const QImage ref = refIn.convertToFormat(QImage::Format_RGB32);
  // One more than a full count can reach: 101 for a picture of 10 x 10.
  if (ours.size() != ref.size()) return ours.width() * ours.height() + 1;
  int bad = 0;
  for (int y = 0; y < ours.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(ours.constScanLine(y));
    for (int x = 0; x < ours.width(); ++x) {
      const QRgb c = row[x];
      bool found = false;
      // Searches a square cut off at the picture's edges, at most 25 pixels for radius 2, and
      // stops at the first match.
      for (int dy = -radius; dy <= radius && !found; ++dy) {
        const int yy = y + dy;
        if (yy < 0 || yy >= ref.height()) continue;
        const QRgb* rrow = reinterpret_cast<const QRgb*>(ref.constScanLine(yy));
        for (int dx = -radius; dx <= radius && !found; ++dx) {
          const int xx = x + dx;
          if (xx < 0 || xx >= ref.width()) continue;
          const QRgb r = rrow[xx];
          found = std::abs(qRed(r) - qRed(c)) <= tolerance && std::abs(qGreen(r) - qGreen(c)) <= tolerance &&
                  std::abs(qBlue(r) - qBlue(c)) <= tolerance;
        }
      }
      if (!found) ++bad;
    }
  }
  return bad;
}

int Mismatch(const QImage& ours, const QImage& ref, int radius, int tolerance) {
  return UnexplainedPixels(ours, ref, radius, tolerance) + UnexplainedPixels(ref, ours, radius, tolerance);
}

QString SaveForInspection(const QImage& image, const QString& name) {
  const QString dir = QStringLiteral(KV_BINARY_DIR) + QStringLiteral("/metafile-test-output");
  QDir().mkpath(dir);
  const QString path = dir + QLatin1Char('/') + name;
  image.save(path);
  return path;
}

QString PixelDifference(const Bitmap& a, const Bitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return QStringLiteral("the sizes differ");
  // `n++ == 0` holds only at the first difference in row order, so later ones leave fx and fy
  // alone.
  int n = 0, fx = -1, fy = -1;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Row32(y)[x] != b.Row32(y)[x] && n++ == 0) fx = x, fy = y;
  if (n == 0) return QString();
  return QStringLiteral("%1 pixels differ, the first at (%2, %3)").arg(n).arg(fx).arg(fy);
}
