// Printing the picture and making it the desktop wallpaper.
#include <QFileInfo>

#include "app/FormMain.h"
#include "fileio/Printing.h"
#include "fileio/WithoutGridMarks.h"
#include "fileio/engine/Compression.h"
#include "formats/bmp/BmpFile.h"
#include "platform/Wallpaper.h"

void TFormMain::Print1Click(QObject*) {
  WithoutGridMarks clean(*this);
  PrintOnDefaultPrinter(Picture(), PrintJobName(pictureFileName));
}

void TFormMain::N20Click(QObject*) {
  QString bmp = pictureFileName;
  if (QFileInfo(bmp).suffix().toLower() != QLatin1String("bmp")) {
    // Written beside the document as its .bmp, never over a file of another
    // format; a picture never saved goes into the program's folder.
    bmp = bmp.isEmpty() ? AppPath(QStringLiteral("wallpaper.bmp")) : fileio::WithExtension(bmp, QStringLiteral("bmp"));
    WithoutGridMarks clean(*this);
    WriteBmpFile(Picture(), bmp.toStdString());
  }
  SetDesktopWallpaper(bmp);
}
