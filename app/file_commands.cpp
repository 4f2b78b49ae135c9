// Saving pictures as BMP files.
#include <QFileInfo>

#include "app/FormMain.h"
#include "formats/bmp/BmpFile.h"
#include "platform/Captions.h"
#include "platform/Dialogs.h"

// An unchanged picture is refused with a beep, except from the two senders named here.
// AskToSaveBeforeClose passes the form itself, but only for a changed picture.
void TFormMain::Save1Click(QObject* sender) {
  if (sender != ToolButton4 && sender != Saveas1 && pictureUnchanged) {
    Beep();
    return;
  }
  if (pictureFileName.isEmpty()) {
    SaveAs1Click(sender);
    return;
  }
  WritePictureFile();
}

// The grid marks are taken off the picture while it is written, so they never reach the file.
void TFormMain::WritePictureFile() {
  // This call is a toggle, so each way out needs exactly one matching second call; the catch block
  // makes it before passing the error on. A failed write also skips the setting of
  // pictureUnchanged, by which the closing code knows the picture is still unsaved.
  ToggleGridMarks();
  try {
    WriteBmpFile(Picture(), pictureFileName.toStdString());
  } catch (...) {
    ToggleGridMarks();
    throw;
  }
  ToggleGridMarks();
  pictureUnchanged = true;
}

void TFormMain::BMP1Click(QObject* sender) {
  SaveDialog1->FilterIndex = 0;
  SaveDialog1->FileName.clear();
  SaveAs1Click(sender);
}

void TFormMain::SaveAs1Click(QObject* sender) {
  if (!SaveDialog1->Execute(this)) return;
  const QString name = SaveDialog1->FileName;
  if (QFileInfo::exists(name)) {
    const int answer = MessageDlg(QStringLiteral("Вы хотите записать поверх существующего файла ?"),
                                  kMessageCaption, MsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel,
                                  this);
    if (answer == mrCancel) return;
    if (answer == mrNo) {
      // "No" asks for another name by starting over, and the return keeps the refused name from
      // being written afterwards.
      SaveAs1Click(sender);
      return;
    }
  }
  pictureFileName = name;
  setWindowTitle(WindowCaptionFor(pictureFileName));
  WritePictureFile();
}
