// The pointer handlers of the picture and the work area around it, and the
// keys that act on the live figure.
#include <QKeyEvent>
#include <QScrollBar>
#include <QSpinBox>

#include "app/FormMain.h"
#include "drawing/engine/FigureGeometry.h"
#include "drawing/engine/FigureMove.h"
#include "drawing/engine/PointAdjust.h"
#include "drawing/engine/Supersampling.h"
#include "platform/Controls.h"
#include "platform/Cursors.h"
#include "platform/ImageControl.h"

namespace {

// The help panel over the bottom-left corner of the work area's view.
void ShowHelpPanel(TFormMain& f) {
  f.BuildHelpPanel();
  f.Panel12->resize(300, 4 * QFontMetrics(f.Memo10->font()).lineSpacing() + 14);
  if (f.ScrollBox1) {
    const QWidget* view = f.ScrollBox1->viewport();
    f.Panel12->move(view->x() + 4, view->y() + view->height() - f.Panel12->height() - 4);
  }
  f.Panel12->show();
  f.Panel12->raise();
}

QSize PictureSize(TFormMain& f) { return QSize(f.Picture().Width(), f.Picture().Height()); }

// A stroke drawn into the picture as the pointer goes (the curve, the
// brush) keeps the pixels it is about to cover, for its transparency.
void KeepStrokeBefore(TFormMain& f, const Rect& area) {
  if (f.TransparencyPercent() > 0) f.KeepMoreOfPictureBefore(area);
}

// A brush mark at a view point: the symbol lies about its size around it.
void StampBrush(TFormMain& f, QPoint v) {
  const int size = f.Size1 ? f.Size1->value() : 0;
  const QPoint p(f.ViewToPicture(v.x()), f.ViewToPicture(v.y()));
  KeepStrokeBefore(f, Rect{p.x(), p.y(), p.x() + 1, p.y() + 1}.Inflated(2 * size + 8));
  f.StampBrushMark(v.x(), v.y());
}

}  // namespace

QPoint TFormMain::AdjustPointer(QPoint view, bool onePixel, bool axis, bool diagonal, bool clamp,
                                Qt::KeyboardModifiers shift) {
  AdjustOptions o;
  o.onePixelStep = onePixel;
  o.axisLock = axis && ToolDown(ButtonXY);
  o.diagonalLock = diagonal;
  o.snap.border = (Snap && Snap->isChecked()) || (shift & Qt::AltModifier);
  o.snap.grid = Grid && Grid->isChecked();
  o.snap.clamp = clamp && Snap && Snap->isChecked();
  o.snap.step = GridStep();
  o.snap.useX = GridUsesX();
  o.snap.useY = GridUsesY();
  o.snap.viewWidth = Image->width();
  o.snap.viewHeight = Image->height();
  return AdjustPoint(view, pressPoint, zoomFactor, o);
}

void TFormMain::SetLiveFigurePen() {
  // Drawn in the inverting mode, black turns every pixel it covers into its
  // complement, and drawing the same figure again restores it.
  penFlags = PS_GEOMETRIC | uint32_t(penStyle) | penEndCap | penJoin;
  PictureCanvas().pen = Pen::Extended(penFlags, PenWidth ? PenWidth->value() : 1, 0x000000, true);
}

