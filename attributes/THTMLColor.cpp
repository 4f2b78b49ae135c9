/*
 * Lays out a small fixed-size dialog around one text field and ends it with accept or reject. The
 * text is neither checked nor converted here, so the caller reads Edit1 and may find it empty,
 * short or not hexadecimal.
 */
#include "attributes/THTMLColor.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

THTMLColor::THTMLColor(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("HTMLЦвет"));
  auto* column = new QVBoxLayout(this);
  auto* entry = new QHBoxLayout;
  entry->addWidget(new QLabel(QStringLiteral("HTML-Цвет: #")));
  Edit1 = new QLineEdit;
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setMaxLength(6);
  Edit1->setToolTip(QStringLiteral("Цвет в формате RRGGBB"));
  // Seven wide letters plus 8 pixels leave room for any six characters and the frame.
  Edit1->setFixedWidth(QFontMetrics(Edit1->font()).horizontalAdvance(QStringLiteral("WWWWWWW")) + 8);
  entry->addWidget(Edit1);
  column->addLayout(entry);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("OK"));
  auto* cancel = new QPushButton(QStringLiteral("Отмена"));
  ok->setDefault(true);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  column->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Comes last because sizeHint depends on the finished layout.
  setFixedSize(sizeHint());
}
