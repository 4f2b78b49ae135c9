// The text object: the preview over the picture, moving it, inserting it,
// and the controls of the text toolbar.
#include "platform/FaceBoxes.h"
#include <QTextCursor>

#include "app/FormMain.h"
#include "objects/engine/SelectionGeometry.h"
#include "objects/engine/TextLayout.h"
#include "platform/Captions.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/ImageControl.h"

using namespace objects;

namespace {

// The toolbar handlers change textLogFont or a control, and RenderTextPreview builds the font from
// both and paints the text into the floating control Text. Dragging notes the place in
// textPosition, in picture pixels, and PlaceTextPreview sets it again from there. TextDblClick
// draws the text anew on the picture with the same font, spacing and layout steps, so a change to
// one of the two methods must be made in the other. UNDO has to come before that drawing.
constexpr Colour kTextKey = 0xFFFFF9;  // the preview's transparent background

// A blank box gives Arial, so the font is built with a face name in any case.
QString FaceName(const TFormMain& f) {
  const QString face = f.ComboBox1->currentText().trimmed();
  return face.isEmpty() ? QStringLiteral("Arial") : face;
}

}  // namespace

void TFormMain::RenderTextPreview() {
  if (!Text) return;
  const QString text = Memo1->toPlainText();
  // Weight, italic and underline are carried over from the old font, since only their own handlers
  // set them. The rest is read from the controls each time.
  textLogFont = MakeLogFont(FaceName(*this), SIZE->value(), stretch->isChecked(), stretchFactor, an->value(),
                            textLogFont.weight, textLogFont.italic, textLogFont.underline);
  const int spacing = CharacterSpacing(SIZE->value(), Kern->value());
  // Measured unturned on the measuring canvas.
  Canvas measure(temp1);
  measure.font = CanvasFont(textLogFont, fillColour);
  measure.font.escapement = 0;
  // Set before measuring, so that the width includes the spacing between characters.
  measure.charExtra = spacing;
  // The box is worked out from the unturned size and the angle. box.start is where the text has to
  // begin inside it.
  const TextBox box = LayOutText(measure.TextWidth(text), measure.TextHeight(text), an->value());
  const bool opaque = N54->isChecked();
  const Colour background = opaque ? lineColour : kTextKey;
  // Empty text can give a box of no size; the measuring bitmap is still kept at one pixel or more
  // each way.
  temp1 = Bitmap(std::max(box.size.width(), 1), std::max(box.size.height(), 1));
  Bitmap preview(box.size.width(), box.size.height());
  preview.Fill(background);
  Text->SetPicture(preview);
  Canvas& canvas = Text->GetCanvas();
  canvas.font = CanvasFont(textLogFont, fillColour);
  canvas.charExtra = spacing;
  // Either brush leaves the same ground behind the letters, because the bitmap is already filled
  // with the background.
  canvas.brush = PictureCanvas().brush.style == BrushStyle::bsSolid ? Brush::Solid(background) : Brush::Clear();
  canvas.TextOut(box.start.x(), box.start.y(), text);
  // An opaque ground has no key, so the line colour is shown even if it equals kTextKey.
  Text->SetTransparentKey(opaque ? std::nullopt : std::optional<Colour>(kTextKey));
  Text->SetZoom(zoomFactor);
  Text->resize(PictureToView(box.size.width()), PictureToView(box.size.height()));
  Text->show();
  Text->raise();
  Text->update();
}

// Uses the bitmap as last rendered: only its scale and place are set, the text is not laid out
// again.
void TFormMain::PlaceTextPreview() {
  if (!Text) return;
  Text->SetZoom(zoomFactor);
  Text->move(Image->x() + PictureToView(textPosition.x()), Image->y() + PictureToView(textPosition.y()));
  Text->resize(PictureToView(Text->Picture().Width()), PictureToView(Text->Picture().Height()));
}

// ---- moving and inserting ----

void TFormMain::TextMouseDown(Qt::MouseButton button, int x, int y) {
  grabPoint = QPoint(x, y);
  // TextMouseMove drags only if the press was noted here as a left one and the button is still
  // down. TextMouseUp clears it.
  objectDrag.button = button;
}

