#pragma once
#include "platform/PointerWidget.h"
#include <cstdint>
#include <optional>
#include <vector>

#include "picture/Bitmap.h"
#include "picture/Canvas.h"
#include "picture/Rect.h"
#include "view/engine/Overlay.h"
#include "view/engine/ReducedView.h"

class QMouseEvent;

// The image control: holds a Bitmap and paints it scaled by its zoom with
// nearest-pixel scaling (view pixel v shows picture pixel trunc(v / zoom)),
// the same mapping ViewToPicture uses, at the screen's own resolution (on a
// screen of twice the density a pixel at 100 % is a sharp 2 x 2 block).
// A control that averages below full size shows, where the screen has fewer
// pixels than the picture, the area average of the pixels under each (kept
// between paints). Only the exposed part is painted, so a repaint of a small
// rectangle costs that rectangle. Pixels of the optional
// key colour are left transparent (objects lying over the picture).
// The canvas is kept with the control: its pen, brush and font persist when
// the picture is replaced.
class ImageControl : public PointerWidget {
  Q_OBJECT
 public:
  explicit ImageControl(QWidget* parent = nullptr);

  Bitmap& Picture() { return picture_; }
  const Bitmap& Picture() const { return picture_; }
  // Replaces the picture (the canvas stays attached) and repaints.
  void SetPicture(const Bitmap& picture);
  Canvas& GetCanvas() { return canvas_; }

  float Zoom() const { return zoom_; }
  void SetZoom(float zoom);
  // Resizes the control to the picture's size at the zoom (truncated).
  void FitToPicture();

  // Below full size, average the pixels under each screen pixel instead of
  // taking the nearest one (not for a control with a transparent key).
  void SetAveragedBelowFullSize(bool on);

  void SetTransparentKey(std::optional<Colour> key);
  std::optional<Colour> TransparentKey() const { return key_; }
  // How much of each picture pixel an object lying over the picture covers
  // (one byte a pixel, rows from the top; 0: the picture under it shows,
  // 255: it hides it), the picture holding the object as drawn on white.
  // Empty: opaque. A new picture drops it.
  void SetCoverage(std::vector<uint8_t> coverage);
  bool HasCoverage() const { return !coverage_.empty(); }

  // Schedules a repaint of a rectangle given in picture pixels (the view
  // pixels that show any part of it), or of the whole control.
  void RepaintRect(const Rect& pictureRect);
  void Invalidate() {
    reduced_.Damage(picture_.Bounds());
    update();
  }
  // The grid's dots and the live figure, painted over the picture at the
  // zoom (inverting what is under them) and never written into it.
  void SetGridDots(int step);
  // The live figure's areas replace the last ones; both are repainted.
  void SetLiveFigure(std::vector<view::InvertedArea> areas);
  void ClearLiveFigure() { SetLiveFigure({}); }
  const view::Overlay& Overlay() const { return overlay_; }

  // The view rectangle that shows a picture rectangle.
  QRect ViewRect(const Rect& pictureRect) const;

  // Cursor slots as the application keeps them (see platform/Cursors.h).
  void SetCursorIndex(int slot);
  int CursorIndex() const { return cursorIndex_; }

  // The part `viewRect` of the view as painted on a screen of the given
  // density (device pixels; public so that the mapping can be checked
  // without a screen).
  QImage RenderView(const QRect& viewRect, qreal pixelRatio = 1.0);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool Averaging(float deviceZoom) const { return averaged_ && !key_ && coverage_.empty() && deviceZoom < 1.0f; }
  QImage NearestPixels(const QRect& deviceRect, float deviceZoom) const;
  Bitmap picture_;
  Canvas canvas_;
  float zoom_ = 1.0f;
  std::optional<Colour> key_;
  std::vector<uint8_t> coverage_;
  int cursorIndex_ = 0;
  bool averaged_ = false;
  view::ReducedView reduced_;
  view::Overlay overlay_;
};
