// The insertions of the text, the selection and the stencil picture, and the
// brush tool's mark, until they are built: nothing is inserted or stamped.
// Their builders replace this file (each its own function).
#include "app/FormMain.h"

void TFormMain::ReinsertObject(const QString&) {}
void TFormMain::StampBrushMark(int, int) {}
// The zoom re-places the floating selection (PlaceSelectionOverlay of
// view/engine/Zoom.h gives its control and frame), the stencil and the text.
void TFormMain::PlaceFloatingObjects() {}
