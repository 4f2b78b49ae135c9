/*
 * Builds the colour correction dialog from controls at fixed coordinates and connects them to its
 * handlers. The slider and the channel boxes lead to TB1Change, the mode buttons to RGClick and
 * Button3 to Button3Click, which reach the picture through the owner pointer; OK and Отмена just
 * end the dialog with a result. SetMode and SetLayoutFor do not call each other, so whoever
 * changes the mode in code must call both.
 */
#include "imageops/TForm11.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ErrorBox.h"

namespace {
constexpr int kBottomMargin = 8;
}

TForm11::TForm11(TFormMain* owner_) : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), owner(owner_) {
  setWindowOpacity(222.0 / 255.0);
  setFixedWidth(420);
  // Laid out by hand, as the form was: a smaller height cuts the lower
  // controls off.
  TB1 = new QSlider(Qt::Horizontal, this);
  TB1->setRange(0, 60);
  TB1->setValue(30);
  TB1->setTickInterval(6);
  TB1->setTickPosition(QSlider::TicksAbove);
  // With snapping on, a step of 5 still lands on the neighbouring tick: from 30 up is 35, which
  // TB1Change rounds to 36, and down is 25, rounded to 24.
  TB1->setSingleStep(5);
  TB1->setPageStep(5);
  TB1->setGeometry(8, 8, 256, 32);
  RG = new QGroupBox(this);
  RG->setGeometry(272, 0, 140, 100);
  auto* modes = new QVBoxLayout(RG);
  modes->setContentsMargins(6, 4, 6, 4);
  modes->setSpacing(0);
  RGButtons = new QButtonGroup(this);
  const char* const names[] = {"Яркость", "Цветность", "Контраст", "Колоризация"};
  for (int i = 0; i < 4; ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(names[i]));
    modes->addWidget(b);
    // The button's id is the mode number, so this order must match CorrectionMode and the caption
    // table of the colour commands.
    RGButtons->addButton(b, i);
  }
  RGButtons->button(0)->setChecked(true);
  RG->setGeometry(272, 0, 140, std::max(100, RG->sizeHint().height()));
  Box1 = new QCheckBox(QStringLiteral("Привязка к делениям"), this);
  Box1->setChecked(true);
  Box1->setGeometry(8, 44, 180, 20);
  Button3 = new QPushButton(QStringLiteral("Применить"), this);
  Button3->setGeometry(8, 68, 90, 24);
  Button2 = new QPushButton(QStringLiteral("OK"), this);
  Button2->setGeometry(104, 68, 76, 24);
  Button2->setDefault(true);
  Button1 = new QPushButton(QStringLiteral("Отмена"), this);
  Button1->setGeometry(186, 68, 78, 24);
  R = new QCheckBox(QStringLiteral("Красный"), this);
  G = new QCheckBox(QStringLiteral("Зелёный"), this);
  B = new QCheckBox(QStringLiteral("Синий"), this);
  Box = new QCheckBox(QStringLiteral("Через ряд"), this);
  int x = 8;
  for (QCheckBox* c : {R, G, B}) {
    c->setChecked(true);
    c->setGeometry(x, 104, 84, 20);
    x += 86;
  }
  Box->setGeometry(8, 128, 120, 20);
  // The buttons end at 92 and the modes at 100: seen at 95 and 105; the
  // channels and "Через ряд" need 160.

  connect(TB1, &QSlider::valueChanged, this, Safe([this] { TB1Change(); }));
  for (QCheckBox* c : {R, G, B, Box}) connect(c, &QCheckBox::clicked, this, Safe([this] { TB1Change(); }));
  connect(RGButtons, &QButtonGroup::idClicked, this, Safe([this] { RGClick(); }));
  connect(Button3, &QPushButton::clicked, this, Safe([this] { Button3Click(); }));
  connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
  SetLayoutFor(QStringLiteral("Яркость и баланс"), 160);
}

int TForm11::Mode() const { return RGButtons->checkedId(); }

void TForm11::SetMode(int mode) {
  // setChecked does not emit idClicked, so RGClick stays out of it; an id without a button leaves
  // the mode as it was.
  if (QAbstractButton* b = RGButtons->button(mode)) b->setChecked(true);
}

void TForm11::SetLayoutFor(const QString& caption, int height) {
  setWindowTitle(caption);
  // The short forms show no channels: hidden, not half cut off (their
  // state still applies). Every form ends below its lowest control.
  const bool channels = height >= 160;
  for (QCheckBox* c : {R, G, B, Box}) c->setVisible(channels);
  const int lowest = channels ? Box->geometry().bottom() : std::max(RG->geometry().bottom(), Button1->geometry().bottom());
  // bottom() is the last row inside a control, hence the + 1. The mode box ends at row 99 or
  // lower, so a height of 95 or 105 becomes at least 108; with the channels, Box ends at row 147
  // and 160 stands.
  setFixedHeight(std::max(height, lowest + 1 + kBottomMargin));
}
