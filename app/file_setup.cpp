// The save commands' dialog and connections: save, save as, the save
// button and its drop-down.
#include "app/FormMain.h"
#include "platform/Dialogs.h"

void TFormMain::SetUpFile() {
  SaveDialog1 = new TSaveDialog;
  SaveDialog1->DefaultExt = QStringLiteral("bmp");
  SaveDialog1->Filter = QStringLiteral("BMP|*.bmp");

  EnableCommand(Save1, [this] { Save1Click(Save1); });
  EnableCommand(ToolButton4, [this] { Save1Click(ToolButton4); });
  EnableCommand(Saveas1, [this] { SaveAs1Click(Saveas1); });
  EnableCommand(BMP1, [this] { BMP1Click(BMP1); });
}
