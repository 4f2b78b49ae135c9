#pragma once
// The viewer's bookkeeping: which files of a folder it shows and in what
// order, where a step goes, the fitted size and the window title.
#include <QString>
#include <QStringList>

namespace viewer {

// A name the viewer shows: ending in .bmp or .jpg, in any case.
bool IsViewerPicture(const QString& name);
// The pictures among the folder's entries, in the entries' order, each once.
QStringList PictureSequence(const QStringList& folderEntries);

// Positions count from 1; 0 stands for "none" (an empty folder).
// A step forward from the last picture wraps to the first.
int StepForward(int position, int count);
// A step back at the first picture stays there.
int StepBack(int position, int count);
// End: the next-to-last picture (the only one of a folder of one).
int EndPosition(int count);
// Where the viewer starts: the picture named like the last JPEG opened,
// else the one named like the document, else the last one.
int StartPosition(const QStringList& sequence, const QString& jpegSourceName, const QString& pictureFileName);

// The fitted view: r = max(w / cw, h / ch) in single precision; the picture
// shown at trunc(w / r) x trunc(h / r) and trunc(100 / r) percent.
struct Fit {
  int width = 0, height = 0;
  int zoomPercent = 100;
};
Fit FitIntoArea(int width, int height, int areaWidth, int areaHeight);

// The title's zoom part in the fitted view, and in the full-size view.
QString ZoomPart(int zoomPercent);
inline const QString kNoZoomPart = QStringLiteral("   ");  // right after the window is shown
// "Просмотр:   Файл <name>    <w>X<h><zoom part><size div 1024>kB     <position> из <count>".
QString ViewerTitle(const QString& name, int width, int height, const QString& zoomPart, qint64 fileSize, int position,
                    int count);

}  // namespace viewer
