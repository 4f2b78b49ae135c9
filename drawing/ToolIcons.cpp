/*
 * Turns button indexes into icons by handing the matching figure of PaintDrawingPicture to
 * PaintedIcon as a paint callback on a 20 x 20 square.
 */
#include "drawing/ToolIcons.h"

#include <QPainter>

#include "drawing/ToolPictures.h"
#include "platform/PaintedIcon.h"

namespace {

QIcon PictureIcon(DrawingPicture picture) {
  const int side = kDrawingPictureSide;
  return PaintedIcon(QSize(side, side), [picture](QPainter& g) { PaintDrawingPicture(g, picture); });
}

}  // namespace

QIcon DrawingToolIcon(int index) {
  // The bound relies on Stencil being the last tool in the enum; an index outside 0 to 11 gives a
  // null icon.
  if (index < 0 || index > int(DrawingPicture::Stencil)) return {};
  return PictureIcon(DrawingPicture(index));
}

QIcon ReRenderButtonIcon(int index) {
  switch (index) {
    case 8: return PictureIcon(DrawingPicture::ReRenderSelection);
    case 9: return PictureIcon(DrawingPicture::ReRenderPicture);
    case 10: return PictureIcon(DrawingPicture::ReRenderText);
    default: return PictureIcon(DrawingPicture::ReRenderFigure);
  }
}

QIcon CopyButtonIcon() { return PictureIcon(DrawingPicture::Copy); }
