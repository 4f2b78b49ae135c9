// What the image operations need of the floating selection, which is built
// later (objects/): until then no selection is ever shown, so these are
// reached by no command. The selection's own code replaces them.
#include "app/FormMain.h"

TFormMain::SelectionSource TFormMain::SelectionObjectSource() const { return SelectionSource::bitmap; }
Bitmap TFormMain::SelectionBitmap() const { return Bitmap(); }
void TFormMain::SetSelectionBitmap(const Bitmap&) {}
void TFormMain::RepaintSelection() {}
