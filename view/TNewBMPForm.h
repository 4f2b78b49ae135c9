#pragma once
// "Размеры": the size dialog of "Создать/Изменить размер...". It creates a
// new blank picture (OK), enlarges or crops the picture (Yes), or scales it
// (Ignore); its width and height are previewed on the edge handles while
// it is open.
#include <QDialog>
#include <QLabel>
#include <functional>

class QCheckBox;
class QPushButton;
class QSpinBox;
class UpDownControl;

// A label that is dragged sideways to change a value: one unit a pixel.
class DragLabel : public QLabel {
  Q_OBJECT
 public:
  explicit DragLabel(const QString& text, QWidget* parent = nullptr);

 signals:
  void pressed(int x);
  void dragged(int x);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
};

class TNewBMPForm : public QDialog {
 public:
  explicit TNewBMPForm(QWidget* parent = nullptr);

  QSpinBox* WidthEdit;
  QSpinBox* HeightEdit;
  UpDownControl* UpDown1;  // tied to WidthEdit, steps of 10
  UpDownControl* UpDown2;  // tied to HeightEdit
  QSpinBox* Z;             // "Масштаб,%": 100 at every show
  QCheckBox* prop;         // "Пропорционально": keeps its state between uses
  DragLabel* Label1;       // "Ширина"
  DragLabel* Label2;       // "Высота"
  DragLabel* Label3;       // "Масштаб,%"
  QPushButton* OKBtn;      // "Создать новый": mrOk
  QPushButton* Button1;    // "Изменить размер": mrYes
  QPushButton* Button2;    // "Сжать/Растянуть": mrIgnore (platform/Dialogs.h)
  QPushButton* CancelBtn;  // "Отмена" (also ESC): mrCancel

  // The picture in its current state: proportional sizing and the percent
  // work from it. Set by the size command before the dialog is shown.
  int bitmapWidth = 0;
  int bitmapHeight = 0;
  // Shows a width and height on the edge handles (the main window's).
  std::function<void(int width, int height)> previewSize;

  void FormShow();
  void ZChange();
  void WidthEditChange();
  void HeightEditChange();
  void UpDown1ChangingEx(int newPosition);
  void UpDown2ChangingEx(int newPosition);
  void Label3MouseDown(int x);
  void Label1MouseMove(int x);
  void Label2MouseMove(int x);
  void Label3MouseMove(int x);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Preview(int width, int height);
  int labelX_ = 0;
};
