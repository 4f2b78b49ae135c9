/*
 * Builds a dialog whose settings live only in its controls S and XY: OK closes it as accepted and
 * copies nothing.
 */
#include "drawing/TG.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "platform/OptionControls.h"

TG::TG(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Сетка и привязка"));
  auto* column = new QVBoxLayout(this);
  // Created without a parent, because addLayout below hands it to the column.
  auto* stepRow = new QHBoxLayout;
  stepRow->addWidget(new QLabel(QStringLiteral("Шаг  в пикселах"), this));
  S = new QSpinBox(this);
  S->setObjectName(QStringLiteral("S"));
  S->setRange(5, 25);
  // Governs the arrows, not typing: a typed 7 lies within the range and is accepted.
  S->setSingleStep(5);
  S->setValue(10);
  stepRow->addWidget(S);
  column->addLayout(stepRow);
  XY = new RadioGroup(QStringLiteral("Использовать "),
                      {QStringLiteral("по X и по Y"), QStringLiteral("только по X"), QStringLiteral("только по Y")}, this);
  XY->SetItemIndex(0);
  column->addWidget(XY);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  column->addWidget(buttons);
}
