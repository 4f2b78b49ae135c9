// Opening a picture file as the document, and importing one through the
// picture dialog. Every other format than BMP is decoded and drawn into the
// picture, which keeps its pixel format, and the document's name becomes
// the file's .bmp counterpart. A file is decoded completely before anything
// of the document changes, so a file that cannot be read leaves the picture,
// its name and its history as they were.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <utility>

#include "app/FormMain.h"
#include "fileio/TFormIco.h"
#include "fileio/TFormWMF.h"
#include "fileio/TOSDialog.h"
#include "fileio/engine/FileExtension.h"
#include "fileio/engine/FileMessages.h"
#include "fileio/engine/OpenPicture.h"
#include "fileio/engine/PictureReadAhead.h"
#include "formats/ProgramIcons.h"
#include "formats/bmp/BmpFile.h"
#include "formats/files/Messages.h"
#include "platform/Captions.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/ImageControl.h"
#include "platform/StartupTrace.h"

using fileio::OpenKind;

namespace {

// The wait cursor while a big picture is decoded.
struct WaitCursor {
  // Qt stacks override cursors, so each set needs its own restore; tying the pair to a scope gives
  // the cursor back also when a decoder throws.
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// The sender picks the source: N68 imports through OSDialog1, Next takes the folder cursor's file,
// the form itself reopens pictureFileName, and other senders get OpenDialog1. The flag is taken
// down first and put back just before OpenPictureFile, so a cancelled dialog leaves no old answer
// for a later opening.
void TFormMain::Open1Click(QObject* sender) {
  // Set by an opening that runs the dialog again: its question was answered.
  const bool answered = std::exchange(saveQuestionAnswered, false);
  if (sender == N68) {
    OSDialog1->IsOpenDialog = true;
    if (!OSDialog1->Execute()) return;
    if (!AskToSaveBeforeOpening()) return;
    // The dialog hands over a bitmap, so OpenPictureFile is not needed. CompleteOpening comes
    // after, because it fits the controls to the picture now set.
    Image->SetPicture(OSDialog1->Bitmap);
    CompleteOpening(sender, fileio::WithExtension(OSDialog1->FileName, QStringLiteral("bmp")));
    return;
  }
  QString candidate;
  if (sender == Next) {
    candidate = QDir::current().filePath(folderCursor.Name());
  } else if (sender == this) {
    candidate = pictureFileName;
  } else {
    if (!OpenDialog1->Execute(this)) return;
    candidate = OpenDialog1->FileName;
  }
  saveQuestionAnswered = answered;
  OpenPictureFile(QFileInfo(candidate).absoluteFilePath(), sender);
}

// Returns true when the current picture may be replaced. The exchange stands first in the test, so
// a stored answer is used up even if the picture is unchanged.
bool TFormMain::AskToSaveBeforeOpening() {
  if (std::exchange(saveQuestionAnswered, false) || pictureUnchanged) return true;
  const int answer = MessageDlg(QStringLiteral("Сохранить изменения в рисунке перед открытием другого ?"),
                                kMessageCaption, MsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel, this);
  if (answer == mrCancel) return false;
  if (answer == mrYes) Save1Click(this);
  // A save that did not happen (its dialog cancelled) keeps the picture.
  return pictureUnchanged || answer == mrNo;
}

bool TFormMain::OpenPictureFile(const QString& path, QObject* sender) {
  // Clears the answer on every way out, including the early returns and throws that leave before
  // AskToSaveBeforeOpening could use it up.
  struct ForgetAnswer {
    bool& flag;
    ~ForgetAnswer() { flag = false; }
  } forget{saveQuestionAnswered};

  const OpenKind kind = fileio::KindOfPath(path);
  if (kind == OpenKind::unknown) {
    MessageDlg(QStringLiteral("Данный файл не может быть открыт: \n") + path, kMessageCaption, MsgDlgType::mtError,
               mbOK, this);
    return false;
  }
  if (QFileInfo(path).isDir())
    throw std::runtime_error(formats::Tr("{1}: it is a folder, not a file", {path.toStdString()}));
  // Asked after the kind and folder checks, so a path refused by them costs the user no question.
  if (!AskToSaveBeforeOpening()) return false;

  const std::string file = path.toStdString();
  const PixelFormat format = Picture().Format();
  QString newName = fileio::WithExtension(path, QStringLiteral("bmp"));
  Bitmap decoded;
  std::optional<Bitmap> readAhead;
  // The read-ahead serves one opening: the exchange empties the pointer whatever the kind is. If
  // Take yields nothing, the cases below read the file themselves.
  if (commandLineReadAhead) {
    WaitCursor wait;
    readAhead = std::exchange(commandLineReadAhead, nullptr)->Take(file);
  }
  switch (kind) {
    case OpenKind::bmp: {
      WaitCursor wait;
      // A BMP skips InPictureFormat, so it keeps the pixel format it was decoded with.
      decoded = readAhead ? *std::move(readAhead) : fileio::ReadingFile(path, [&] { return ReadBmpFile(file); });
      newName = path;
      break;
    }
    case OpenKind::gif:
    case OpenKind::jpeg:
    case OpenKind::pluginPicture: {
      WaitCursor wait;
      decoded = fileio::InPictureFormat(
          readAhead ? *std::move(readAhead)
                    : fileio::ReadingFile(path, [&] { return fileio::ReadPictureFile(kind, file); }),
          format);
      break;
    }
    case OpenKind::metafile: {
      dialogSourceFile = path;
      fileio::ReadingFile(path, [&] { FormWMF->FormShow(dialogSourceFile); });
      ShowModal(FormWMF);
      // The form is closed before its metafile is drawn, so FormClose must leave the metafile and
      // its measures usable. The wait cursor starts only once the modal window is done.
      FormWMF->FormClose();
      WaitCursor wait;
      decoded = fileio::InPictureFormat(fileio::ReadingFile(path,
                                                            [&] {
                                                              return fileio::MetafilePictureOf(
                                                                  FormWMF->metafile,
                                                                  FormWMF->metafileWidth / kMetafileSupersampling,
                                                                  FormWMF->metafileHeight / kMetafileSupersampling);
                                                            }),
                                        format);
      break;
    }
    case OpenKind::iconFile: {
      dialogSourceFile = path;
      // One copy of the brush serves both the window and the final picture, so the icon is drawn
      // on the same fill in both.
      const Brush fill = Shape6->GetBrush();
      fileio::ReadingFile(path, [&] { FormIco->FormShow(dialogSourceFile, fill); });
      ShowModal(FormIco);
      const int m = FormIco->chosenSize;
      decoded = fileio::InPictureFormat(
          fileio::ReadingFile(path, [&] { return fileio::IconPictureOf(formats::ReadIconFile(file), m, fill); }),
          format);
      break;
    }
    case OpenKind::programIcons: {
      iconSourceFile = path;
      const int count = fileio::ReadingFile(path, [&] { return formats::CountIcons(file); });
      if (count == 0) {
        MessageDlg(QStringLiteral("Файл '") + path + QStringLiteral("' не содержит иконок. \nВыберите другой файл."),
                   kMessageCaption, MsgDlgType::mtInformation, mbOK, this);
        OpenDialog1->FileName.clear();
        // AskToSaveBeforeOpening has already used up the answer above. Without setting it again, a
        // user who chose not to save would be asked a second time for the next file. The nested
        // call completes its own opening, so this one just ends.
        saveQuestionAnswered = true;
        Open1Click(ToolButton2);
        return false;
      }
      // Several icons: the user picks one in the chooser, perhaps of another
      // file. Closed without a choice, the document stays as it was.
      int index = 0;
      // A single icon is taken as index 0 without the chooser; a negative index means the chooser
      // gave no choice.
      if (count > 1) index = ChooseIcon(iconSourceFile);
      if (index < 0) return false;
      const QString source = QFileInfo(iconSourceFile).absoluteFilePath();
      const formats::Icon icon =
          fileio::ReadingFile(source, [&] { return formats::ExtractIcon(source.toStdString(), index); });
      decoded = fileio::InPictureFormat(fileio::ProgramIconPictureOf(icon), format);
      break;
    }
    case OpenKind::unknown: return false;
  }
  StartupPhase("picture decoded");
  Image->SetPicture(decoded);
  // Keeps the path of the JPEG itself, because the document's name is about to become the .bmp
  // one.
  if (kind == OpenKind::jpeg) jpegSourceName = path;
  CompleteOpening(sender, newName);
  StartupPhase("picture opened");
  return true;
}

void TFormMain::CompleteOpening(QObject* sender, const QString& newFileName) {
  pictureFileName = newFileName;
  setWindowTitle(WindowCaptionFor(pictureFileName));
  // Restarting while stepping would lose the cursor's place in the folder, so Next leaves it
  // alone; any other opening begins the stepping anew.
  if (sender != Next) folderCursor.Restart(QDir::currentPath());
  ScrollBox1->horizontalScrollBar()->setValue(0);
  ScrollBox1->verticalScrollBar()->setValue(0);
  FitPictureControl();
  RealClick();
  SyncFormatMarks();
  PlaceEdgeHandles();
  HideFloatingSelection();
  // Set after all the other steps, so a newly opened picture counts as unchanged whatever they did
  // to the flag, even if its .bmp has not been written yet.
  pictureUnchanged = true;
}
