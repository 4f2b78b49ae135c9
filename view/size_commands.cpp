// The picture's size: the size dialog, the edge handles and their drags.
#include <QAction>
#include <QScrollArea>
#include <QSpinBox>

#include "app/FormMain.h"
#include "formats/bmp/BmpFile.h"
#include "platform/Captions.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/ImageControl.h"
#include "view/EdgeHandleControl.h"
#include "view/TNewBMPForm.h"
#include "view/engine/PictureSize.h"

namespace {

// The picture goes through the scratch file: from then on it is that file's
// bitmap.
void ThroughScratchFile(TFormMain& f) {
  const std::string scratch = f.AppPath(QStringLiteral("temp.bmp")).toStdString();
  WriteBmpFile(f.Picture(), scratch, formats::Flush::kToSystem);
  f.Image->SetPicture(ReadBmpFile(scratch));
}

// A size the picture limits refuse is refused before anything is allocated.
bool SizeAccepted(TFormMain& f, int64_t width, int64_t height) {
  // The sides come in as int64_t and are checked before a bitmap exists. On refusal the user gets
  // the message here, so a caller only has to give up its change quietly.
  if (PictureSizeAllowed(width, height)) return true;
  MessageDlg(PictureSizeRefusal(width, height), kWarningCaption, MsgDlgType::mtWarning, mbOK, &f);
  return false;
}

}  // namespace

// Puts the three handles on screen and keeps h in edgeHandles, from which the next MoveHandle and
// the release go on. Negative lengths become 0 for the controls only; the stored h keeps its
// values, so a handle dragged past the picture's edge can come back without a jump.
void TFormMain::ShowEdgeHandles(const EdgeHandles& h) {
  edgeHandles = h;
  RIGHT->setGeometry(h.rightLeft, Image->y(), kEdgeThickness, std::max(h.rightHeight, 0));
  BOT->setGeometry(Image->x(), h.bottomTop, std::max(h.bottomWidth, 0), kEdgeThickness);
  CORNER->setGeometry(h.cornerLeft, h.cornerTop, kCornerSize, kCornerSize);
  // The work area reaches past the handles wherever they are dragged.
  const QSize view = ScrollBox1->viewport()->size();
  // QRect::right() is the last pixel inside, hence the + 1 below: a square 10 wide at 300 has
  // right() 309 and needs a work area 310 wide.
  const QRect reach = Image->geometry().united(QRect(h.cornerLeft, h.cornerTop, kCornerSize, kCornerSize));
  workArea->resize(std::max(view.width(), reach.right() + 1), std::max(view.height(), reach.bottom() + 1));
}

// Works the handles out afresh from the image control, dropping whatever a drag or the dialog's
// preview had set. The control must therefore already have its final position and size.
void TFormMain::PlaceEdgeHandles() {
  ShowEdgeHandles(HandlesAround({Image->x(), Image->y(), Image->x() + Image->width(), Image->y() + Image->height()}));
  // The status bar is made after the set-up (which places the handles
  // once); the start-up places them again when it is there.
  if (StatusBar1) StatusBar1->SetText(3, EdgeSizeText(pictureWidth, pictureHeight));
}

// The dialog's result chooses the change: mrOk an empty picture, mrYes a new size with the content
// unscaled, mrIgnore a stretched picture. In each case the undo step is recorded before SetPicture
// replaces the picture it is to bring back.
void TFormMain::New1Click(QObject* sender) {
  // A drag still active when the dialog opens is dropped; its release then finds edgeDragActive
  // false and changes nothing.
  edgeDragActive = false;
  TNewBMPForm& d = *NewBMPForm;
  d.bitmapWidth = Picture().Width();
  d.bitmapHeight = Picture().Height();
  d.WidthEdit->setValue(d.bitmapWidth);
  d.HeightEdit->setValue(d.bitmapHeight);
  d.WidthEdit->setFocus();
  d.FormShow();
  int result = ShowModal(&d);
  const int width = d.WidthEdit->value(), height = d.HeightEdit->value();
  // Only the results that make a bitmap are checked. A refused size turns into mrCancel, so none
  // of the branches below runs and no undo step is left behind.
  if ((result == mrOk || result == mrYes || result == mrIgnore) && !SizeAccepted(*this, width, height))
    result = mrCancel;
  auto record = [&](const QString& description) {
    UNDO(sender, description);
    HideFloatingSelection();
  };
  if (result == mrOk) {
    // Recorded so that the picture given up can be had back by undo; the
    // flag of an unchanged picture stays as it was.
    const bool unchanged = pictureUnchanged;
    record(QStringLiteral("Создать новый"));
    pictureUnchanged = unchanged;
    Image->SetPicture(Bitmap(width, height));
    pictureFileName.clear();
    setWindowTitle(WindowCaptionFor(pictureFileName));
    FitPictureControl();
    ThroughScratchFile(*this);
  } else if (result == mrYes) {
    record(QStringLiteral("Изменение размера"));
    Image->SetPicture(ResizedPicture(Picture(), width, height));
    FitPictureControl();
    ThroughScratchFile(*this);
  } else if (result == mrIgnore) {
    record(QStringLiteral("Масштабирование"));
    Image->SetPicture(StretchedPicture(Picture(), width, height));
    FitPictureControl();
  }
  // Needed after a cancel too: while the dialog was open, its previewSize moved the handles to the
  // size being typed.
  PlaceEdgeHandles();
}

