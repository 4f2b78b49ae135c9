// The stencil: a symbol of a symbol face floating over the picture in the
// fill colour, dragged with the mouse and drawn in by a double click.
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QTableWidget>
#include <algorithm>

#include "app/FormMain.h"
#include "objects/engine/StencilRender.h"
#include "objects/engine/StencilThemes.h"
#include "platform/Controls.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/FaceBoxes.h"
#include "platform/ImageControl.h"
#include "platform/OptionControls.h"

using namespace objects;

namespace {
// Control changes for the stencil end in RenderStencil, which reads the controls again and gives
// Image3 a fresh bitmap. A drag moves Image3 and notes its place in stencilOrigin, in picture
// pixels, from which PlaceStencil can set it again at the current zoom. Image3DblClick does not
// copy the floating bitmap: it draws the symbol anew on the picture from the same controls. These
// exist only after BuildStencilPages, so RenderStencil calls that first.
constexpr int kStencilPage = 11;

void SetSymbolList(SymbolComboBox* box, const QString& face, const std::vector<char16_t>& symbols, char16_t current) {
  box->clear();
  for (char16_t s : symbols) box->addItem(QString(QChar(s)));
  box->SetFace(QFont(face, 14));
  // The current symbol need not be in the list, which is why it is set as text and not as an
  // index. This needs an editable box.
  box->setEditText(QString(QChar(current)));
}
// The page of the stencil scrolls in a small window: the letter grid is
// brought to its top when the additional faces are chosen, once the page
// has been laid out with the grid shown.
void ShowLetterGrid(QWidget* grid) {
  for (QWidget* w = grid->parentWidget(); w; w = w->parentWidget())
    if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
      // The zero timer lets the pending layout run first; before it the grid has no final position
      // to map. With scroll as context the call is dropped if the scroll area is gone.
      QTimer::singleShot(0, scroll, [scroll, grid] {
        if (scroll->widget()) scroll->verticalScrollBar()->setValue(grid->mapTo(scroll->widget(), QPoint(0, 0)).y());
      });
      return;
    }
}
}  // namespace

void TFormMain::Pic1Click(QObject* sender) { RenderStencil(sender); }

// A negative upDownSize means the size is read from Size2. The sender matters only when it is Pic:
// then the stencil also goes to the corner of the view, while other senders leave it where it was
// dragged.
void TFormMain::RenderStencil(QObject* sender, int upDownSize) {
  BuildStencilPages();
  Pic->setChecked(true);
  // The stencil faces join the font table at the first rendering; closing
  // the program takes them out again.
  if (stencilFontIds.isEmpty()) {
    const QString folder = SymbolFontFolder(appFolder);
    for (const QString& file : StencilFontFiles()) {
      const int id = QFontDatabase::addApplicationFont(folder + u'/' + file);
      // A face that fails to load gives -1 and is left out. If all fail, the list stays empty and
      // the next rendering tries again.
      if (id >= 0) stencilFontIds << id;
    }
  }
  Image->SetCursorIndex(crFigure);
  // Set before Image3 is shown: the page handler in SetUpStencils hides Image3 on a change to a
  // page other than 11.
  Tab->setCurrentIndex(kStencilPage);

  QString face;
  if (RadioGroup1->ItemIndex() == 1) {
    // Row 0 has its face set here at each rendering. With another row, or none, the grid keeps the
    // font it has, and its family becomes the stencil's face.
    if (ListBox1->currentRow() == 0) {
      SGrid->setFont(QFont(QStringLiteral("Smilly Normal"), SGrid->font().pointSize()));
      Case->show();
    }
    face = SGrid->font().family();
    Panel10->show();
  } else {
    face = Box2->Face().family();
  }
  const SymbolLook look{face, upDownSize >= 0 ? upDownSize : Size2->value(), Bold1->isChecked(), SwatchFillColour()};
  const bool opaque = N52->isChecked();
  // The ground is painted in the line colour or in the key colour. Only the key is then made
  // transparent, so an opaque ground is shown whole.
  const Bitmap b = RenderSymbolBitmap(Box2->currentText(), look, opaque ? lineColour : kStencilKey);
  Image3->SetPicture(b);
  Image3->SetTransparentKey(opaque ? std::nullopt : std::optional<Colour>(kStencilKey));
  Image3->SetZoom(zoomFactor);
  Image3->resize(PictureToView(b.Width()), PictureToView(b.Height()));
  if (sender == Pic) {
    Image3->move(0, 0);
    // The corner of the view is turned into picture pixels, so that the place still holds when the
    // zoom or the scroll position changes.
    stencilOrigin = QPoint(ViewToPicture(-Image->x()), ViewToPicture(-Image->y()));
    if (Text) Text->hide();
  }
  Image3->show();
  Image3->raise();
}

