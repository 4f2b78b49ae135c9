// The keys of the text field "Текст:" that the window takes before the
// field: Ctrl+Up and Ctrl+Down turn its text into capitals or small letters,
// and a letter typed while the focus is elsewhere starts a new text in it.
#include <QTextCursor>

#include "app/FormMain.h"
#include "platform/FieldKeys.h"

bool TFormMain::TextFieldKeyDown(int key, Qt::KeyboardModifiers shift) {
  if (!(shift & Qt::ControlModifier) || (key != Qt::Key_Up && key != Qt::Key_Down) || focusWidget() != Memo1)
    return false;
  const QString text = Memo1->toPlainText();
  Memo1->setPlainText(key == Qt::Key_Up ? text.toUpper() : text.toLower());
  Memo1->moveCursor(QTextCursor::End);
  return true;
}

void TFormMain::TextFieldKeyPress(QObject* sender, QChar& key) {
  // Another field that takes typing (the line width, an edit) keeps its letters.
  if (focusWidget() == Memo1 || sender == Memo1 || IsEditingObject(sender)) return;
  if (key >= QLatin1Char('1') && key <= QLatin1Char('9')) return;
  Memo1->setFocus();
  Memo1->setPlainText(QString(key));
  Memo1->moveCursor(QTextCursor::End);
  key = QChar();
}
