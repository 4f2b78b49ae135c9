/*
 * Drives one dialog handle at a time: each run drops the old handle and name, builds a handle from
 * the properties and keeps it until the next Clear or destruction. A cancelled open run leaves
 * Bitmap as it was.
 */
#include "fileio/TOSDialog.h"

TOSDialog::~TOSDialog() { Clear(); }

void TOSDialog::Clear() {
  FileName.clear();
  if (dialogHandle) {
    // The handle is nulled after release because Execute and the destructor both call Clear again.
    OSDialogRelease(dialogHandle);
    dialogHandle = nullptr;
  }
}

bool TOSDialog::Execute() {
  Clear();
  dialogHandle = OSDialogCreate(IsOpenDialog, SectionName, InitialDir, 0, 0, Multiselect ? kOSDialogMultiselect : 0,
                                Filter, Parent);
  if (OSDialogRun(dialogHandle, IsOpenDialog ? nullptr : &Bitmap) != 0) return false;
  char buffer[1024];
  const int size = sizeof buffer;
  OSDialogFileName(dialogHandle, buffer, &size);
  FileName = QString::fromUtf8(buffer);
  int count = 0;
  OSDialogCount(dialogHandle, &count);
  if (!IsOpenDialog) return true;
  std::unique_ptr<::Bitmap> chosen;
  if (!Multiselect) {
    OSDialogBitmap(dialogHandle, &chosen);
  } else {
    int step = 0;
    char first[2];
    const int firstSize = sizeof first;
    int walked = 0;
    while (OSDialogNextFile(dialogHandle, &step, first, &firstSize) == 0) ++walked;
    if (walked == 1) {
      OSDialogCount(dialogHandle, &count);
      OSDialogFileBitmap(dialogHandle, &count, &chosen);
    }
  }
  // An open run that yields no picture, such as a multiselect of several files, still returns true
  // with a default Bitmap.
  Bitmap = chosen ? std::move(*chosen) : ::Bitmap();
  return true;
}
