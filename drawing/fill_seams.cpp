// The flood fill and the gradient, until they are built: a press or a drag
// with their tools changes nothing. Their builder replaces this file.
#include "app/FormMain.h"

void TFormMain::FloodFillAt(QPoint) {}
void TFormMain::GradientBetween(QPoint, QPoint, QPoint) {}
