// The drawing pictures are one image resource of drawing/drawing.qrc: a row
// of 20 x 20 cells, the twelve tools in palette order, the re-render
// button's four (figure, selection, stencil picture, text), the copy
// button's. One picture read costs what a single cell's read costs; the
// window shows all seventeen at once.
#include "drawing/ToolIcons.h"

#include <QImageReader>
#include <QPixmap>

#include "platform/PaintedIcon.h"

// Outside the unnamed namespace: the resource's start-up function is global.
static void LoadDrawingPictures() {
  // The resources sit in a static library: nothing else would pull them in.
  Q_INIT_RESOURCE(drawing);
}

namespace {

constexpr int kCell = 20;
enum Cell { kFirstTool = 0, kReRenderFigure = 12, kReRenderSelection, kReRenderPicture, kReRenderText, kCopy };

QIcon CellIcon(int cell) {
  static const QImage sheet = [] {
    LoadDrawingPictures();
    // Read by the built-in PNG reader straight away: given a file name, the
    // toolkit would first ask every picture format plug-in about it, loading
    // all of them and their libraries while the window is being built.
    QImageReader reader(QStringLiteral(":/drawing/icons/pictures.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
  }();
  return PixelIcon(sheet.copy(cell * kCell, 0, kCell, kCell));
}

}  // namespace

QIcon DrawingToolIcon(int index) { return CellIcon(kFirstTool + index); }

QIcon ReRenderButtonIcon(int index) {
  switch (index) {
    case 8: return CellIcon(kReRenderSelection);
    case 9: return CellIcon(kReRenderPicture);
    case 10: return CellIcon(kReRenderText);
    default: return CellIcon(kReRenderFigure);
  }
}

QIcon CopyButtonIcon() { return CellIcon(kCopy); }
