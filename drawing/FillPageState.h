#pragma once
// The fill and gradient pages (drawing/fill_commands.cpp). TFormMain inherits
// them (form->GradT, form->fill1).

class QCheckBox;
class QLabel;
class QSlider;
class QSpinBox;
class RadioGroup;
class ShapeControl;

struct FillPageState {
  RadioGroup* GradT = nullptr;      // "Число углов": "4", "3"
  RadioGroup* GRadio = nullptr;     // "Направление": "Вправо", "Вниз"
  QSlider* center = nullptr;        // "Форма": the peak, 0 to 50
  QCheckBox* st = nullptr;          // "Число цветов"
  QSpinBox* sts = nullptr;          // 2 to 50, while st
  QCheckBox* fill1 = nullptr;       // "До цвета"
  ShapeControl* Shape4 = nullptr;   // the border colour of "До цвета"
  QLabel* Memo3 = nullptr;          // the note beside Shape4
  QLabel* Memo7 = nullptr;          // the note while fill1 is unticked
  bool borderPickPending = false;   // a release on Shape4 asked for a colour from the picture
};
