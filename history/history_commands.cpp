// The history commands of the main window: recording a step, undo, redo, the
// history list and its panel.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/FormMain.h"
#include "app/ShellWindows.h"
#include "history/engine/UndoFolderLock.h"
#include "history/engine/UndoHistory.h"
#include "platform/Controls.h"
#include "platform/ErrorBox.h"
#include "platform/ImageControl.h"

namespace {
const QString kHistoryLabelStyle = QStringLiteral("color: palette(dark); background: palette(button);");
const QString kHistoryLabelHover = QStringLiteral("color: rgb(64, 121, 203); background: palette(midlight);");
}  // namespace

QString TFormMain::UndoFolder() const { return UndoFolderPath(appFolder, undoFolderNumber.toInt()); }

void TFormMain::ChooseUndoFolder() {
  const int k = CreateFirstFreeUndoFolder(appFolder);
  undoFolderNumber = QString::number(k);
  delete undoFolderLock;
  undoFolderLock = new UndoFolderLock(UndoFolderLockPath(UndoFolder()));
  undoStore = std::make_shared<SnapshotStore>(UndoFolder());
}

// The store of the undo folder (made here when a step comes before the
// start-up chose the folder).
static SnapshotStore& Snapshots(TFormMain* f) {
  if (!f->undoStore || f->undoStore->Folder() != f->UndoFolder())
    f->undoStore = std::make_shared<SnapshotStore>(f->UndoFolder());
  return *f->undoStore;
}

// Each recording makes the undo folder again when it is not there (a full
// disk at start-up, the folder removed while the editor runs): the steps
// recorded meanwhile are lost, never the ones after. A folder that still
// cannot be made shows in the error of the snapshot's write.
static void EnsureUndoFolder(TFormMain* f) {
  if (f->undoFolderNumber.toInt() <= 0) return f->ChooseUndoFolder();
  if (QFileInfo(f->UndoFolder()).isDir()) return;
  delete f->undoFolderLock;  // its file went with the folder
  f->undoFolderLock = nullptr;
  if (!QDir().mkpath(f->UndoFolder())) return;
  f->undoFolderLock = new UndoFolderLock(UndoFolderLockPath(f->UndoFolder()));
}

static void SetUndoEnabled(TFormMain* f, bool on) {
  if (f->ToolButton14) f->ToolButton14->setEnabled(on);
  if (f->Undo1) f->Undo1->setEnabled(on);
}

static void SetRedoEnabled(TFormMain* f, bool on) {
  if (f->ToolButton9) f->ToolButton9->setEnabled(on);
  if (f->Redo) f->Redo->setEnabled(on);
}

static void SelectLine(QListWidget* list, int index) {
  if (index >= 0 && index < list->count())
    list->setCurrentRow(index);
  else
    list->setCurrentRow(-1);
}

void TFormMain::UNDO(QObject* sender, const QString& description) {
  HistorySteps steps{currentStep, topStep};
  const RecordOutcome outcome = RecordStep(steps);
  if (outcome.cut)
    for (int i = outcome.cutTo; i >= outcome.cutFrom; --i)
      if (i < undobox->count()) delete undobox->takeItem(i);
  currentStep = steps.currentStep;
  topStep = steps.topStep;
  SetUndoEnabled(this, true);
  if (!IsUnlistedStep(description)) undobox->addItem(HistoryLine(currentStep, description));
  SelectLine(undobox, currentStep);
  ToolButton14->setToolTip(UndoHintText(currentStep));
  StatusBar1->SetText(5, HistoryCounterText(currentStep, topStep - currentStep));
  if (sender != Shape6 && Panel9) Panel9->hide();
  pictureUnchanged = false;
  SetRedoEnabled(this, false);
  if (N91) N91->setEnabled(true);
  ToggleGridMarks();
  EnsureUndoFolder(this);
  Snapshots(this).Write(Picture(), currentStep);
}

Bitmap TFormMain::SnapshotBitmap(int n) { return Snapshots(this).ReadAside(n); }

