// The undo history: its texts as plain functions, then undo,
// redo, the history list and the snapshot files on a real main window.
#include <QListWidget>
#include <QLockFile>
#include <QSysInfo>
#include <QToolButton>

#include "history/engine/UndoFolderLock.h"
#include "history/engine/TileHashes.h"
#include "history/engine/UndoHistory.h"
#include "platform/Controls.h"
#include "window/WindowTestSupport.h"

namespace {
constexpr Colour kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF;

// Three changes, the picture kept after each.
struct ThreeSteps {
  Bitmap blank, afterFirst, afterSecond, afterThird;
  explicit ThreeSteps(TFormMain& form) {
    blank = form.Picture();
    ChangePicture(form, QStringLiteral("Рисование"), kRed, {10, 10, 30, 30});
    afterFirst = form.Picture();
    ChangePicture(form, QStringLiteral("Заливка"), kGreen, {40, 10, 60, 30});
    afterSecond = form.Picture();
    ChangePicture(form, QStringLiteral("Рисование"), kBlue, {70, 10, 90, 30});
    afterThird = form.Picture();
  }
};
}  // namespace

class TestHistory : public QObject {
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

  void recordingAStepWritesTheSnapshotAndTheLine() {
    AppFolder folder;
    Answers answers;
    auto form = StartEditor();
    const Bitmap blank = form->Picture();
    ChangePicture(*form, QStringLiteral("Рисование"), kRed, {0, 0, 4, 4});
    QCOMPARE(form->currentStep, 1);
    QCOMPARE(form->topStep, 1);
    QVERIFY(!form->pictureUnchanged);
    QVERIFY(form->Undo1->isEnabled());
    QVERIFY(form->ToolButton14->isEnabled());
    QVERIFY(!form->Redo->isEnabled());
    QVERIFY(form->N91->isEnabled());
    QCOMPARE(HistoryLines(*form), (QStringList{QString(), QStringLiteral("1. Рисование")}));
    QCOMPARE(form->undobox->currentRow(), 1);
    QCOMPARE(form->ToolButton14->toolTip(), QStringLiteral("Отмена (1)"));
    QCOMPARE(form->StatusBar1->Text(5), QStringLiteral("<-- 1  История  0 -->"));
    // Snapshot 1 is the picture before the command.
    QVERIFY(ReadTestBmp(folder.UndoFolder(1) + "/1.bmp") == blank);
    QVERIFY(form->close());
  }

  void undoTwiceAndRedoOnce() {
    AppFolder folder;
    Answers answers;
    auto form = StartEditor();
    ThreeSteps steps(*form);
    form->Undo1Click(form->ToolButton14);
    QVERIFY(form->Picture() == steps.afterSecond);
    form->Undo1Click(form->Undo1);
    QVERIFY(form->Picture() == steps.afterFirst);
    QCOMPARE(form->StatusBar1->Text(5), QStringLiteral("<-- 1  История  2 -->"));
    QCOMPARE(form->ToolButton14->toolTip(), QStringLiteral("Отмена (1)"));
    QCOMPARE(form->undobox->currentRow(), 1);
    QVERIFY(form->Redo->isEnabled());
    QVERIFY(!form->N91->isEnabled());
    // The present picture was kept but not listed.
    QCOMPARE(HistoryLines(*form).size(), 4);

    form->RedoClick(form->ToolButton9);
    QVERIFY(form->Picture() == steps.afterSecond);
    QCOMPARE(form->StatusBar1->Text(5), QStringLiteral("<-- 2  История  1 -->"));
    form->RedoClick(form->Redo);
    QVERIFY(form->Picture() == steps.afterThird);
    QVERIFY(!form->Redo->isEnabled());
    QVERIFY(!form->ToolButton9->isEnabled());
    // Nothing more to redo.
    form->RedoClick(form->Redo);
    QVERIFY(form->Picture() == steps.afterThird);
    answers.replies = {mrNo};
    QVERIFY(form->close());
  }

