// The symbol brush: a mark of the brush face stamped at every pointer
// position of a drag.
#include <QComboBox>

#include "app/FormMain.h"
#include "objects/engine/StencilRender.h"
#include "objects/engine/StencilThemes.h"
#include "platform/Cursors.h"
#include "platform/FaceBoxes.h"
#include "platform/ImageControl.h"

using namespace objects;

void TFormMain::Txt1Click() {
  BuildStencilPages();
  Txt->setChecked(true);
  Tab->setCurrentIndex(10);
  if (Text) Text->hide();
  Image3->hide();
  Panel10->hide();
  Image->SetCursorIndex(crFigure);
}

void TFormMain::StampBrushMark(int x, int y) {
  const int size = Size1->value();
  const SymbolLook look{QStringLiteral("Wingdings"), size, false, SwatchFillColour()};
  const int px = ViewToPicture(x), py = ViewToPicture(y);
  const Rect changed =
      DrawSymbol(PictureCanvas(), BrushMarkLeft(px, size), BrushMarkTop(py, size), Box->currentText(), look, std::nullopt);
  Image->RepaintRect(changed);
}
