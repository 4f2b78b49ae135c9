/*
 * Makes a list view cut long lines in the middle and gives it a delegate that shows a tooltip only
 * for lines it measures as too wide.
 */
#include "platform/WholeLines.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {

class WholeLineTips : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    if (event->type() != QEvent::ToolTip || !index.isValid())
      return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    // The text's room: the line less the margins the style leaves.
    const int room = option.rect.width() - 8;
    // In a row 200 wide, text up to 192 counts as fitting; a tooltip left from another row is
    // hidden.
    if (option.fontMetrics.horizontalAdvance(text) <= room) {
      QToolTip::hideText();
      return true;
    }
    QToolTip::showText(event->globalPos(), text, view, option.rect);
    return true;
  }
};

}  // namespace

void ShowLinesWhole(QAbstractItemView* list) {
  list->setTextElideMode(Qt::ElideMiddle);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The view does not take ownership of its delegate, so the list is made its parent and deletes
  // it.
  list->setItemDelegate(new WholeLineTips(list));
}
