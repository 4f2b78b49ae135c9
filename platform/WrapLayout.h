#pragma once
// A row of groups that wraps onto further rows when the width runs short,
// keeping the groups' order (the attribute bar). Spacers that expand take the
// width left over in their row, so the groups after one stand at the right
// end while everything fits on one row.
#include <QLayout>
#include <QList>

class WrapLayout : public QLayout {
 public:
  explicit WrapLayout(QWidget* parent = nullptr);
  ~WrapLayout() override;

  void addItem(QLayoutItem* item) override;
  void addStretch();
  int count() const override { return int(items_.size()); }
  QLayoutItem* itemAt(int index) const override { return items_.value(index); }
  QLayoutItem* takeAt(int index) override;

  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return Arrange(QRect(0, 0, width, 0), false); }
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Lays the items into rect (or only measures); returns the height used.
  int Arrange(const QRect& rect, bool place) const;
  QList<QLayoutItem*> items_;
};
