// At start-up: the undo folders of editors that did not close. The user is
// asked once whether the picture last shown in them comes back; either way
// those folders go. A folder whose editor still runs is never touched.
#include <QScrollBar>

#include "app/FormMain.h"
#include "history/engine/UndoFolderLock.h"
#include "history/engine/UndoHistory.h"
#include "history/engine/UndoRecovery.h"
#include "platform/Captions.h"
#include "platform/Dialogs.h"
#include "platform/ImageControl.h"

void TFormMain::RecoverStaleUndoFolders() {
  // A picture named on the command line would take the place of the one
  // restored: the folders wait for a start without one.
  if (!commandLineFile.isEmpty()) return;
  std::vector<std::unique_ptr<UndoFolderLock>> claimed;
  std::optional<RecoveredPicture> newest;
  for (const QString& folder : FindStaleUndoFolders(appFolder)) {
    // Taking over the stale lock keeps another editor starting now from
    // offering the same picture.
    auto claim = std::make_unique<UndoFolderLock>(UndoFolderLockPath(folder));
    if (!claim->Held()) continue;
    std::optional<RecoveredPicture> found = CurrentPictureIn(folder);
    if (found && (!newest || found->writtenMs > newest->writtenMs)) newest = std::move(found);
    claimed.push_back(std::move(claim));
  }
  if (newest && MessageDlg(QStringLiteral("Восстановить рисунок, не сохранённый при аварийном завершении ?"),
                           kMessageCaption, MsgDlgType::mtConfirmation, mbYes | mbNo, this) == mrYes) {
    // An unsaved picture without a file name: saving it asks for one.
    Image->SetPicture(newest->picture);
    pictureFileName.clear();
    setWindowTitle(kWindowCaption);
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ScrollBox1->verticalScrollBar()->setValue(0);
    FitPictureControl();
    SyncFormatMarks();
    PlaceEdgeHandles();
    HideFloatingSelection();
    pictureUnchanged = false;
  }
  for (auto& claim : claimed) {
    const QString lock = claim->Path();
    claim.reset();
    RemoveStaleUndoFolder(lock.left(lock.lastIndexOf(QLatin1Char('/'))));
  }
}
