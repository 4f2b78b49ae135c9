// The fill and the line colour: the palette strip, the colour buttons and
// their recent colours, the colour and HTML dialogs, "Нет", swap, copy, mix,
// the picker and the picture's context menu.
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include "app/FormMain.h"
#include "attributes/FillType.h"
#include "attributes/THTMLColor.h"
#include "attributes/engine/ColourChoice.h"
#include "platform/ColorDialog.h"
#include "platform/Controls.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/ErrorBox.h"
#include "platform/ImageControl.h"

namespace {

// Index 0 is the "none" picture. A number past the end of ImageList10 gives an empty icon but is
// still kept in fillSwatch or lineSwatch, from which swap and copy take the number to show on the
// other button.
void ShowSwatch(TFormMain& f, QToolButton* button, int n) {
  button->setIcon(n < f.ImageList10.size() ? f.ImageList10[n] : QIcon());
  if (button == f.ToolButton16) f.fillSwatch = n;
  if (button == f.ToolButton17) f.lineSwatch = n;
}

void PreviewColour(TFormMain& f, Colour c) {
  f.Shape5->SetBrush(Brush::Solid(c));
  f.Shape5->show();
}

void SetBothColours(TFormMain& f, Colour c) {
  f.SetFillColour(c);
  f.SetLineColour(c);
}

void ShowBothRecent(TFormMain& f) {
  f.ShowRecentColour(f.ToolButton16, f.fillColour);
  f.ShowRecentColour(f.ToolButton17, f.lineColour);
}

}  // namespace

// ---- setting a colour ----

void TFormMain::SetFillColour(Colour c) {
  fillColour = c;
  fillNone = false;
  // A hatch keeps its hatch; a pattern becomes solid; a fill that was "none"
  // takes the last chosen fill type again.
  BrushStyle style = Shape6->GetBrush().style;
  // chosenFillType has to change before the style is looked up further down, or the pattern would
  // give way to the previously chosen hatch. Index 6 is the solid entry of kFillStyles.
  if (style == BrushStyle::bsPattern) {
    chosenFillType = q7;
    q7->setChecked(true);
    ToolButton11->setIcon(q7->icon());
    fillTypeIndex = 6;
  }
  if (style == BrushStyle::bsPattern || style == BrushStyle::bsClear) style = FillTypeStyle(chosenFillType);
  Shape6->SetBrush(Brush::Hatch(style, c));
  PictureCanvas().brush = Shape6->GetBrush();
  if (Image3 && !Image3->isHidden()) RenderStencil(nullptr);  // the stencil shows the new colour
  if (Text && !Text->isHidden()) RenderTextPreview();  // the text's colour
}

// The fresh solid brush undoes the clear style left by NoColor2Click. It must be in place before
// RebuildPen, which takes both the colour and the drawn-or-not flag from penBrush.
void TFormMain::SetLineColour(Colour c) {
  lineColour = c;
  lineNone = false;
  penBrush = Brush::Solid(c);
  RebuildPen();
  if (Text && !Text->isHidden()) RenderTextPreview();  // its opaque background
}

// A colour already in the list is reused, so it gets no second swatch or menu entry. Swatch 0 is
// taken by "none", hence the shift by one: the colour at index 4 shows swatch 5.
void TFormMain::ShowRecentColour(QToolButton* button, Colour c) {
  qsizetype at = recentColours.indexOf(c);
  if (at < 0) {
    AddRecentColour(c);
    at = recentColours.size() - 1;
  }
  ShowSwatch(*this, button, int(at) + 1);
}

