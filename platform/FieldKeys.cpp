/*
 * Decides whether a key press is left to the focused widget or goes to the window's own commands.
 * One test reads the widget's present state, another the key with its modifiers, and FieldTakesKey
 * needs both to agree. Nothing is remembered between calls, so a field that turns read-only loses
 * its keys at once.
 */
#include "platform/FieldKeys.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

bool IsEditingField(const QWidget* widget) {
  if (!widget || !widget->isEnabled()) return false;
  if (auto* edit = qobject_cast<const QLineEdit*>(widget)) return !edit->isReadOnly();
  if (auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) return !spin->isReadOnly();
  if (auto* text = qobject_cast<const QPlainTextEdit*>(widget)) return !text->isReadOnly();
  if (auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
  if (auto* box = qobject_cast<const QComboBox*>(widget)) return box->isEditable();
  return false;
}

// The type check must come before the cast, which is unchecked; null gives false.
bool IsEditingObject(const QObject* object) {
  return object && object->isWidgetType() && IsEditingField(static_cast<const QWidget*>(object));
}

bool IsFieldEditingKey(QKeyCombination key) {
  // Keypad arrows and Delete carry an extra modifier. With it masked off, Shift with keypad Left
  // leaves just Shift and passes like the ordinary arrow.
  const Qt::KeyboardModifiers m = key.keyboardModifiers() & ~Qt::KeypadModifier;
  switch (key.key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
      return m == Qt::NoModifier;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
      // With Shift they select, with Ctrl they go by words or to the ends.
      return (m & ~(Qt::ShiftModifier | Qt::ControlModifier)) == Qt::NoModifier;
    case Qt::Key_Up:
    case Qt::Key_Down:
      // Ctrl+Up and Ctrl+Down are the window's (the text field's case).
      return (m & ~Qt::ShiftModifier) == Qt::NoModifier;
    case Qt::Key_A:
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_X:
    case Qt::Key_Z:
      return m == Qt::ControlModifier;
    default:
      return false;
  }
}

bool FieldTakesKey(const QWidget* focus, QKeyCombination key) {
  return IsFieldEditingKey(key) && IsEditingField(focus);
}