  void aStepAfterUndoCutsTheRedoBranch() {
    AppFolder folder;
    Answers answers;
    auto form = StartEditor();
    ThreeSteps steps(*form);
    form->Undo1Click(form->ToolButton14);
    ChangePicture(*form, QStringLiteral("Ластик"), kBlue, {0, 100, 10, 110});
    const Bitmap afterFourth = form->Picture();
    QCOMPARE(HistoryLines(*form), (QStringList{QString(), QStringLiteral("1. Рисование"),
                                               QStringLiteral("2. Заливка"), QStringLiteral("3. Ластик")}));
    QCOMPARE(form->currentStep, 3);
    QCOMPARE(form->topStep, 3);
    QVERIFY(!form->Redo->isEnabled());
    form->Undo1Click(form->ToolButton14);
    QVERIFY(form->Picture() == steps.afterSecond);
    form->RedoClick(form->ToolButton9);
    QVERIFY(form->Picture() == afterFourth);
    answers.replies = {mrNo};
    QVERIFY(form->close());
  }

  void undoStopsAtTheFirstStep() {
    AppFolder folder;
    Answers answers;
    auto form = StartEditor();
    const Bitmap blank = form->Picture();
    ChangePicture(*form, QStringLiteral("Рисование"), kRed, {0, 0, 50, 50});
    form->Undo1Click(form->ToolButton14);
    QVERIFY(form->Picture() == blank);
    QCOMPARE(form->currentStep, 1);
    QVERIFY(!form->Undo1->isEnabled());
    QVERIFY(!form->ToolButton14->isEnabled());
    QVERIFY(form->Redo->isEnabled());
    QCOMPARE(form->StatusBar1->Text(5), QStringLiteral("<-- 0  История  1 -->"));
    answers.replies = {mrNo};
    QVERIFY(form->close());
  }

  void undoRestoresSizeAndPixelFormat() {
    AppFolder folder;
    Answers answers;
    const QString path = folder.Path("small.bmp");
    Bitmap small(7, 5, PixelFormat::pf8bit);
    small.SetPixel(3, 3, kRed);
    WriteTestBmp(small, path);
    auto form = StartEditor(path);
    // A command that makes the picture larger and 24-bit.
    form->UNDO(nullptr, QStringLiteral("Размеры"));
    QCOMPARE(ReadTestBmp(folder.UndoFolder(1) + "/1.bmp").Format(), PixelFormat::pf8bit);
    Bitmap large(40, 30);
    form->Image->SetPicture(large);
    form->FitPictureControl();
    form->SyncFormatMarks();
    QVERIFY(form->N24bit1->isChecked());

    form->Undo1Click(form->ToolButton14);
    QCOMPARE(form->Picture().Format(), PixelFormat::pf8bit);
    QVERIFY(form->Picture() == ReadTestBmp(path));
    QCOMPARE(form->pictureWidth, 7);
    QCOMPARE(form->pictureHeight, 5);
    QCOMPARE(form->Image->size(), QSize(7, 5));
    QVERIFY(form->N8bit1->isChecked());
    QCOMPARE(form->Image2->Picture().Format(), PixelFormat::pf8bit);
    QCOMPARE(form->StatusBar1->Text(3), QStringLiteral("Размеры: 7 X 5"));
    form->RedoClick(form->ToolButton9);
    QCOMPARE(form->Picture().Width(), 40);
    QVERIFY(form->N24bit1->isChecked());
    answers.replies = {mrNo};
    QVERIFY(form->close());
  }

