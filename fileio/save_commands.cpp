// Saving the picture as BMP, JPEG or GIF, and exporting it through the
// picture dialog. Every writer goes through the safe writer, so a save that
// fails leaves the file that was there as it was and says why.
#include <QApplication>
#include <QFileInfo>

#include "app/FormMain.h"
#include "fileio/TFormJPG.h"
#include "fileio/engine/FileExtension.h"
#include "fileio/engine/FileMessages.h"
#include "fileio/engine/OpenPicture.h"
#include "fileio/engine/SavePicture.h"
#include "fileio/osdialog.h"
#include "formats/Jpeg.h"
#include "formats/bmp/BmpFile.h"
#include "platform/Captions.h"
#include "platform/Dialogs.h"

namespace {

enum SaveFilter { kJpegFilter = 2, kGifFilter = 3 };

// The wait cursor while a big picture is compressed and written.
struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  // Qt keeps override cursors on a stack; a copy would restore once too often.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

// An unchanged picture just beeps, unless the sender is ToolButton4 or Saveas1. The sender is
// passed on because SaveAs1Click also branches on it.
void TFormMain::Save1Click(QObject* sender) {
  if (sender != ToolButton4 && sender != Saveas1 && pictureUnchanged) {
    Beep();
    return;
  }
  if (pictureFileName.isEmpty()) {
    SaveAs1Click(sender);
    return;
  }
  WritePictureFile(BmpSaveName());
}

QString TFormMain::BmpSaveName() const {
  // BMP data never goes into a file named as a picture of another kind: it goes beside it.
  const fileio::OpenKind kind = fileio::KindOfPath(pictureFileName);
  return kind == fileio::OpenKind::bmp || kind == fileio::OpenKind::unknown
             ? pictureFileName
             : fileio::WithExtension(pictureFileName, QStringLiteral("bmp"));
}

void TFormMain::WritePictureFile(const QString& path) {
  {
    fileio::WritingFile(path, [&] { WriteBmpFile(Picture(), path.toStdString()); });
  }
  pictureUnchanged = true;
}

void TFormMain::BMP1Click(QObject* sender) {
  // 0 is none of the SaveFilter values; if the dialog leaves it so, SaveAs1Click takes its default
  // branch and writes BMP.
  SaveDialog1->FilterIndex = 0;
  SaveDialog1->FileName.clear();
  SaveAs1Click(sender);
}

int TFormMain::EditSaveSettings(int fileType) {
  FormJPG->SetFileType(TFormJPG::FileType(fileType));
  const int result = ShowModal(FormJPG);
  FormJPG->StopPreview();
  saveSettings = FormJPG->Settings();  // the controls keep what was chosen, also when cancelled
  return result;
}

void TFormMain::JPEG1Click(QObject* sender) {
  SaveDialog1->FilterIndex = kJpegFilter;
  SaveDialog1->FileName.clear();
  if (EditSaveSettings(TFormJPG::kJpeg) == mrOk) SaveAs1Click(sender);
}

void TFormMain::SGifClick(QObject* sender) {
  SaveDialog1->FilterIndex = kGifFilter;
  SaveDialog1->FileName.clear();
  if (EditSaveSettings(TFormJPG::kGif) == mrOk) SaveAs1Click(sender);
}

// Shows no settings window, yet SaveAs1Click still applies the GIF options FormJPG holds.
void TFormMain::GIF1Click(QObject* sender) {
  SaveDialog1->FilterIndex = kGifFilter;
  SaveDialog1->FileName.clear();
  SaveAs1Click(sender);
}

std::optional<fileio::SaveTarget> TFormMain::AskSaveTarget(TSaveDialog& dialog) {
  for (;;) {
    if (!dialog.Execute(this)) return std::nullopt;
    const fileio::SaveTarget target = fileio::SaveTargetFor(dialog.FileName, dialog.ExtensionAdded,
                                                            fileio::SaveFormatOfFilter(dialog.FilterIndex));
    if (!QFileInfo::exists(target.path)) return target;
    const int answer = MessageDlg(QStringLiteral("Вы хотите записать поверх существующего файла ?"), kMessageCaption,
                                  MsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel, this);
    if (answer == mrYes) return target;
    if (answer == mrCancel) return std::nullopt;
    // No: another name, in a fresh dialog.
  }
}

void TFormMain::SaveAs1Click(QObject* sender) {
  if (sender == N69) {
    ExportPicture();
    return;
  }
  const std::optional<fileio::SaveTarget> target = AskSaveTarget(*SaveDialog1);
  if (!target) return;
  fileio::SaveSettings settings = saveSettings;
  if (sender == JPEG1) settings.jpegQuality = formats::kJpegMaxQuality;
  {
    WaitCursor wait;
    fileio::WritingFile(target->path, [&] { fileio::WritePicture(Picture(), *target, settings); });
  }
  // The document takes the new name only once the file is written: after a
  // failure the title still names the file that holds the picture.
  pictureFileName = target->path;
  setWindowTitle(WindowCaptionFor(pictureFileName));
  // Only BMP holds the picture as it is: after any other format the changes still count as unsaved.
  if (target->format == fileio::SaveFormat::bmp) pictureUnchanged = true;
}

void TFormMain::ExportPicture() {
  const OSDialogHandle dialog = OSDialogCreate(false, QStringLiteral("SDITEST"), QString(), 0, 0, 0, QString(), this);
  struct Release {
    OSDialogHandle d;
    ~Release() { OSDialogRelease(d); }
  } release{dialog};
  OSDialogRun(dialog, &Picture());
}
