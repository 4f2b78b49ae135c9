#pragma once
// The image operations' part of the main window: their dialogs and the
// colour replacement waiting for its press. TFormMain inherits it; the
// handlers are declared in imageops/ImageOpsMembers.inc.
#include "platform/LazyDialog.h"

class TForm11;
class TFormR;
class THV;

struct ImageOpsState {
  LazyDialog<TFormR> FormR;         // "Поворот"
  LazyDialog<THV> HV;               // "Наклонить"
  LazyDialog<TForm11> Form11;       // the colour correction
  bool colourReplacePending = false;  // N111 chosen, waiting for the press on the picture
};
