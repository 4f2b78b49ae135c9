#pragma once
// The floating selection of the main window and the object it holds (a
// bitmap, or an icon, a metafile or a GIF inserted from a file). TFormMain
// inherits it (form->Image1, form->objectSource); the handlers are declared in
// objects/ObjectsMembers.inc.
#include <QPoint>
#include <QSize>
#include <memory>

#include "objects/ObjectDrag.h"
#include "picture/Rect.h"

namespace formats { struct GifPicture; }
namespace formats { class Icon; }
class ImageControl;
class Metafile;
class SelectionFrame;
class TSaveDialog;

struct SelectionState {
  enum class SelectionSource { bitmap, icon, metafile, gif };
  ImageControl* Image1 = nullptr;        // the floating selection (context menu PopupMenu1)
  SelectionFrame* Shape3 = nullptr;      // its dash-dot frame, also the rubber band of a right drag
  Rect selectionRect;                    // view pixels relative to Image
  QSize selectionSize;                   // picture pixels
  QPoint selectionOrigin;                // picture pixels
  QPoint grabPoint;                      // the press inside Image1 or Text
  SelectionSource objectSource = SelectionSource::bitmap;
  std::shared_ptr<formats::Icon> objectIcon;      // what an icon inserted from a file draws
  std::shared_ptr<Metafile> objectMetafile;
  std::shared_ptr<formats::GifPicture> objectGif;
  ObjectDrag objectDrag;                 // our own bookkeeping of a drag on Image1 or Text
  bool selectionFromPicture = false;     // Image1 was taken from selectionRect of the picture
  TSaveDialog* SelectionSaveDialog = nullptr;  // "BMP|*.bmp|JPEG|*.jpg|GIF|*.gif"
};
