// The drawing pictures are image resources of drawing/drawing.qrc.
#include "drawing/ToolIcons.h"

static void LoadDrawingPictures() {
  static const bool loaded = [] {
    // The resources sit in a static library: nothing else would pull them in.
    Q_INIT_RESOURCE(drawing);
    return true;
  }();
  (void)loaded;
}

QIcon DrawingToolIcon(int index) {
  LoadDrawingPictures();
  return QIcon(QStringLiteral(":/drawing/icons/tool%1.png").arg(index));
}

QIcon ReRenderButtonIcon(int index) {
  LoadDrawingPictures();
  if (index != 8 && index != 9 && index != 10) index = 6;
  return QIcon(QStringLiteral(":/drawing/icons/rerender%1.png").arg(index));
}

QIcon CopyButtonIcon() {
  LoadDrawingPictures();
  return QIcon(QStringLiteral(":/drawing/icons/copy.png"));
}