// On entry swatchCount must equal recentColours.size() + 1, because the menu handlers look up
// entry n at index n - 1. The append and the new count at the end keep this true for the next
// colour.
void TFormMain::AddRecentColour(Colour c) {
  const int n = swatchCount;
  attributes::DrawColourSwatch(ImageCol->Picture(), n, c);
  ImageList10.clear();
  const QImage strip = ImageCol->Picture().ToRgb32();
  // The icons are cut anew from the whole strip: 681 / 16 gives 42 of them, and the last 9 pixels
  // belong to none. From n = 42 on nothing is drawn and the entries get an empty icon, yet the
  // colour is still listed and can be chosen.
  for (int i = 0; i < attributes::SwatchCapacity(); ++i)
    ImageList10.append(QIcon(QPixmap::fromImage(strip.copy(i * attributes::kSwatchSize, 0, attributes::kSwatchSize, attributes::kSwatchSize))));
  NoColor->setIcon(ImageList10[0]);
  NoColor2->setIcon(ImageList10[0]);
  const QIcon swatch = n < ImageList10.size() ? ImageList10[n] : QIcon();
  auto* fillEntry = new QAction(swatch, QString::number(n), PopupMenu9);
  auto* lineEntry = new QAction(swatch, QString::number(n), PopupMenu11);
  fillEntry->setData(n);
  lineEntry->setData(n);
  // Entry n stands at position n - 1, so that "Нет" stays last.
  PopupMenu9->insertAction(NoColor, fillEntry);
  PopupMenu11->insertAction(NoColor2, lineEntry);
  // The entry is both the sender and the captured pointer, so the connection ends with it; its
  // menu is its parent and owns it.
  connect(fillEntry, &QAction::triggered, this, Safe([this, fillEntry] { colormenuClick(fillEntry); }));
  connect(lineEntry, &QAction::triggered, this, Safe([this, lineEntry] { colormenu2Click(lineEntry); }));
  recentColours.append(c);
  swatchCount = n + 1;
}

// ---- the palette strip ----

void TFormMain::Image2MouseDown(Qt::MouseButton, int x, int y) {
  const Colour c = Image2->Picture().Pixel(x, y);
  if (c != kNoPixel) PreviewColour(*this, c);
}

// Moving only previews the colour in Shape5; the fill and line colours change on release.
void TFormMain::Image2MouseMove(int x, int y) {
  const Colour c = Image2->Picture().Pixel(x, y);
  if (c != kNoPixel) PreviewColour(*this, c);
}

// While the pipette is active Shape5 belongs to the picture's preview, so crossing the bar must
// not hide it.
void TFormMain::PenBarMouseMove() {
  if (!ColourPicking()) Shape5->hide();
}

void TFormMain::Image2MouseUp(Qt::MouseButton button, int x, int y) {
  Shape5->setVisible(ColourPicking());
  const Colour c = Image2->Picture().Pixel(x, y);
  if (c == kNoPixel) return;  // released away from the strip
  // The separators are found on the unconverted strip: in a 16-colour
  // picture their colour becomes black, like the black swatch.
  const Bitmap& original = ImPal->Picture().IsEmpty() ? Image2->Picture() : ImPal->Picture();
  if (c == attributes::kPaletteSeparator || original.Pixel(x, y) == attributes::kPaletteSeparator) return Beep();
  // The middle button counts as both, so one release can set the fill and the line.
  const bool fill = button == Qt::LeftButton || button == Qt::MiddleButton;
  const bool line = button == Qt::RightButton || button == Qt::MiddleButton;
  // A pattern fill is left alone here, whereas a colour from the dialog goes straight to
  // SetFillColour and turns it solid.
  if (fill && Shape6->GetBrush().style != BrushStyle::bsPattern) SetFillColour(c);
  if (line) SetLineColour(c);
  if (fill) ShowRecentColour(ToolButton16, c);
  if (line) ShowRecentColour(ToolButton17, c);
}

// ---- the colour buttons and their menus ----

// The colour dialog for the button, the HTML entry for its label; nothing
// when cancelled. Text that is not hexadecimal throws and the colour stays.
static bool AskColour(TFormMain& f, bool html, Colour& c) {
  if (html) {
    f.HTMLColor->Edit1->setText(attributes::ColourToHtml(c));
    f.HTMLColor->Edit1->selectAll();  // typing replaces the colour shown
    f.HTMLColor->Edit1->setFocus();
    if (ShowModal(f.HTMLColor) != mrOk) return false;
    // HtmlToColour throws before c is assigned, and the exception leaves the caller before it sets
    // a colour.
    c = attributes::HtmlToColour(f.HTMLColor->Edit1->text());
    return true;
  }
  f.ColorDialog1->Color = c;
  if (!f.ColorDialog1->Execute(&f)) return false;
  c = f.ColorDialog1->Color;
  return true;
}

void TFormMain::ToolButton16Click(QObject* sender) {
  Colour c = fillColour;
  const bool asked = AskColour(*this, sender == Label9, c);
  Label9MouseLeave();  // the dialog took the pointer: the label gets no leave of its own
  if (!asked) return;
  SetFillColour(c);
  ShowRecentColour(ToolButton16, c);
}

void TFormMain::ToolButton17Click(QObject* sender) {
  Colour c = lineColour;
  const bool asked = AskColour(*this, sender == Label10, c);
  Label10MouseLeave();
  if (!asked) return;
  SetLineColour(c);
  ShowRecentColour(ToolButton17, c);
}

