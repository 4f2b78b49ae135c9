#pragma once
// "Наклонить": the horizontal and vertical skew angles, -45 ... 45 degrees,
// with links that set an angle to 0 ("Обнулить") or negate it ("Обратить").
// Closing fades the dialog out over 1500 ms; the fade runs on a picture of
// the dialog, so the command does not wait for it.
#include <QDialog>

class QSpinBox;
class ClickLabel;

class THV : public QDialog {
 public:
  explicit THV(QWidget* parent = nullptr);
  QSpinBox* H;
  QSpinBox* V;
  ClickLabel* Label5;  // "Обнулить" H
  ClickLabel* Label6;  // "Обнулить" V
  ClickLabel* Label7;  // "Обратить" H
  ClickLabel* Label8;  // "Обратить" V
  void Label5Click();
  void Label6Click();
  void Label7Click();
  void Label8Click();
  static constexpr int kFadeMilliseconds = 1500;

  void done(int result) override;  // FormClose: the fade-out
};
