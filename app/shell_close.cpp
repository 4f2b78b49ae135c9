// Closing the main window: the question about an unsaved picture, and
// whether another instance still runs (its undo folders are left alone).
#include <QCloseEvent>
#include <QDir>

#include "app/FormMain.h"
#include "app/ShellWindows.h"
#include "history/engine/UndoHistory.h"
#include "platform/Captions.h"
#include "platform/Dialogs.h"
#include "platform/ErrorBox.h"

QList<TFormMain*>& TFormMain::Instances() {
  static QList<TFormMain*> instances;
  return instances;
}

bool TFormMain::UndoFolderHeldHere(int n) {
  for (TFormMain* f : Instances())
    if (f->undoFolderNumber.toInt() == n && f->undoFolderLock) return true;
  return false;
}

bool TFormMain::AnotherInstanceRunning() const {
  for (TFormMain* f : Instances())
    if (f != this && f->undoFolderLock) return true;
  const int own = undoFolderNumber.toInt();
  QDir temp(AppPath(QStringLiteral("temp")));
  for (const QString& name : temp.entryList({QStringLiteral("VK undo*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool ok = false;
    const int n = name.mid(7).toInt(&ok);
    if (ok && n != own && UndoFolderInUse(temp.filePath(name))) return true;
  }
  return false;
}

void TFormMain::Exit1Click() { close(); }

void TFormMain::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->accept();
    return;
  }
  bool canClose = false;
  Guarded([&] {
    canClose = true;
    FormCloseQuery(this, canClose);
  });
  if (canClose) {
    closing_ = true;
    if (Form3) Form3->close();
    event->accept();
  } else {
    event->ignore();
  }
}

bool TFormMain::AskToSaveBeforeClose() {
  setWindowTitle(kClosingCaption);
  repaint();
  if (pictureUnchanged) return true;
  const int answer = MessageDlg(QStringLiteral("Сохранить рисунок перед выходом ?"), kMessageCaption,
                                MsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel, this);
  if (answer == mrCancel) {
    setWindowTitle(kWindowCaption);
    return false;
  }
  if (answer == mrYes) {
    // A save that did not happen (the dialog cancelled, the file not
    // written) keeps the window open, so the picture is not lost.
    try {
      Save1Click(this);
    } catch (const std::exception& e) {
      ShowErrorBox(QString::fromUtf8(e.what()));
    }
    if (!pictureUnchanged) {
      setWindowTitle(kWindowCaption);
      return false;
    }
  }
  return true;
}
