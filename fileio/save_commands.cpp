// Saving the picture as BMP, JPEG or GIF, and exporting it through the
// picture dialog. Every writer goes through the safe writer, so a save that
// fails leaves the file that was there as it was and says why.
#include <QApplication>
#include <QFileInfo>

#include "app/FormMain.h"
#include "fileio/TFormJPG.h"
#include "fileio/WithoutGridMarks.h"
#include "fileio/engine/Compression.h"
#include "fileio/osdialog.h"
#include "formats/Jpeg.h"
#include "formats/bmp/BmpFile.h"
#include "gif/GifPicture.h"
#include "platform/Captions.h"
#include "platform/Dialogs.h"

namespace {

// One-based positions in the filter text that SetUpSaving gives SaveDialog1, so the two must keep
// the same order.
enum SaveFilter { kBmpFilter = 1, kJpegFilter = 2, kGifFilter = 3 };

// The wait cursor while a big picture is compressed and written.
struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  // Qt keeps override cursors on a stack; a copy would restore once too often.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

bool IsCompressedName(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") || suffix == QLatin1String("gif");
}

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
  // BMP data never goes into a file named as a JPEG or a GIF: it goes beside it.
  return IsCompressedName(pictureFileName) ? fileio::WithExtension(pictureFileName, QStringLiteral("bmp"))
                                           : pictureFileName;
}

void TFormMain::WritePictureFile(const QString& path) {
  {
    WithoutGridMarks clean(*this);
    WriteBmpFile(Picture(), path.toStdString());
  }
  // Reached only when the write did not throw, so a failed save leaves the picture marked as
  // changed.
  pictureUnchanged = true;
}

void TFormMain::BMP1Click(QObject* sender) {
  // 0 is none of the SaveFilter values; if the dialog leaves it so, SaveAs1Click takes its default
  // branch and writes BMP.
  SaveDialog1->FilterIndex = 0;
  SaveDialog1->FileName.clear();
  SaveAs1Click(sender);
}

void TFormMain::JPEG1Click(QObject* sender) {
  SaveDialog1->FilterIndex = kJpegFilter;
  SaveDialog1->FileName.clear();
  FormJPG->SetFileType(TFormJPG::kJpeg);
  const int result = ShowModal(FormJPG);
  // Stopped whether the window was confirmed or cancelled, and before any saving starts.
  FormJPG->StopPreview();
  if (result == mrOk) SaveAs1Click(sender);
}

void TFormMain::SGifClick(QObject* sender) {
  SaveDialog1->FilterIndex = kGifFilter;
  SaveDialog1->FileName.clear();
  FormJPG->SetFileType(TFormJPG::kGif);
  const int result = ShowModal(FormJPG);
  FormJPG->StopPreview();
  if (result == mrOk) SaveAs1Click(sender);
}

// Shows no settings window, yet SaveAs1Click still applies the GIF options FormJPG holds.
void TFormMain::GIF1Click(QObject* sender) {
  SaveDialog1->FilterIndex = kGifFilter;
  SaveDialog1->FileName.clear();
  SaveAs1Click(sender);
}

void TFormMain::SaveAs1Click(QObject* sender) {
  if (sender == N69) {
    ExportPicture();
    return;
  }
  if (!SaveDialog1->Execute(this)) return;
  const QString name = SaveDialog1->FileName;
  if (QFileInfo::exists(name)) {
    const int answer = MessageDlg(QStringLiteral("Вы хотите записать поверх существующего файла ?"),
                                  kMessageCaption, MsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel, this);
    if (answer == mrCancel) return;
    if (answer == mrNo) {
      // "No" asks for another name by starting over with the same sender; "Cancel" leaves the
      // document's name as it was.
      SaveAs1Click(sender);
      return;
    }
  }
  pictureFileName = name;
  setWindowTitle(WindowCaptionFor(pictureFileName));
  // Set after the questions, so they keep the normal cursor, and undone on every way out,
  // exceptions included.
  WaitCursor wait;
  switch (SaveDialog1->FilterIndex) {
    case kGifFilter: {
      fileio::ApplyGifOptions(FormJPG->ChosenGifOptions());
      WithoutGridMarks clean(*this);
      TGifPicture gif;
      gif.Assign(Picture());
      gif.SaveToFile(fileio::WithExtension(pictureFileName, QStringLiteral("gif")).toStdString());
      break;
    }
    case kJpegFilter: {
      // The JPEG1 command writes at kJpegMaxQuality; other senders, JPEG2 among them, use the
      // quality FormJPG holds.
      const int quality = sender == JPEG1 ? formats::kJpegMaxQuality : FormJPG->ChosenQuality();
      WithoutGridMarks clean(*this);
      formats::WriteJpegFile(Picture(), fileio::WithExtension(pictureFileName, QStringLiteral("jpg")).toStdString(),
                             quality);
      break;
    }
    // This branch also sets pictureUnchanged, through WritePictureFile; the GIF and JPEG branches
    // here do not.
    default: WritePictureFile(pictureFileName); break;
  }
}

void TFormMain::ExportPicture() {
  // The empty folder and filter select the section's last folder and every writable format.
  const OSDialogHandle dialog = OSDialogCreate(false, QStringLiteral("SDITEST"), QString(), 0, 0, 0, QString(), this);
  // Frees the handle even when OSDialogRun throws because the file cannot be written.
  struct Release {
    OSDialogHandle d;
    ~Release() { OSDialogRelease(d); }
  } release{dialog};
  WithoutGridMarks clean(*this);
  // The result is not needed: an export, confirmed or cancelled, changes neither pictureFileName
  // nor pictureUnchanged here.
  OSDialogRun(dialog, &Picture());
}
