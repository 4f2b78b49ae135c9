/*
 * Runs the editor's modal windows and turns their outcome into result codes or fields. ShowModal,
 * MessageDlg, TOpenDialog::Execute and Beep consult a hook before anything is shown or sounded,
 * and a hook that is set gives the answer instead. Without one, Execute fills a QFileDialog, lets
 * PrepareFileDialog lay it out from the last look of its kind, runs it and stores the look through
 * RememberFileDialog. These looks are kept in memory and last as long as the process.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTreeView>

#include "platform/FileListColumns.h"
#include "platform/WindowFit.h"

namespace {
// The static inside the function is built on first use, so a hook can be set at any point of
// start-up; the reference lets the setter replace it.
ShowModalHook& ModalHook() {
  static ShowModalHook hook;
  return hook;
}
MessageHook& MsgHook() {
  static MessageHook hook;
  return hook;
}
FileDialogHook& FileHook() {
  static FileDialogHook hook;
  return hook;
}
BeepHook& TheBeepHook() {
  static BeepHook hook;
  return hook;
}

// What the file dialogs looked like when last closed: the next one opens so.
struct FileDialogLook {
  QByteArray state;
  QSize size;
};
// One look for each kind of dialog.
FileDialogLook& LastFileDialogLook(const QString& kind) {
  // A kind not seen before gets an empty state and an invalid size, which PrepareFileDialog takes
  // as "never closed yet".
  static QMap<QString, FileDialogLook> looks;
  return looks[kind];
}

// The list shows every column whole: the name takes what the others leave.
void ShowWholeColumns(QFileDialog& dialog) {
  // The list is found by the toolkit's object name for it; where there is no such widget the
  // columns stay as they are.
  auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!list) return;
  QHeaderView* header = list->header();
  // With the last section stretching, the last column would take spare room that is meant for the
  // name in column 0.
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int column = 1; column < header->count(); ++column)
    header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

// The first size: room for a long name beside the size, type and date columns.
QSize FirstFileDialogSize(QFileDialog& dialog) {
  // The widths are measured from sample texts in the dialog's font, so they grow with it. If "M"
  // is 12 pixels wide, the name column gets 24 * 12 = 288.
  const QFontMetrics metrics(dialog.font());
  const int columns = metrics.horizontalAdvance(QStringLiteral("Исходный код C++")) +
                      metrics.horizontalAdvance(QStringLiteral("1023,9 КБ")) +
                      metrics.horizontalAdvance(QStringLiteral("04.01.2027 18:57")) + 6 * metrics.averageCharWidth();
  const int sidebar = metrics.horizontalAdvance(QStringLiteral("Компьютер")) + 60;
  const int name = metrics.horizontalAdvance(QLatin1Char('M')) * 24;
  const QSize wanted(sidebar + name + columns + 60, metrics.height() * 26);
  return wanted.expandedTo(dialog.sizeHint());
}
}  // namespace

void PrepareFileDialog(QFileDialog& dialog, const QString& kind) {
  // Sizes, dates and types in Russian, not in the system's language.
  dialog.setProxyModel(new FileListColumns(&dialog));
  dialog.setViewMode(QFileDialog::Detail);
  const FileDialogLook& look = LastFileDialogLook(kind);
  // The folder and the name stay the caller's: the state holds only the
  // list's columns, the side bar and the folders visited.
  if (!look.state.isEmpty()) {
    // restoreState also brings back the folder saved with the state, so the caller's folder and
    // file are read before it and set again after it. selectedFiles can name the folder itself
    // when no file is chosen, hence the isDir test.
    const QDir folder = dialog.directory();
    const QStringList chosen = dialog.selectedFiles();
    dialog.restoreState(look.state);
    dialog.setDirectory(folder);
    if (!chosen.isEmpty() && !QFileInfo(chosen.first()).isDir()) dialog.selectFile(chosen.first());
  }
  // This must follow restoreState, because the restored header state carries its own resize modes.
  ShowWholeColumns(dialog);
  dialog.resize(look.size.isValid() ? look.size : FirstFileDialogSize(dialog));
  FitOnScreen(&dialog);
}

void RememberFileDialog(const QFileDialog& dialog, const QString& kind) {
  LastFileDialogLook(kind) = {dialog.saveState(), dialog.size()};
}

int ShowModal(QDialog* dialog) {
  // A dialog gets room for its title; a tool window, whose size is what it
  // shows (the metafile window), keeps its size.
  if (dialog->windowType() != Qt::Tool) RoomForTitle(dialog);
  // The fitting comes before the hook, so a hook gets the dialog at the size a user would see.
  FitOnScreen(dialog);
  if (ModalHook()) return ModalHook()(dialog);
  const int r = dialog->exec();
  // Rejected is 0 and has to be mapped to mrCancel (2); other codes pass through, so done(mrYes)
  // returns 6.
  if (r == QDialog::Accepted) return mrOk;
  if (r == QDialog::Rejected) return mrCancel;
  return r;
}
void SetShowModalHook(ShowModalHook hook) { ModalHook() = std::move(hook); }

int MessageDlg(const QString& text, const QString& caption, MsgDlgType type, int buttons, QWidget* parent) {
  if (MsgHook()) return MsgHook()({text, caption, type, buttons});
  QMessageBox box(parent ? parent : QApplication::activeWindow());
  box.setWindowTitle(caption);
  box.setText(text);
  switch (type) {
    case MsgDlgType::mtWarning: box.setIcon(QMessageBox::Warning); break;
    case MsgDlgType::mtError: box.setIcon(QMessageBox::Critical); break;
    case MsgDlgType::mtInformation: box.setIcon(QMessageBox::Information); break;
    case MsgDlgType::mtConfirmation: box.setIcon(QMessageBox::Question); break;
  }
  struct Choice {
    int flag;
    const char* text;
    QMessageBox::ButtonRole role;
    int result;
  };
  const Choice choices[] = {{mbYes, "Да", QMessageBox::YesRole, mrYes},
                            {mbNo, "Нет", QMessageBox::NoRole, mrNo},
                            {mbOK, "ОК", QMessageBox::AcceptRole, mrOk},
                            {mbCancel, "Отмена", QMessageBox::RejectRole, mrCancel}};
  QList<QPair<QAbstractButton*, int>> made;
  for (const Choice& c : choices)
    if (buttons & c.flag) made.append({box.addButton(QString::fromUtf8(c.text), c.role), c.result});
  // Flags that match none of the choices still give a box with one button to close it.
  if (made.isEmpty()) made.append({box.addButton(QStringLiteral("ОК"), QMessageBox::AcceptRole), mrOk});
  box.exec();
  for (const auto& m : made)
    if (box.clickedButton() == m.first) return m.second;
  // Reached when the clicked button is none of those made here. More than one button, or a Cancel
  // flag, gives mrCancel; a box with a single other button gives mrOk.
  return (buttons & mbCancel) || made.size() > 1 ? mrCancel : mrOk;
}
void SetMessageHook(MessageHook hook) { MsgHook() = std::move(hook); }

// The parts are taken in pairs: "Pictures|*.bmp;*.png" becomes "Pictures (*.bmp *.png)". A last
// name without patterns is dropped, and an empty filter gives an empty string.
QString QtFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    out << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return out.join(QStringLiteral(";;"));
}

bool TOpenDialog::Execute(QWidget* parent) {
  bool ok;
  if (FileHook()) {
    ok = FileHook()(*this);
  } else {
    QFileDialog dialog(parent, Title.isEmpty() ? (isSave ? QStringLiteral("Сохранить как") : QStringLiteral("Открыть"))
                                               : Title);
    // The dialog speaks Russian as the rest of the editor does (the labels
    // only reach the toolkit's own dialog; a desktop's dialog has its own).
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Папка:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Имя файла:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Тип файлов:"));
    dialog.setLabelText(QFileDialog::Accept, isSave ? QStringLiteral("Сохранить") : QStringLiteral("Открыть"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Отмена"));
    dialog.setAcceptMode(isSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(isSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The editor asks about overwriting itself.
    if (isSave) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QString filters = QtFilter(Filter);
    const QStringList list = filters.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (!list.isEmpty()) {
      dialog.setNameFilters(list);
      // With three filters, 0 or a negative index selects the first and 7 is clamped to the third.
      const int index = std::clamp(FilterIndex <= 0 ? 1 : FilterIndex, 1, int(list.size()));
      dialog.selectNameFilter(list[index - 1]);
    }
    // A save dialog gets no suffix here: the toolkit would add it to the name, and the test below
    // could no longer tell that it was missing.
    if (!DefaultExt.isEmpty() && !isSave) dialog.setDefaultSuffix(DefaultExt);
    dialog.setDirectory(InitialDir.isEmpty() ? QDir::currentPath() : InitialDir);
    if (!FileName.isEmpty()) dialog.selectFile(FileName);
    // The folder and file are set before this call, which reads them back from the dialog. Opening
    // and saving use the same kind and so share one look.
    PrepareFileDialog(dialog, QStringLiteral("files"));
    ok = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // The look is stored after a cancelled run too, while FileName and FilterIndex change only
    // after a confirmed one.
    RememberFileDialog(dialog, QStringLiteral("files"));
    if (ok) {
      FileName = dialog.selectedFiles().first();
      const int index = int(list.indexOf(dialog.selectedNameFilter()));
      FilterIndex = index < 0 ? 1 : index + 1;
    }
  }
  // From here on a hook's answer is treated like a user's. Only dots in the file name count:
  // "/a.b/q" gets the extension, "/a/q.x" does not.
  ExtensionAdded = false;
  if (ok && isSave && !DefaultExt.isEmpty() && !QFileInfo(FileName).fileName().contains(QLatin1Char('.'))) {
    FileName += QLatin1Char('.') + DefaultExt;
    ExtensionAdded = true;
  }
  // A later dialog with an empty InitialDir starts in this folder, as it falls back to the current
  // one.
  if (ok && !isSave) QDir::setCurrent(QFileInfo(FileName).absolutePath());
  return ok;
}
void SetFileDialogHook(FileDialogHook hook) { FileHook() = std::move(hook); }

void Beep() {
  if (TheBeepHook()) {
    TheBeepHook()();
    return;
  }
  QApplication::beep();
}
void SetBeepHook(BeepHook hook) { TheBeepHook() = std::move(hook); }
