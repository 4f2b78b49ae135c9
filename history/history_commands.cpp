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

// The list keeps the lines of historySteps (and the empty line): lines of
// the redo branch go from its end.
static void TrimHistoryList(QListWidget* list, int keep) {
  while (list->count() > keep) delete list->takeItem(list->count() - 1);
}

void TFormMain::ShowHistoryState() {
  currentStep = historySteps.CurrentStep();
  topStep = historySteps.TopStep();
  undobox->setCurrentRow(historySteps.SelectedLine());
  ToolButton14->setToolTip(UndoHintText(historySteps.Back()));
  StatusBar1->SetText(5, HistoryCounterText(historySteps.Back(), historySteps.Forward()));
  SetUndoEnabled(this, historySteps.CanUndo());
  SetRedoEnabled(this, historySteps.CanRedo());
}

void TFormMain::StepRecorded(QObject* sender, int step) {
  ShowHistoryState();
  if (sender != Shape6 && Panel9) Panel9->hide();
  pictureUnchanged = false;
  if (N91) N91->setEnabled(true);
  EnsureUndoFolder(this);
  Snapshots(this).Write(Picture(), step);
}

void TFormMain::UNDO(QObject* sender, const QString& description) {
  const bool listed = !IsUnlistedStep(description);
  const int step = historySteps.Record(listed);
  TrimHistoryList(undobox, int(historySteps.LineSteps().size()) + (listed ? 0 : 1));
  if (listed) {
    auto* line = new QListWidgetItem(HistoryLine(step, description));
    line->setData(Qt::UserRole, step);
    undobox->addItem(line);
  }
  StepRecorded(sender, step);
}

// So that redo can come back to it, the picture on screen is kept as a step
// of its own, not listed.
void TFormMain::KeepPresentPicture(QObject* sender) {
  const int step = historySteps.KeepPresent();
  if (step > 0) StepRecorded(sender, step);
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
}

// A moment after each command, and right after an undo or a redo, the
// picture as shown goes to the undo folder beside the snapshots: a crash
// then loses nothing the user saw. Not while a drag draws (a stroke may be
// half drawn into the picture) nor while a long command works on it with
// its wait window up. A failure (a full disk) is left to the next step,
// whose own write reports it.
void TFormMain::SaveShownPicture() {
  if (!undoStore || currentStep <= 0 || drawingActive || (Wait && Wait->isVisible())) return;
  try {
    undoStore->SaveCurrent(Picture());
  } catch (const std::runtime_error&) {
  }
}

// The picture of snapshot `step` on the screen, and what goes with it.
static void ShowStep(TFormMain* f, int step) {
  f->ShowHistoryState();
  if (step <= 0) return;
  f->LoadSnapshot(step);
  f->HideFloatingSelection();
}

void TFormMain::Undo1Click(QObject* sender) {
  KeepPresentPicture(sender);
  if (Panel12) Panel12->hide();
  ShowStep(this, historySteps.Undo());
  if (N91) N91->setEnabled(false);
}

void TFormMain::RedoClick(QObject* sender) { ShowStep(this, historySteps.Redo()); }

// The picture after the clicked line's command (the empty line: before the
// first command).
void TFormMain::undoboxClick() {
  QListWidgetItem* line = undobox->currentItem();
  if (!line) return;
  const int step = line->data(Qt::UserRole).toInt();
  if (historySteps.JumpLeavesPresent(step)) KeepPresentPicture(undobox);
  const int shown = historySteps.JumpAfter(step);
  ShowStep(this, shown);
  if (shown <= 0) return;  // the picture on screen is the one the line names
  if (Panel12) Panel12->hide();
  if (N91) N91->setEnabled(false);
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
