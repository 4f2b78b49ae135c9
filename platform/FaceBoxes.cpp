#include "platform/FaceBoxes.h"

#include <QFontDatabase>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace {

// Each family of the list in its own face, at the box's size.
class FamilyDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    QFont face(index.data(Qt::DisplayRole).toString());
    face.setPointSizeF(option->font.pointSizeF());
    option->font = face;
    option->fontMetrics = QFontMetrics(face);
  }
};

}  // namespace

FaceComboBox::FaceComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
}

void FaceComboBox::showPopup() {
  ListFamilies();
  QComboBox::showPopup();
}

void FaceComboBox::ListFamilies() {
  if (listed_) return;
  listed_ = true;
  // The typed name stays what it was: filling the list changes nothing the
  // user chose.
  const QString typed = currentText();
  {
    const QSignalBlocker quiet(this);
    setItemDelegate(new FamilyDelegate(this));
    addItems(QFontDatabase::families());
    setCurrentIndex(findText(typed, Qt::MatchFixedString));
    setEditText(typed);
  }
}

void SymbolComboBox::SetFace(const QFont& face) {
  if (isVisible()) {
    pending_.reset();
    setFont(face);
  } else {
    pending_ = face;
  }
}

void SymbolComboBox::showEvent(QShowEvent* event) {
  if (pending_) setFont(*pending_);  // clears pending_ through changeEvent
  QComboBox::showEvent(event);
}

void SymbolComboBox::changeEvent(QEvent* event) {
  // A face set directly replaces one still waiting.
  if (event->type() == QEvent::FontChange) pending_.reset();
  QComboBox::changeEvent(event);
}
