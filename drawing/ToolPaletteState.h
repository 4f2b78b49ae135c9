#pragma once
// The tool palette's buttons in the main window. TFormMain inherits them
// (form->LineButton).

class QCheckBox;
class QToolButton;

struct ToolPaletteState {
  // Tool palette.
  QToolButton* Curve = nullptr;            // "Кривая"
  QToolButton* LineButton = nullptr;       // "Прямая" (down at start)
  QToolButton* Arrow = nullptr;            // "Стрелка"
  QToolButton* Arc = nullptr;              // "Дуга/Сектор/Сегмент/Круг"
  QToolButton* RoundRectButton = nullptr;  // "Скруглённый прямоугольник"
  QToolButton* RectangleButton = nullptr;  // "Прямоугольник"
  QToolButton* EllipseButton = nullptr;    // "Эллипс"
  QToolButton* poly = nullptr;
  QToolButton* Grad = nullptr;             // "Градиент"
  QToolButton* Fill = nullptr;             // "Заливка"
  QToolButton* Txt = nullptr;              // "Кисть"
  QToolButton* Pic = nullptr;              // "Трафарет"
  QCheckBox* closeCurve = nullptr;         // the curve page's "Замкнуть" (close)
  QToolButton* ButtonXY = nullptr;         // "Привязка к осям XY"
  QToolButton* ButtonD = nullptr;          // "Привязка к диагоналям"
};