  void undoToAFullColourPictureGivesThePaletteStripItsColoursBack() {
    AppFolder folder;
    Answers answers;
    const QString path = folder.Path("sixteen.bmp");
    Bitmap sixteen(20, 10, PixelFormat::pf4bit);
    WriteTestBmp(sixteen, path);
    auto form = StartEditor();
    const Bitmap fullStrip = form->Image2->Picture();
    // Undo from a 4-bit picture back to the 24-bit one before it: the strip
    // offers the colours of its start-up copy again, not the 16 it was
    // reduced to.
    form->UNDO(nullptr, QStringLiteral("Открытие"));
    QVERIFY(form->OpenPictureFile(path));
    QCOMPARE(form->Image2->Picture().Format(), PixelFormat::pf4bit);
    form->Undo1Click(form->ToolButton14);
    QCOMPARE(form->Picture().Format(), PixelFormat::pf24bit);
    QVERIFY(form->N24bit1->isChecked());
    QVERIFY(form->Image2->Picture() == fullStrip);
    // And to 8 bits from the full strip, not from the 16 colours.
    form->RedoClick(form->ToolButton9);
    form->Picture().SetFormat(PixelFormat::pf8bit);
    form->SyncFormatMarks();
    Bitmap expected = fullStrip;
    expected.SetFormat(PixelFormat::pf8bit);
    QVERIFY(form->Image2->Picture() == expected);
    answers.replies = {mrNo};
    QVERIFY(form->close());
  }

  void theHistoryListJumpsToALine() {
    AppFolder folder;
    Answers answers;
    auto form = StartEditor();
    ThreeSteps steps(*form);
    // A click on line 1 gives the picture after the first command; the
    // present picture is kept so that redo comes back to it.
    form->undobox->setCurrentRow(1);
    form->undoboxClick();
    QVERIFY(form->Picture() == steps.afterFirst);
    QCOMPARE(form->currentStep, 2);
    QCOMPARE(form->topStep, 4);
    form->RedoClick(form->ToolButton9);
    form->RedoClick(form->ToolButton9);
    QVERIFY(form->Picture() == steps.afterThird);
    // Line 0 is the picture before any command.
    form->undobox->setCurrentRow(0);
    form->undoboxClick();
    QVERIFY(form->Picture() == steps.blank);
    QVERIFY(!form->Undo1->isEnabled());
    // A double click also collapses the panel; the label opens it again.
    const QRect line2 = form->undobox->visualItemRect(form->undobox->item(2));
    QTest::mouseClick(form->undobox->viewport(), Qt::LeftButton, Qt::NoModifier, line2.center());
    emit form->undobox->itemDoubleClicked(form->undobox->item(2));
    QVERIFY(form->Picture() == steps.afterSecond);
    QCOMPARE(form->Panel13->width(), 8);
    QVERIFY(form->Label20->isVisible());
    QVERIFY(!form->undobox->isVisible());
    QTest::mouseClick(form->Label20, Qt::LeftButton);
    QCOMPARE(form->Panel13->width(), 148);
    QVERIFY(!form->Label20->isVisible());
    QVERIFY(form->undobox->isVisible());
    answers.replies = {mrNo};
    QVERIFY(form->close());
  }

  void theUpDownAndTheMenuItemOfThePanel() {
    AppFolder folder;
    Answers answers;
    auto form = StartEditor();
    ThreeSteps steps(*form);
    form->UpDown12->Press(UpDownDirection::Up);
    QVERIFY(form->Picture() == steps.afterSecond);
    form->UpDown12->Press(UpDownDirection::Up);
    QVERIFY(form->Picture() == steps.afterFirst);
    form->UpDown12->Press(UpDownDirection::Down);
    QVERIFY(form->Picture() == steps.afterSecond);
    QVERIFY(form->Panel13->isVisible());
    form->Undo2->trigger();
    QVERIFY(!form->Undo2->isChecked());
    QVERIFY(!form->Panel13->isVisible());
    form->Undo2->trigger();
    QVERIFY(form->Panel13->isVisible());
    // A click on the panel's head collapses it.
    QTest::mouseClick(form->Panel13Body, Qt::LeftButton, Qt::NoModifier, QPoint(10, 8));
    QCOMPARE(form->Panel13->width(), 8);
    QVERIFY(form->Label20->isVisible());
    answers.replies = {mrNo};
    QVERIFY(form->close());
  }

