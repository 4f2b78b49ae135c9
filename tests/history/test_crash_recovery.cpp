// An editor killed (SIGKILL, a real child process) a second after its last
// command gives back, at the next start, the picture as it was last shown:
// after a figure, an undo, an undo and a new figure, a resize and a
// conversion to 4 bits.
#include <QProcess>
#include <cstdio>
#include <functional>
#include <map>

#include "view/TNewBMPForm.h"
#include "window/WindowTestSupport.h"

namespace {

// A short stroke with the tool the editor starts with, as the mouse makes it.
void Stroke(TFormMain& form, int x, int y) {
  form.FormMouseDown(form.Image, Qt::LeftButton, {}, x, y);
  form.FormMouseMove(form.Image, Qt::LeftButton, {}, x + 30, y + 20);
  form.FormMouseUp(form.Image, Qt::LeftButton, {}, x + 30, y + 20);
}

void Undo(TFormMain& form) { form.Undo1Click(form.ToolButton14); }

void Resize(TFormMain& form) {
  SetShowModalHook([](QDialog* d) {
    auto* dialog = static_cast<TNewBMPForm*>(d);
    dialog->WidthEdit->setValue(180);
    dialog->HeightEdit->setValue(260);
    return mrYes;
  });
  form.New1Click(form.New1);
}

using Steps = std::function<void(TFormMain&)>;

void TwoFigures(TFormMain& f) {
  Stroke(f, 20, 20);
  Stroke(f, 80, 120);
}

const std::map<QString, Steps>& Scenarios() {
  static const std::map<QString, Steps> scenarios{
      {"a figure", TwoFigures},
      {"an undo",
       [](TFormMain& f) {
         TwoFigures(f);
         Undo(f);
       }},
      {"an undo and a new figure",
       [](TFormMain& f) {
         TwoFigures(f);
         Undo(f);
         Stroke(f, 120, 40);
       }},
      {"a resize",
       [](TFormMain& f) {
         TwoFigures(f);
         Resize(f);
       }},
      {"a 4-bit conversion",
       [](TFormMain& f) {
         TwoFigures(f);
         f.N4bit1Click(f.N4bit1);
       }},
  };
  return scenarios;
}

// The child: the editor in the working folder the parent named, the
// scenario's commands, the picture as shown written beside the folder; a
// second later it says so and waits to be killed.
int RunChild(const QString& scenario, const QString& shownPath) {
  RunningEditor editor(kInheritedFolder);
  Scenarios().at(scenario)(*editor);
  WriteTestBmp(editor->Picture(), shownPath);
  QTest::qWait(1000);
  std::printf("ready %lld\n", static_cast<long long>(editor.answers.errors.size()));
  std::fflush(stdout);
  for (;;) QTest::qWait(1000);
}

}  // namespace

class TestCrashRecovery : public QObject {
  Q_OBJECT
 private slots:
  void thePictureAsLastShownComesBack_data() {
    QTest::addColumn<QString>("scenario");
    for (const auto& s : Scenarios()) QTest::newRow(qPrintable(s.first)) << s.first;
  }
  void thePictureAsLastShownComesBack() {
    QFETCH(QString, scenario);
    RunningEditor editor(kStartLater);
    const QString shown = editor.folder.Path("shown.bmp");
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {"--child", scenario, shown});
    QVERIFY(child.waitForStarted());
    QByteArray said;
    while (!said.contains('\n') && child.state() == QProcess::Running && child.waitForReadyRead(120000))
      said += child.readAllStandardOutput();
    QCOMPARE(said.trimmed(), QByteArray("ready 0"));
    child.kill();  // SIGKILL: nothing of the editor's own closing runs
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QVERIFY(QFileInfo::exists(editor.folder.UndoFolder(1)));

    editor.answers.replies = {mrYes};
    editor.Start();
    QCOMPARE(editor.answers.messages.size(), 1);
    const Bitmap expected = ReadTestBmp(shown);
    QCOMPARE(editor->Picture().Format(), expected.Format());
    QCOMPARE(editor->Picture().Width(), expected.Width());
    QVERIFY(editor->Picture() == expected);
    QVERIFY(!QFileInfo::exists(editor.folder.UndoFolder(1)));
    editor.answers.replies = {mrNo};
    QVERIFY(editor->close());
  }
};

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  KorvelinApplication app(argc, argv);
  if (argc == 4 && QByteArray(argv[1]) == "--child") return RunChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  TestCrashRecovery tc;
  return QTest::qExec(&tc, argc, argv);
}

#include "test_crash_recovery.moc"
