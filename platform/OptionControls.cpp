/*
 * Builds and paints two option controls: a group box whose radio buttons report their clicks
 * through one signal, and a pie that repaints when its angle is set.
 */
#include "platform/OptionControls.h"

#include <QPainter>
#include <QRadioButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent, Qt::Orientation orientation)
    : QGroupBox(caption, parent) {
  QBoxLayout* column = orientation == Qt::Vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(this))
                                                   : static_cast<QBoxLayout*>(new QHBoxLayout(this));
  column->setContentsMargins(4, 2, 4, 2);
  column->setSpacing(0);
  for (const QString& item : items) {
    auto* b = new QRadioButton(item, this);
    buttons_.append(b);
    column->addWidget(b);
    connect(b, &QRadioButton::clicked, this, [this] { emit clicked(); });
  }
  // A group with items starts at index 0; without this, ItemIndex() would give -1 until something
  // is chosen.
  if (!buttons_.isEmpty()) buttons_.first()->setChecked(true);
}

int RadioGroup::ItemIndex() const {
  for (int i = 0; i < buttons_.size(); ++i)
    if (buttons_[i]->isChecked()) return i;
  return -1;
}

void RadioGroup::SetItemIndex(int index) {
  // An index out of range, such as the -1 of an empty group, leaves the choice as it was.
  if (index >= 0 && index < buttons_.size()) buttons_[index]->setChecked(true);
}

void PieControl::SetEndAngle(int degrees) {
  endAngle_ = degrees;
  update();
}

void PieControl::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.setRenderHint(QPainter::Antialiasing, true);
  const int side = std::min(width(), height()) - 2;
  const QRectF box(1, 1, side, side);
  g.setPen(QPen(Qt::black, 1));
  g.setBrush(Qt::white);
  g.drawEllipse(box);
  g.setBrush(QColor(0, 0, 160));
  // Qt counts pie angles in sixteenths of a degree: 90 becomes 1440.
  g.drawPie(box, 0, endAngle_ * 16);
}