void TFormMain::ThemeChange() {
  // With no theme chosen the index is -1, which becomes 0, the first theme.
  const int i = std::clamp(Theme->currentIndex(), 0, int(StencilThemes().size()) - 1);
  const StencilTheme& t = StencilThemes()[size_t(i)];
  SetSymbolList(Box2, t.face, t.symbols, t.current);
  RenderStencil(Theme);
}

void TFormMain::RadioGroup1Click() {
  if (RadioGroup1->ItemIndex() == 1) {
    ListBox1->show();
    Panel10->show();
    // Box2 keeps its symbol and only changes face. The way back goes through ThemeChange, which
    // fills the list again and renders by itself, hence the early return there.
    Box2->SetFace(SGrid->font());
  } else {
    ListBox1->hide();
    Panel10->hide();
    ThemeChange();
    return;
  }
  RenderStencil(RadioGroup1);
  ShowLetterGrid(SGrid);
}

void TFormMain::ListBox1Click() {
  const int row = ListBox1->currentRow();
  if (row < 0 || row >= int(AdditionalStencilFonts().size())) return;
  // The case goes back to the first choice and the letters with it, so that the radio buttons and
  // the grid agree under the new face.
  Case->SetItemIndex(0);
  SetGridLetters(false);
  Case->hide();
  const AdditionalStencilFont& f = AdditionalStencilFonts()[size_t(row)];
  // Must come before RenderStencil, which takes the face from the grid's font.
  SGrid->setFont(QFont(f.face, f.gridSize));
  Case->setVisible(f.caseShown);
  RenderStencil(ListBox1);
  ShowLetterGrid(SGrid);
}

// Changes the text of the existing cells, so the current cell stays current and CaseClick can read
// its new letter. Each cell must already have an item, as BuildStencilPages gives it.
void TFormMain::SetGridLetters(bool capitals) {
  for (int r = 0; r < SGrid->rowCount(); ++r)
    for (int c = 0; c < SGrid->columnCount(); ++c) SGrid->item(r, c)->setText(StencilGridLetter(r, c, capitals));
}

void TFormMain::CaseClick() {
  SetGridLetters(Case->ItemIndex() == 1);
  if (const QTableWidgetItem* cell = SGrid->currentItem()) Box2->setEditText(cell->text());
  RenderStencil(Case);
}

void TFormMain::SGridSelectCell(int row, int column) {
  if (const QTableWidgetItem* cell = SGrid->item(row, column)) Box2->setEditText(cell->text());
  Box2->SetFace(SGrid->font());
  RenderStencil(SGrid);
}

void TFormMain::Size2Change() { RenderStencil(Size2); }

// Serves the text size SIZE and the brush size Size1. The stencil is rendered only if it is
// visible, because RenderStencil would otherwise show it and switch the page.
void TFormMain::SIZEChange(QObject* sender) {
  if (sender == SIZE) RenderTextPreview();
  if (Image3 && Image3->isVisible()) RenderStencil(sender);
}