void TFormMain::TextMouseMove(Qt::MouseButtons buttons, int x, int y) {
  if (!(buttons & Qt::LeftButton) || objectDrag.button != Qt::LeftButton) return;
  int left = Text->x() + x - grabPoint.x();
  int top = Text->y() + y - grabPoint.y();
  // The test for a step above zero guards the divisions below.
  if (N16->isChecked() && GridMarksShown() && GridStep() > 0) {
    const int step = GridStep();
    // Integer division drops the remainder: at zoom 1 with a step of 10, left 47 becomes 40.
    if (GridUsesX()) left = PictureToView(ViewToPicture(left / step) * step);
    if (GridUsesY()) top = PictureToView(ViewToPicture(top / step) * step);
  }
  Text->move(left, top);
  textPosition = QPoint(ViewToPicture(left - Image->x()), ViewToPicture(top - Image->y()));
}

void TFormMain::TextMouseUp(Qt::MouseButton button, int x, int y) {
  // The drag is ended before the menu opens or the text is inserted. With N13 checked, letting go
  // of the left button inserts the text just as a double click does.
  objectDrag.button = Qt::NoButton;
  if (button == Qt::RightButton) TextMenu->popup(Text->mapToGlobal(QPoint(x, y)));
  else if (button == Qt::LeftButton && N13->isChecked()) TextDblClick(Text);
}

// With Shape6 as sender the text is drawn at insertPoint as it stands, and otherwise where the
// preview lies. The font is textLogFont as the last rendering left it.
void TFormMain::TextDblClick(QObject* sender) {
  const QString text = Memo1->toPlainText();
  UNDO(sender, QStringLiteral("Текст: ") + text);
  Canvas& canvas = PictureCanvas();
  // Put back after drawing, because RenderTextPreview looks at the style of the picture's brush.
  const Brush remembered = canvas.brush;
  // Texts are kept once each and sorted, so Memo1Complete offers the first match in that order.
  // Texts that differ in case count as different.
  if (!text.isEmpty() && !memo1Items.contains(text)) {
    memo1Items.append(text);
    memo1Items.sort();
  }
  canvas.font = CanvasFont(textLogFont, fillColour);
  canvas.brush = N54->isChecked() ? Brush::Solid(lineColour) : Brush::Clear();
  // The copy has to be taken before the text is drawn; ApplyTransparency follows once it is there.
  if (CheckBox2 && CheckBox2->isChecked()) KeepPictureBefore(Picture().Bounds());  // for its transparency
  canvas.charExtra = CharacterSpacing(SIZE->value(), Kern->value());
  // Measured unturned, as the preview was.
  const Font turned = canvas.font;
  canvas.font.escapement = 0;
  const int W = canvas.TextWidth(text), H = canvas.TextHeight(text);
  canvas.font = turned;
  const TextBox box = LayOutText(W, H, an->value());
  // insertPoint is the start of the text, not the corner of its box. With the corner at (30, 40)
  // and box.start (0, 12) it is (30, 52), and subtracting box.start below gives the corner back.
  if (sender != Shape6) insertPoint = InsertPointOf(Text->pos(), Image->pos(), zoomFactor) + box.start;
  canvas.TextOut(insertPoint.x(), insertPoint.y(), text);
  canvas.brush = remembered;
  ShowNudgePanel(QStringLiteral("txt"));
  if (CheckBox2 && CheckBox2->isChecked()) ApplyTransparency();
  const QPoint corner = insertPoint - box.start;
  // The area is widened by the text height and 2 more, for parts of letters that reach outside the
  // measured box.
  Image->RepaintRect(Rect{corner.x(), corner.y(), corner.x() + box.size.width(), corner.y() + box.size.height()}
                         .Inflated(H + 2));
  // With N14 checked the text and its preview stay, ready to be inserted again.
  if (!N14->isChecked()) {
    Memo1->clear();
    Text->hide();  // after emptying the field, which renders an empty preview
  }
}

// ---- the toolbar ----

void TFormMain::UpDown1Click(bool up) {
  // The position is held apart from SIZE and stops at the ends: 95 goes up to 99, and the next
  // step down gives 89.
  upDown1Position = std::clamp(upDown1Position + (up ? 10 : -10), 0, 99);
  // Keeps SIZE from announcing the new value, so the preview is rendered once, by the call below.
  const QSignalBlocker quiet(SIZE);
  SIZE->setValue(upDown1Position);
  RenderTextPreview();
}

