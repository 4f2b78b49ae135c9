#pragma once
// Modal runs, message boxes, file dialogs and the beep. Each entry has a test
// hook: while a hook is set, it answers in place of a person and no window is
// shown.
#include <QString>
#include <functional>

class QDialog;
class QFileDialog;
class QWidget;

// Modal results.
constexpr int mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7;
constexpr int mrIgnore = 5;

// Runs a dialog modally; returns its modal result (mrOk when accepted,
// mrCancel when rejected, or what the dialog set with done()).
int ShowModal(QDialog* dialog);
using ShowModalHook = std::function<int(QDialog*)>;
void SetShowModalHook(ShowModalHook hook);

enum class MsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };
// Buttons, combined with |.
constexpr int mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8;

struct MessageRequest {
  QString text;
  QString caption;
  MsgDlgType type;
  int buttons;
};
// A message box with Russian button texts; returns mrYes, mrNo, mrOk or
// mrCancel (closing the box counts as Cancel, or as OK for an OK-only box).
int MessageDlg(const QString& text, const QString& caption, MsgDlgType type, int buttons, QWidget* parent = nullptr);
using MessageHook = std::function<int(const MessageRequest&)>;
void SetMessageHook(MessageHook hook);

// The open and save dialogs. Filter: "Name|*.a;*.b|Name|*.c"; FilterIndex
// counts from 1 (0 is taken as 1). A confirmed open dialog makes the chosen
// file's folder the process's current folder. A save dialog adds DefaultExt
// to a name typed without any dot, and says so in ExtensionAdded, so that
// the caller can tell "q71" from "q71.bmp".
class TOpenDialog {
 public:
  explicit TOpenDialog(bool save = false) : isSave(save) {}
  QString Title;
  QString DefaultExt;
  QString Filter;
  QString FileName;
  QString InitialDir;
  int FilterIndex = 1;
  bool ExtensionAdded = false;
  bool isSave;
  bool Execute(QWidget* parent = nullptr);
};
class TSaveDialog : public TOpenDialog {
 public:
  TSaveDialog() : TOpenDialog(true) {}
};
// The hook gets the dialog, may set FileName and FilterIndex, and returns
// whether the user confirmed.
using FileDialogHook = std::function<bool(TOpenDialog&)>;
void SetFileDialogHook(FileDialogHook hook);

// The editor's look of a toolkit file dialog, set up after its folder and
// file: the list in detail with every column whole and in Russian, the size
// and columns the last file dialog of its kind was closed with (or, the
// first time, room for them all), within the screen. Remember the look when
// it closes.
void PrepareFileDialog(QFileDialog& dialog, const QString& kind);
void RememberFileDialog(const QFileDialog& dialog, const QString& kind);

// The default beep.
void Beep();
using BeepHook = std::function<void()>;
void SetBeepHook(BeepHook hook);

// "BMP|*.bmp|JPEG|*.jpg" -> "BMP (*.bmp);;JPEG (*.jpg)".
QString QtFilter(const QString& filter);