void TFormMain::FormMouseDown(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  if (drag.button != Qt::NoButton && drag.button != button) return;
  drag.button = button;
  if (button == Qt::MiddleButton) {
    Image->SetCursorIndex(crSizeAll);
    pressPoint = QPoint(x, y);
    return;
  }
  // With the picker the press only begins the pick; the release takes the colour.
  if (ColourPicking()) return;
  drag.kept = {};
  if (Image->CursorIndex() == crFill) UNDO(sender, QStringLiteral("Заливка"));
  if (ToolDown(Fill) && Image->CursorIndex() != crPipette) {
    FloodFillAt(QPoint(ViewToPicture(x), ViewToPicture(y)));
    return;
  }
  // The stencil is dragged and inserted by its own pointer: a press beside
  // it draws nothing and records nothing, and ESC has no drag to take back.
  if (ToolDown(Pic)) return;

  AdjustOptions pressSnap;
  pressSnap.onePixelStep = false;
  pressSnap.snap.border = (Snap && Snap->isChecked()) || (shift & Qt::AltModifier);
  pressSnap.snap.grid = Grid && Grid->isChecked();
  pressSnap.snap.step = GridStep();
  pressSnap.snap.useX = GridUsesX();
  pressSnap.snap.useY = GridUsesY();
  pressSnap.snap.viewWidth = Image->width();
  pressSnap.snap.viewHeight = Image->height();
  const QPoint v = SnapToBordersAndGrid(QPoint(x, y), pressSnap.snap, zoomFactor);

  drawingActive = true;
  drag.pressStepRecorded = false;
  drag.liveFigureDrawn = false;
  drag.reopened = false;
  ShowHelpPanel(*this);

  if (button == Qt::LeftButton && (shift & Qt::ControlModifier) && Panel9->isVisible() &&
      activeObjectKind == QLatin1String("fig")) {
    // The last figure leaves the picture and is live again: it follows the
    // pointer with CTRL held, keeping its size. A right drag shows no live
    // figure: taken up by it, the figure would be lost with its step.
    Undo1Click(sender);
    figureReopened = true;
    UNDO(sender, QStringLiteral("Изменение фигуры"));
    drag.pressStepRecorded = true;
    drag.reopened = true;
    drag.reopenedStart = startPoint;
    drag.reopenedEnd = endPoint;
    Image->SetCursorIndex(crDrag);
    moveFigureMode = true;
    moveOriginStart = startPoint;
    moveOriginEnd = endPoint;
    return;
  }

  if (ToolDown(Txt)) {
    UNDO(sender, QStringLiteral("Рисование кистью"));
    drag.pressStepRecorded = true;
  } else if (button == Qt::LeftButton) {
    UNDO(sender, QStringLiteral("Рисование"));
    drag.pressStepRecorded = true;
  }

  PictureCanvas().brush = Brush::Clear();
  SetLiveFigurePen();

  startPoint = pressPoint = QPoint(ViewToPicture(v.x()), ViewToPicture(v.y()));
  startPointScaled = SupersampledViewPoint(v, zoomFactor);
  endPoint = startPoint;
  figureReopened = false;
  moveFigureMode = false;

  if (button == Qt::RightButton) {  // a right drag draws the selection's rubber band
    Image1->hide();
    return;
  }

  drag.liveFigureDrawn = true;
  if (ToolDown(Curve)) {
    KeepStrokeBefore(*this, SegmentDirtyRect(startPoint, startPoint, PictureCanvas().pen.width, PictureSize(*this)));
    DrawFigure(PenMode::pmCopy, Image, endPoint, startPoint);
    PictureCanvas().MoveTo(startPoint.x(), startPoint.y());
  } else {
    ShowLiveFigure();
  }
  if (ToolDown(Txt)) StampBrush(*this, v);
  if (!ToolDown(Curve))
    StatusBar1->SetText(0, QStringLiteral("Начальная точка: (%1, %2)").arg(startPoint.x()).arg(startPoint.y()));
}

void TFormMain::FormMouseMove(QObject* sender, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y) {
  if (drag.button != Qt::NoButton) {
    if (buttons & drag.button)
      buttons &= drag.button;  // a button pressed during the drag is not part of it
    else
      drag.button = Qt::NoButton;  // its release went elsewhere
  }
  if (sender == ScrollBox1) {
    StatusBar1->SetText(0, QString());
    StatusBar1->SetText(1, QString());
  }
  if (buttons & Qt::MiddleButton) {
    // Panning: the view follows the pointer.
    ScrollBox1->horizontalScrollBar()->setValue(ScrollBox1->horizontalScrollBar()->value() - (x - pressPoint.x()));
    ScrollBox1->verticalScrollBar()->setValue(ScrollBox1->verticalScrollBar()->value() - (y - pressPoint.y()));
    return;
  }
  if (BorderPickPending() && !ColourPicking()) {
    Image->SetCursorIndex(crPipette);
    Shape5->show();
  }
  if (ColourPicking()) {
    if (sender == Image) ShowColourUnder(x, y);
    return;
  }
  if (ToolDown(Fill)) return;

  const bool left = buttons & Qt::LeftButton;
  const bool right = buttons & Qt::RightButton;
  QPoint v = AdjustPointer(QPoint(x, y), !right, left, false, true, shift);

  if (drawingActive) {
    if (right) {
      DrawRubberBand(v.x(), v.y());
    } else if (left) {
      if (ToolDown(Txt)) {
        StampBrush(*this, v);
      } else if (!ToolDown(Pic)) {
        if ((shift & Qt::ShiftModifier) || ToolDown(ButtonD)) v = DiagonalLock(v, pressPoint, zoomFactor);
        if (ToolDown(Curve)) {
          // The curve goes straight into the picture, segment by segment.
          Canvas& canvas = PictureCanvas();
          canvas.pen = currentPen;
          canvas.pen.mode = PenMode::pmCopy;
          const QPoint from = canvas.PenPos();
          const QPoint to(ViewToPicture(v.x()), ViewToPicture(v.y()));
          const Rect segment = SegmentDirtyRect(from, to, canvas.pen.width, PictureSize(*this));
          KeepStrokeBefore(*this, segment);
          canvas.LineTo(to.x(), to.y());
          Image->RepaintRect(segment);
        } else {
          if (moveFigureMode) {
            pressPoint = MovedFigureStart(v, zoomFactor, moveOriginStart, moveOriginEnd);
            startPoint = pressPoint;
            startPointScaled = SupersampledPoint(startPoint);
          }
          endPoint = QPoint(ViewToPicture(v.x()), ViewToPicture(v.y()));
          ShowLiveFigure();
          drag.liveFigureDrawn = true;
        }
      }
    }
    figureReopened = false;
    if (ToolDown(LineButton) || ToolDown(Arrow) || ToolDown(RoundRectButton) || ToolDown(RectangleButton) ||
        ToolDown(Grad)) {
      const int w = std::abs(ViewToPicture(v.x()) - pressPoint.x());
      const int h = std::abs(ViewToPicture(v.y()) - pressPoint.y());
      StatusBar1->SetText(2, QString::asprintf("(%.0f X %.0f)", double(w), double(h)));
    }
  }
  StatusBar1->SetText(1, QString::asprintf("Позиция: (%.0f, %.0f)", double(float(v.x()) / zoomFactor),
                                           double(float(v.y()) / zoomFactor)));
}

