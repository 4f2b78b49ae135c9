#include "platform/FaceBoxes.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// A face whose letters are letters (not the pictures of a symbol face).
bool WritesLetters(const QString& family) {
  const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
  if (systems.contains(QFontDatabase::Symbol)) return false;
  return systems.contains(QFontDatabase::Latin) || systems.contains(QFontDatabase::Cyrillic);
}

// Each family of the list in its own face, at the box's size.
class FamilyDelegate : public QStyledItemDelegate {
 public:
  explicit FamilyDelegate(FaceComboBox* box) : QStyledItemDelegate(box), box_(box) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    QFont face = box_->LineFace(index.data(Qt::DisplayRole).toString());
    face.setPointSizeF(option->font.pointSizeF());
    option->font = face;
    option->fontMetrics = QFontMetrics(face);
  }

 private:
  FaceComboBox* box_;
};

// The installed families, each once: a family several foundries make is
// listed by the toolkit once for each ("Sans [Foundry]").
QStringList FamiliesOnce() {
  QStringList names;
  for (QString family : QFontDatabase::families()) {
    const qsizetype foundry = family.indexOf(QStringLiteral(" ["));
    if (foundry > 0 && family.endsWith(QLatin1Char(']'))) family.truncate(foundry);
    if (names.isEmpty() || names.last().compare(family, Qt::CaseInsensitive) != 0) names.append(family);
  }
  names.removeDuplicates();
  return names;
}

}  // namespace

FaceComboBox::FaceComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
}

QFont FaceComboBox::LineFace(const QString& family) const {
  if (!WritesLetters(family)) return font();
  QFont face(family);
  return face;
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
  QStringList names = FamiliesOnce();
  if (!typed.isEmpty() && !names.contains(typed, Qt::CaseInsensitive)) {
    names.append(typed);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
      return a.compare(b, Qt::CaseInsensitive) < 0;
    });
  }
  {
    const QSignalBlocker quiet(this);
    setItemDelegate(new FamilyDelegate(this));
    addItems(names);
    setCurrentIndex(findText(typed, Qt::MatchFixedString));
    setEditText(typed);
  }
  // The list as wide as its longest line. Measured in the box's face with a
  // quarter to spare for wider faces: measuring each in its own would load
  // every installed font.
  int widest = 0;
  for (const QString& name : names) widest = std::max(widest, fontMetrics().horizontalAdvance(name));
  view()->setMinimumWidth(widest * 5 / 4 + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16);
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
