// The floating selection: the rubber band of a right drag, moving and
// inserting the fragment, deleting, cropping, selecting all, saving the
// fragment to a file, cancelling.
#include <QMouseEvent>

#include "app/FormMain.h"
#include "formats/GifRead.h"
#include "formats/Icon.h"
#include "formats/metafile/Metafile.h"
#include "formats/Jpeg.h"
#include "objects/SelectionFrame.h"
#include "objects/engine/SelectionGeometry.h"
#include "platform/Captions.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/ImageControl.h"
#include "view/engine/Zoom.h"

using namespace objects;

namespace {

// The grid step the objects snap to while dragged: 0 when they do not.
int ObjectSnapStep(const TFormMain& f) {
  // Snapping needs both the menu check and a grid on the screen. The callers pass the 0 on as a
  // free drag.
  if (!f.N16->isChecked() || !f.GridMarksShown()) return 0;
  return f.GridStep();
}

}  // namespace

// isHidden asks for the control's own flag, so a selection still counts as shown while a parent
// window is off the screen.
bool TFormMain::FloatingSelectionShown() const { return Image1 && !Image1->isHidden(); }

// Only the two controls are hidden. The fragment, its size and its origin stay, and N84Click
// relies on that to bring the selection back.
void TFormMain::HideFloatingSelection() {
  if (Image1) Image1->hide();
  if (Shape3) Shape3->hide();
}

// viewPoint is in the coordinates of the control that holds Image, so Image's position is taken
// off before the conversion to picture pixels. Otherwise a scrolled picture would give a wrong
// origin.
void TFormMain::ShowFloatingSelection(const Bitmap& bitmap, QPoint viewPoint) {
  Image1->SetPicture(bitmap);
  Image1->SetZoom(zoomFactor);
  Image1->resize(PictureToView(bitmap.Width()), PictureToView(bitmap.Height()));
  selectionSize = QSize(bitmap.Width(), bitmap.Height());
  selectionOrigin = QPoint(ViewToPicture(viewPoint.x() - Image->x()), ViewToPicture(viewPoint.y() - Image->y()));
  objectSource = SelectionSource::bitmap;
  // Marks the fragment as foreign: a later CTRL drag or a delete then leaves the picture's pixels
  // alone.
  selectionFromPicture = false;
  // The frame stands one pixel outside the fragment on each side: a fragment 40 wide at x 10 gets
  // a frame 42 wide at x 9.
  Shape3->setGeometry(viewPoint.x() - 1, viewPoint.y() - 1, Image1->width() + 2, Image1->height() + 2);
  Image1->move(viewPoint);
  Shape3->show();
  Image1->show();
  // The order matters: the fragment is raised last, so it lies over the frame and receives the
  // mouse, and the frame shows only as its border.
  Shape3->raise();
  Image1->raise();
}

// ---- the rubber band ----

void TFormMain::DrawRubberBand(int x, int y) {
  x = std::clamp(x, 0, Image->width());
  y = std::clamp(y, 0, Image->height());
  // Shape3 serves as the band as well as the selection's frame, so the old fragment is hidden
  // once, at the first move of a new band.
  if (!objectDrag.bandShown) {
    objectDrag.bandShown = true;
    Image1->hide();
  }
  // At zoom 1 a band of 30 by 20 with the pointer at (100, 80) gets its press point at (71, 61).
  // The press point stops at 0, so it can't leave the picture on the left or at the top.
  if (moveFigureMode && objectDrag.bandSize.x() > 0 && objectDrag.bandSize.y() > 0) {
    // CTRL moves the band: it keeps its size and its far corner follows the pointer.
    pressPoint = QPoint(std::max(0, ViewToPicture(x + 1 - objectDrag.bandSize.x())),
                        std::max(0, ViewToPicture(y + 1 - objectDrag.bandSize.y())));
  }
  const RubberBand band = PlaceRubberBand(pressPoint, x, y, zoomFactor);
  // The size is remembered only while the band is being stretched. A moved band can come out
  // smaller at the picture's edge, and storing that would shrink it for the rest of the drag.
  if (!moveFigureMode) objectDrag.bandSize = QPoint(band.width, band.height);
  if (band.shown && band.width > 0 && band.height > 0) {
    Shape3->setGeometry(Image->x() + band.left, Image->y() + band.top, band.width, band.height);
    Shape3->show();
    Shape3->raise();
  } else {
    Shape3->hide();
  }
  // The size is shown in picture pixels: a band of 60 by 40 on the screen at zoom 2 reads (30 X
  // 20).
  StatusBar1->SetText(2, QString::asprintf("(%.0f X %.0f)", double(float(band.width) / zoomFactor),
                                           double(float(band.height) / zoomFactor)));
}

