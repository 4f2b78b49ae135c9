#pragma once
// The picture document of the main window: the picture control, the work
// area around it, the size, the zoom and the name. Every command relies on it;
// TFormMain inherits it (form->Image, form->zoomFactor).
#include <QString>

#include "picture/Bitmap.h"

class ImageControl;
class QScrollArea;
class WorkArea;

struct PictureState {
  ImageControl* Image = nullptr;    // the picture control at the top-left of the work area
  QScrollArea* ScrollBox1 = nullptr;
  WorkArea* workArea = nullptr;     // ScrollBox1's content; holds Image and its overlays
  ImageControl* Image4 = nullptr;   // hidden: the before-copy
  ImageControl* Image5 = nullptr;   // hidden: scratch of the smoothed rendering
  Bitmap temp, temp1;               // work bitmaps of the text and stencil objects
  int pictureWidth = 225;
  int pictureHeight = 217;
  float zoomFactor = 1.0f;
  QString pictureFileName;
  QString appFolder;                // no trailing separator; tails are joined with AppPath()
  bool pictureUnchanged = true;
};
