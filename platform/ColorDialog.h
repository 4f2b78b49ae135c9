#pragma once
// The colour dialog: the toolkit's colour chooser (its texts in Russian
// through the toolkit's translation), with a test hook that answers in
// place of a person.
#include <QObject>
#include <functional>

#include "picture/Colour.h"

class QWidget;

class TColorDialog : public QObject {
 public:
  explicit TColorDialog(QObject* owner = nullptr) : QObject(owner) {}
  Colour Color = 0;  // the colour shown at the start and, after OK, the one chosen
  // True when the user confirmed a colour.
  bool Execute(QWidget* parent = nullptr);
};
// The hook gets the dialog, may set Color, and returns whether the user confirmed.
using ColorDialogHook = std::function<bool(TColorDialog&)>;
void SetColorDialogHook(ColorDialogHook hook);