  // The arrows above the list go no further than the undo and redo buttons.
  void theUpDownStopsWhereUndoAndRedoStop() {
    AppFolder folder;
    Answers answers;
    auto form = StartEditor();
    // Nothing recorded yet: the upper arrow records nothing and changes nothing.
    form->UpDown12->Press(UpDownDirection::Up);
    form->UpDown12->Press(UpDownDirection::Down);
    QCOMPARE(form->currentStep, 0);
    QCOMPARE(form->topStep, 0);
    QVERIFY(form->pictureUnchanged);
    QCOMPARE(form->StatusBar1->Text(5), QStringLiteral("<-- 0  История  0 -->"));

    ThreeSteps steps(*form);
    for (int i = 0; i < 6; ++i) form->UpDown12->Press(UpDownDirection::Up);
    QVERIFY(form->Picture() == steps.blank);
    QCOMPARE(form->currentStep, 1);
    QCOMPARE(form->StatusBar1->Text(5), QStringLiteral("<-- 0  История  3 -->"));
    QCOMPARE(form->ToolButton14->toolTip(), QStringLiteral("Отмена (0)"));
    QVERIFY(!form->Undo1->isEnabled());
    for (int i = 0; i < 6; ++i) form->UpDown12->Press(UpDownDirection::Down);
    QVERIFY(form->Picture() == steps.afterThird);
    QCOMPARE(form->currentStep, form->topStep);
    QVERIFY(!form->Redo->isEnabled());
    answers.replies = {mrNo};
    QVERIFY(form->close());
  }

