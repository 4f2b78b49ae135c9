// The grid and snapping, until they are built: no dots in the picture, the
// grid dialog's design values. The grid replaces this file.
#include "app/FormMain.h"

bool TFormMain::GridMarksShown() const { return false; }
int TFormMain::GridStep() const { return 10; }
bool TFormMain::GridUsesX() const { return true; }
bool TFormMain::GridUsesY() const { return true; }
void TFormMain::ToggleGridMarks() {}
void TFormMain::PlaceGridMarks() {}  // the zoom re-places the grid's marks
