#pragma once
#include <QDialog>
#include <QString>

#include "formats/metafile/Metafile.h"

class QLabel;
class MetafileView;

// "Изменение размера WMF": the metafile shown filling the window; the user
// sizes the window (dragging its edges or with the wheel) to the size the
// picture shall have. Closing multiplies the metafile's size by five.
class TFormWMF : public QDialog {
 public:
  explicit TFormWMF(QWidget* parent = nullptr);

  int baseClientWidth = 0, baseClientHeight = 0;
  float wheelZoom = 1.0f;
  // The metafile and the size it is drawn at (its "width" and "height").
  Metafile metafile;
  int metafileWidth = 0, metafileHeight = 0;
  MetafileView* Image1 = nullptr;

  // Loads `sourceFile` (a damaged file throws before anything is shown) and
  // sizes the window's client area to the metafile's natural size.
  void FormShow(const QString& sourceFile);
  void FormResize();
  void FormMouseWheelUp();
  void FormMouseWheelDown();
  void Image1DblClick();
  // However the window was closed: the size becomes five times the client size.
  void FormClose();

  // The lowest wheel zoom: the window never shrinks to nothing.
  static constexpr float kMinWheelZoom = 0.1f;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void ApplyWheelZoom();
};