// ---- the edge handles ----

namespace {

// Any sender other than RIGHT and BOT counts as the corner.
EdgeHandleKind KindOf(const TFormMain& f, QObject* sender) {
  if (sender == f.RIGHT) return EdgeHandleKind::Right;
  if (sender == f.BOT) return EdgeHandleKind::Bottom;
  return EdgeHandleKind::Corner;
}

void PressHandle(TFormMain& f, EdgeHandleKind kind, Qt::MouseButton button, int x, int y) {
  // One drag at a time; a figure drag keeps its own.
  if (f.edgeDragActive || f.drawingActive) return;
  const bool across = kind != EdgeHandleKind::Bottom, down = kind != EdgeHandleKind::Right;
  // The grab point is kept in the handle's own coordinates, brought to the picture's pixel grid at
  // the current zoom. An axis the handle cannot change gets 0.
  f.edgeGrabPoint = QPoint(across ? AlignToPicturePixel(x, f.zoomFactor) : 0,
                           down ? AlignToPicturePixel(y, f.zoomFactor) : 0);
  // The step is recorded at the release, when the size really changes: a
  // press and release in place leave the history alone.
  f.edgeDragActive = true;
  // CORNERMouseUp ends the drag only for this button, so pressing and letting go of another one
  // meanwhile has no effect.
  f.edgeDragButton = button;
}

// One step of a drag. It changes only the handles and the texts; the picture itself waits for the
// release.
void MoveHandle(TFormMain& f, EdgeHandleKind kind, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x,
                int y) {
  if (!f.edgeDragActive || !(buttons & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton))) return;
  EdgeHandles h = f.edgeHandles;
  // x and y are relative to the handle, which moves along with the drag, so dx and dy are the step
  // since the last event and not the way since the press. Grabbed at 0 and now read at 8, the
  // handle moves by 8, and the pointer at rest reads 0 again.
  const int dx = AlignToPicturePixel(x, f.zoomFactor) - f.edgeGrabPoint.x();
  const int dy = AlignToPicturePixel(y, f.zoomFactor) - f.edgeGrabPoint.y();
  DragHandle(h, kind, dx, dy, shift & Qt::ShiftModifier, f.pictureWidth, f.pictureHeight, f.Image->x(),
             f.Image->y());
  f.ShowEdgeHandles(h);
  const float width = ShownSide(h.bottomWidth, f.pictureWidth, f.zoomFactor);
  const float height = ShownSide(h.rightHeight, f.pictureHeight, f.zoomFactor);
  if (kind == EdgeHandleKind::Right) f.RIGHT->setToolTip(QStringLiteral("Ширина: ") + EdgeHintNumber(width));
  if (kind == EdgeHandleKind::Bottom) f.BOT->setToolTip(QStringLiteral("Высота: ") + EdgeHintNumber(height));
  f.StatusBar1->SetText(3, EdgeSizeText(width, height));
}

}  // namespace

void TFormMain::RIGHTMouseDown(QObject*, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
  PressHandle(*this, EdgeHandleKind::Right, button, x, y);
}

void TFormMain::BOTMouseDown(QObject*, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
  PressHandle(*this, EdgeHandleKind::Bottom, button, x, y);
}

void TFormMain::CORNERMouseDown(QObject*, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
  // While a drag is active a right press opens no menu.
  if (button == Qt::RightButton && !edgeDragActive) {
    PopupMenu3->popup(CORNER->mapToGlobal(QPoint(x, y)));
    return;
  }
  // The corner is dragged with the left button only, so scaling from here takes Ctrl or Shift; the
  // side handles pass on every button.
  if (button == Qt::LeftButton) PressHandle(*this, EdgeHandleKind::Corner, button, x, y);
}