// The colour is stored first because SetBrushStyle builds its brush from fillColour. It goes by
// chosenFillType, so a fill that was "none" or a pattern becomes the chosen type again.
void TFormMain::colormenuClick(QAction* entry) {
  const int n = entry->data().toInt();
  fillColour = recentColours.at(n - 1);
  // The last chosen hatch (or solid) again, in the entry's colour.
  SetBrushStyle(chosenFillType);
  ShowSwatch(*this, ToolButton16, n);
}

void TFormMain::colormenu2Click(QAction* entry) {
  const int n = entry->data().toInt();
  SetLineColour(recentColours.at(n - 1));
  ShowSwatch(*this, ToolButton17, n);
}

// fillColour keeps its value: the dialog still opens with it, and swap and copy pass it on
// together with the "none" state.
void TFormMain::NoColorClick() {
  fillNone = true;
  Shape6->SetBrush(Brush::Clear());
  PictureCanvas().brush = Brush::Clear();
  ShowSwatch(*this, ToolButton16, 0);
}

// Only the style is cleared. RebuildPen reads that as a pen that draws nothing, while penBrush
// keeps its colour.
void TFormMain::NoColor2Click() {
  lineNone = true;
  penBrush.style = BrushStyle::bsClear;
  RebuildPen();
  ShowSwatch(*this, ToolButton17, 0);
}

// ---- swap, copy, mix ----

void TFormMain::SpeedButton1Click() {
  // All six values are copied before anything is set, since each setter below overwrites some of
  // them. With a fill of swatch 3 and a line of "none", the fill becomes "none" with swatch 0 and
  // the line takes the old fill colour with swatch 3.
  const Colour fill = fillColour, line = lineColour;
  const bool noFill = fillNone, noLine = lineNone;
  const int fillShown = fillSwatch, lineShown = lineSwatch;
  // SetFillColour would clear fillNone, so a line of "none" hands over its stored colour directly
  // and NoColorClick empties the brush. The line side below works the same way.
  if (noLine) {
    fillColour = line;
    NoColorClick();
  } else {
    SetFillColour(line);
  }
  if (noFill) {
    lineColour = fill;
    NoColor2Click();
  } else {
    SetLineColour(fill);
  }
  // SetFillColour and SetLineColour don't touch the button icons, so the saved numbers are shown
  // last, crossed over.
  ShowSwatch(*this, ToolButton16, lineShown);
  ShowSwatch(*this, ToolButton17, fillShown);
}

// Copies the fill to the line, "none" included. Nothing here changes fillSwatch, so it can be read
// at the end without a saved copy; upClick is the mirror image.
void TFormMain::downClick() {
  if (fillNone) {
    lineColour = fillColour;
    NoColor2Click();
  } else {
    SetLineColour(fillColour);
  }
  ShowSwatch(*this, ToolButton17, fillSwatch);
}

void TFormMain::upClick() {
  if (lineNone) {
    fillColour = lineColour;
    NoColorClick();
  } else {
    SetFillColour(lineColour);
  }
  ShowSwatch(*this, ToolButton16, lineSwatch);
}

// mixFill and mixLine hold the colours as they were at the press. Each move mixes from these two,
// not from fillColour and lineColour, which already hold the last mix and would lose the way back.
void TFormMain::SpeedButton2MouseDown(Qt::MouseButton button, int y) {
  mixY = y;
  mixRise = 0;
  mixWeight = 0.5;
  mixFill = fillColour;
  mixLine = lineColour;
  if (button == Qt::LeftButton) SetBothColours(*this, attributes::MixColours(mixFill, mixLine, mixWeight));
}

void TFormMain::SpeedButton2MouseMove(Qt::MouseButtons buttons, int y) {
  if (!(buttons & Qt::LeftButton)) return;
  // Upward toward the fill colour, downward toward the line colour: 50
  // pixels give one of them unmixed.
  mixRise += mixY - y;
  mixY = y;
  // A rise of 20 pixels gives 0.7, a fall of 50 gives 0. The weight isn't bounded: beyond 50
  // pixels the bytes run on past the pure colour until MixColours stops them at 0 or 255.
  mixWeight = 0.5 + mixRise * 0.01;
  SetBothColours(*this, attributes::MixColours(mixFill, mixLine, mixWeight));
}

// Recent colours are added only on release; doing so on each move would fill both menus with the
// shades passed on the way.
void TFormMain::SpeedButton2MouseUp() { ShowBothRecent(*this); }

