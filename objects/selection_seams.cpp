// The floating selection and its rubber band, until they are built: no
// selection is ever shown, a right drag selects nothing. The selection
// replaces this file.
#include "app/FormMain.h"

bool TFormMain::FloatingSelectionShown() const { return false; }
void TFormMain::InsertFloatingSelection() {}
void TFormMain::HideFloatingSelection() {}
void TFormMain::DrawRubberBand(int, int) {}
void TFormMain::MakeSelectionFromBand(int, int) {}
