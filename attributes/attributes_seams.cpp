// The transparency controls of the attribute bar, until they are built:
// their design values (no transparency, "При рисовании" ticked,
// "Рендеринг" not). The attribute bar replaces this file.
#include "app/FormMain.h"

int TFormMain::TransparencyPercent() const { return 0; }
bool TFormMain::TransparencyWhileDrawing() const { return true; }
bool TFormMain::RenderingTicked() const { return false; }
