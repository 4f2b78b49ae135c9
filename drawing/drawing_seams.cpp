// Calls the pointer handlers make into subsystems that come later. Each gives
// the design value or does nothing until its subsystem fills it in: the grid
// dialog (step and axes), the smoothed rendering and the transparency, the
// floating selection and its rubber band, the fill and the gradient, the
// brush tool's mark, the insertions of text, selection and stencil.
#include "app/FormMain.h"

bool TFormMain::GridMarksShown() const { return false; }
int TFormMain::GridStep() const { return 10; }
bool TFormMain::GridUsesX() const { return true; }
bool TFormMain::GridUsesY() const { return true; }
void TFormMain::RenderFigureSmoothed(QPoint) {}
void TFormMain::ApplyTransparency() {}
bool TFormMain::FloatingSelectionShown() const { return false; }
void TFormMain::InsertFloatingSelection() {}
void TFormMain::FloodFillAt(QPoint) {}
void TFormMain::GradientBetween(QPoint, QPoint) {}
void TFormMain::StampBrushMark(int, int) {}
void TFormMain::ReinsertObject(const QString&) {}
void TFormMain::DrawRubberBand(int, int) {}
void TFormMain::MakeSelectionFromBand(int, int) {}