// After a left press both colours are already the same mix, and averaging two equal colours
// changes nothing. Without one, this gives the even mix.
void TFormMain::SpeedButton2Click() {
  SetBothColours(*this, attributes::AverageColours(fillColour, lineColour));
  ShowBothRecent(*this);
}

// ---- the HTML hints ----

static void ShowHtmlHint(ClickLabel* label, Colour c) {
  label->setStyleSheet(QStringLiteral("color: blue;"));
  // The hint is written on entry, so it follows the current colour. For "none" it shows the stored
  // colour.
  label->setToolTip(QStringLiteral("Цвет в формате HTML: #") + attributes::ColourToHtml(c));
}

void TFormMain::Label9MouseEnter() { ShowHtmlHint(Label9, fillColour); }
void TFormMain::Label10MouseEnter() { ShowHtmlHint(Label10, lineColour); }
void TFormMain::Label9MouseLeave() { Label9->setStyleSheet(QStringLiteral("color: black;")); }
void TFormMain::Label10MouseLeave() { Label10->setStyleSheet(QStringLiteral("color: black;")); }

// ---- picking a colour from the picture ----

bool TFormMain::ColourPicking() const { return Image && Image->CursorIndex() == crPipette; }

// The pipette cursor itself is the picking state that ColourPicking tests; no separate flag has to
// be kept in step.
void TFormMain::dropClick() {
  if (!drop->isChecked()) return EndColourPicking();
  Image->SetCursorIndex(crPipette);
  Shape5->show();
}

void TFormMain::ShowColourUnder(int x, int y) {
  const Colour c = Picture().Pixel(ViewToPicture(x), ViewToPicture(y));
  if (c != kNoPixel) PreviewColour(*this, c);
}

// One press ends the picking, even with another button or outside the picture, where no colour is
// set.
void TFormMain::PickColour(Qt::MouseButton button, int x, int y) {
  const Colour c = Picture().Pixel(ViewToPicture(x), ViewToPicture(y));
  if (c != kNoPixel && button == Qt::LeftButton) {
    SetFillColour(c);
    ShowRecentColour(ToolButton16, c);
  }
  if (c != kNoPixel && button == Qt::RightButton) {
    SetLineColour(c);
    ShowRecentColour(ToolButton17, c);
  }
  EndColourPicking();
}

void TFormMain::EndColourPicking() {
  // The cursor is replaced only if it is still the pipette, so a call at another time leaves the
  // current one alone.
  if (ColourPicking()) Image->SetCursorIndex(ToolDown(Fill) ? crFill : crFigure);
  Shape5->hide();
  drop->setChecked(false);
}

// ---- the picture's context menu ----

void TFormMain::ImageContextPopup(QPoint globalPos) {
  // pressPoint is used as picture pixels, without the ViewToPicture step that the pipette's view
  // coordinates need.
  const Colour c = Picture().Pixel(pressPoint.x(), pressPoint.y());
  if (c != kNoPixel) PreviewColour(*this, c);
  PopupMenu6->popup(globalPos);
}

void TFormMain::N74Click(QObject* sender) {
  const Colour c = Picture().Pixel(pressPoint.x(), pressPoint.y());
  // Takes away the preview that opening the menu put up, unless the pipette still needs it. This
  // comes before the early return, so it also happens when there is no colour to take.
  Shape5->setVisible(ColourPicking());
  if (c == kNoPixel) return;
  if (sender == N74 || sender == N76) {
    SetFillColour(c);
    ShowRecentColour(ToolButton16, c);
  }
  if (sender == N75 || sender == N76) {
    SetLineColour(c);
    ShowRecentColour(ToolButton17, c);
  }
}

void TFormMain::N78Click() {
  Shape5->setVisible(ColourPicking());
  const Colour c = Picture().Pixel(pressPoint.x(), pressPoint.y());
  if (c == kNoPixel) return;
  UNDO(N78, QStringLiteral("Заливка"));
  Canvas& canvas = PictureCanvas();
  canvas.brush = Shape6->GetBrush();
  canvas.FloodFill(pressPoint.x(), pressPoint.y(), c, FillStyle::fsSurface);
  Image->Invalidate();
}

void TFormMain::SyncPaletteStrip() {
  const PixelFormat f = Picture().Format();
  if (Image2->Picture().Format() == f) return;
  // The strip is converted from its start-up copy: a strip once reduced to
  // 16 colours would otherwise keep offering only those.
  Bitmap strip = ImPal->Picture().Width() > 0 ? ImPal->Picture() : Image2->Picture();
  strip.SetFormat(f);
  Image2->SetPicture(strip);
}
