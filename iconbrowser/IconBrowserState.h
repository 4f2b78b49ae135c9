#pragma once
// The icon chooser of the main window. TFormMain inherits it.
#include "platform/LazyDialog.h"

class TFormShell;

struct IconBrowserState {
  LazyDialog<TFormShell> FormShell;    // the icon chooser, created once, modal
};
