// Inserting a picture file as the floating selection instead of replacing
// the document: an icon, a metafile and a GIF are held as what they are and
// the selection's insertion draws them so; every other file is a bitmap.
// The file is read completely before the selection changes, so a file that
// cannot be read leaves the selection and the picture as they were. No step
// is recorded here: the insertion records it.
#include <QFileInfo>
#include <memory>

#include "app/FormMain.h"
#include "fileio/TFormIco.h"
#include "fileio/TFormWMF.h"
#include "fileio/engine/FileMessages.h"
#include "fileio/engine/InsertObject.h"
#include "fileio/engine/OpenPicture.h"
#include "formats/GifRead.h"
#include "formats/ProgramIcons.h"
#include "objects/SelectionFrame.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/ImageControl.h"

using fileio::InsertedObject;
using fileio::ObjectSource;

void TFormMain::SetUpInserting() {
  OpenDialog2 = new TOpenDialog(false);
  OpenDialog2->Title = QStringLiteral("Вставить иконку");
  OpenDialog2->Filter = QStringLiteral("Иконки (ICO)|*.ico;");
  OpenDialog2->DefaultExt = QStringLiteral("ico");

  EnableCommand(N34, [this] { N34Click(); });
  EnableCommand(N5, [this] { N34Click(); });
  EnableCommand(N93, [this] { N35Click(); });
}

void TFormMain::N34Click() {
  for (;;) {
    if (!OpenDialog1->Execute(this)) return;
    const QString path = QFileInfo(OpenDialog1->FileName).absoluteFilePath();
    const std::string file = path.toStdString();
    const QString extension = QFileInfo(path).suffix().toLower();
    InsertedObject object;
    if (extension == QLatin1String("gif")) {
      object = fileio::ReadingFile(path, [&] { return fileio::GifObject(formats::ReadGifFile(file)); });
    } else if (fileio::KindOfPath(path) == fileio::OpenKind::programIcons) {
      iconSourceFile = path;
      const int count = fileio::ReadingFile(path, [&] { return formats::CountIcons(file); });
      if (count == 0) {
        MessageDlg(QStringLiteral(" Файл не содержит значков "), QString(), MsgDlgType::mtInformation, mbOK, this);
        OpenDialog1->FileName.clear();
        continue;  // the dialog again
      }
      // Several icons: the chooser may also switch to another file.
      const int index = count > 1 ? ChooseIcon(iconSourceFile) : 0;
      if (index < 0) return;
      const QString source = QFileInfo(iconSourceFile).absoluteFilePath();
      object = fileio::ReadingFile(
          source, [&] { return fileio::ProgramIconObject(formats::ExtractIcon(source.toStdString(), index)); });
    } else if (extension == QLatin1String("ico")) {
      dialogSourceFile = path;
      fileio::ReadingFile(path, [&] { FormIco->FormShow(dialogSourceFile, Shape6->GetBrush()); });
      ShowModal(FormIco);
      object = fileio::ReadingFile(
          path, [&] { return fileio::IconObject(formats::ReadIconFile(file), FormIco->chosenSize); });
    } else if (extension == QLatin1String("wmf") || extension == QLatin1String("emf")) {
      dialogSourceFile = path;
      fileio::ReadingFile(path, [&] { FormWMF->FormShow(dialogSourceFile); });
      ShowModal(FormWMF);
      FormWMF->FormClose();
      object = fileio::ReadingFile(path, [&] {
        return fileio::MetafileObject(FormWMF->metafile, FormWMF->metafileWidth / kMetafileSupersampling,
                                      FormWMF->metafileHeight / kMetafileSupersampling);
      });
    } else {
      object = fileio::ReadingFile(path, [&] { return fileio::BitmapObject(path); });
    }
    ShowInsertedObject(object, QPoint(1, 1));
    return;
  }
}

void TFormMain::N35Click() {
  OpenDialog2->InitialDir = iconsFolder;
  if (!OpenDialog2->Execute(this)) return;
  dialogSourceFile = QFileInfo(OpenDialog2->FileName).absoluteFilePath();
  fileio::ReadingFile(dialogSourceFile, [&] { FormIco->FormShow(dialogSourceFile, Shape6->GetBrush()); });
  ShowModal(FormIco);
  ShowInsertedObject(fileio::ReadingFile(dialogSourceFile,
                                         [&] {
                                           return fileio::IconObject(
                                               formats::ReadIconFile(dialogSourceFile.toStdString()),
                                               FormIco->chosenSize);
                                         }),
                     QPoint(0, 0));
}

void TFormMain::ShowInsertedObject(const InsertedObject& object, QPoint viewPoint) {
  // Image1 shows the object as the insertion will lay it over the picture:
  // what it leaves of the picture shows through while it is moved.
  fileio::ObjectOverlay shown = fileio::OverlayOf(object);
  ShowFloatingSelection(shown.overWhite, viewPoint);
  Image1->SetCoverage(std::move(shown.coverage));
  objectIcon.reset();
  objectMetafile.reset();
  objectGif.reset();
  switch (object.source) {
    case ObjectSource::bitmap: objectSource = SelectionSource::bitmap; break;
    case ObjectSource::icon:
      objectSource = SelectionSource::icon;
      objectIcon = std::make_shared<formats::Icon>(object.icon);
      break;
    case ObjectSource::metafile:
      objectSource = SelectionSource::metafile;
      objectMetafile = std::make_shared<Metafile>(object.metafile);
      break;
    case ObjectSource::gif:
      objectSource = SelectionSource::gif;
      objectGif = std::make_shared<formats::GifPicture>(object.gif);
      break;
  }
  // Shown at the zoom: each side of the natural size scaled and truncated.
  const QSize onScreen = fileio::ShownAtZoom(object.width, object.height, zoomFactor);
  Image1->resize(onScreen);
  Shape3->setGeometry(viewPoint.x() - 1, viewPoint.y() - 1, onScreen.width() + 2, onScreen.height() + 2);
}
