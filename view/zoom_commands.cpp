// The zoom: the box, its spin arrows, the wheel, and the layout of the view
// after every change of the factor.
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>

#include "app/FormMain.h"
#include "platform/Dialogs.h"
#include "platform/ImageControl.h"
#include "view/engine/Zoom.h"

void TFormMain::zoomClick() {
  const ZoomStep step = ZoomIn(zoomFactor);
  if (step.beep) return Beep();
  zoomFactor = step.zoom;
  ZBox->setCurrentIndex(step.boxIndex);
  ApplyZoom();
}

void TFormMain::unzoomClick() {
  const ZoomStep step = ZoomOut(zoomFactor);
  if (step.beep) return Beep();
  zoomFactor = step.zoom;
  ZBox->setCurrentIndex(step.boxIndex);
  ApplyZoom();
}

void TFormMain::ZBoxChange() {
  const QSize client = ScrollBox1->viewport()->size();
  zoomFactor = ZoomOfBoxRow(ZBox->currentIndex(), client.width(), client.height(), Picture().Width(),
                            Picture().Height());
  ApplyZoom();
  Edit2->setFocus();
}

void TFormMain::UpDown13ChangingEx(bool up) {
  if (up)
    zoomClick();
  else
    unzoomClick();
}

namespace {
// After a wheel step: SHIFT or the middle button centres the view on the
// picture, CTRL shows its bottom-right corner.
void WheelScroll(TFormMain& f, Qt::KeyboardModifiers shift, Qt::MouseButtons buttons) {
  const bool centre = (shift & Qt::ShiftModifier) || (buttons & Qt::MiddleButton);
  const bool corner = shift & Qt::ControlModifier;
  if (!centre && !corner) return;
  const QSize client = f.ScrollBox1->viewport()->size();
  QScrollBar* h = f.ScrollBox1->horizontalScrollBar();
  QScrollBar* v = f.ScrollBox1->verticalScrollBar();
  h->setValue(WheelScrollPosition(h->value(), f.Image->width(), client.width(), centre, corner));
  v->setValue(WheelScrollPosition(v->value(), f.Image->height(), client.height(), centre, corner));
}
}  // namespace

void TFormMain::FormMouseWheelUp(QObject* sender, Qt::KeyboardModifiers shift, Qt::MouseButtons buttons,
                                 bool& handled) {
  zoomClick();
  WheelScroll(*this, shift, buttons);
  handled = true;
}

void TFormMain::FormMouseWheelDown(QObject* sender, Qt::KeyboardModifiers shift, Qt::MouseButtons buttons,
                                   bool& handled) {
  unzoomClick();
  WheelScroll(*this, shift, buttons);
  handled = true;
}

void TFormMain::RealClick() {
  zoomFactor = 1.0f;
  // The box tells the factor: "FIT" and "50%" would stay shown otherwise.
  ZBox->setCurrentIndex(1);
  ApplyZoom();
}

void TFormMain::ApplyZoom() {
  ScrollBox1->horizontalScrollBar()->setValue(0);
  ScrollBox1->verticalScrollBar()->setValue(0);
  Image->SetZoom(zoomFactor);
  Image->resize(PictureToView(pictureWidth), PictureToView(pictureHeight));
  PlaceFloatingObjects();
  ZBox->setCurrentIndex(ZoomBoxRowAfterLayout(ZBox->currentIndex(), zoomFactor));
  PlaceEdgeHandles();
}
