#pragma once
// Option controls of the tool pages: a radio group with an item index, and
// a pie that previews an angle.
#include <QGroupBox>
#include <QList>
#include <QStringList>
#include <QWidget>

class QRadioButton;

// A framed group of radio buttons, one of them chosen (ItemIndex).
class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr,
             Qt::Orientation orientation = Qt::Vertical);
  int ItemIndex() const;
  void SetItemIndex(int index);  // as a click on the item would, without the signal
  QRadioButton* Button(int index) const { return buttons_.at(index); }

 signals:
  void clicked();  // an item was chosen with the pointer or the keys

 private:
  QList<QRadioButton*> buttons_;
};

// A pie filled from angle 0 counter-clockwise to EndAngle degrees.
class PieControl : public QWidget {
 public:
  explicit PieControl(QWidget* parent = nullptr) : QWidget(parent) {}
  int EndAngle() const { return endAngle_; }
  void SetEndAngle(int degrees);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int endAngle_ = 90;
};