void TFormMain::BoldClick() {
  // Not bold is 200; bold is 600 or 700 according to N46.
  textLogFont.weight = !Bold->isChecked() ? 200 : (N46->isChecked() ? 600 : 700);
  RenderTextPreview();
}

// N46 and N47 exclude each other, and a sender other than N46 counts as N47. Choosing either also
// turns Bold on.
void TFormMain::N46Click(QObject* sender) {
  const bool semi = sender == N46;
  N46->setChecked(semi);
  N47->setChecked(!semi);
  textLogFont.weight = semi ? 600 : 700;
  Bold->setChecked(true);
  Bold->setToolTip(semi ? QStringLiteral("Полужирный") : QStringLiteral("Жирный"));
  RenderTextPreview();
}

void TFormMain::ItalClick() {
  textLogFont.italic = Ital->isChecked();
  RenderTextPreview();
}

void TFormMain::UnderClick() {
  textLogFont.underline = Under->isChecked();
  RenderTextPreview();
}

void TFormMain::stretchClick() {
  UpDAction->setVisible(stretch->isChecked());
  // The width follows from the height of the last rendered font; unstretched it is 0. The
  // rendering then builds the font again from the check box and stretchFactor.
  textLogFont.width = stretch->isChecked() ? StretchedWidth(textLogFont.height, stretchFactor) : 0;
  RenderTextPreview();
}

void TFormMain::UpDClick(bool up) {
  const int next = upDPosition + (up ? 1 : -1);
  // A step outside 1 to 19 is dropped before anything changes, so the position and stretchFactor
  // stay in step. From end to end are 18 steps of 0.05, a change of 0.9.
  if (next < 1 || next > 19) return;
  upDPosition = next;
  stretchFactor = up ? stretchFactor + 0.05f : stretchFactor - 0.05f;
  RenderTextPreview();
}

void TFormMain::NClick() {
  Memo1->setPlainText(Memo1->toPlainText().toUpper());
  // setPlainText puts the cursor at the start; it is moved to the end so that typing can go on.
  Memo1->moveCursor(QTextCursor::End);
}

void TFormMain::N58Click() {
  Memo1->setPlainText(Memo1->toPlainText().toLower());
  Memo1->moveCursor(QTextCursor::End);
}

// The fixed turns only set the angle; RenderTextPreview and TextDblClick read it from an.
void TFormMain::Slip() { an->setValue(0); }
void TFormMain::N45Click() { an->setValue(-90); }
void TFormMain::N133() { an->setValue(90); }

void TFormMain::N61Click() { Memo1Complete(); }

void TFormMain::N54Click() {
  // Warns but does not refuse: the preview is rendered with the opaque ground either way.
  if (N54->isChecked() && fillColour == lineColour)
    MessageDlg(QStringLiteral(" Текст не будет виден, т. к. цвета текста и фона совпадают."), kWarningCaption,
               MsgDlgType::mtWarning, mbOK, this);
  RenderTextPreview();
}

// Completes the typed text from the list of earlier texts: the rest of the
// first text it begins is added and selected, so that typing on replaces it.
void TFormMain::Memo1Complete() {
  if (!N61->isChecked()) return;
  const QTextCursor cursor = Memo1->textCursor();
  const QString typed = Memo1->toPlainText();
  // Completes only at the end of the text with nothing selected, so an edit in the middle is left
  // alone. These early returns also skip the rendering at the end.
  if (typed.isEmpty() || cursor.hasSelection() || cursor.position() != typed.size()) return;
  for (const QString& item : memo1Items) {
    if (item.size() > typed.size() && item.startsWith(typed, Qt::CaseInsensitive)) {
      // The field is filled without signals, so the completion does not set off another one.
      const QSignalBlocker quiet(Memo1);
      // The letters stay as typed and only the rest comes from the list: "he" with the item
      // "Hello" gives "hello".
      Memo1->setPlainText(typed + item.mid(typed.size()));
      QTextCursor c = Memo1->textCursor();
      c.setPosition(int(item.size()));
      // The anchor is at the end and the cursor behind the typed part: in "hello" after "he",
      // "llo" is selected.
      c.setPosition(int(typed.size()), QTextCursor::KeepAnchor);
      Memo1->setTextCursor(c);
      break;
    }
  }
  RenderTextPreview();
}
