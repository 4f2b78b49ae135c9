// The colour commands: the colour correction with its live preview,
// inversion, the colour depth, the replacement of one colour and smoothing.
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QSlider>

#include "app/FormMain.h"
#include "imageops/TForm11.h"
#include "imageops/engine/ColourCorrection.h"
#include "imageops/engine/ColourOps.h"
#include "platform/Controls.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/ImageControl.h"

namespace {

// Both tables are indexed by the mode, 0 ... 3, without a range check.
const char* const kCorrectionCaptions[4] = {"Яркость и баланс", "Цветность", "Контраст", "Колоризация"};
const int kCorrectionHeights[4] = {160, 95, 95, 105};

QString CorrectionCaption(int mode) { return QString::fromUtf8(kCorrectionCaptions[mode]); }

}  // namespace

Colour TFormMain::SwatchFillColour() const { return Shape6->GetBrush().colour & 0xFFFFFF; }

// ---- colour correction ----

void TFormMain::N51Click(QObject* sender) { OpenColourCorrection(sender, 0); }
void TFormMain::N50Click(QObject* sender) { OpenColourCorrection(sender, 1); }
void TFormMain::N55Click(QObject* sender) { OpenColourCorrection(sender, 2); }
void TFormMain::N64Click(QObject* sender) { OpenColourCorrection(sender, 3); }

// Image4 holds the untouched source and the picture or floating selection is the target, so each
// preview is computed afresh from the source and errors do not add up. ApplyCorrection needs both
// in 24 bits, hence the conversions before the dialog opens.
void TFormMain::OpenColourCorrection(QObject* sender, int mode) {
  const bool selection = FloatingSelectionShown();
  if (selection) {
    Image4->SetPicture(SelectionBitmap());
    SetSelectionBitmap(SelectionBitmap().Converted(PixelFormat::pf24bit));
  } else {
    UNDO(sender, CorrectionCaption(mode));
    Image4->SetPicture(Picture());
    Image->SetPicture(Picture().Converted(PixelFormat::pf24bit));
  }
  Image4->Picture().SetFormat(PixelFormat::pf24bit);
  Form11->SetLayoutFor(CorrectionCaption(mode), kCorrectionHeights[mode]);
  Form11->SetMode(mode);
  Form11->TB1->setValue(30);
  // The target now shows the copy, as the neutral position computes it.
  Form11->lastRenderedPosition = 30;
  // Any result but OK puts Image4 back. Button3Click replaces Image4, so corrections already
  // applied there survive a cancel.
  if (ShowModal(Form11) != mrOk) {
    if (selection)
      SetSelectionBitmap(Image4->Picture());
    else
      Image->SetPicture(Image4->Picture());
  }
  // The palette strip keeps the picture's format from before: an indexed
  // picture is corrected in 24 bits and reduced to its palette again.
  Image->SetPicture(Picture().Converted(Image2->Picture().Format()));
  // The dialog is hidden by now, so TB1Change returns at once and this only moves the bar.
  Form11->TB1->setValue(30);
}

// Renders when the position is new and lies on a step, then rounds the bar to the nearest step.
// With snapping, 32 is not rendered but becomes 6 * (35 / 6) = 30, and 33 becomes 36; the nested
// call from setValue renders there if that position is new.
void TForm11::TB1Change() {
  // Calls to setValue around the modal run must not touch the picture.
  if (!isVisible()) return;
  TFormMain& f = *owner;
  const int a = Box1->isChecked() ? 6 : 1;
  const int position = TB1->value();
  if (position != lastRenderedPosition && position % a == 0) {
    imageops::Correction k;
    k.mode = imageops::CorrectionMode(Mode());
    k.position = position;
    k.red = R->isChecked();
    k.green = G->isChecked();
    k.blue = B->isChecked();
    k.everyOtherRow = Box->isChecked();
    k.fill = f.SwatchFillColour();
    if (f.FloatingSelectionShown()) {
      // The selection is corrected in a local bitmap and handed back, while the picture is changed
      // in place and needs just a repaint.
      Bitmap target = f.SelectionBitmap();
      imageops::ApplyCorrection(f.Image4->Picture(), target, k);
      f.SetSelectionBitmap(target);
      f.RepaintSelection();
    } else {
      imageops::ApplyCorrection(f.Image4->Picture(), f.Picture(), k);
      f.Image->update();
    }
  }
  // Snapping moves the bar, which runs this handler again at the tick.
  TB1->setValue(a * ((TB1->value() + a / 2) / a));
  // Matches what the nested call recorded if the bar was moved.
  lastRenderedPosition = TB1->value();
}