void TFormMain::MakeSelectionFromBand(int x, int y) {
  objectDrag.bandShown = false;
  objectDrag.bandSize = QPoint();
  x = std::clamp(x, 0, Image->width());
  y = std::clamp(y, 0, Image->height());
  const RubberBand band = PlaceRubberBand(pressPoint, x, y, zoomFactor);
  const BandSelection s = SelectionFromBand(pressPoint, x, y, zoomFactor, QPoint(band.left, band.top));
  selectionRect = s.selectionRect;
  selectionSize = s.selectionSize;
  selectionOrigin = s.selectionOrigin;
  objectSource = SelectionSource::bitmap;
  selectionFromPicture = true;
  if (selectionSize.isEmpty()) {
    HideFloatingSelection();
    return;
  }
  const Rect& r = selectionRect;
  Image1->SetZoom(zoomFactor);
  Image1->setGeometry(Image->x() + r.left, Image->y() + r.top, r.Width(), r.Height());
  Shape3->setGeometry(Image->x() + s.frameTopLeft.x(), Image->y() + s.frameTopLeft.y(), r.Width() + 2,
                      r.Height() + 2);
  Bitmap fragment(selectionSize.width(), selectionSize.height());
  Canvas(fragment).CopyRect({0, 0, selectionSize.width(), selectionSize.height()}, Picture(), s.source);
  Image1->SetPicture(fragment);
  Shape3->show();
  Image1->show();
  Shape3->raise();
  Image1->raise();
}

// ---- moving ----

void TFormMain::Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  // The grab point is relative to the fragment. The move handler keeps this point under the
  // pointer.
  grabPoint = QPoint(x, y);
  objectDrag.button = button;
  objectDrag.moved = false;
  if ((shift & Qt::ControlModifier) || button == Qt::MiddleButton) {
    // Moved rather than copied: the place it came from turns white at
    // once. The next insertion records the step. A fragment that did not
    // come from the picture (a paste, a file) leaves the picture alone.
    if (selectionFromPicture) {
      // This is the place the fragment was taken from, not the place where Image1 stands now.
      const Rect area = PictureRectOf(selectionRect, zoomFactor);
      Canvas& canvas = PictureCanvas();
      // Whiteness ignores the source pixels, so the area can serve as its own source. The copy
      // mode has to go back to cmSrcCopy, or the next insertion through the same canvas would
      // paint white instead of the fragment.
      canvas.copyMode = CopyMode::cmWhiteness;
      canvas.CopyRect(area, Picture(), area);
      canvas.copyMode = CopyMode::cmSrcCopy;
      Image->RepaintRect(area);
    }
    // The frame comes back at the release. In a plain drag it isn't hidden and stays at the old
    // place until then.
    Shape3->hide();
  }
}

void TFormMain::Image1MouseMove(Qt::MouseButtons buttons, int x, int y) {
  // A right button drag does not move the fragment, since its release opens the menu. The second
  // test ignores moves that have no press on the fragment before them.
  if (!(buttons & (Qt::LeftButton | Qt::MiddleButton)) || objectDrag.button == Qt::NoButton) return;
  const int step = ObjectSnapStep(*this);
  // The pointer is given relative to the fragment, which moves along with it: with Image1 at 100,
  // grabbed at 10 and the pointer now at 25, the new left edge is 115 before any snapping.
  const int rawLeft = Image1->x() + x - grabPoint.x(), rawTop = Image1->y() + y - grabPoint.y();
  // Each axis snaps on its own, so a grid that uses only X leaves the vertical movement free.
  const int left = DraggedEdge(Image1->x(), x, grabPoint.x(), zoomFactor, GridUsesX() ? step : 0);
  const int top = DraggedEdge(Image1->y(), y, grabPoint.y(), zoomFactor, GridUsesY() ? step : 0);
  if (QPoint(left, top) != Image1->pos()) {
    Image1->move(left, top);
    objectDrag.moved = true;
  }
  StatusBar1->SetText(1, QStringLiteral("Позиция: (%1, %2)")
                             .arg(int(float(rawLeft) / zoomFactor))
                             .arg(int(float(rawTop) / zoomFactor)));
}

