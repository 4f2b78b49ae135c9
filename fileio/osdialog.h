#pragma once
// The picture dialog library: an open or save dialog for pictures with a
// preview, in every format the toolkit's image plugins read and write. Eight
// calls, used as the editor's import, export and texture commands use them:
//   OSDialogCreate -> OSDialogRun -> OSDialogFileName / OSDialogCount
//   -> OSDialogBitmap (or OSDialogNextFile + OSDialogFileBitmap) -> OSDialogRelease
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

#include "picture/Bitmap.h"

class QWidget;

struct OSDialogInstance;
using OSDialogHandle = OSDialogInstance*;

constexpr int kOSDialogMultiselect = 0x200;

// A new dialog instance. An empty text counts as none: the section's last
// folder (else the current one) and every picture format then serve.
// `filter` is "Name|*.a;*.b|Name|*.c".
OSDialogHandle OSDialogCreate(bool openDialog, const QString& sectionName, const QString& initialDir, int, int,
                              int flags, const QString& filter, QWidget* owner);
// Runs the dialog: 0 when the user confirmed, 1 when cancelled. A save
// dialog writes `picture` to the chosen file (std::runtime_error when it
// cannot); an open dialog reads the chosen file when asked for its bitmap.
uint8_t OSDialogRun(OSDialogHandle dialog, const Bitmap* picture);
// The chosen path as a zero-terminated UTF-8 text, cut to fit `*size` bytes.
void OSDialogFileName(OSDialogHandle dialog, char* buffer, const int* size);
void OSDialogCount(OSDialogHandle dialog, int* count);
// Steps to the next chosen file (the buffer gets its first character or
// nothing); non-zero when there is none.
uint8_t OSDialogNextFile(OSDialogHandle dialog, int* count, char* buffer, const int* size);
// The chosen file's picture, which the caller then owns (std::runtime_error
// when it cannot be read).
void OSDialogBitmap(OSDialogHandle dialog, std::unique_ptr<Bitmap>* bitmap);
// As OSDialogBitmap, for the current file of a multi-selection.
void OSDialogFileBitmap(OSDialogHandle dialog, int* count, std::unique_ptr<Bitmap>* bitmap);
void OSDialogRelease(OSDialogHandle dialog);

// Test hook: answers the picture dialog in place of a person (no window).
// It gets whether the dialog opens, its folder and its filter, and returns
// the chosen files; none means cancelled.
struct PictureDialogRequest {
  bool openDialog;
  QString folder;
  QStringList nameFilters;
};
using PictureDialogHook = std::function<QStringList(const PictureDialogRequest&)>;
void SetPictureDialogHook(PictureDialogHook hook);
