#pragma once
// The zoom and the picture size in the main window: the zoom box, the edge
// handles, the anchor menu and the size dialog. TFormMain inherits it
// (form->ZBox, form->CORNER); the handlers are declared in
// view/ViewMembers.inc.
#include <QPoint>
#include <Qt>

#include "platform/LazyDialog.h"
#include "view/engine/EdgeHandles.h"

class EdgeHandleControl;
class QAction;
class QComboBox;
class QMenu;
class QWidget;
class TNewBMPForm;
class UpDownControl;

struct ViewState {
  QComboBox* ZBox = nullptr;           // "Масштаб": 50%, 100% ... 900%, FIT
  UpDownControl* UpDown13 = nullptr;   // one zoom step a click
  QWidget* Edit2 = nullptr;            // zero width: takes the focus after a choice in ZBox
  EdgeHandleControl* RIGHT = nullptr;  // 5 wide, as tall as the picture
  EdgeHandleControl* BOT = nullptr;    // 5 tall, as wide as the picture
  EdgeHandleControl* CORNER = nullptr; // 10 x 10, hint "Изменить размеры", right button: PopupMenu3
  QMenu* PopupMenu3 = nullptr;
  QAction* N44 = nullptr;              // "Привязка вниз"
  QAction* N45 = nullptr;              // "Привязка вправо"
  LazyDialog<TNewBMPForm> NewBMPForm;  // "Размеры"
  EdgeHandles edgeHandles;             // where the handles stand (view pixels of the work area)
  bool edgeDragActive = false;
  QPoint edgeGrabPoint;                // the press inside the handle, on whole picture pixels
  Qt::MouseButton edgeDragButton = Qt::NoButton;
};