void TFormMain::Image1MouseUp(Qt::MouseButton button, int x, int y) {
  objectDrag.button = Qt::NoButton;
  // The frame is placed anew because the drag moved only Image1.
  Shape3->setGeometry(Image1->x() - 1, Image1->y() - 1, Image1->width() + 2, Image1->height() + 2);
  Shape3->show();
  Image1->raise();
  // The zoom places the selection where the user left it.
  selectionOrigin = QPoint(ViewToPicture(Image1->x() - Image->x()), ViewToPicture(Image1->y() - Image->y()));
  if (button == Qt::RightButton) {
    PopupMenu1->popup(Image1->mapToGlobal(QPoint(x, y)));
  } else if (button == Qt::LeftButton) {
    // Picking a colour goes before the insertion, so a click meant for the colour can't also draw
    // the fragment into the picture.
    if (ColourPicking()) {
      // The point is turned from fragment into picture control coordinates: Image1 at 130, Image
      // at 30 and x 5 give 105.
      const QPoint p = Image1->pos() - Image->pos() + QPoint(x, y);
      PickColour(button, p.x(), p.y());
    } else if (N13->isChecked()) {
      // With N13 checked a single left release inserts the fragment, even if it was not moved.
      Image1DblClick(Image1);
    }
  }
}

void TFormMain::Shape3MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y) {
  FormMouseMove(Shape3, buttons, shift, x + int(float(Shape3->x() - Image->x()) / zoomFactor),
                y + int(float(Shape3->y() - Image->y()) / zoomFactor));
}

// ---- insertion ----

void TFormMain::InsertFloatingSelection() { Image1DblClick(Image1); }

void TFormMain::Image1DblClick(QObject* sender) {
  UNDO(sender, QStringLiteral("Вставка"));
  if (sender != Shape6) insertPoint = InsertPointOf(Image1->pos(), Image->pos(), zoomFactor);
  if (CheckBox2 && CheckBox2->isChecked()) KeepPictureBefore(Picture().Bounds());  // for its transparency
  Rect drawn;
  switch (objectSource) {
    case SelectionSource::icon:
      // At the size it was inserted at, its transparent pixels leaving the picture.
      if (objectIcon) {
        drawn = Rect{0, 0, selectionSize.width(), selectionSize.height()}.Translated(insertPoint.x(), insertPoint.y());
        formats::DrawIconEx(Picture(), drawn.left, drawn.top, *objectIcon, drawn.Width(), drawn.Height(), nullptr);
      }
      break;
    case SelectionSource::gif:
      if (objectGif) {
        objectGif->Draw(Picture(), insertPoint.x(), insertPoint.y());
        drawn = Rect{0, 0, objectGif->width, objectGif->height}.Translated(insertPoint.x(), insertPoint.y());
      }
      break;
    case SelectionSource::metafile:
      if (objectMetafile) {  // played as vectors at the size chosen
        drawn = Rect{0, 0, selectionSize.width(), selectionSize.height()}.Translated(insertPoint.x(), insertPoint.y());
        objectMetafile->Play(PictureCanvas(), drawn);
        break;
      }
      [[fallthrough]];
    case SelectionSource::bitmap: {
      const Rect source{0, 0, selectionSize.width(), selectionSize.height()};
      drawn = source.Translated(insertPoint.x(), insertPoint.y());
      PictureCanvas().CopyRect(drawn, Image1->Picture(), source);
      break;
    }
  }
  ShowNudgePanel(QStringLiteral("sel"));
  if (CheckBox2 && CheckBox2->isChecked()) ApplyTransparency();
  Image->RepaintRect(drawn);
  if (!N14->isChecked()) HideFloatingSelection();
}

// Inserts and lets the fragment go even when N14 would keep it.
void TFormMain::N70Click() {
  Image1DblClick(N70);
  HideFloatingSelection();
}

void TFormMain::ReinsertObject(const QString& kind) {
  if (kind == QLatin1String("sel")) Image1DblClick(Shape6);
  else if (kind == QLatin1String("txt")) TextDblClick(Shape6);
  else if (kind == QLatin1String("pic")) Image3DblClick(Shape6);
}

// ---- delete, crop, select all, show, cancel ----

void TFormMain::DelClick() {
  UNDO(Del, QStringLiteral("Очиска рисунка"));
  Rect area = Picture().Bounds();
  bool whiten = true;
  if (!Shape3->isHidden() || FloatingSelectionShown()) {
    // A fragment that came from elsewhere (a paste, a file) covers nothing
    // of the picture: deleting it only lets it go.
    whiten = selectionFromPicture;
    area = PictureRectOf(selectionRect, zoomFactor);
    HideFloatingSelection();
  }
  if (whiten) {
    Canvas& canvas = PictureCanvas();
    canvas.copyMode = CopyMode::cmWhiteness;
    canvas.CopyRect(area, Picture(), area);
    canvas.copyMode = CopyMode::cmSrcCopy;
  }
  Image->RepaintRect(area);
}

