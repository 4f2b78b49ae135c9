// File output: the save dialog, the compression settings window, saving,
// exporting, stepping through the folder, the catalog, printing and the
// wallpaper.
#include "app/FormMain.h"
#include "fileio/TFormJPG.h"
#include "platform/Dialogs.h"

void TFormMain::SetUpSaving() {
  SaveDialog1 = new TSaveDialog;
  SaveDialog1->DefaultExt = QStringLiteral("bmp");
  SaveDialog1->Filter = QStringLiteral("BMP|*.bmp|JPEG|*.jpg|GIF|*.gif");
  // The settings window compresses the picture as it will be written.
  FormJPG.BuildWith([this] { return new TFormJPG([this] { return Picture(); }, this); });

  EnableCommand(Save1, [this] { Save1Click(Save1); });
  EnableCommand(ToolButton4, [this] { Save1Click(ToolButton4); });
  EnableCommand(Saveas1, [this] { SaveAs1Click(Saveas1); });
  EnableCommand(N69, [this] { SaveAs1Click(N69); });
  EnableCommand(BMP1, [this] { BMP1Click(BMP1); });
  EnableCommand(JPEG2, [this] { JPEG1Click(JPEG2); });
  EnableCommand(JPEG1, [this] { JPEG1Click(JPEG1); });
  EnableCommand(SGif, [this] { SGifClick(SGif); });
  EnableCommand(GIF1, [this] { GIF1Click(GIF1); });
  EnableCommand(Next, [this] { NextClick(Next); });
  EnableCommand(N43, [this] { N43Click(N43); });
  EnableCommand(Print1, [this] { Print1Click(Print1); });
  EnableCommand(N20, [this] { N20Click(N20); });
}
