#include "view/TNewBMPForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/ErrorBox.h"
#include "view/engine/PictureSize.h"

DragLabel::DragLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setCursor(Qt::SizeHorCursor);
}

void DragLabel::mousePressEvent(QMouseEvent* event) {
  // Screen coordinates will do, since only the difference between one x and the next is used.
  if (event->button() == Qt::LeftButton) emit pressed(int(event->globalPosition().x()));
}

void DragLabel::mouseMoveEvent(QMouseEvent* event) {
  // In a move event button() is always NoButton; the buttons held down are in buttons().
  if (event->buttons() & Qt::LeftButton) emit dragged(int(event->globalPosition().x()));
}

namespace {
// The upper limit of all three fields, percent included, and of the up-down steps.
constexpr int kMaxSide = 9999;

// The box is made without a parent. The grid already belongs to the dialog's layout, so addWidget
// makes the dialog its owner.
QSpinBox* SpinEdit(int step) {
  auto* s = new QSpinBox;
  s->setRange(0, kMaxSide);
  s->setSingleStep(step);
  s->setMinimumWidth(80);
  return s;
}
}  // namespace

TNewBMPForm::TNewBMPForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Размеры"));
  setWindowOpacity(240.0 / 255.0);
  auto* column = new QVBoxLayout(this);
  column->setSizeConstraint(QLayout::SetFixedSize);
  auto* grid = new QGridLayout;
  column->addLayout(grid);
  Label1 = new DragLabel(QStringLiteral("Ширина"));
  Label2 = new DragLabel(QStringLiteral("Высота"));
  Label3 = new DragLabel(QStringLiteral("Масштаб,%"));
  WidthEdit = SpinEdit(1);
  HeightEdit = SpinEdit(1);
  Z = SpinEdit(5);
  UpDown1 = new UpDownControl(Qt::Vertical);
  UpDown2 = new UpDownControl(Qt::Vertical);
  // Each value with its up-down on the left, close beside it.
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(UpDown1, 0, 1);
  grid->addWidget(WidthEdit, 0, 2);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(UpDown2, 1, 1);
  grid->addWidget(HeightEdit, 1, 2);
  grid->addWidget(Label3, 2, 0);
  grid->addWidget(Z, 2, 2);
  // The keyboard goes from value to value: the arrows are for the pointer.
  for (UpDownControl* u : {UpDown1, UpDown2})
    for (QToolButton* arrow : {u->UpButton(), u->DownButton()}) arrow->setFocusPolicy(Qt::NoFocus);
  grid->setHorizontalSpacing(4);
  grid->setColumnMinimumWidth(0, 90);
  grid->setColumnStretch(3, 1);
  prop = new QCheckBox(QStringLiteral("Пропорционально"));
  column->addWidget(prop);
  auto* buttons = new QHBoxLayout;
  column->addLayout(buttons);
  OKBtn = new QPushButton(QStringLiteral("Создать новый"));
  Button1 = new QPushButton(QStringLiteral("Изменить размер"));
  Button2 = new QPushButton(QStringLiteral("Сжать/Растянуть"));
  CancelBtn = new QPushButton(QStringLiteral("Отмена"));
  for (QPushButton* b : {OKBtn, Button1, Button2, CancelBtn}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(Button1, &QPushButton::clicked, this, [this] { done(mrYes); });
  connect(Button2, &QPushButton::clicked, this, [this] { done(mrIgnore); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });

  connect(WidthEdit, &QSpinBox::valueChanged, this, Safe([this] { WidthEditChange(); }));
  connect(HeightEdit, &QSpinBox::valueChanged, this, Safe([this] { HeightEditChange(); }));
  connect(Z, &QSpinBox::valueChanged, this, Safe([this] { ZChange(); }));
  // The up-downs step by 10 and report the position they move to.
  auto tie = [this](UpDownControl* upDown, QSpinBox* edit, void (TNewBMPForm::*changing)(int)) {
    connect(upDown, &UpDownControl::changingEx, this, Safe([=, this](UpDownDirection d) {
      const int next = std::clamp(edit->value() + (d == UpDownDirection::Up ? 10 : -10), 0, kMaxSide);
      (this->*changing)(next);
      edit->setValue(next);
    }));
  };
  tie(UpDown1, WidthEdit, &TNewBMPForm::UpDown1ChangingEx);
  tie(UpDown2, HeightEdit, &TNewBMPForm::UpDown2ChangingEx);
  for (DragLabel* l : {Label1, Label2, Label3})
    connect(l, &DragLabel::pressed, this, Safe([this](int x) { Label3MouseDown(x); }));
  connect(Label1, &DragLabel::dragged, this, Safe([this](int x) { Label1MouseMove(x); }));
  connect(Label2, &DragLabel::dragged, this, Safe([this](int x) { Label2MouseMove(x); }));
  connect(Label3, &DragLabel::dragged, this, Safe([this](int x) { Label3MouseMove(x); }));
}

void TNewBMPForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

// A new spin box holds 0, so at the first show this change to 100 runs ZChange, which fills both
// sides from the picture's size.
void TNewBMPForm::FormShow() { Z->setValue(100); }

void TNewBMPForm::Preview(int width, int height) {
  // Calling an empty std::function throws, so a dialog with no previewSize set simply shows no
  // preview.
  if (previewSize) previewSize(width, height);
}

void TNewBMPForm::ZChange() {
  // Both sides at the percent, neither echoing into the other.
  const bool proportional = prop->isChecked();
  prop->setChecked(false);
  // Each side that changes runs its own handler, so the first call may preview the new width with
  // the old height until the second one follows.
  WidthEdit->setValue(SideAtPercent(bitmapWidth, Z->value()));
  HeightEdit->setValue(SideAtPercent(bitmapHeight, Z->value()));
  prop->setChecked(proportional);
}

void TNewBMPForm::WidthEditChange() {
  if (prop->isChecked()) {
    // setValue runs HeightEditChange at once. With the box cleared, that handler only previews;
    // otherwise it would work the width out again from the rounded height and could alter the
    // number being typed.
    prop->setChecked(false);
    HeightEdit->setValue(ProportionalSide(bitmapHeight, WidthEdit->value(), bitmapWidth));
    prop->setChecked(true);
  }
  Preview(WidthEdit->value(), HeightEdit->value());
}

void TNewBMPForm::HeightEditChange() {
  if (prop->isChecked()) {
    // The same guard the other way round: the width set here must not come back and change the
    // height.
    prop->setChecked(false);
    WidthEdit->setValue(ProportionalSide(bitmapWidth, HeightEdit->value(), bitmapHeight));
    prop->setChecked(true);
  }
  Preview(WidthEdit->value(), HeightEdit->value());
}

// Runs before the field takes the new value, so the coming number is passed in and only the other
// side is read from its field.
void TNewBMPForm::UpDown1ChangingEx(int newPosition) { Preview(newPosition, HeightEdit->value()); }
void TNewBMPForm::UpDown2ChangingEx(int newPosition) { Preview(WidthEdit->value(), newPosition); }

void TNewBMPForm::Label3MouseDown(int x) { labelX_ = x; }

void TNewBMPForm::Label1MouseMove(int x) {
  // Adds the pixels moved since the last event, then moves labelX_ along; left at the press point,
  // it would count the same distance again on each move. Pressed at 100 and moved to 103, then
  // 105, the width grows by 3 and then 2. The spin box holds the sum within its range.
  WidthEdit->setValue(WidthEdit->value() + x - labelX_);
  labelX_ = x;
}

void TNewBMPForm::Label2MouseMove(int x) {
  HeightEdit->setValue(HeightEdit->value() + x - labelX_);
  labelX_ = x;
}

void TNewBMPForm::Label3MouseMove(int x) {
  // One pixel is one percent here, whatever the field's own step of 5, and both sides follow
  // through ZChange.
  Z->setValue(Z->value() + x - labelX_);
  labelX_ = x;
}
