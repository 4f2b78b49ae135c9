#pragma once
// The long-lived windows of the shell: the splash and the about box.
#include <QDialog>
#include <QPixmap>
#include <QWidget>

class QLabel;
class QProgressBar;
class QTableWidget;
class QTimer;

// The start picture: borderless, on top, centred, alpha-blended. Moving the
// pointer over it fades it out (opacity 255 - s for s = 0, 10, ..., 250) and
// closes it. A dialog or message box opened while it is up fades it as well:
// lying on top, it would hide the box, and the box being modal, the pointer
// could not fade it any more.
class TForm3 : public QWidget {
 public:
  TForm3();
  void ShowSplash();   // shows and paints at once
  void StartFade();
  bool Fading() const { return fading_; }
  int fadeStep = 0;    // s of the fade

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* Image1;
  QTimer* fadeTimer_;
  bool fading_ = false;
};

// The wait window of long operations: "Подождите пожалуйста" with a
// progress bar from 0 to 100.
class TWait : public QDialog {
 public:
  TWait();
  QProgressBar* ProgressBar1;
};

// "О программе": tab pages with the picture, the description, the features,
// the keys and the maker. The wheel makes it more opaque or more transparent,
// a middle press switches the translucency on or off.
class TAbout : public QDialog {
 public:
  explicit TAbout(QWidget* parent);
  void SetPicture(const QPixmap& picture);
  int opacity = 240;       // of 255
  bool translucent = true;
  QTableWidget* Keys = nullptr;
  void ApplyOpacity();

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QLabel* Picture_;
};
