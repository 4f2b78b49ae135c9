#pragma once
// "Поворот": the angle of the rotation, -360 ... 360 degrees; it keeps its
// last value between runs.
#include <QDialog>

class QSpinBox;

class TFormR : public QDialog {
 public:
  explicit TFormR(QWidget* parent = nullptr);
  QSpinBox* rota;
};
