/*
 * Lays items out from left to right and starts a new row when the next group no longer fits.
 * Arrange serves both heightForWidth, which only measures, and setGeometry, which places, so the
 * two agree on where rows break. Spacers count for nothing while a row is being filled and share
 * its spare width afterwards. The layout owns its items and deletes them in its destructor.
 */
#include "platform/WrapLayout.h"

#include <QWidget>
#include <algorithm>

WrapLayout::WrapLayout(QWidget* parent) : QLayout(parent) {}

WrapLayout::~WrapLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void WrapLayout::addItem(QLayoutItem* item) { items_.append(item); }

void WrapLayout::addStretch() { addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum)); }

QLayoutItem* WrapLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  return items_.takeAt(index);
}

QSize WrapLayout::minimumSize() const {
  // As narrow as the widest group, one group a row.
  QSize size;
  for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize WrapLayout::sizeHint() const {
  // Everything on one row.
  int width = 0, height = 0, shown = 0;
  for (const QLayoutItem* item : items_) {
    // Hidden widgets and spacers report themselves empty and add neither width nor a gap.
    if (item->isEmpty()) continue;
    width += item->sizeHint().width();
    height = std::max(height, item->sizeHint().height());
    ++shown;
  }
  const QMargins m = contentsMargins();
  return QSize(width + std::max(0, shown - 1) * spacing() + m.left() + m.right(), height + m.top() + m.bottom());
}

void WrapLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  Arrange(rect, true);
}

int WrapLayout::Arrange(const QRect& rect, bool place) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  const int gap = std::max(0, spacing());
  QList<QLayoutItem*> shown;
  for (QLayoutItem* item : items_)
    if (!item->isEmpty() || item->spacerItem()) shown.append(item);

  int top = area.top();
  for (qsizetype first = 0; first < shown.size();) {
    // Take groups into the row while they fit; a row holds at least one.
    qsizetype end = first;
    int used = 0, height = 0, spacers = 0;
    bool anyGroup = false;
    while (end < shown.size()) {
      QLayoutItem* item = shown[end];
      // A spacer never breaks a row; it stays in the row of the group before it.
      if (item->spacerItem()) {
        if (item->expandingDirections() & Qt::Horizontal) ++spacers;
        ++end;
        continue;
      }
      const int next = used + (anyGroup ? gap : 0) + item->sizeHint().width();
      // With width 100, gap 6 and groups of 40, 50 and 30, the first two use 96; the third would
      // need 132 and opens the next row.
      if (anyGroup && next > area.width()) break;
      used = next;
      anyGroup = true;
      height = std::max(height, item->sizeHint().height());
      ++end;
    }
    if (place) {
      const int spare = std::max(0, area.width() - used);
      int x = area.left(), spacerIndex = 0;
      bool anyPlaced = false;
      for (qsizetype i = first; i < end; ++i) {
        QLayoutItem* item = shown[i];
        if (item->spacerItem()) {
          // A spare width of 10 among three spacers gives 4, 3 and 3.
          if (spacers > 0 && (item->expandingDirections() & Qt::Horizontal)) {
            // The spare width, shared out with the remainder on the first.
            const int share = spare / spacers + (spacerIndex++ == 0 ? spare % spacers : 0);
            item->setGeometry(QRect(x, top, share, height));
            x += share;
          }
          continue;
        }
        if (anyPlaced) x += gap;
        // right() is the last pixel inside, hence the + 1. A group too wide for the row shrinks to
        // the width left, but not below its minimum.
        const int w = std::min(item->sizeHint().width(), std::max(item->minimumSize().width(), area.right() + 1 - x));
        // Groups stretch to the row's height within their own limits. The inner max keeps the
        // upper bound from falling below the lower one, which std::clamp requires.
        const int h = std::clamp(height, item->minimumSize().height(), std::max(item->minimumSize().height(), item->maximumSize().height()));
        item->setGeometry(QRect(x, top + (height - h) / 2, w, h));
        x += w;
        anyPlaced = true;
      }
    }
    // The gap stands only between rows, so the last row adds none to the height returned.
    top += height + (end < shown.size() ? gap : 0);
    first = end;
  }
  const QMargins m = contentsMargins();
  return top - area.top() + m.top() + m.bottom();
}