  // A command that reads an earlier step ("Вычитание" reads the one before)
  // gets it as a bitmap, and the next step still costs only what it changed.
  void everySnapshotReadsAsABitmap() {
    AppFolder folder;
    Answers answers;
    auto form = StartEditor();
    ThreeSteps steps(*form);
    QVERIFY(form->SnapshotBitmap(1) == steps.blank);
    QVERIFY(form->SnapshotBitmap(3) == steps.afterSecond);
    QVERIFY(form->SnapshotBitmap(2) == steps.afterFirst);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, form->SnapshotBitmap(4));
    ChangePicture(*form, QStringLiteral("Вычитание"), kWhite, {0, 0, 2, 2});
    QVERIFY(QFileInfo::exists(SnapshotPatchPath(folder.UndoFolder(1), 4)));
    QVERIFY(form->SnapshotBitmap(4) == steps.afterThird);
    answers.replies = {mrNo};
    QVERIFY(form->close());
  }

  void aMissingSnapshotIsSkipped() {
    AppFolder folder;
    Answers answers;
    auto form = StartEditor();
    ThreeSteps steps(*form);
    QVERIFY(QFile::remove(SnapshotPatchPath(folder.UndoFolder(1), 3)));
    form->Undo1Click(form->ToolButton14);
    QVERIFY(form->Picture() == steps.afterThird);
    QCOMPARE(form->currentStep, 3);
    QCOMPARE(form->StatusBar1->Text(5), QStringLiteral("<-- 2  История  1 -->"));
    form->Undo1Click(form->ToolButton14);
    QVERIFY(form->Picture() == steps.afterFirst);
    QVERIFY(answers.errors.isEmpty());
    answers.replies = {mrNo};
    QVERIFY(form->close());
  }

  // A step whose file is damaged: the error box, and the picture on screen
  // stays as it was.
  void aDamagedSnapshotLeavesThePictureAlone() {
    AppFolder folder;
    Answers answers;
    auto form = StartEditor();
    ThreeSteps steps(*form);
    QFile three(SnapshotPatchPath(folder.UndoFolder(1), 3));
    QVERIFY(three.open(QIODevice::ReadWrite));
    QVERIFY(three.resize(three.size() - 1));
    three.close();
    QTest::mouseClick(form->ToolButton14, Qt::LeftButton);
    QCOMPARE(answers.errors.size(), 1);
    QVERIFY2(answers.errors[0].contains(QStringLiteral("3.patch")), qPrintable(answers.errors[0]));
    QVERIFY(form->Picture() == steps.afterThird);
    // The steps before it still come back.
    QTest::mouseClick(form->ToolButton14, Qt::LeftButton);
    QVERIFY(form->Picture() == steps.afterFirst);
    answers.replies = {mrNo};
    QVERIFY(form->close());
  }

  void aSnapshotThatCannotBeWrittenReachesTheErrorBox() {
    AppFolder folder;
    Answers answers;
    auto form = StartEditor();
    ChangePicture(*form, QStringLiteral("Рисование"), kRed, {0, 0, 8, 8});
    const Bitmap picture = form->Picture();
    // The undo folder is gone and a plain file stands in its place.
    QVERIFY(QDir(folder.UndoFolder(1)).removeRecursively());
    QFile blocker(folder.UndoFolder(1));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The undo button records the present picture first: that write fails.
    QTest::mouseClick(form->ToolButton14, Qt::LeftButton);
    QCOMPARE(answers.errors.size(), 1);
    QVERIFY2(answers.errors[0].contains(QStringLiteral("VK undo1/2.")), qPrintable(answers.errors[0]));
    QVERIFY(form->Picture() == picture);
    QCOMPARE(form->currentStep, 2);  // the step numbers had already moved
    QFile::remove(folder.UndoFolder(1));
    answers.replies = {mrNo};
    QVERIFY(form->close());
  }

  // The undo folder cannot be made, then can: at start-up (a plain file
  // stands where the working folder "temp" goes, as a full disk refuses it)
  // and while the editor runs (its folder removed). The step recorded while
  // it cannot be made shows the error; every step after it is kept, the
  // folder marked as in use again.
  void theUndoFolderIsMadeAgainByTheNextStep_data() {
    QTest::addColumn<bool>("atStartUp");
    QTest::newRow("refused at start-up") << true;
    QTest::newRow("removed while running") << false;
  }
  void theUndoFolderIsMadeAgainByTheNextStep() {
    QFETCH(bool, atStartUp);
    AppFolder folder;
    Answers answers;
    const QString temp = folder.Path("temp");
    if (atStartUp) WriteBytes(temp, "in the way");
    auto form = StartEditor();
    QCOMPARE(answers.errors.size(), atStartUp ? 1 : 0);
    if (!atStartUp) {
      ChangePicture(*form, QStringLiteral("Рисование"), kRed, {0, 0, 8, 8});
      QVERIFY(QDir(folder.UndoFolder(1)).removeRecursively());
      WriteBytes(temp + "/VK undo1", "in the way");
    }
    // While it cannot be made, a step fails with a message that names it.
    try {
      form->UNDO(nullptr, QStringLiteral("Рисование"));
      QFAIL("the step was recorded");
    } catch (const std::runtime_error& e) {
      QVERIFY2(QString::fromStdString(e.what()).contains(QStringLiteral("VK undo1")), e.what());
    }
    QVERIFY(QFile::remove(atStartUp ? temp : temp + "/VK undo1"));

    const Bitmap before = form->Picture();
    ChangePicture(*form, QStringLiteral("Рисование"), kGreen, {10, 10, 30, 30});
    const Bitmap drawn = form->Picture();
    ChangePicture(*form, QStringLiteral("Рисование"), kBlue, {40, 10, 60, 30});
    QCOMPARE(answers.errors.size(), atStartUp ? 1 : 0);
    QCOMPARE(form->undoFolderNumber, QStringLiteral("1"));
    QVERIFY(UndoFolderInUse(folder.UndoFolder(1)));
    form->Undo1Click(form->ToolButton14);
    QVERIFY(form->Picture() == drawn);
    form->Undo1Click(form->ToolButton14);
    QVERIFY(form->Picture() == before);
    QCOMPARE(answers.errors.size(), atStartUp ? 1 : 0);
    answers.replies = {mrNo};
    QVERIFY(form->close());
    QVERIFY(!QFileInfo::exists(folder.UndoFolder(1)));
  }

  // The history keeps no second picture: neither recording a step nor
  // saving the picture as shown after it shares the picture's pixels, so
  // the history makes the drawing that follows copy nothing.
  void theHistoryHoldsNoSecondPicture() {
    RunningEditor editor;
    editor->Image->SetPicture(Bitmap(800, 600));
    for (int i = 0; i < 3; ++i) {
      const int x = 50 + 200 * i;
      editor->UNDO(nullptr, QStringLiteral("Рисование"));
      QVERIFY(editor->Picture().Image().isDetached());
      editor->FormMouseDown(editor->Image, Qt::LeftButton, {}, x, 50);
      editor->FormMouseMove(editor->Image, Qt::LeftButton, {}, x + 40, 90);
      editor->FormMouseUp(editor->Image, Qt::LeftButton, {}, x + 40, 90);
      QTest::qWait(600);
      QVERIFY(editor->undoStore->CurrentSaved(editor->Picture()));
      QVERIFY(editor->Picture().Image().isDetached());
    }
    QVERIFY(ReadCurrentPicture(editor->UndoFolder()) == editor->Picture());
    editor.answers.replies = {mrNo};
    QVERIFY(editor->close());
  }

  // Short strokes on a large picture: each step costs about what it changed,
  // and undo and redo still give every picture back exactly.
  void smallChangesOnALargePictureTakeLittleDisk() {
    AppFolder folder;
    Answers answers;
    auto form = StartEditor();
    Bitmap photo(1200, 900);
    for (int y = 0; y < photo.Height(); ++y)
      for (int x = 0; x < photo.Width(); ++x) photo.SetPixel(x, y, Colour(x * 131 + y * 7919) & 0xFFFFFF);
    form->Image->SetPicture(photo);
    std::vector<Bitmap> after;
    for (int i = 0; i < 20; ++i) {
      ChangePicture(*form, QStringLiteral("Рисование"), Colour(i * 12345), {i * 50, i * 40, i * 50 + 20, i * 40 + 20});
      after.push_back(form->Picture());
    }
    qint64 bytes = 0;
    for (const QFileInfo& f : QDir(folder.UndoFolder(1)).entryInfoList(QDir::Files)) bytes += f.size();
    const qint64 whole = 1200 * 900 * 3;
    // A 20 x 20 square lies in at most 3 x 3 tiles; the current picture is
    // one step more.
    const qint64 tiles = 3 * history::kTileSize * 3 * history::kTileSize * 3 + 100;
    QVERIFY2(bytes < whole + 21 * tiles, qPrintable(QString::number(bytes)));
    for (int i = 18; i >= 0; --i) {
      form->Undo1Click(form->ToolButton14);
      QVERIFY2(form->Picture() == after[size_t(i)], qPrintable(QString::number(i)));
    }
    form->Undo1Click(form->ToolButton14);
    QVERIFY(form->Picture() == photo);
    for (int i = 0; i < 20; ++i) {
      form->RedoClick(form->ToolButton9);
      QVERIFY2(form->Picture() == after[size_t(i)], qPrintable(QString::number(i)));
    }
    answers.replies = {mrNo};
    QVERIFY(form->close());
  }

  void sixHundredStepsRecordUndoAndGoAway() {
    AppFolder folder;
    Answers answers;
    auto form = StartEditor();
    const Bitmap blank = form->Picture();
    Bitmap after300;
    for (int i = 0; i < 600; ++i) {
      form->UNDO(nullptr, QStringLiteral("Рисование"));
      form->Picture().SetPixel(i % 225, i / 225, kRed);
      if (i == 299) after300 = form->Picture();
    }
    QCOMPARE(form->currentStep, 600);
    QCOMPARE(form->undobox->count(), 601);
    QCOMPARE(form->undobox->item(600)->text(), QStringLiteral("600. Рисование"));
    for (int i = 0; i < 300; ++i) form->Undo1Click(form->ToolButton14);
    QVERIFY(form->Picture() == after300);
    QCOMPARE(form->StatusBar1->Text(5), QStringLiteral("<-- 300  История  300 -->"));
    for (int i = 0; i < 300; ++i) form->Undo1Click(form->ToolButton14);
    QVERIFY(form->Picture() == blank);
    QCOMPARE(form->currentStep, 1);
    QVERIFY(!form->Undo1->isEnabled());
    // Every snapshot goes at close, also those numbered above 500.
    QVERIFY(SnapshotExists(folder.UndoFolder(1), 601));
    answers.replies = {mrNo};
    QVERIFY(form->close());
    QVERIFY(!QFileInfo::exists(folder.UndoFolder(1)));
  }
};

KV_WINDOW_TEST_MAIN(TestHistory)
#include "test_history.moc"
