// File input: the open dialog, the picture dialog of the import, the icon
// size and metafile size windows, and the open and import commands. The
// insert commands are set up by SetUpInserting (insert_commands.cpp).
#include "app/FormMain.h"
#include "fileio/TFormIco.h"
#include "fileio/TFormWMF.h"
#include "fileio/TOSDialog.h"
#include "platform/Dialogs.h"

void TFormMain::SetUpFileIO() {
  OpenDialog1 = new TOpenDialog(false);
  OpenDialog1->Title = QStringLiteral("Открыть файл");
  OpenDialog1->DefaultExt = QStringLiteral("bmp");
  OpenDialog1->Filter = QStringLiteral(
      "Графические файлы|*.jpg;*.jpeg;*.bmp;*.ico;*.wmf;*.emf;*.gif|JPEG|*.jpg|BMP|*.bmp|Иконки "
      "(ICO)|*.ico;*.cur|Метафайлы (WMF,EMF)|*.wmf;*.emf|Файлы со "
      "значками(EXE,DLL,CPL,SCR,CUR,ANI)|*.exe;*.dll;*.scr;*.cpl;*.cur;*.ani|Все|*.*");
  OSDialog1 = new TOSDialog;
  FormIco.BuildWith([this] { return new TFormIco(this); });
  FormWMF.BuildWith([this] { return new TFormWMF(this); });

  EnableCommand(Open1, [this] { Open1Click(Open1); });
  EnableCommand(ToolButton2, [this] { Open1Click(ToolButton2); });
  EnableCommand(N68, [this] { Open1Click(N68); });
}
