// Calls of the zoom into subsystems built later; each does nothing until its
// subsystem fills it in: the floating selection, the stencil and the text
// object are placed again over their pixels (PlaceSelectionOverlay of
// view/engine/Zoom.h gives the selection's control and frame), and the
// grid's marks follow the zoom.
#include "app/FormMain.h"

void TFormMain::PlaceFloatingObjects() {}
void TFormMain::PlaceGridMarks() {}
