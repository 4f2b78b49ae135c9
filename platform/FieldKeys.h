#pragma once
// Which keys belong to a text or number field. While an editable field (an
// edit, a spin box, a text box, an editable drop-down) has the focus, the
// keys it edits with (Delete, Backspace, the arrows, Home and End, Ctrl+A,
// C, V, X and Z) go to it before the window's shortcuts and keys; with the
// focus on the picture or on a control that does not edit, the window's keys
// act.
#include <QKeyCombination>

class QObject;
class QWidget;

// True for a field the user types into: not read-only, not disabled.
bool IsEditingField(const QWidget* widget);
// The same for the receiver of a key, which need not be a widget.
bool IsEditingObject(const QObject* object);
// True for a key a field edits with.
bool IsFieldEditingKey(QKeyCombination key);
// Both: the key is the field's, not the window's.
bool FieldTakesKey(const QWidget* focus, QKeyCombination key);
