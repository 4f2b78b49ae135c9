// At start-up the undo folders of editors that did not close offer their
// newest picture back once, and go; a folder whose editor runs stays.
#include <QLockFile>
#include <QSysInfo>

#include "history/engine/UndoHistory.h"
#include "history/engine/UndoRecovery.h"
#include "platform/Captions.h"
#include "window/WindowTestSupport.h"

namespace {

// An undo folder as an editor that was killed leaves it: three steps (the
// last one a patch over the others) and a lock naming a process that is gone.
struct LeftFolder {
  Bitmap newest;
  explicit LeftFolder(const QString& folder) {
    QDir().mkpath(folder);
    SnapshotStore store(folder);
    Bitmap p(120, 80);
    for (int n = 1; n <= 3; ++n) {
      store.Write(p, n);
      for (int x = 0; x < 20; ++x) p.SetPixel(n * 20 + x, 10, 0x0000FF);
    }
    newest = store.Read(3);
    QFile lock(UndoFolderLockPath(folder));
    if (lock.open(QIODevice::WriteOnly))
      lock.write("999999999\nkorvelin\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  }
};

}  // namespace

class TestRecovery : public QObject {
  Q_OBJECT
 private slots:
  void restoreOrNot_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("Да") << mrYes;
    QTest::newRow("Нет") << mrNo;
  }
  void restoreOrNot() {
    QFETCH(int, answer);
    RunningEditor editor(kStartLater);
    const LeftFolder left(editor.folder.UndoFolder(1));
    editor.answers.replies = {answer};
    editor.Start();
    QCOMPARE(editor.answers.messages.size(), 1);
    QCOMPARE(editor.answers.messages[0].text,
             QStringLiteral("Восстановить рисунок, не сохранённый при аварийном завершении ?"));
    QCOMPARE(editor.answers.messages[0].caption, QStringLiteral("VK Korvelin"));
    QCOMPARE(editor.answers.messages[0].type, MsgDlgType::mtConfirmation);
    QCOMPARE(editor.answers.messages[0].buttons, mbYes | mbNo);
    // The folder is gone either way; this editor has one of its own.
    QVERIFY(!QFileInfo::exists(editor.folder.UndoFolder(1)));
    QCOMPARE(editor->undoFolderNumber, QStringLiteral("2"));
    QCOMPARE(FindStaleUndoFolders(editor.folder.Path(QString())), QStringList());
    if (answer == mrYes) {
      QVERIFY(editor->Picture() == left.newest);
      QCOMPARE(editor->pictureWidth, 120);
      QCOMPARE(editor->windowTitle(), kWindowCaption);
      QVERIFY(editor->pictureFileName.isEmpty());
      QVERIFY(!editor->pictureUnchanged);
      // Saving asks for a file name.
      editor->Save1Click(editor->Save1);
      QCOMPARE(editor.answers.fileDialogs, 1);
    } else {
      QVERIFY(editor->Picture() == Bitmap(225, 217));
      QVERIFY(editor->pictureUnchanged);
    }
    editor.answers.replies = {mrNo};
    QVERIFY(editor->close());
    QVERIFY(!QFileInfo::exists(editor.folder.UndoFolder(1)));
    QVERIFY(!QFileInfo::exists(editor.folder.UndoFolder(2)));
  }

  // The editor that holds the folder still runs: nothing is asked and
  // nothing of its folder goes.
  void theFolderOfARunningEditorIsNotOffered() {
    RunningEditor editor(kStartLater);
    const LeftFolder left(editor.folder.UndoFolder(1));
    QFile::remove(UndoFolderLockPath(editor.folder.UndoFolder(1)));
    QLockFile running(UndoFolderLockPath(editor.folder.UndoFolder(1)));
    QVERIFY(running.tryLock(0));
    editor.Start();
    QVERIFY(editor.answers.messages.isEmpty());
    QCOMPARE(editor->undoFolderNumber, QStringLiteral("2"));
    QVERIFY(ReadSnapshot(editor.folder.UndoFolder(1), 3) == left.newest);
    QVERIFY(editor->close());
    QVERIFY(SnapshotExists(editor.folder.UndoFolder(1), 3));
  }

  // Of two folders left behind, the picture written last comes back; a
  // folder whose snapshots are all damaged offers nothing but goes too.
  void theNewestOfSeveralFoldersAndADamagedOne() {
    RunningEditor editor(kStartLater);
    const LeftFolder older(editor.folder.UndoFolder(1));
    QTest::qWait(20);
    const LeftFolder newer(editor.folder.UndoFolder(3));
    Bitmap changed = newer.newest;
    changed.SetPixel(0, 0, 0);
    SnapshotStore(editor.folder.UndoFolder(3)).Write(changed, 4);  // a whole snapshot, written last
    QDir().mkpath(editor.folder.UndoFolder(4));
    QFile damaged(editor.folder.UndoFolder(4) + "/1.bmp");
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("BM not a picture");
    damaged.close();
    QFile::copy(UndoFolderLockPath(editor.folder.UndoFolder(1)), UndoFolderLockPath(editor.folder.UndoFolder(4)));
    editor.answers.replies = {mrYes};
    editor.Start();
    QCOMPARE(editor.answers.messages.size(), 1);
    QVERIFY(editor->Picture() == changed);
    for (int k : {1, 3, 4}) QVERIFY(!QFileInfo::exists(editor.folder.UndoFolder(k)));
    QCOMPARE(editor->undoFolderNumber, QStringLiteral("2"));
    editor.answers.replies = {mrNo};
    QVERIFY(editor->close());
  }
};

KV_WINDOW_TEST_MAIN(TestRecovery)
#include "test_recovery.moc"
