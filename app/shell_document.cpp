// The picture document of the main window: its bitmap and canvas, the
// working paths, fitting the picture control, the format marks, and the
// files handed over by the command line or dropped on the window.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "app/FormMain.h"
#include "platform/AppFolder.h"
#include "platform/Controls.h"
#include "platform/ErrorBox.h"
#include "platform/ImageControl.h"

Bitmap& TFormMain::Picture() { return Image->Picture(); }
Canvas& TFormMain::PictureCanvas() { return Image->GetCanvas(); }

QString TFormMain::AppPath(const QString& tail) const { return JoinAppPath(appFolder, tail); }

void TFormMain::FitPictureControl() {
  pictureWidth = Picture().Width();
  pictureHeight = Picture().Height();
  Image->SetZoom(zoomFactor);
  Image->resize(PictureToView(pictureWidth), PictureToView(pictureHeight));
  UpdateWorkAreaSize();
  Image->update();
}

void TFormMain::SyncFormatMarks() {
  const PixelFormat f = Picture().Format();
  if (f == PixelFormat::pf4bit) N4bit1->setChecked(true);
  if (f == PixelFormat::pf8bit) N8bit1->setChecked(true);
  if (f == PixelFormat::pf24bit) N24bit1->setChecked(true);
  SyncPaletteStrip();
}

void TFormMain::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TFormMain::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  event->acceptProposedAction();
  const QString path = urls.first().toLocalFile();
  Guarded([&] { OpenGivenFile(path); });
}

void TFormMain::OpenGivenFile(const QString& path) {
  const QString previous = pictureFileName;
  pictureFileName = path;
  bool opened = false;
  try {
    opened = OpenPictureFile(QFileInfo(path).absoluteFilePath());
  } catch (...) {
    pictureFileName = previous;
    throw;
  }
  if (!opened) pictureFileName = previous;
}
