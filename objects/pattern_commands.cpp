// The pattern fills: a picture repeated from the picture's top-left corner
// as the brush of the sample swatch Shape6, so that every figure fills with
// it. The sources: the clipboard, the floating selection, the stencil, the
// text preview, a texture file and the picture before the last step.
#include <QPlainTextEdit>

#include "app/FormMain.h"
#include "attributes/AttributeIcons.h"
#include "fileio/TOSDialog.h"
#include "objects/engine/PatternFill.h"
#include "platform/AppFolder.h"
#include "platform/Controls.h"
#include "platform/ErrorBox.h"
#include "platform/ImageControl.h"

using namespace objects;

void TFormMain::SetUpPatternFills() {
  const std::pair<QAction*, void (TFormMain::*)()> commands[] = {
      {N99, &TFormMain::N100}, {q8, &TFormMain::q8Click},   {q9, &TFormMain::N49Click}, {N49, &TFormMain::N49Click},
      {q10, &TFormMain::N122Click}, {N122, &TFormMain::N122Click}, {N90, &TFormMain::N90Click}, {N91, &TFormMain::N91Click}};
  for (const auto& [item, handler] : commands)
    connect(item, &QAction::triggered, this, Safe([this, handler = handler] { (this->*handler)(); }));
  N90->setEnabled(true);
  N49->setEnabled(true);
  if (N122) N122->setEnabled(true);
  // The button itself repeats the last pattern; its arrow drops the menu.
  ToolButton11->setPopupMode(QToolButton::MenuButtonPopup);
  connect(ToolButton11, &QToolButton::clicked, this, Safe([this] { ToolButton11Click(); }));
}

void TFormMain::MakePatternFill(const Bitmap& tile, int fillType, bool scaled) {
  if (tile.IsEmpty()) return;  // nothing to repeat: the fill stays as it was
  const Brush pattern = Brush::Pattern(tile);
  Shape6->SetBrush(pattern);
  PictureCanvas().brush = pattern;
  fillNone = false;
  fillTypeIndex = fillType;
  ToolButton11->setIcon(FillTypeIcon(fillType));
  if (scaled) scaledPatternBrush = Brush::Pattern(ScaledPatternTile(tile));
}

void TFormMain::N100() { MakePatternFill(ClipboardPicture(), 7, false); }
void TFormMain::q8Click() { MakePatternFill(SelectionBitmap(), 8, false); }
void TFormMain::N49Click() { MakePatternFill(Image3->Picture(), 9, true); }
void TFormMain::N122Click() { MakePatternFill(Text->Picture(), 10, true); }

void TFormMain::N90Click() {
  OSDialog1->IsOpenDialog = true;
  OSDialog1->InitialDir = FindCollection(QStringLiteral("Textures"), appFolder);
  OSDialog1->FileName = OSDialog1->InitialDir;
  if (!OSDialog1->Execute()) return;
  MakePatternFill(OSDialog1->Bitmap, 12, true);
}

// The picture as it was before the last recorded command: a figure filled
// with it takes that command back inside its outline.
void TFormMain::N91Click() { MakePatternFill(SnapshotBitmap(currentStep), 13, true); }

void TFormMain::PopupMenu12Popup() {
  N99->setEnabled(!ClipboardPicture().IsEmpty());
  const SelectionSource s = SelectionObjectSource();
  q8->setEnabled(FloatingSelectionShown() && s != SelectionSource::icon && s != SelectionSource::gif);
  q9->setEnabled(Image3 && !Image3->isHidden());
  q10->setEnabled(Text && !Text->isHidden() && !Memo1->toPlainText().isEmpty());
  // "Вычитание" follows the history: every recorded step enables it, every undo disables it.
}

void TFormMain::ToolButton11Click() {
  if (fillTypeIndex == 7) N100();
  else if (fillTypeIndex == 8) q8Click();
  else if (fillTypeIndex == 12) N90Click();
}
