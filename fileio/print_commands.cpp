// Printing the picture and making it the desktop wallpaper.
#include <QFileInfo>

#include "app/FormMain.h"
#include "fileio/Printing.h"
#include "fileio/engine/FileExtension.h"
#include "formats/bmp/BmpFile.h"
#include "platform/Wallpaper.h"

void TFormMain::Print1Click(QObject*) {
  PrintOnDefaultPrinter(Picture(), PrintJobName(pictureFileName));
}

void TFormMain::N20Click(QObject*) {
  QString bmp = pictureFileName;
  // A document named as a BMP is the wallpaper as its file was last written.
  // Any other, and one whose BMP was never written (a JPEG or GIF opened
  // gets the name of its .bmp), is written first: beside the document as
  // its .bmp, never over a file of another format; a picture never saved
  // goes into the program's folder.
  if (fileio::ExtensionOf(bmp) != QLatin1String("bmp") || !QFileInfo(bmp).isFile()) {
    bmp = bmp.isEmpty() ? AppPath(QStringLiteral("wallpaper.bmp")) : fileio::WithExtension(bmp, QStringLiteral("bmp"));
    WriteBmpFile(Picture(), bmp.toStdString());
  }
  SetDesktopWallpaper(bmp);
}
