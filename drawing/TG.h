#pragma once
// "Сетка и привязка": the grid's step, which is also the distance of the
// border snapping, and the axes both act on.
#include <QDialog>

class QSpinBox;
class RadioGroup;

class TG : public QDialog {
 public:
  explicit TG(QWidget* parent = nullptr);
  QSpinBox* S;     // "Шаг  в пикселах": 5 to 25, step 5
  RadioGroup* XY;  // "Использовать ": "по X и по Y", "только по X", "только по Y"
};
