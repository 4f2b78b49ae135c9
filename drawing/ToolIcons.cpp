// The drawing pictures are image resources of drawing/drawing.qrc.
#include "drawing/ToolIcons.h"

#include <QImageReader>
#include <QPixmap>

static void LoadDrawingPictures() {
  static const bool loaded = [] {
    // The resources sit in a static library: nothing else would pull them in.
    Q_INIT_RESOURCE(drawing);
    return true;
  }();
  (void)loaded;
}

// Read by the built-in PNG reader straight away: given a file name, the
// toolkit would first ask every picture format plug-in about it, loading
// all of them and their libraries while the window is being built.
static QIcon PngIcon(const QString& path) {
  LoadDrawingPictures();
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  return QIcon(QPixmap::fromImage(reader.read()));
}

QIcon DrawingToolIcon(int index) {
  return PngIcon(QStringLiteral(":/drawing/icons/tool%1.png").arg(index));
}

QIcon ReRenderButtonIcon(int index) {
  if (index != 8 && index != 9 && index != 10) index = 6;
  return PngIcon(QStringLiteral(":/drawing/icons/rerender%1.png").arg(index));
}

QIcon CopyButtonIcon() {
  return PngIcon(QStringLiteral(":/drawing/icons/copy.png"));
}