void TFormMain::LoadSnapshot(int n) {
  SnapshotStore& store = Snapshots(this);
  if (store.Exists(n)) {
    // The picture on screen is the snapshot the store knows: letting both go
    // first lets the one coming back take their memory, which spares taking
    // 100 MB of fresh memory page by page on a large picture. That is done
    // only when the step's files look whole; should it still not read, the
    // known one comes back from its file.
    const int shown = store.KnownStep();
    const bool known = store.Knows(Picture()) && store.LooksReadable(n);
    if (known) {
      Image->SetPicture(Bitmap());
      store.Forget();
    }
    try {
      Image->SetPicture(store.Read(n));
    } catch (...) {
      if (known) Image->SetPicture(store.Read(shown));
      throw;
    }
    SaveShownPicture();
  }
  SyncFormatMarks();
  FitPictureControl();
  PlaceEdgeHandles();
  ToggleGridMarks();
}

// A moment after each command, and right after an undo or a redo, the
// picture as shown goes to the undo folder beside the snapshots: a crash
// then loses nothing the user saw. Not while a drag draws (the live figure
// lies in the picture) nor while a long command works on the picture with
// its wait window up. A failure (a full disk) is left to the next step,
// whose own write reports it.
void TFormMain::SaveShownPicture() {
  if (!undoStore || currentStep <= 0 || drawingActive || (Wait && Wait->isVisible())) return;
  try {
    undoStore->SaveCurrent(Picture());
  } catch (const std::runtime_error&) {
  }
}

void TFormMain::Undo1Click(QObject* sender) {
  if (currentStep == topStep && sender != undobox) UNDO(sender, QStringLiteral("Отмена"));
  if (Panel12) Panel12->hide();
  if (currentStep > 0) {
    if (sender != undobox) currentStep -= 1;
    SelectLine(undobox, currentStep - 1);
    ToolButton14->setToolTip(UndoHintText(currentStep - 1));
    StatusBar1->SetText(5, HistoryCounterText(currentStep - 1, topStep - currentStep));
    LoadSnapshot(currentStep);
    HideFloatingSelection();
    SetRedoEnabled(this, true);
  }
  if (currentStep == 1) SetUndoEnabled(this, false);
  if (currentStep >= topStep) SetRedoEnabled(this, false);
  if (N91) N91->setEnabled(false);
}

void TFormMain::RedoClick(QObject* sender) {
  if (currentStep < topStep) {
    currentStep += 1;
    SelectLine(undobox, currentStep - 1);
    ToolButton14->setToolTip(UndoHintText(currentStep - 1));
    StatusBar1->SetText(5, HistoryCounterText(currentStep - 1, topStep - currentStep));
    LoadSnapshot(currentStep);
    HideFloatingSelection();
    SetUndoEnabled(this, true);
  }
  if (currentStep == topStep) SetRedoEnabled(this, false);
}

void TFormMain::undoboxClick() {
  const int index = undobox->currentRow();
  if (index < 0) return;
  if (currentStep == topStep) UNDO(undobox, QStringLiteral("Отмена"));
  currentStep = index + 1;
  Undo1Click(undobox);
}

void TFormMain::undoboxDblClick() {
  undoboxClick();
  Panel13Click();
}

// The arrows go as far as the undo and redo buttons do: past the first step
// an undo would record the picture as a step of its own and count below zero.
void TFormMain::UpDown12ChangingEx(bool upper) {
  if (upper) {
    if (Undo1->isEnabled()) Undo1Click(UpDown12);
  } else if (Redo->isEnabled()) {
    RedoClick(UpDown12);
  }
}

void TFormMain::Undo2Click() { Panel13->setVisible(Undo2->isChecked()); }

void TFormMain::Panel13Click() {
  Panel13Body->hide();
  Label20->show();
  Panel13->setFixedWidth(8);
}

void TFormMain::Label20Click() {
  Label20->hide();
  Panel13Body->show();
  Panel13->setFixedWidth(148);
}

void TFormMain::Label20MouseEnter() { Label20->setStyleSheet(kHistoryLabelHover); }
void TFormMain::Label20MouseLeave() { Label20->setStyleSheet(kHistoryLabelStyle); }

void TFormMain::RemoveUndoFolders(bool onlyOwn) {
  const int own = undoFolderNumber.toInt();
  if (own <= 0) return;
  delete undoFolderLock;  // unlocks: the folder can go
  undoFolderLock = nullptr;
  undoStore.reset();
  for (int n = onlyOwn ? own : 1; n <= own; ++n) {
    const QString folder = UndoFolderPath(appFolder, n);
    // The folder of another running instance is never touched.
    if (n != own && (UndoFolderInUse(folder) || UndoFolderHeldHere(n))) continue;
    RemoveSnapshotsAndFolder(folder);
    QFile::remove(AppPath(QStringLiteral("temp.bmp")));
  }
}
