// The insertions of the text and the selection, until they are built:
// nothing is inserted. Their builders replace this file (each its own
// function); the stencil's is built.
#include "app/FormMain.h"
#include "platform/Controls.h"

void TFormMain::ReinsertObject(const QString& kind) {
  if (kind == QLatin1String("pic")) Image3DblClick(Shape6);
}
// The zoom re-places the floating selection (PlaceSelectionOverlay of
// view/engine/Zoom.h gives its control and frame), the stencil and the text.
void TFormMain::PlaceFloatingObjects() {}
