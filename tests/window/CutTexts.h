/*
 * Measures each text in its widget's own font and compares the pixels it needs with the room the
 * style, frame or column leaves. CutTexts walks the child widgets and hands item views to
 * CheckView, which appends to the same list; an empty result means nothing was found. Widths and
 * scroll bars are read from the live layout, so the window has to be shown and laid out before the
 * call.
 */
#pragma once
// What of a window a person could not read whole: a label, button, check
// box, group title, combo box line, list line or column narrower than its
// text, a control that reaches beyond the window's edge or sits on it, a
// title the title bar would cut.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QTreeView>

#include "platform/WindowFit.h"

namespace cut_texts {

// Drops the mnemonic marks, which take no room on screen: an ampersand goes unless another follows
// it, so "&Open" gives "Open" and "A && B" gives "A & B".
inline QString Plain(QString text) {
  text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
  return text;
}

// The longest line decides, not the sum, since line breaks stack the text; an empty text needs 0.
inline int TextWidth(const QWidget* w, const QString& text) {
  int widest = 0;
  for (const QString& line : Plain(text).split(QLatin1Char('\n'))) widest = std::max(widest, w->fontMetrics().horizontalAdvance(line));
  return widest;
}

inline QString Name(const QWidget* w, const QString& text) {
  return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), Plain(text));
}

// The lines of an item view whose text is wider than their cell.
inline void CheckView(const QAbstractItemView* view, QStringList& cut) {
  const QAbstractItemModel* model = view->model();
  if (!model) return;
  // A list that cuts its long lines in the middle shows them whole as tooltips.
  const bool elides = view->textElideMode() == Qt::ElideMiddle;
  if (view->horizontalScrollBar()->isVisible())
    cut << Name(view, QStringLiteral("a horizontal scroll bar: the lines are wider than the list"));
  // Lines cut in the middle are accepted, and the header and column sums below are skipped with
  // them; only the scroll bar still counts for such a view.
  if (elides) return;
  const auto* tree = qobject_cast<const QTreeView*>(view);
  // Only a tree is measured column by column; other views are judged by column 0.
  const int columns = tree ? model->columnCount(view->rootIndex()) : 1;
  if (tree && !tree->header()->isHidden()) {
    for (int c = 0; c < columns; ++c) {
      if (tree->isColumnHidden(c)) continue;
      const QString head = model->headerData(c, Qt::Horizontal).toString();
      const int need = tree->header()->fontMetrics().horizontalAdvance(head) + 8;
      if (tree->columnWidth(c) < need) cut << Name(view, QStringLiteral("column ") + head);
    }
  }
  // Only rows directly under the root index are measured, and at most 300 of them, which bounds
  // the time on a long model.
  const int rows = std::min(model->rowCount(view->rootIndex()), 300);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      if (tree && tree->isColumnHidden(c)) continue;
      const QModelIndex index = model->index(r, c, view->rootIndex());
      const QString text = index.data().toString();
      if (text.isEmpty()) continue;
      const bool icon = !index.data(Qt::DecorationRole).isNull();
      const int indent = tree && c == 0 && tree->rootIsDecorated() ? tree->indentation() : 0;
      const int cellWidth = tree ? tree->columnWidth(c) - indent : view->viewport()->width();
      // With a first column 120 wide, an indentation of 20 and icons 16 wide, the text has 120 -
      // 20 - 20 - 6 = 74 pixels.
      const int room = cellWidth - (icon ? view->iconSize().width() + 4 : 0) - 6;
      if (view->fontMetrics().horizontalAdvance(text) > room)
        cut << Name(view, QStringLiteral("line ") + text);
    }
  // Columns that each fit their text can still run past the viewport together.
  if (tree) {
    int total = 0;
    for (int c = 0; c < columns; ++c)
      if (!tree->isColumnHidden(c)) total += tree->columnWidth(c);
    if (total > view->viewport()->width()) cut << Name(view, QStringLiteral("columns beyond the list's width"));
  }
}

// Every cut text of `window` (a shown top-level widget).
inline QStringList CutTexts(QWidget* window) {
  QStringList cut;
  // A tool window is as large as what it shows; its small title bar may cut.
  if (window->windowType() != Qt::Tool && window->width() < TitleWidth(window))
    cut << QStringLiteral("title \"%1\"").arg(window->windowTitle());
  // The bottom of a QRect is its last pixel row: in a window 200 high it is 199, so a push button
  // may reach row 196 but not 197.
  const QRect inside = window->rect();
  for (QWidget* w : window->findChildren<QWidget*>()) {
    // Widgets on hidden pages and child windows of their own are not part of what this window
    // shows.
    if (!w->isVisibleTo(window) || w->isWindow()) continue;
    // A widget's own position is relative to its parent, so it is mapped to the window before the
    // edge tests.
    const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    QString text;
    int need = 0;
    if (auto* l = qobject_cast<QLabel*>(w)) {
      // A wrapping label grows downwards, and rich text would be measured with its markup.
      if (l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText) continue;
      text = l->text();
      // Both sides of the comparison include the frame: text 80, margin 2 and frame 1 need 86.
      need = TextWidth(l, text) + 2 * l->margin() + l->frameWidth() * 2;
      if (l->contentsRect().width() + 2 * l->frameWidth() < need)
        cut << Name(l, text) + QStringLiteral(" needs %1, has %2").arg(need).arg(l->width());
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      auto* tool = qobject_cast<QToolButton*>(b);
      if (b->text().isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)) continue;
      text = b->text();
      need = TextWidth(b, text);
      // The room the style leaves the text.
      int room = b->width();
      if (auto* push = qobject_cast<QPushButton*>(b)) {
        QStyleOptionButton option;
        option.initFrom(push);
        option.text = push->text();
        room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push).width();
      } else if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        room = b->style()->subElementRect(qobject_cast<QCheckBox*>(b) ? QStyle::SE_CheckBoxContents
                                                                        : QStyle::SE_RadioButtonContents,
                                          &option, b).width();
      }
      if (room < need) cut << Name(b, text) + QStringLiteral(" needs %1, has %2").arg(need).arg(room);
      // A push button needs a little room below it, not the window's edge.
      if (qobject_cast<QPushButton*>(b) && r.bottom() > inside.bottom() - 3)
        cut << Name(b, text + QStringLiteral(" on the window's bottom edge"));
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      if (!g->title().isEmpty() && g->width() < TextWidth(g, g->title()) + 16) cut << Name(g, g->title());
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
      const int room = c->width() - c->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 10;
      if (!c->currentText().isEmpty() && TextWidth(c, c->currentText()) > room) cut << Name(c, c->currentText());
      // The opened list may be wider than the closed box, so the larger width counts for its
      // lines.
      const int listRoom = std::max(c->width(), c->view()->minimumWidth()) - c->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 10;
      for (int i = 0; i < std::min(c->count(), 300); ++i)
        if (TextWidth(c, c->itemText(i)) > listRoom) cut << Name(c, QStringLiteral("line ") + c->itemText(i));
    } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
      if (!qobject_cast<QComboBox*>(v->parentWidget())) CheckView(v, cut);
    }
    if (!inside.contains(r) && (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                                qobject_cast<QGroupBox*>(w) || qobject_cast<QComboBox*>(w)))
      cut << Name(w, text + QStringLiteral(" beyond the window's edge"));
  }
  // Equal findings, such as one long text repeated in several rows, are reported once.
  cut.removeDuplicates();
  return cut;
}

}  // namespace cut_texts
