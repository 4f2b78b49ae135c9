// Undo folders on disk: their names and the texts of the history, the lock
// that tells a folder in use, and the picture a folder left behind gives back.
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "history/engine/SnapshotStore.h"
#include "history/engine/UndoFolderLock.h"
#include "history/engine/UndoHistory.h"
#include "history/engine/UndoRecovery.h"

class TestUndoFolders : public QObject {
  Q_OBJECT

 private slots:
  void textsOfTheHistory() {
    QCOMPARE(HistoryCounterText(1, 2), QStringLiteral("<-- 1  История  2 -->"));
    QCOMPARE(HistoryCounterText(0, 0), QStringLiteral("<-- 0  История  0 -->"));
    QCOMPARE(UndoHintText(12), QStringLiteral("Отмена (12)"));
    QCOMPARE(HistoryLine(3, QStringLiteral("Заливка")), QStringLiteral("3. Заливка"));
    QVERIFY(IsUnlistedStep(QStringLiteral("Отмена")));
    QVERIFY(!IsUnlistedStep(QStringLiteral("Отмена фигуры")));
    QCOMPARE(UndoFolderPath(QStringLiteral("/a/b/"), 2), QStringLiteral("/a/b/temp/VK undo2"));
    QCOMPARE(SnapshotPath(QStringLiteral("/a/temp/VK undo2/"), 7), QStringLiteral("/a/temp/VK undo2/7.bmp"));
  }

  void undoFoldersAreTakenInOrderAndRemovedWithTheirSnapshotsOnly() {
    QTemporaryDir dir;
    QCOMPARE(CreateFirstFreeUndoFolder(dir.path()), 1);
    QCOMPARE(CreateFirstFreeUndoFolder(dir.path()), 2);
    QDir(UndoFolderPath(dir.path(), 1)).removeRecursively();
    QCOMPARE(CreateFirstFreeUndoFolder(dir.path()), 1);
    const QString folder = UndoFolderPath(dir.path(), 2);
    for (int n : {0, 1, 500, 501, 977}) WriteSnapshot(Bitmap(2, 2), folder, n);
    RemoveSnapshotsAndFolder(folder);
    QVERIFY(!QFileInfo::exists(folder));
    // A file that is not a snapshot keeps the folder.
    const QString other = UndoFolderPath(dir.path(), 1);
    WriteSnapshot(Bitmap(2, 2), other, 3);
    QFile keep(other + "/notes.txt");
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.close();
    RemoveSnapshotsAndFolder(other);
    QVERIFY(!SnapshotExists(other, 3));
    QVERIFY(QFileInfo::exists(other + "/notes.txt"));
  }

  // A folder whose lock a running instance holds is in use; a lock left by a
  // process that has ended is not.
  void anUndoFolderInUseIsKnownByItsLock() {
    QTemporaryDir dir;
    const QString folder = UndoFolderPath(dir.path(), CreateFirstFreeUndoFolder(dir.path()));
    QVERIFY(!UndoFolderInUse(folder));
    {
      QLockFile held(UndoFolderLockPath(folder));
      QVERIFY(held.tryLock(0));
      QVERIFY(UndoFolderInUse(folder));
    }
    QVERIFY(!UndoFolderInUse(folder));
    {
      // The editor's own lock: one holder at a time; its file goes with it.
      UndoFolderLock own(UndoFolderLockPath(folder));
      QVERIFY(own.Held());
      QVERIFY(UndoFolderInUse(folder));
      QVERIFY(!UndoFolderLock(UndoFolderLockPath(folder)).Held());
      QLockFile other(UndoFolderLockPath(folder));
      QVERIFY(!other.tryLock(0));
    }
    QVERIFY(!QFileInfo::exists(UndoFolderLockPath(folder)));
    QFile left(UndoFolderLockPath(folder));
    QVERIFY(left.open(QIODevice::WriteOnly));
    left.write("999999999\nkorvelin\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    left.close();
    QVERIFY(!UndoFolderInUse(folder));
  }

  // The picture of a folder is where its history stood, not its newest
  // file: after an undo the step cut off above is newer. When the current
  // picture cannot be read, the step it stands on; without one, the highest
  // step.
  void thePictureOfAFolderIsWhereItsHistoryStood() {
    QTemporaryDir dir;
    const QString folder = dir.path();
    SnapshotStore store(folder);
    Bitmap p(60, 40);
    std::vector<Bitmap> steps{Bitmap()};
    for (int n = 1; n <= 3; ++n) {
      steps.push_back(p);
      store.Write(p, n);
      p.SetPixel(n * 10, 5, 0x0000FF);
    }
    store.SaveCurrent(p);  // the picture after the third command
    QVERIFY(CurrentPictureIn(folder)->picture == p);
    const Bitmap two = store.Read(2);  // an undo
    store.SaveCurrent(two);
    QTest::qWait(20);
    WriteSnapshotPatch(steps[3], Rect{20, 5, 21, 6}, folder, 3);  // newer, and cut off
    QVERIFY(CurrentPictureIn(folder)->picture == steps[2]);

    Bitmap drawn = two;
    drawn.SetPixel(50, 30, 0x00FF00);
    store.SaveCurrent(drawn);
    QVERIFY(CurrentPictureIn(folder)->picture == drawn);
    QFile current(CurrentPicturePath(folder));
    QVERIFY(current.open(QIODevice::ReadWrite));
    current.resize(current.size() - 1);
    current.close();
    QVERIFY(CurrentPictureIn(folder)->picture == steps[2]);
    QVERIFY(QFile::remove(CurrentPicturePath(folder)));
    QVERIFY(CurrentPictureIn(folder)->picture == steps[3]);
  }
};

QTEST_GUILESS_MAIN(TestUndoFolders)
#include "test_undo_folders.moc"
