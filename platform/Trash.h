#pragma once
// The desktop's trash (the freedesktop.org layout): files go to
// Trash/files with a note in Trash/info, so that the file manager can put
// them back.
#include <QString>

enum class TrashResult {
  Trashed,    // the file is in the trash
  NoTrash,    // no trash could be used; the file is where it was
};

// Makes the home trash ($XDG_DATA_HOME/Trash with its files and info
// folders, readable by the user alone) where it is missing. Returns whether
// it is there now.
bool MakeHomeTrash();

// Moves the file to the trash. The home trash is made first when missing:
// without it the toolkit would make its trash folders beside the file.
TrashResult MoveToTrash(const QString& path);
