// The transparency blending and the smoothed rendering of figures, until
// they are built: both leave the committed figure as it is drawn. Their
// builder replaces this file.
#include "app/FormMain.h"

void TFormMain::RenderFigureSmoothed(QPoint) {}
void TFormMain::ApplyTransparency() {}
