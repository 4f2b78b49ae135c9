/*
 * Lays out the angle box and its label in a two-column grid, with the buttons from OkCancelButtons
 * across the second row.
 */
#include "imageops/TFormR.h"

#include <QGridLayout>

#include "imageops/OkCancel.h"
#include <QLabel>
#include <QSpinBox>

TFormR::TFormR(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("Поворот"));
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Угол поворота")), 0, 0);
  rota = new QSpinBox;
  rota->setRange(-360, 360);
  rota->setValue(0);
  layout->addWidget(rota, 0, 1);
  layout->addWidget(OkCancelButtons(this), 1, 0, 1, 2);
  // Ties the dialog to its size hint, so it cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}
