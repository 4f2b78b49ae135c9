#pragma once
// What opening and inserting keep in the main window: the dialogs, the
// folder being stepped through and the files the small windows show.
// TFormMain inherits both; their handlers are declared in
// fileio/FileIOMembers.inc.
#include <QString>

#include "fileio/engine/FolderCursor.h"
#include "platform/LazyDialog.h"

class TFormIco;
class TFormWMF;
class TOSDialog;
class TOpenDialog;
namespace fileio { class PictureReadAhead; }

struct OpeningState {
  // Every way a picture enters the document goes through Open1Click; the
  // sender tells where the name comes from: N68 the picture dialog
  // (OSDialog1), Next the entry of folderCursor, the window itself
  // pictureFileName (the command line, a dropped file), anything else the
  // open dialog OpenDialog1.
  TOpenDialog* OpenDialog1 = nullptr;  // "Открыть файл"
  TOSDialog* OSDialog1 = nullptr;      // the picture dialog of "Импорт..."
  LazyDialog<TFormIco> FormIco;        // "Иконка": the size an .ico opens at
  LazyDialog<TFormWMF> FormWMF;        // "Изменение размера WMF"
  fileio::FolderCursor folderCursor;   // plain files of the current folder, restarted by every open but Next's
  QString dialogSourceFile;            // the file TFormIco and TFormWMF show
  QString jpegSourceName;              // the last JPEG opened, before its name became .bmp
  QString iconSourceFile;              // the program file whose icons are counted and taken
  bool saveQuestionAnswered = false;   // the question was answered in this opening already
  // The command line's picture, decoded while the window was built; the
  // first opening takes it (main owns it).
  fileio::PictureReadAhead* commandLineReadAhead = nullptr;
};

struct InsertingState {
  // The file's picture becomes the floating selection, held as what it is
  // (objectSource with objectIcon, objectMetafile or objectGif); the
  // selection's insertion draws it and records the step.
  TOpenDialog* OpenDialog2 = nullptr;  // "Вставить иконку", opened in iconsFolder
};
