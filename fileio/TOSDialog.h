#pragma once
#include <QString>

#include "fileio/osdialog.h"
#include "picture/Bitmap.h"

class QWidget;

// The picture dialog as a component of the main window: set the
// properties, Execute, then read FileName and Bitmap.
class TOSDialog {
 public:
  TOSDialog() = default;
  ~TOSDialog();
  TOSDialog(const TOSDialog&) = delete;
  TOSDialog& operator=(const TOSDialog&) = delete;

  bool IsOpenDialog = true;
  bool Multiselect = false;
  int FilterIndex = 0;  // kept for the callers; the dialog does not use it
  ::Bitmap Bitmap;      // the chosen picture (open), the picture to write (save)
  QWidget* Parent = nullptr;
  QString SectionName = QStringLiteral("OSDialog");
  QString FileName;
  QString Filter;
  QString InitialDir;

  OSDialogHandle dialogHandle = nullptr;

  // True when the user confirmed; FileName and (for an open dialog) Bitmap
  // then hold the chosen file and its picture.
  bool Execute();
  void Clear();
};