void TFormMain::RIGHTMouseMove(QObject*, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y) {
  MoveHandle(*this, EdgeHandleKind::Right, buttons, shift, x, y);
}

void TFormMain::BOTMouseMove(QObject*, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y) {
  MoveHandle(*this, EdgeHandleKind::Bottom, buttons, shift, x, y);
}

void TFormMain::CORNERMouseMove(QObject*, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y) {
  MoveHandle(*this, EdgeHandleKind::Corner, buttons, shift, x, y);
}

// Ends the drag of all three handles, which are told apart by the sender. It applies the last
// movement, has ReleaseEdgeHandle work out the new size, and then either puts the handles back or
// records an undo step and replaces the picture.
void TFormMain::CORNERMouseUp(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  if (!edgeDragActive || button != edgeDragButton) return;
  const EdgeHandleKind kind = KindOf(*this, sender);
  // The release's own last step.
  EdgeHandles h = edgeHandles;
  // A side handle moves the corner on its own axis only; FollowCorner then brings the rest of h
  // into line with the corner.
  if (kind != EdgeHandleKind::Bottom) h.cornerLeft += AlignToPicturePixel(x, zoomFactor) - edgeGrabPoint.x();
  if (kind != EdgeHandleKind::Right) h.cornerTop += AlignToPicturePixel(y, zoomFactor) - edgeGrabPoint.y();
  FollowCorner(h, Image->x(), Image->y());
  ShowEdgeHandles(h);

  EdgeReleaseInput in;
  in.kind = kind;
  in.handles = h;
  in.imageLeft = Image->x();
  in.imageTop = Image->y();
  in.zoom = zoomFactor;
  in.pictureWidth = pictureWidth;
  in.pictureHeight = pictureHeight;
  in.oldWidth = Picture().Width();
  in.oldHeight = Picture().Height();
  in.alt = shift & Qt::AltModifier;
  in.anchorBottom = N44->isChecked();
  in.anchorRight = N45->isChecked();
  const EdgeRelease r = ReleaseEdgeHandle(in);
  // Cleared before SizeAccepted can open its message, whose event loop would otherwise run with
  // the drag still active.
  edgeDragActive = false;
  if (r.unchanged || !SizeAccepted(*this, r.width, r.height)) {
    PlaceEdgeHandles();
    return;
  }
  UNDO(sender, QStringLiteral("Изменение размеров"));  // the grid dots go off with it
  HideFloatingSelection();
  // Held in a variable of its own because Image->SetPicture below replaces the picture that the
  // new one is made from.
  const Bitmap old = Picture();
  Image4->SetPicture(old);
  // The button let go and the keys held at the release decide, not those at the press. A plain
  // left drag changes the size without scaling and shifts the content by r.dx and r.dy; a right or
  // middle drag, or Ctrl or Shift, stretches it and leaves the shift unused.
  const bool scale = button == Qt::RightButton || button == Qt::MiddleButton ||
                     (shift & (Qt::ControlModifier | Qt::ShiftModifier));
  Image->SetPicture(scale ? StretchedPicture(old, r.width, r.height) : ResizedPicture(old, r.width, r.height, r.dx, r.dy));
  FitPictureControl();
  PlaceEdgeHandles();
  ThroughScratchFile(*this);
  BOT->setToolTip(QStringLiteral("Высота: ") + QString::number(pictureHeight));
  RIGHT->setToolTip(QStringLiteral("Ширина: ") + QString::number(pictureWidth));
  StatusBar1->SetText(3, EdgeSizeText(pictureWidth, pictureHeight));
}

void TFormMain::RIGHTDblClick() {
  // setChecked does not emit triggered, the signal the menu is connected to, so N44Click has to be
  // called by hand to renew the glyph.
  N45->setChecked(!N45->isChecked());
  N44Click();
}

void TFormMain::BOTDblClick() {
  N44->setChecked(!N44->isChecked());
  N44Click();
}

void TFormMain::N44Click() {
  // The glyph number adds 1 for the right anchor and 2 for the bottom one: 0 with neither, 3 with
  // both.
  CORNER->SetGlyph((N45->isChecked() ? 1 : 0) + (N44->isChecked() ? 2 : 0));
  CORNER->update();
}
