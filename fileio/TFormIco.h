#pragma once
#include <QDialog>
#include <QString>

class ImageControl;
class RadioGroup;
struct Brush;

// "Иконка": the size an .ico file is opened or inserted at, with a 64 x 64
// preview of the file's icon at each of the five sizes. There is no cancel
// button; however the window is closed, chosenSize holds the chosen size.
class TFormIco : public QDialog {
 public:
  explicit TFormIco(QWidget* parent = nullptr);

  int chosenSize = 32;
  RadioGroup* IcoSize = nullptr;  // "Размер иконки": "16" ... "64", "32" at first
  ImageControl* previews[5] = {};  // stacked at one place, the selected size in front

  // Loads the previews of `sourceFile` over `fill` (the canvas's brush),
  // then IcoSizeClick. The caller runs it before the window is shown; a file
  // the icon reader refuses throws before anything is shown.
  void FormShow(const QString& sourceFile, const Brush& fill);
  void IcoSizeClick();

  static constexpr int kSizes[5] = {16, 24, 32, 48, 64};
};
