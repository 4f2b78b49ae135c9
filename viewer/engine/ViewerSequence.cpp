/*
 * Plain calculations for the viewer, without any state: filtering names, stepping through 1-based
 * positions, fitting a size into an area and composing the title.
 */
#include "viewer/engine/ViewerSequence.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace viewer {

bool IsViewerPicture(const QString& name) {
  return name.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive) ||
         name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive);
}

// Names are compared with their case, so a.jpg and A.jpg both stay.
QStringList PictureSequence(const QStringList& folderEntries) {
  QStringList out;
  QSet<QString> seen;
  for (const QString& name : folderEntries)
    if (IsViewerPicture(name) && !seen.contains(name)) {
      seen.insert(name);
      out << name;
    }
  return out;
}

int StepForward(int position, int count) {
  if (count <= 0) return 0;
  // With 5 pictures, 5 goes to 1; position 0 goes to 1 as well.
  return position >= count ? 1 : position + 1;
}

int StepBack(int position, int count) {
  if (count <= 0) return 0;
  // The check above guarantees count >= 1, which clamp needs for its bounds to be in order.
  return std::clamp(position - 1, 1, count);
}

int EndPosition(int count) { return count <= 0 ? 0 : std::max(1, count - 1); }

int StartPosition(const QStringList& sequence, const QString& jpegSourceName, const QString& pictureFileName) {
  for (const QString& path : {jpegSourceName, pictureFileName}) {
    // Only file names are compared, exactly and without their folders, so a file of the same name
    // from another folder matches too.
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty()) continue;
    const qsizetype i = sequence.indexOf(name);
    if (i >= 0) return int(i) + 1;
  }
  return int(sequence.size());
}

Fit FitIntoArea(int width, int height, int areaWidth, int areaHeight) {
  Fit fit;
  // Avoids dividing by zero: the size is kept, at 100 percent.
  if (width <= 0 || height <= 0 || areaWidth <= 0 || areaHeight <= 0) {
    fit.width = std::max(width, 0);
    fit.height = std::max(height, 0);
    return fit;
  }
  // The larger ratio makes both sides fit. Small pictures are enlarged: 500x300 in 1000x800 gives
  // r = 0.5, so 1000x600 at 200%.
  const float r = std::max(float(width) / float(areaWidth), float(height) / float(areaHeight));
  fit.zoomPercent = int(100.0f / r);
  fit.width = std::max(1, int(float(width) / r));
  // A 5000x1 picture in 1000x800 has r = 5 and a height of 0.2, cut to 0 and raised to 1 so that
  // the bitmap is not empty.
  fit.height = std::max(1, int(float(height) / r));
  return fit;
}

QString ZoomPart(int zoomPercent) { return QStringLiteral(" (") + QString::number(zoomPercent) + QStringLiteral("%)   "); }

// The integer division drops the remainder: 1023 bytes show as 0kB.
QString ViewerTitle(const QString& name, int width, int height, const QString& zoomPart, qint64 fileSize, int position,
                    int count) {
  return QStringLiteral("Просмотр:   Файл ") + name + QStringLiteral("    ") + QString::number(width) +
         QLatin1Char('X') + QString::number(height) + zoomPart + QString::number(fileSize / 1024) +
         QStringLiteral("kB     ") + QString::number(position) + QStringLiteral(" из ") + QString::number(count);
}

}  // namespace viewer
