/*
 * Lets the user pick a metafile's size by resizing the window that previews it. FormShow loads the
 * file and takes its default size as the base for wheel zoom. Dragging the border and turning the
 * wheel both end in FormResize, which records the window's size and repaints the view; FormClose
 * turns that size into the final, supersampled one.
 */
#include "fileio/TFormWMF.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "picture/Canvas.h"

// The metafile played at the control's size (a rendering of its own per
// size, so that the preview is sharp at every size).
class MetafileView : public QWidget {
 public:
  MetafileView(TFormWMF* owner, QWidget* parent) : QWidget(parent), owner_(owner) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    if (owner_->metafile.IsEmpty() || width() < 1 || height() < 1) return;
    // The rendering is kept, so repainting the same metafile at an unchanged size only copies
    // pixels.
    if (shown_.Width() != width() || shown_.Height() != height() || shownFor_ != &owner_->metafile.Bytes()) {
      shown_ = Bitmap(width(), height());
      Canvas canvas(shown_);
      owner_->metafile.Play(canvas, shown_.Bounds());
      shownFor_ = &owner_->metafile.Bytes();
    }
    QPainter(this).drawImage(0, 0, shown_.Image());
  }
  void mouseDoubleClickEvent(QMouseEvent*) override { owner_->Image1DblClick(); }

 private:
  TFormWMF* owner_;
  Bitmap shown_;
  const void* shownFor_ = nullptr;
};

TFormWMF::TFormWMF(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Изменение размера WMF"));
  setWindowFlags(Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Image1 = new MetafileView(this, this);
  Image1->setToolTip(QStringLiteral(
      "Вы можете изменить размер \r\nвставляемого рисунка без потери \r\nего качества. Просто измените "
      "размеры\r\nэтого окна или воспользуйтесь колесом\r\nпрокрутки вашей мышки.\r\nДля вставки рисунка "
      "закройте это окно "));
  layout->addWidget(Image1);
}

void TFormWMF::FormShow(const QString& sourceFile) {
  metafile = Metafile::FromFile(sourceFile.toStdString());
  wheelZoom = 1.0f;
  const QSize natural = DefaultMetafileSize(metafile);
  // At least one pixel each way, so a metafile without a usable extent still gets a window.
  metafileWidth = std::max(1, natural.width());
  metafileHeight = std::max(1, natural.height());
  resize(metafileWidth, metafileHeight);
  // Read back from the window, since its layout or the system may not grant the exact size asked
  // for.
  baseClientWidth = width();
  baseClientHeight = height();
  // Needed because a resize to the same size, or of a hidden window, sends no resize event at
  // once.
  FormResize();
}

void TFormWMF::FormResize() {
  metafileWidth = width();
  metafileHeight = height();
  Image1->update();
}

void TFormWMF::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

void TFormWMF::wheelEvent(QWheelEvent* event) {
  if (event->angleDelta().y() > 0) FormMouseWheelUp();
  if (event->angleDelta().y() < 0) FormMouseWheelDown();
  event->accept();
}

void TFormWMF::FormMouseWheelUp() {
  wheelZoom += 0.1f;
  ApplyWheelZoom();
}

void TFormWMF::FormMouseWheelDown() {
  // The lower limit stops repeated turns from taking the factor to zero or below.
  wheelZoom = std::max(kMinWheelZoom, wheelZoom - 0.1f);
  ApplyWheelZoom();
}

void TFormWMF::ApplyWheelZoom() {
  // Computed from the base size, not the current one, so rounding does not build up and a size
  // dragged by hand is replaced. With a base of 200 x 100, one step up gives 220 x 110.
  const int h = std::max(1, int(float(baseClientHeight) * wheelZoom));
  const int w = std::max(1, int(float(baseClientWidth) * wheelZoom));
  resize(width(), h);
  resize(w, h);
}

void TFormWMF::Image1DblClick() { close(); }

void TFormWMF::FormClose() {
  // Rereads the window's size first, so a repeated call does not multiply an already multiplied
  // size.
  FormResize();
  metafileHeight *= kMetafileSupersampling;
  metafileWidth *= kMetafileSupersampling;
}
