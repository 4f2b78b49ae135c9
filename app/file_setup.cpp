// The file commands' dialogs and connections: open, save, save as, the
// save button and its drop-down.
#include "app/FormMain.h"
#include "platform/Dialogs.h"

void TFormMain::SetUpFile() {
  OpenDialog1 = new TOpenDialog(false);
  OpenDialog1->Title = QStringLiteral("Открыть файл");
  OpenDialog1->DefaultExt = QStringLiteral("bmp");
  OpenDialog1->Filter = QStringLiteral("BMP|*.bmp|Все|*.*");
  SaveDialog1 = new TSaveDialog;
  SaveDialog1->DefaultExt = QStringLiteral("bmp");
  SaveDialog1->Filter = QStringLiteral("BMP|*.bmp");

  EnableCommand(Open1, [this] { Open1Click(Open1); });
  EnableCommand(ToolButton2, [this] { Open1Click(ToolButton2); });
  EnableCommand(Save1, [this] { Save1Click(Save1); });
  EnableCommand(ToolButton4, [this] { Save1Click(ToolButton4); });
  EnableCommand(Saveas1, [this] { SaveAs1Click(Saveas1); });
  EnableCommand(BMP1, [this] { BMP1Click(BMP1); });
}