void TFormMain::N2Click() {
  // Copied before the step takes the grid dots out: the copy takes them
  // out and puts them back itself.
  Copy1Click();
  UNDO(N2, QStringLiteral("?"));
  const Bitmap picture = ClipboardPicture();
  if (picture.IsEmpty()) return;
  Image->SetPicture(picture);
  FitPictureControl();
  PlaceEdgeHandles();
  HideFloatingSelection();
}

void TFormMain::N19Click() {
  Image1->SetPicture(Picture());
  objectSource = SelectionSource::bitmap;
  selectionFromPicture = true;
  Image1->SetZoom(zoomFactor);
  Image1->setGeometry(Image->geometry());
  Shape3->setGeometry(Image->x() - 1, Image->y() - 1, Image->width() + 2, Image->height() + 2);
  Shape3->show();
  Image1->show();
  Shape3->raise();
  Image1->raise();
  selectionRect = Rect{0, 0, Image->width(), Image->height()};
  selectionSize = QSize(pictureWidth, pictureHeight);
  selectionOrigin = QPoint(0, 0);
}

void TFormMain::N84Click() {
  // Nothing has been selected or pasted yet. Otherwise the last fragment reappears where it was
  // hidden.
  if (Image1->Picture().IsEmpty()) return;
  Shape3->show();
  Image1->show();
  Shape3->raise();
  Image1->raise();
}

void TFormMain::ScrollBox1Click() {
  HideFloatingSelection();
  if (Image3) Image3->hide();
  if (Text && !Text->isHidden()) {
    Text->hide();
    ScrollBox1->setFocus();
  }
}

// ---- saving the fragment ----

void TFormMain::PSaveSClick() {
  const std::optional<fileio::SaveTarget> target = AskSaveTarget(*SelectionSaveDialog);
  if (!target) return;
  pictureFileName = target->path;
  setWindowTitle(WindowCaptionFor(pictureFileName));
  // The fragment's JPEG at the best quality, its GIF with the window's colours, always Floyd-Steinberg.
  fileio::SaveSettings settings = saveSettings;
  settings.jpegQuality = formats::kJpegMaxQuality;
  settings.gifDitherMode = dmFloydSteinberg;
  fileio::WritePicture(Image1->Picture(), *target, settings);
}

// ---- what the image operations need of the selection ----

TFormMain::SelectionSource TFormMain::SelectionObjectSource() const { return objectSource; }

Bitmap TFormMain::SelectionBitmap() const { return Image1->Picture(); }

void TFormMain::SetSelectionBitmap(const Bitmap& bitmap) {
  // An operation has changed the pixels: an inserted GIF is from now on the
  // bitmap shown, or the insertion would draw the GIF as it was read.
  if (objectSource == SelectionSource::gif) objectSource = SelectionSource::bitmap;
  Image1->SetPicture(bitmap);
  Image1->SetZoom(zoomFactor);
  // The top left corner stays where it is, so a fragment that has grown extends to the right and
  // downwards.
  Image1->resize(PictureToView(bitmap.Width()), PictureToView(bitmap.Height()));
  selectionSize = QSize(bitmap.Width(), bitmap.Height());
  Shape3->setGeometry(Image1->x() - 1, Image1->y() - 1, Image1->width() + 2, Image1->height() + 2);
}

void TFormMain::RepaintSelection() { Image1->update(); }

// ---- the zoom ----

void TFormMain::PlaceFloatingObjects() {
  if (Image1) {
    // The place is worked out from picture pixels each time, not from the present position on the
    // screen, so rounding doesn't add up over many zoom steps. zoomFactor and Image's position
    // must already be the new ones.
    const SelectionOverlay o = PlaceSelectionOverlay(selectionOrigin.x(), selectionOrigin.y(), selectionSize.width(),
                                                     selectionSize.height(), zoomFactor);
    Image1->SetZoom(zoomFactor);
    Image1->setGeometry(Image->x() + o.image.left, Image->y() + o.image.top, o.image.Width(), o.image.Height());
    Shape3->setGeometry(Image->x() + o.frame.left, Image->y() + o.frame.top, o.frame.Width(), o.frame.Height());
  }
  PlaceTextPreview();
  PlaceStencil();
}