void TFormMain::FormMouseUp(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  if (drag.button != Qt::NoButton && drag.button != button) return;
  drag.button = Qt::NoButton;
  if (Panel12) Panel12->hide();
  if (button == Qt::MiddleButton) {
    Image->SetCursorIndex(ToolDown(Fill) ? crFill : crFigure);
    return;
  }
  if (ColourPicking()) {
    if (sender == Image && BorderPickPending())
      PickBorderColour(x, y);
    else if (sender == Image)
      PickColour(button, x, y);
    return;
  }
  if (ToolDown(Fill)) return;
  const bool left = button == Qt::LeftButton;
  const bool diagonal = (shift & Qt::ShiftModifier) || ToolDown(ButtonD);
  const QPoint v = AdjustPointer(QPoint(x, y), left, left, diagonal, true, shift);
  const QPoint release(ViewToPicture(v.x()), ViewToPicture(v.y()));
  if (drawingActive && !ToolDown(Pic)) {
    if (button == Qt::RightButton && release == pressPoint && sender == Image)
      ImageContextPopup(Image->mapToGlobal(QPoint(x, y)));  // a right click without a drag
    else if (button == Qt::RightButton)
      MakeSelectionFromBand(v.x(), v.y());
    else
      CommitFigure(sender, release, v);
    drawingActive = false;
  }
}

bool TFormMain::DrawingKeyDown(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Control:
      if (drawingActive && !moveFigureMode) {
        moveFigureMode = true;
        moveOriginStart = pressPoint;
        moveOriginEnd = endPoint;
      }
      return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (FloatingSelectionShown()) {
        InsertFloatingSelection();
        return true;
      }
      // A right drag (the selection's rubber band) has no live figure to copy.
      if (!drawingActive || !drag.liveFigureDrawn) return false;
      // A copy of the live figure goes into the picture; the same figure
      // stays live under the pointer.
      RenderLastFigure();
      // The rest of the drag draws onto a step that holds the copy, as it
      // drew onto the press's step before: a nudge, a re-render or ESC takes
      // back the live figure only and every copy stays.
      UNDO(this, QStringLiteral("Рисование"));
      drag.pressStepRecorded = true;
      drawingActive = true;
      ShowLiveFigure();
      ShowHelpPanel(*this);
      return true;
    case Qt::Key_Escape: {
      EndColourPicking();
      Image->SetCursorIndex(crFigure);
      if (Label18) Label18->hide();
      if (!drawingActive) return false;
      // Only what this drag put there is taken away: a right drag shows no
      // live figure and recorded no step, so the last command stays.
      HideLiveFigure();
      drawingActive = false;
      moveFigureMode = false;
      if (Panel12) Panel12->hide();
      if (drag.reopened) {
        // The last figure, taken up to be moved, goes back where it stood
        // (taking back the press's step would lose it with the redo branch).
        drag.reopened = false;
        startPoint = drag.reopenedStart;
        endPoint = drag.reopenedEnd;
        startPointScaled = SupersampledPoint(startPoint);
        figureReopened = false;
        drawingActive = true;
        CommitFigure(Shape6, endPoint, QPoint(PictureToView(endPoint.x()), PictureToView(endPoint.y())));
        PictureCanvas().brush = Brush::Clear();
      } else if (drag.pressStepRecorded) {
        Undo1Click(this);
      }
      drag.pressStepRecorded = drag.liveFigureDrawn = false;
      return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
      if (!drawingActive) return false;
      // The rubber band's anchor jumps to an edge of the picture control.
      if (event->key() == Qt::Key_Up) pressPoint.setY(0);
      if (event->key() == Qt::Key_Down) pressPoint.setY(Image->height());
      if (event->key() == Qt::Key_Right) pressPoint.setX(Image->width());
      if (event->key() == Qt::Key_Left) pressPoint.setX(0);
      return true;
    default:
      return false;
  }
}

bool TFormMain::DrawingKeyUp(QKeyEvent* event) {
  if (event->key() == Qt::Key_Control) moveFigureMode = false;
  return false;
}