void TForm11::RGClick() {
  const int mode = Mode();
  SetLayoutFor(CorrectionCaption(mode), mode == 0 ? 160 : 105);
  // No slider position equals -1, so the new mode is rendered even though the bar has not moved.
  lastRenderedPosition = -1;
  TB1Change();
}

// Makes the corrected target the new source, so that the next correction builds on it.
void TForm11::Button3Click() {
  TFormMain& f = *owner;
  if (f.FloatingSelectionShown()) {
    f.Image4->SetPicture(f.SelectionBitmap());
  } else {
    f.UNDO(Button3, QStringLiteral("Цветокоррекция"));
    f.Image4->SetPicture(f.Picture());
  }
  // Renders the neutral position from the new source: at 30 brightness gives c + 30 - 30 = c, so
  // the target keeps its look. If the bar is already at 30, no signal comes and nothing is
  // rendered.
  TB1->setValue(30);
}

// ---- inversion, colour depth, replacement, smoothing ----

void TFormMain::N41Click(QObject* sender) {
  if (FloatingSelectionShown()) {
    const SelectionSource source = SelectionObjectSource();
    // An icon or metafile selection is left as it is, and the picture beneath is not inverted
    // instead.
    if (source == SelectionSource::icon || source == SelectionSource::metafile) return;
    Bitmap b = SelectionBitmap();
    imageops::Invert(b);
    SetSelectionBitmap(b);
    return;
  }
  UNDO(sender, QStringLiteral("Инверсия"));
  imageops::Invert(Picture());
  Image->update();
}

void TFormMain::N8bit1Click(QObject* sender) {
  UNDO(sender, QStringLiteral("Преобразование в 8-бит"));
  // Image2 must change format together with the picture, because OpenColourCorrection converts its
  // result to the format of Image2.
  Image2->SetPicture(ImPal->Picture().Converted(PixelFormat::pf8bit));
  Image->SetPicture(Picture().Converted(PixelFormat::pf8bit));
  N8bit1->setChecked(true);
}

void TFormMain::N4bit1Click(QObject* sender) {
  UNDO(sender, QStringLiteral("Преобразование в 4-бит"));
  Image2->SetPicture(Image2->Picture().Converted(PixelFormat::pf4bit));
  Image->SetPicture(Picture().Converted(PixelFormat::pf4bit));
  N4bit1->setChecked(true);
}

void TFormMain::N24bit1Click(QObject* sender) {
  UNDO(sender, QStringLiteral("Преобразование в 24-бит"));
  Image->SetPicture(Picture().Converted(PixelFormat::pf24bit));
  Image2->SetPicture(ImPal->Picture().Converted(PixelFormat::pf24bit));
  N24bit1->setChecked(true);
}

// Only arms the replacement; ReplaceColourAt carries it out and CancelColourReplace disarms it.
void TFormMain::N111Click(QObject*) {
  colourReplacePending = true;
  Image->SetCursorIndex(crFill);
}

void TFormMain::CancelColourReplace() {
  // Without a pending replacement the cursor stays untouched.
  if (!colourReplacePending) return;
  colourReplacePending = false;
  Image->SetCursorIndex(crFigure);
}

// Replaces the colour under the press wherever it occurs in the picture, not just in the connected
// area, and only on an exact match. If Pixel gives kNoPixel nothing is replaced, but the pending
// state still ends.
void TFormMain::ReplaceColourAt(QObject* sender, int viewX, int viewY) {
  UNDO(sender, QStringLiteral("Заливка"));
  const Colour to = SwatchFillColour();
  const Colour from = Picture().Pixel(ViewToPicture(viewX), ViewToPicture(viewY));
  if (from != kNoPixel) {
    // An indexed picture is worked on in 24 bits and keeps its format.
    const PixelFormat format = Picture().Format();
    // ReplaceColour does nothing and returns 0 for other formats, so those take the way through a
    // 24-bit copy.
    if (format == PixelFormat::pf24bit) {
      imageops::ReplaceColour(Picture(), from, to);
    } else {
      Bitmap wide = Picture().Converted(PixelFormat::pf24bit);
      imageops::ReplaceColour(wide, from, to);
      Image->SetPicture(wide.Converted(format));
    }
  }
  CancelColourReplace();
  Image->update();
}

void TFormMain::N67Click(QObject* sender) {
  UNDO(sender, QStringLiteral("Сглаживание"));
  // Image4 keeps the unsmoothed source. A lone channel value of 170 among zeros becomes 5 * 170 /
  // 17 = 50, its side neighbours 20 and its corner neighbours 10; the outermost rows and columns
  // are copied unchanged.
  Image4->SetPicture(Picture());
  Image->SetPicture(imageops::Smoothed(Image4->Picture()));
}
