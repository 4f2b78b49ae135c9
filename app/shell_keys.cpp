// The keys of the main window: every key reaches FormKeyDown / FormKeyUp /
// FormKeyPress before the focused control (key preview), except the keys a
// focused text or number field edits with (platform/FieldKeys.h); the other
// menu shortcuts come before the text field's own keys, and the key of a
// menu item that is not available beeps.
#include <QKeyEvent>
#include <QMenuBar>

#include "app/FormMain.h"
#include "platform/Dialogs.h"
#include "platform/ErrorBox.h"
#include "platform/FieldKeys.h"

namespace {

void CollectItems(const QList<QAction*>& actions, QList<QAction*>& items) {
  for (QAction* a : actions) {
    if (auto* menu = a->menu<QMenu*>())
      CollectItems(menu->actions(), items);
    else if (!a->isSeparator())
      items.append(a);
  }
}

// Fields other than the text field that take typing (the line width, an
// edit) keep their own keys; the key of an unavailable menu item is theirs.
bool TakesItsOwnTyping(const QObject* widget, const QObject* textField) {
  return widget != textField && IsEditingObject(widget);
}

// The Cyrillic letter on the key that types `latinKey` (A to Z) in the
// QWERTY layout: the key of the same place in the Russian layout.
QChar CyrillicOnKey(int latinKey) {
  static const char16_t kLetters[] = u"ФИСВУАПРШОЛДЬТЩЗЙКЫЕГМЦЧНЯ";  // on A, B, ... Z
  if (latinKey < Qt::Key_A || latinKey > Qt::Key_Z) return {};
  return QChar(kLetters[latinKey - Qt::Key_A]);
}

// Alt with a key that types something, without Ctrl: a menu's key, never text.
bool IsAltTyping(const QKeyEvent* key) {
  const Qt::KeyboardModifiers m = key->modifiers();
  return (m & Qt::AltModifier) && !(m & (Qt::ControlModifier | Qt::MetaModifier)) && !key->text().isEmpty() &&
         key->text().at(0).isPrint();
}

bool AnyEnabled(const QList<QAction*>& items) {
  for (QAction* a : items)
    if (a->isEnabled()) return true;
  return false;
}

}  // namespace

QList<QAction*> TFormMain::MenuItemsWithKey(const QKeyEvent* key) const {
  const QKeySequence pressed(key->keyCombination());
  QList<QAction*> items;
  CollectItems(menuBar()->actions(), items);
  // Actions a subsystem added to the window itself (keys without a menu item).
  CollectItems(actions(), items);
  QList<QAction*> found;
  for (QAction* a : items)
    if (!a->shortcut().isEmpty() && a->shortcut() == pressed) found.append(a);
  return found;
}

bool TFormMain::BeepForUnavailableCommand(QObject* sender, const QKeyEvent* key) {
  const QList<QAction*> items = MenuItemsWithKey(key);
  if (items.isEmpty() || AnyEnabled(items) || TakesItsOwnTyping(sender, Memo1)) return false;
  Beep();
  return true;
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ScrollBox1->viewport() && event->type() == QEvent::Resize) {
    UpdateWorkAreaSize();
    return false;
  }
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this || closing_) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // A text or number field keeps the keys it edits with (Delete in "Текст:"
  // deletes a letter, not the picture); during a drag the drawing keys come
  // first.
  if (!drawingActive && FieldTakesKey(focusWidget(), key->keyCombination())) {
    if (type != QEvent::ShortcutOverride) return false;
    key->accept();  // no shortcut: the key goes to the field
    return true;
  }
  // The window's other menu keys come before the text field's own keys: taken
  // here, the override never reaches the field, so an available item runs
  // and the key of an unavailable one comes back as a key press (and beeps).
  if (type == QEvent::ShortcutOverride) {
    const QList<QAction*> items = MenuItemsWithKey(key);
    return AnyEnabled(items) || (!items.isEmpty() && !TakesItsOwnTyping(widget, Memo1));
  }
  // A key that nobody took travels up through the parents: offer it once.
  if (event == previewedEvent_ && int(type) == previewedType_ && previewedReceiver_ && widget != previewedReceiver_ &&
      widget->isAncestorOf(previewedReceiver_))
    return false;
  previewedEvent_ = event;
  previewedType_ = int(type);
  previewedReceiver_ = widget;
  if (type == QEvent::KeyPress && IsAltTyping(key)) {
    Guarded([&] { OpenMenuOnKey(key); });
    return true;
  }
  bool used = false;
  Guarded([&] {
    int code = key->key();
    if (type == QEvent::KeyPress) {
      FormKeyDown(widget, code, key->modifiers(), key);
      if (code == 0) {
        used = true;
        return;
      }
      const QString text = key->text();
      if (!text.isEmpty() && text[0].isPrint()) {
        QChar c = text[0];
        FormKeyPress(widget, c);
        used = c.isNull();
      }
    } else {
      FormKeyUp(widget, code, key->modifiers(), key);
      used = code == 0;
    }
  });
  return used;
}

// A menu whose key (its underlined Cyrillic letter) lies on the pressed key
// opens, also while a Latin layout is active; an Alt key that no shortcut
// took types nothing into the fields.
void TFormMain::OpenMenuOnKey(const QKeyEvent* key) {
  const QChar cyrillic = CyrillicOnKey(key->key());
  if (cyrillic.isNull() || drawingActive) return;
  for (QAction* item : menuBar()->actions()) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(item->text());
    if (mnemonic.isEmpty() || !item->isVisible() || !item->isEnabled()) continue;
    if (mnemonic[0].key() == Qt::Key(cyrillic.unicode())) {
      menuBar()->setActiveAction(item);
      return;
    }
  }
}

void TFormMain::FormKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift, QKeyEvent* event) {
  // The keys of the subsystems, in this order; each returns true when it
  // used the key.
  if (event && DrawingKeyDown(event)) {
    key = 0;
    return;
  }
  if (event && BeepForUnavailableCommand(sender, event)) {
    key = 0;
    return;
  }
  if (TextFieldKeyDown(key, shift)) key = 0;
}

void TFormMain::FormKeyUp(QObject* sender, int& key, Qt::KeyboardModifiers shift, QKeyEvent* event) {
  if (event && DrawingKeyUp(event)) key = 0;
}

void TFormMain::FormKeyPress(QObject* sender, QChar& key) {
  // The typing of the subsystems, in this order; each sets `key` to a null
  // character when it used it.
  TextFieldKeyPress(sender, key);
}
