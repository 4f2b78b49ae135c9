// The tool buttons' handlers: choosing a figure tool, the axis and
// diagonal locks, and the help panel.
#include "app/FormMain.h"
#include "platform/Cursors.h"
#include "platform/ImageControl.h"

// A tool button: hides the stencil and text objects, presses itself, sets
// the figure family, shows its option page and gives the picture the figure
// cursor.
static void ChooseTool(TFormMain& f, QToolButton* button, int family, int page) {
  f.BuildToolPages();
  if (f.Image3) f.Image3->hide();
  if (f.Text) f.Text->hide();
  if (button) button->setChecked(true);
  if (family >= 0) f.figureFamily = family;
  if (f.Tab && page < f.Tab->count()) f.Tab->setCurrentIndex(page);
  if (f.Image) f.Image->SetCursorIndex(crFigure);
}

void TFormMain::CurveClick() {
  ChooseTool(*this, Curve, 0, 0);
  // A curve goes straight into the picture and cannot be drawn again: with
  // it chosen, re-rendering the last figure (the swatch, a nudge) would take
  // that figure back and draw nothing in its place.
  if (Panel9 && activeObjectKind == QLatin1String("fig")) Panel9->hide();
}
void TFormMain::LineButton1Click() { ChooseTool(*this, LineButton, 0, 1); }
void TFormMain::ArrowClick() { ChooseTool(*this, Arrow, 0, 2); }
void TFormMain::ArcClick() { ChooseTool(*this, Arc, 0, 3); }
void TFormMain::RoundRectButton1Click() { ChooseTool(*this, RoundRectButton, 3, 4); }
void TFormMain::RectangleButton1Click() { ChooseTool(*this, RectangleButton, 1, 5); }
void TFormMain::EllipseButton1Click() { ChooseTool(*this, EllipseButton, 2, 6); }
void TFormMain::polyClick() { ChooseTool(*this, poly, 0, 7); }
void TFormMain::GradClick() {
  ChooseTool(*this, Grad, 1, 8);
  if (D3) D3->setChecked(false);
}
void TFormMain::FillClick() {
  // The fill keeps the figure family of the tool before it.
  ChooseTool(*this, Fill, -1, 9);
  if (Image) Image->SetCursorIndex(crFill);
}

// Each lock button toggles by its click; switching one on switches the other off.
void TFormMain::ButtonXYClick() {
  if (ButtonXY->isChecked()) ButtonD->setChecked(false);
}
void TFormMain::ButtonDClick() {
  if (ButtonD->isChecked()) ButtonXY->setChecked(false);
}

void TFormMain::Memo10DblClick() { Panel12->hide(); }
