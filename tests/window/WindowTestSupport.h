#pragma once
// Window tests: a real TFormMain in a temporary working folder, dialogs and
// message boxes answered through the platform's test hooks.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <memory>
#include <optional>

#include "app/FormMain.h"
#include "formats/bmp/BmpFile.h"
#include "platform/Dialogs.h"
#include "platform/ErrorBox.h"
#include "platform/Controls.h"
#include "platform/ImageControl.h"

// The test program's main: the editor's own application object, so that an
// error thrown by a handler reaches the error box as it does in the editor.
#define KV_WINDOW_TEST_MAIN(TestObject)                      \
  int main(int argc, char** argv) {                          \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))      \
      qputenv("QT_QPA_PLATFORM", "offscreen");               \
    KorvelinApplication app(argc, argv);                     \
    TestObject tc;                                           \
    return QTest::qExec(&tc, argc, argv);                    \
  }

// Records what the editor asked and answers with the queued answers (mrNo
// when none is queued); the error box and the beep are counted.
struct Answers {
  QList<MessageRequest> messages;
  std::deque<int> replies;
  QStringList errors;
  int beeps = 0;
  std::deque<QString> fileNames;  // the file dialogs' answers; empty: cancelled
  int fileDialogs = 0;
  QStringList offeredNames;  // the file name each dialog started with

  Answers() {
    SetMessageHook([this](const MessageRequest& r) {
      messages.append(r);
      if (replies.empty()) return mrNo;
      const int a = replies.front();
      replies.pop_front();
      return a;
    });
    SetErrorBoxHook([this](const QString& m) { errors.append(m); });
    SetBeepHook([this] { ++beeps; });
    SetFileDialogHook([this](TOpenDialog& d) {
      ++fileDialogs;
      offeredNames.append(d.FileName);
      if (fileNames.empty()) return false;
      d.FileName = fileNames.front();
      fileNames.pop_front();
      return !d.FileName.isEmpty();
    });
    SetShowModalHook([](QDialog*) { return mrOk; });
  }
  // For a test that answers the error box itself, as a user would: the box
  // shows and is no longer counted.
  void LetTheErrorBoxShow() { SetErrorBoxHook(nullptr); }
  ~Answers() {
    SetMessageHook(nullptr);
    SetErrorBoxHook(nullptr);
    SetBeepHook(nullptr);
    SetFileDialogHook(nullptr);
    SetShowModalHook(nullptr);
  }
};

// The working folder a test process names for the editors of its child
// processes (they inherit KORVELIN_APP_FOLDER): the child keeps it as it is.
struct InheritedFolder {};
inline constexpr InheritedFolder kInheritedFolder;

// A working folder of its own for every test.
struct AppFolder {
  AppFolder() : own_(std::in_place), path_(own_->path()) { qputenv("KORVELIN_APP_FOLDER", path_.toUtf8()); }
  explicit AppFolder(InheritedFolder) : path_(qEnvironmentVariable("KORVELIN_APP_FOLDER")) {}
  ~AppFolder() {
    if (own_) qunsetenv("KORVELIN_APP_FOLDER");
  }
  AppFolder(const AppFolder&) = delete;
  AppFolder& operator=(const AppFolder&) = delete;
  QString Path(const QString& tail) const { return QDir::cleanPath(path_ + QLatin1Char('/') + tail); }
  QString UndoFolder(int k) const { return Path(QStringLiteral("temp/VK undo") + QString::number(k)); }

 private:
  std::optional<QTemporaryDir> own_;
  QString path_;
};

inline std::unique_ptr<TFormMain> MakeEditor(const QString& commandLine) {
  auto form = std::make_unique<TFormMain>();
  form->commandLineFile = commandLine;
  return form;
}

inline std::unique_ptr<TFormMain> StartEditor(const QString& commandLine = QString()) {
  auto form = MakeEditor(commandLine);
  form->resize(1000, 700);
  form->show();
  // The rest of the start-up runs once the window is on the screen, and the
  // picture named on the command line is read right after it; the test goes
  // on once both are done.
  if (!QTest::qWaitFor([&] { return form->startedUp; }, 5000)) qWarning("the start-up did not finish");
  // The offscreen platform makes every window it shows the active one, the
  // splash too (a window manager leaves a splash unfocused).
  form->activateWindow();
  QCoreApplication::processEvents();
  if (!commandLine.isEmpty()) QCoreApplication::sendPostedEvents(form.get(), QEvent::MetaCall);
  return form;
}

// The set-up of a window test, in its order: a working folder of its own,
// the dialogs answered, then the editor shown.
//   RunningEditor editor;
//   editor->N19->trigger();  QCOMPARE(editor.answers.beeps, 0);
// A test that prepares the working folder or queues the answers of the
// start-up first starts the editor itself:
//   RunningEditor editor(kStartLater);
//   WriteTestBmp(picture, editor.folder.Path("a.bmp"));
//   editor.Start(editor.folder.Path("a.bmp"));
struct StartLater {};
inline constexpr StartLater kStartLater;

struct RunningEditor {
  AppFolder folder;
  Answers answers;
  std::unique_ptr<TFormMain> form;
  explicit RunningEditor(const QString& commandLine = QString()) { Start(commandLine); }
  explicit RunningEditor(StartLater) {}
  // In a child process, in the working folder of its parent.
  explicit RunningEditor(InheritedFolder) : folder(kInheritedFolder) { Start(); }

  // The editor started and its start-up done; a window already there goes
  // first, so that the next start finds the working folder as it left it.
  void Start(const QString& commandLine = QString()) {
    form.reset();
    form = StartEditor(commandLine);
  }
  // The window made but not shown, for a test of the start-up itself: the
  // test shows it and watches what comes first.
  TFormMain& Make(const QString& commandLine = QString()) {
    form.reset();
    form = MakeEditor(commandLine);
    return *form;
  }
  // A second editor in the same working folder, as a second instance.
  std::unique_ptr<TFormMain> StartAnother() const { return StartEditor(); }

  TFormMain* operator->() const { return form.get(); }
  TFormMain& operator*() const { return *form; }
};

// A change made the way every command makes it: a step recorded, then the
// picture changed (here a filled rectangle of one colour).
inline void ChangePicture(TFormMain& form, const QString& description, Colour colour, const Rect& r) {
  form.UNDO(nullptr, description);
  Bitmap& b = form.Picture();
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) b.SetPixel(x, y, colour);
  form.Image->update();
}

inline QStringList HistoryLines(const TFormMain& form) {
  QStringList lines;
  for (int i = 0; i < form.undobox->count(); ++i) lines << form.undobox->item(i)->text();
  return lines;
}

inline void WriteTestBmp(const Bitmap& b, const QString& path) { WriteBmpFile(b, path.toStdString()); }
// A file of exactly these bytes (a test fails when it cannot be written).
inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}
inline Bitmap ReadTestBmp(const QString& path) { return ReadBmpFile(path.toStdString()); }
