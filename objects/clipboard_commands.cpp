// Cut, copy and paste through the desktop clipboard, and replacing the
// picture by the clipboard's.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScrollBar>

#include "app/FormMain.h"
#include "objects/SelectionFrame.h"
#include "objects/engine/ClipboardImage.h"
#include "platform/Dialogs.h"
#include "platform/ImageControl.h"

namespace {

bool ClipboardHoldsPicture() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && data->hasImage();
}

}  // namespace

Bitmap TFormMain::ClipboardPicture() const {
  // An empty bitmap stands for a clipboard without an image; Paste1Click tests for it and beeps
  // before touching the selection.
  if (!ClipboardHoldsPicture()) return Bitmap();
  return objects::PictureFromClipboardImage(QGuiApplication::clipboard()->image());
}

void TFormMain::Copy1Click() {
  ToolButton8->setEnabled(true);
  QClipboard* clipboard = QGuiApplication::clipboard();
  // While the selection's frame is shown, only the floating object in Image1 is copied; otherwise
  // the whole picture is.
  if (!Shape3->isHidden()) {
    clipboard->setImage(objects::ClipboardImageOf(Image1->Picture()));
    return;
  }
  clipboard->setImage(objects::ClipboardImageOf(Picture()));
}

void TFormMain::Cut1Click() {
  // The copy must come first, since it reads the pixels that the deletion is about to remove.
  Copy1Click();
  DelClick();
}

void TFormMain::Paste1Click() {
  const Bitmap pasted = ClipboardPicture();
  if (pasted.IsEmpty()) return Beep();
  // At the visible top-left corner of the work area.
  const QPoint corner(ScrollBox1->horizontalScrollBar()->value(), ScrollBox1->verticalScrollBar()->value());
  // With the scroll bars at 200 and 40 the selection is placed at (201, 41).
  ShowFloatingSelection(pasted, corner + QPoint(1, 1));
  PictureCanvas().copyMode = CopyMode::cmSrcCopy;
}

void TFormMain::N95Click() {
  Paste1Click();
  N2Click();
}

// Asks the clipboard afresh, because another program may have changed its contents since
// Copy1Click enabled the button.
void TFormMain::ToolButton8MouseMove() { ToolButton8->setEnabled(ClipboardHoldsPicture()); }
