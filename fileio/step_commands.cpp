// Paging through the pictures of the current folder with Ins, and the
// open dialog in the picture catalog (catalogFolder).
#include <QDir>
#include <QFileInfo>

#include "app/FormMain.h"
#include "platform/Captions.h"
#include "platform/Dialogs.h"

namespace {

// The kinds stepping stops at; the others opening knows are stepped over.
bool IsSteppingKind(const QString& name) {
  const QString suffix = QFileInfo(name).suffix().toLower();
  return suffix == QLatin1String("bmp") || suffix == QLatin1String("jpg") || suffix == QLatin1String("wmf") ||
         suffix == QLatin1String("ico");
}

}  // namespace

void TFormMain::NextClick(QObject*) {
  // One pass at most: the end of the folder stops the search with the message.
  for (;;) {
    if (!folderCursor.Advance()) {
      MessageDlg(QStringLiteral("Просмотр текущего каталога завершён!"), kMessageCaptionLong,
                 MsgDlgType::mtInformation, mbOK, this);
      folderCursor.Restart(QDir::currentPath());
      break;
    }
    if (IsSteppingKind(folderCursor.Name())) break;
  }
  if (folderCursor.Valid() && IsSteppingKind(folderCursor.Name())) Open1Click(Next);
}

void TFormMain::N43Click(QObject*) {
  OpenDialog1->FileName = catalogFolder + QStringLiteral("/Only");
  Open1Click(N43);
}
