#pragma once
#include <QDialog>

class QLineEdit;

// "HTMLЦвет": a colour typed as RRGGBB.
class THTMLColor : public QDialog {
 public:
  explicit THTMLColor(QWidget* parent = nullptr);
  QLineEdit* Edit1 = nullptr;  // at most 6 characters, hint "Цвет в формате RRGGBB"
};
