#pragma once
// What saving keeps in the main window: the save dialog, the settings window
// and the settings last chosen. TFormMain inherits it; its handlers are
// declared in fileio/FileIOMembers.inc.
#include "fileio/engine/SavePicture.h"
#include "platform/LazyDialog.h"

class TFormJPG;
class TSaveDialog;

struct SavingState {
  // Every file is written around the grid dots (taken out, put back, once
  // each); a cancelled dialog or question leaves the picture as it was.
  TSaveDialog* SaveDialog1 = nullptr;  // "BMP|*.bmp|JPEG|*.jpg|GIF|*.gif"
  LazyDialog<TFormJPG> FormJPG;        // "Настройки JPEG/GIF сжатия"
  // What Save as writes JPEG and GIF with: what TFormJPG showed when it last closed.
  fileio::SaveSettings saveSettings;
};
