// The icon chooser: created once, on its first use; opening and
// inserting a program file with several icons ask it which one.
#include <QFileInfo>

#include "app/FormMain.h"
#include "iconbrowser/TFormShell.h"
#include "platform/Dialogs.h"

void TFormMain::SetUpIconBrowser() {
  FormShell.BuildWith([this] { return new TFormShell(iconSourceFile, this); });
}

int TFormMain::ChooseIcon(const QString& file) {
  iconSourceFile = file;
  FormShell->SetFolder(QFileInfo(file).absolutePath());
  FormShell->setWindowTitle(file + QStringLiteral(". Выберите значок для вставки"));
  FormShell->FormShow();
  ShowModal(FormShell);
  return FormShell->ChosenIcon();
}
