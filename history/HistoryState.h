#pragma once
// The history's part of the main window: the steps, the undo folder and the
// history panel. TFormMain inherits it (form->undobox, form->currentStep); its
// handlers are declared in history/HistoryMembers.inc.
#include <QList>
#include <QString>
#include <memory>

#include "history/engine/HistorySteps.h"

class QLabel;
class QListWidget;
class QObject;
class QWidget;
class SnapshotStore;
class UpDownControl;

struct HistoryState {
  int currentStep = 0;                // mirror historySteps, as the commands read them
  int topStep = 0;
  HistorySteps historySteps;          // the step numbers and the step of each line
  QString undoFolderNumber = QStringLiteral("0");
  QWidget* Panel13 = nullptr;         // the history panel, 148 wide open, 8 collapsed
  QWidget* Panel13Body = nullptr;     // what the collapsed panel hides
  QLabel* Label20 = nullptr;          // the column of "<" of the collapsed panel
  QListWidget* undobox = nullptr;     // line 0 empty; each line "n. description" holds its step n (Qt::UserRole)
  UpDownControl* UpDown12 = nullptr;  // upper arrow undo, lower arrow redo
  QObject* undoFolderLock = nullptr;  // an UndoFolderLock: marks the undo folder as in use by this instance
  std::shared_ptr<SnapshotStore> undoStore;  // the snapshots of the undo folder
};