void TFormMain::UpDown2ChangingEx(bool up) {
  // Steps by ten within the range of Size2, 0 to 99: 95 goes up to 99, and 5 goes down to 0.
  const int size = std::clamp(Size2->value() + (up ? 10 : -10), Size2->minimum(), Size2->maximum());
  // Without the blocker the new value would also reach Size2Change and render the stencil twice.
  const QSignalBlocker quiet(Size2);
  Size2->setValue(size);
  RenderStencil(UpDown2, size);
}

void TFormMain::Bold1Click() { RenderStencil(Bold1); }

void TFormMain::N52Click() {
  // Only a warning: the opaque ground stays on and is rendered all the same.
  if (N52->isChecked() && lineColour == SwatchFillColour())
    MessageDlg(QStringLiteral(" Рисунок не будет виден, т. к. цвета текста и фона совпадают."),
               QStringLiteral("Предупреждение"), MsgDlgType::mtWarning, mbOK, this);
  RenderStencil(N52);
}

void TFormMain::Image3MouseDown(Qt::MouseButton button, int x, int y) {
  if (button == Qt::LeftButton) grabPoint = QPoint(x, y);
}

void TFormMain::Image3MouseMove(Qt::MouseButtons buttons, int x, int y) {
  if (!(buttons & Qt::LeftButton)) return;
  // x and y count from the corner of Image3, so the grabbed point stays under the mouse. At 40,
  // grabbed at 10 and moved to 14, the stencil goes to 44.
  int left = Image3->x() + x - grabPoint.x();
  int top = Image3->y() + y - grabPoint.y();
  if (N16 && N16->isChecked() && GridMarksShown()) {
    // The distance from the picture's corner is snapped, not the place in the window, so the grid
    // is met wherever the picture is scrolled.
    if (GridUsesX()) left = Image->x() + SnapToGridStep(left - Image->x(), GridStep(), zoomFactor);
    if (GridUsesY()) top = Image->y() + SnapToGridStep(top - Image->y(), GridStep(), zoomFactor);
  }
  Image3->move(left, top);
  stencilOrigin = QPoint(ViewToPicture(left - Image->x()), ViewToPicture(top - Image->y()));
}

void TFormMain::PlaceStencil() {
  if (!Image3) return;
  const Bitmap& b = Image3->Picture();
  Image3->SetZoom(zoomFactor);
  Image3->setGeometry(Image->x() + PictureToView(stencilOrigin.x()), Image->y() + PictureToView(stencilOrigin.y()),
                      PictureToView(b.Width()), PictureToView(b.Height()));
}

// With Shape6 as sender the symbol goes to insertPoint as it stands; otherwise the point comes
// from where Image3 lies over Image. With Image3 at 50, Image at -150 and zoom 2, that is 25 + 75
// = 100. UNDO comes before the picture is touched.
void TFormMain::Image3DblClick(QObject* sender) {
  UNDO(sender, QStringLiteral("Трафарет"));
  const SymbolLook look{Box2->Face().family(), Size2->value(), Bold1->isChecked(), SwatchFillColour()};
  SymbolLook drawn = look;
  // With the additional faces the grid's font decides, as in RenderStencil, so the drawn symbol
  // matches the floating one.
  if (RadioGroup1->ItemIndex() == 1) drawn.face = SGrid->font().family();
  if (CheckBox2 && CheckBox2->isChecked()) KeepPictureBefore(Picture().Bounds());  // for its transparency
  if (sender != Shape6)
    insertPoint = QPoint(int(float(Image3->x()) / zoomFactor - float(Image->x()) / zoomFactor),
                         int(float(Image3->y()) / zoomFactor - float(Image->y()) / zoomFactor));
  const Rect changed = DrawSymbol(PictureCanvas(), insertPoint.x(), insertPoint.y(), Box2->currentText(), drawn,
                                  N52->isChecked() ? std::optional<Colour>(lineColour) : std::nullopt);
  Image->RepaintRect(changed);
  ShowNudgePanel(QStringLiteral("pic"));
  if (CheckBox2 && CheckBox2->isChecked()) ApplyTransparency();
  // With N14 checked the stencil stays up and can be drawn in again.
  if (!N14 || !N14->isChecked()) Image3->hide();
}
