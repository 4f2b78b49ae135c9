#pragma once
// The colour correction: one slider TB1 (0 ... 60, 30 leaves the picture as
// it is) for brightness with channel switches, saturation, contrast and
// tinting toward the fill colour, previewed live in the target. Translucent
// (opacity 222 of 255), only the close box in its title bar. The handlers
// TB1Change, RGClick and Button3Click are defined with the colour commands.
#include <QDialog>

class QCheckBox;
class QButtonGroup;
class QGroupBox;
class QPushButton;
class QSlider;
class TFormMain;

class TForm11 : public QDialog {
 public:
  explicit TForm11(TFormMain* owner);
  TFormMain* owner;
  QSlider* TB1;        // 0 ... 60, ticks every 6 on top, arrow and page step 5
  QCheckBox* R;        // "Красный"
  QCheckBox* G;        // "Зелёный"
  QCheckBox* B;        // "Синий"
  QCheckBox* Box;      // "Через ряд"
  QCheckBox* Box1;     // "Привязка к делениям"
  QGroupBox* RG;       // "Яркость", "Цветность", "Контраст", "Колоризация"
  QButtonGroup* RGButtons;
  QPushButton* Button3;  // "Применить"
  QPushButton* Button2;  // "OK"
  QPushButton* Button1;  // "Отмена"
  int lastRenderedPosition = -1;

  int Mode() const;
  void SetMode(int mode);
  // The caption and the height of a mode: 160 shows the channel boxes and
  // "Через ряд", 95 and 105 cut them off (their state still applies).
  void SetLayoutFor(const QString& caption, int height);

  void TB1Change();
  void RGClick();
  void Button3Click();
};
