/*
 * Joins the lines into one framed label, which a non-null parent owns and deletes with its other
 * children.
 */
#include "drawing/OptionNote.h"

#include <QLabel>

#include "platform/Controls.h"

QLabel* OptionNote(QWidget* parent, const QStringList& lines) {
  auto* n = new QLabel(lines.join(QLatin1Char('\n')), parent);
  n->setFrameStyle(QFrame::Box | QFrame::Plain);
  n->setStyleSheet(QStringLiteral("background: #FFFBE0; color: #404040; padding: 2px;"));
  UseSmallFace(n);
  return n;
}
