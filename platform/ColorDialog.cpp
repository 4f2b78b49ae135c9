/*
 * Runs a modal colour chooser that starts from Color and writes the choice back, unless an
 * installed hook answers instead.
 */
#include "platform/ColorDialog.h"

#include <QColorDialog>

namespace {
// Built on first use, so setting a hook does not depend on static initialisation order.
ColorDialogHook& Hook() {
  static ColorDialogHook hook;
  return hook;
}
}  // namespace

void SetColorDialogHook(ColorDialogHook hook) { Hook() = std::move(hook); }

bool TColorDialog::Execute(QWidget* parent) {
  if (Hook()) return Hook()(*this);
  QColorDialog dialog(QColor(RedOf(Color), GreenOf(Color), BlueOf(Color)), parent);
  // The toolkit's own dialog, whose texts the translation reaches.
  dialog.setOption(QColorDialog::DontUseNativeDialog, true);
  dialog.setWindowTitle(QStringLiteral("Цвет"));
  // Cancelling leaves Color as it was.
  if (dialog.exec() != QDialog::Accepted) return false;
  const QColor c = dialog.selectedColor();
  Color = RGB(c.red(), c.green(), c.blue());
  return true;
}
