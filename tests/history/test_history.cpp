// The undo history on a real main window: undo, redo, the history list
// and the snapshot files.
#include <QListWidget>
#include <QToolButton>

#include "history/engine/TileHashes.h"
#include "history/engine/UndoHistory.h"
#include "platform/Controls.h"
#include "window/WindowTestSupport.h"

namespace {
// The low byte holds red and the high byte blue, so 0x0000FF is red and 0xFF0000 is blue, the
// reverse of the usual web notation.
constexpr Colour kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF;

// Three changes, the picture kept after each.
struct ThreeSteps {
  // Snapshot n holds the picture before command n, so after these three commands snapshot 1 equals
  // blank, 2 equals afterFirst and 3 equals afterSecond. afterThird gets number 4 only when an
  // undo or a further command records it.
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
  void recordingAStepWritesTheSnapshotAndTheLine() {
    RunningEditor editor;
    const Bitmap blank = editor->Picture();
    ChangePicture(*editor, QStringLiteral("Рисование"), kRed, {0, 0, 4, 4});
    QCOMPARE(editor->currentStep, 1);
    QCOMPARE(editor->topStep, 1);
    QVERIFY(!editor->pictureUnchanged);
    QVERIFY(editor->Undo1->isEnabled());
    QVERIFY(editor->ToolButton14->isEnabled());
    QVERIFY(!editor->Redo->isEnabled());
    QVERIFY(editor->N91->isEnabled());
    QCOMPARE(HistoryLines(*editor), (QStringList{QString(), QStringLiteral("1. Рисование")}));
    QCOMPARE(editor->undobox->currentRow(), 1);
    QCOMPARE(editor->ToolButton14->toolTip(), QStringLiteral("Отмена (1)"));
    QCOMPARE(editor->StatusBar1->Text(5), QStringLiteral("<-- 1  История  0 -->"));
    // Snapshot 1 is the picture before the command.
    QVERIFY(ReadTestBmp(editor.folder.UndoFolder(1) + "/1.bmp") == blank);
    QVERIFY(editor->close());
  }

  void undoTwiceAndRedoOnce() {
    RunningEditor editor;
    ThreeSteps steps(*editor);
    editor->Undo1Click(editor->ToolButton14);
    QVERIFY(editor->Picture() == steps.afterSecond);
    editor->Undo1Click(editor->Undo1);
    QVERIFY(editor->Picture() == steps.afterFirst);
    QCOMPARE(editor->StatusBar1->Text(5), QStringLiteral("<-- 1  История  2 -->"));
    QCOMPARE(editor->ToolButton14->toolTip(), QStringLiteral("Отмена (1)"));
    QCOMPARE(editor->undobox->currentRow(), 1);
    QVERIFY(editor->Redo->isEnabled());
    QVERIFY(!editor->N91->isEnabled());
    // The present picture was kept but not listed.
    QCOMPARE(HistoryLines(*editor).size(), 4);

    editor->RedoClick(editor->ToolButton9);
    QVERIFY(editor->Picture() == steps.afterSecond);
    QCOMPARE(editor->StatusBar1->Text(5), QStringLiteral("<-- 2  История  1 -->"));
    editor->RedoClick(editor->Redo);
    QVERIFY(editor->Picture() == steps.afterThird);
    QVERIFY(!editor->Redo->isEnabled());
    QVERIFY(!editor->ToolButton9->isEnabled());
    // Nothing more to redo.
    editor->RedoClick(editor->Redo);
    QVERIFY(editor->Picture() == steps.afterThird);
    editor.answers.replies = {mrNo};
    QVERIFY(editor->close());
  }

  void aStepAfterUndoCutsTheRedoBranch() {
    RunningEditor editor;
    ThreeSteps steps(*editor);
    editor->Undo1Click(editor->ToolButton14);
    ChangePicture(*editor, QStringLiteral("Ластик"), kBlue, {0, 100, 10, 110});
    const Bitmap afterFourth = editor->Picture();
    QCOMPARE(HistoryLines(*editor), (QStringList{QString(), QStringLiteral("1. Рисование"),
                                               QStringLiteral("2. Заливка"), QStringLiteral("3. Ластик")}));
    QCOMPARE(editor->currentStep, 3);
    QCOMPARE(editor->topStep, 3);
    QVERIFY(!editor->Redo->isEnabled());
    editor->Undo1Click(editor->ToolButton14);
    QVERIFY(editor->Picture() == steps.afterSecond);
    editor->RedoClick(editor->ToolButton9);
    QVERIFY(editor->Picture() == afterFourth);
    editor.answers.replies = {mrNo};
    QVERIFY(editor->close());
  }

  void undoStopsAtTheFirstStep() {
    RunningEditor editor;
    const Bitmap blank = editor->Picture();
    ChangePicture(*editor, QStringLiteral("Рисование"), kRed, {0, 0, 50, 50});
    editor->Undo1Click(editor->ToolButton14);
    QVERIFY(editor->Picture() == blank);
    QCOMPARE(editor->currentStep, 1);
    QVERIFY(!editor->Undo1->isEnabled());
    QVERIFY(!editor->ToolButton14->isEnabled());
    QVERIFY(editor->Redo->isEnabled());
    QCOMPARE(editor->StatusBar1->Text(5), QStringLiteral("<-- 0  История  1 -->"));
    editor.answers.replies = {mrNo};
    QVERIFY(editor->close());
  }

  void undoRestoresSizeAndPixelFormat() {
    RunningEditor editor(kStartLater);
    const QString path = editor.folder.Path("small.bmp");
    Bitmap small(7, 5, PixelFormat::pf8bit);
    small.SetPixel(3, 3, kRed);
    WriteTestBmp(small, path);
    editor.Start(path);
    // A command that makes the picture larger and 24-bit.
    editor->UNDO(nullptr, QStringLiteral("Размеры"));
    QCOMPARE(ReadTestBmp(editor.folder.UndoFolder(1) + "/1.bmp").Format(), PixelFormat::pf8bit);
    Bitmap large(40, 30);
    editor->Image->SetPicture(large);
    editor->FitPictureControl();
    editor->SyncFormatMarks();
    QVERIFY(editor->N24bit1->isChecked());

    editor->Undo1Click(editor->ToolButton14);
    QCOMPARE(editor->Picture().Format(), PixelFormat::pf8bit);
    QVERIFY(editor->Picture() == ReadTestBmp(path));
    QCOMPARE(editor->pictureWidth, 7);
    QCOMPARE(editor->pictureHeight, 5);
    QCOMPARE(editor->Image->size(), QSize(7, 5));
    QVERIFY(editor->N8bit1->isChecked());
    QCOMPARE(editor->Image2->Picture().Format(), PixelFormat::pf8bit);
    QCOMPARE(editor->StatusBar1->Text(3), QStringLiteral("Размеры: 7 X 5"));
    editor->RedoClick(editor->ToolButton9);
    QCOMPARE(editor->Picture().Width(), 40);
    QVERIFY(editor->N24bit1->isChecked());
    editor.answers.replies = {mrNo};
    QVERIFY(editor->close());
  }

  void undoToAFullColourPictureGivesThePaletteStripItsColoursBack() {
    RunningEditor editor(kStartLater);
    const QString path = editor.folder.Path("sixteen.bmp");
    Bitmap sixteen(20, 10, PixelFormat::pf4bit);
    WriteTestBmp(sixteen, path);
    editor.Start();
    const Bitmap fullStrip = editor->Image2->Picture();
    // Undo from a 4-bit picture back to the 24-bit one before it: the strip
    // offers the colours of its start-up copy again, not the 16 it was
    // reduced to.
    editor->UNDO(nullptr, QStringLiteral("Открытие"));
    QVERIFY(editor->OpenPictureFile(path));
    QCOMPARE(editor->Image2->Picture().Format(), PixelFormat::pf4bit);
    editor->Undo1Click(editor->ToolButton14);
    QCOMPARE(editor->Picture().Format(), PixelFormat::pf24bit);
    QVERIFY(editor->N24bit1->isChecked());
    QVERIFY(editor->Image2->Picture() == fullStrip);
    // And to 8 bits from the full strip, not from the 16 colours.
    editor->RedoClick(editor->ToolButton9);
    editor->Picture().SetFormat(PixelFormat::pf8bit);
    editor->SyncFormatMarks();
    Bitmap expected = fullStrip;
    expected.SetFormat(PixelFormat::pf8bit);
    QVERIFY(editor->Image2->Picture() == expected);
    editor.answers.replies = {mrNo};
    QVERIFY(editor->close());
  }

  void theHistoryListJumpsToALine() {
    RunningEditor editor;
    ThreeSteps steps(*editor);
    // A click on line 1 gives the picture after the first command; the
    // present picture is kept so that redo comes back to it.
    editor->undobox->setCurrentRow(1);
    editor->undoboxClick();
    QVERIFY(editor->Picture() == steps.afterFirst);
    QCOMPARE(editor->currentStep, 2);
    QCOMPARE(editor->topStep, 4);
    editor->RedoClick(editor->ToolButton9);
    editor->RedoClick(editor->ToolButton9);
    QVERIFY(editor->Picture() == steps.afterThird);
    // Line 0 is the picture before any command.
    editor->undobox->setCurrentRow(0);
    editor->undoboxClick();
    QVERIFY(editor->Picture() == steps.blank);
    QVERIFY(!editor->Undo1->isEnabled());
    // A double click also collapses the panel; the label opens it again.
    const QRect line2 = editor->undobox->visualItemRect(editor->undobox->item(2));
    QTest::mouseClick(editor->undobox->viewport(), Qt::LeftButton, Qt::NoModifier, line2.center());
    emit editor->undobox->itemDoubleClicked(editor->undobox->item(2));
    QVERIFY(editor->Picture() == steps.afterSecond);
    QCOMPARE(editor->Panel13->width(), 8);
    QVERIFY(editor->Label20->isVisible());
    QVERIFY(!editor->undobox->isVisible());
    QTest::mouseClick(editor->Label20, Qt::LeftButton);
    QCOMPARE(editor->Panel13->width(), 148);
    QVERIFY(!editor->Label20->isVisible());
    QVERIFY(editor->undobox->isVisible());
    editor.answers.replies = {mrNo};
    QVERIFY(editor->close());
  }

  void theUpDownAndTheMenuItemOfThePanel() {
    RunningEditor editor;
    ThreeSteps steps(*editor);
    editor->UpDown12->Press(UpDownDirection::Up);
    QVERIFY(editor->Picture() == steps.afterSecond);
    editor->UpDown12->Press(UpDownDirection::Up);
    QVERIFY(editor->Picture() == steps.afterFirst);
    editor->UpDown12->Press(UpDownDirection::Down);
    QVERIFY(editor->Picture() == steps.afterSecond);
    QVERIFY(editor->Panel13->isVisible());
    editor->Undo2->trigger();
    QVERIFY(!editor->Undo2->isChecked());
    QVERIFY(!editor->Panel13->isVisible());
    editor->Undo2->trigger();
    QVERIFY(editor->Panel13->isVisible());
    // A click on the panel's head collapses it.
    QTest::mouseClick(editor->Panel13Body, Qt::LeftButton, Qt::NoModifier, QPoint(10, 8));
    QCOMPARE(editor->Panel13->width(), 8);
    QVERIFY(editor->Label20->isVisible());
    editor.answers.replies = {mrNo};
    QVERIFY(editor->close());
  }

  // The arrows above the list go no further than the undo and redo buttons.
  void theUpDownStopsWhereUndoAndRedoStop() {
    RunningEditor editor;
    // Nothing recorded yet: the upper arrow records nothing and changes nothing.
    editor->UpDown12->Press(UpDownDirection::Up);
    editor->UpDown12->Press(UpDownDirection::Down);
    QCOMPARE(editor->currentStep, 0);
    QCOMPARE(editor->topStep, 0);
    QVERIFY(editor->pictureUnchanged);
    QCOMPARE(editor->StatusBar1->Text(5), QStringLiteral("<-- 0  История  0 -->"));

    ThreeSteps steps(*editor);
    for (int i = 0; i < 6; ++i) editor->UpDown12->Press(UpDownDirection::Up);
    QVERIFY(editor->Picture() == steps.blank);
    QCOMPARE(editor->currentStep, 1);
    QCOMPARE(editor->StatusBar1->Text(5), QStringLiteral("<-- 0  История  3 -->"));
    QCOMPARE(editor->ToolButton14->toolTip(), QStringLiteral("Отмена (0)"));
    QVERIFY(!editor->Undo1->isEnabled());
    for (int i = 0; i < 6; ++i) editor->UpDown12->Press(UpDownDirection::Down);
    QVERIFY(editor->Picture() == steps.afterThird);
    QCOMPARE(editor->currentStep, editor->topStep);
    QVERIFY(!editor->Redo->isEnabled());
    editor.answers.replies = {mrNo};
    QVERIFY(editor->close());
  }

  // A command that reads an earlier step ("Вычитание" reads the one before)
  // gets it as a bitmap, and the next step still costs only what it changed.
  void everySnapshotReadsAsABitmap() {
    RunningEditor editor;
    ThreeSteps steps(*editor);
    QVERIFY(editor->SnapshotBitmap(1) == steps.blank);
    QVERIFY(editor->SnapshotBitmap(3) == steps.afterSecond);
    QVERIFY(editor->SnapshotBitmap(2) == steps.afterFirst);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, editor->SnapshotBitmap(4));
    ChangePicture(*editor, QStringLiteral("Вычитание"), kWhite, {0, 0, 2, 2});
    QVERIFY(QFileInfo::exists(SnapshotPatchPath(editor.folder.UndoFolder(1), 4)));
    QVERIFY(editor->SnapshotBitmap(4) == steps.afterThird);
    editor.answers.replies = {mrNo};
    QVERIFY(editor->close());
  }

  void aMissingSnapshotIsSkipped() {
    RunningEditor editor;
    ThreeSteps steps(*editor);
    QVERIFY(QFile::remove(SnapshotPatchPath(editor.folder.UndoFolder(1), 3)));
    editor->Undo1Click(editor->ToolButton14);
    QVERIFY(editor->Picture() == steps.afterThird);
    QCOMPARE(editor->currentStep, 3);
    QCOMPARE(editor->StatusBar1->Text(5), QStringLiteral("<-- 2  История  1 -->"));
    editor->Undo1Click(editor->ToolButton14);
    QVERIFY(editor->Picture() == steps.afterFirst);
    QVERIFY(editor.answers.errors.isEmpty());
    editor.answers.replies = {mrNo};
    QVERIFY(editor->close());
  }

  // A step whose file is damaged: the error box, and the picture on screen
  // stays as it was.
  void aDamagedSnapshotLeavesThePictureAlone() {
    RunningEditor editor;
    ThreeSteps steps(*editor);
    QFile three(SnapshotPatchPath(editor.folder.UndoFolder(1), 3));
    QVERIFY(three.open(QIODevice::ReadWrite));
    QVERIFY(three.resize(three.size() - 1));
    three.close();
    QTest::mouseClick(editor->ToolButton14, Qt::LeftButton);
    QCOMPARE(editor.answers.errors.size(), 1);
    QVERIFY2(editor.answers.errors[0].contains(QStringLiteral("3.patch")), qPrintable(editor.answers.errors[0]));
    QVERIFY(editor->Picture() == steps.afterThird);
    // The steps before it still come back.
    QTest::mouseClick(editor->ToolButton14, Qt::LeftButton);
    QVERIFY(editor->Picture() == steps.afterFirst);
    editor.answers.replies = {mrNo};
    QVERIFY(editor->close());
  }

  void aSnapshotThatCannotBeWrittenReachesTheErrorBox() {
    RunningEditor editor;
    ChangePicture(*editor, QStringLiteral("Рисование"), kRed, {0, 0, 8, 8});
    const Bitmap picture = editor->Picture();
    // The undo folder is gone and a plain file stands in its place.
    QVERIFY(QDir(editor.folder.UndoFolder(1)).removeRecursively());
    QFile blocker(editor.folder.UndoFolder(1));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The undo button records the present picture first: that write fails.
    QTest::mouseClick(editor->ToolButton14, Qt::LeftButton);
    QCOMPARE(editor.answers.errors.size(), 1);
    QVERIFY2(editor.answers.errors[0].contains(QStringLiteral("VK undo1/2.")), qPrintable(editor.answers.errors[0]));
    QVERIFY(editor->Picture() == picture);
    QCOMPARE(editor->currentStep, 2);  // the step numbers had already moved
    QFile::remove(editor.folder.UndoFolder(1));
    editor.answers.replies = {mrNo};
    QVERIFY(editor->close());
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
    RunningEditor editor(kStartLater);
    const QString temp = editor.folder.Path("temp");
    if (atStartUp) WriteBytes(temp, "in the way");
    editor.Start();
    QCOMPARE(editor.answers.errors.size(), atStartUp ? 1 : 0);
    if (!atStartUp) {
      ChangePicture(*editor, QStringLiteral("Рисование"), kRed, {0, 0, 8, 8});
      QVERIFY(QDir(editor.folder.UndoFolder(1)).removeRecursively());
      WriteBytes(temp + "/VK undo1", "in the way");
    }
    // While it cannot be made, a step fails with a message that names it.
    try {
      editor->UNDO(nullptr, QStringLiteral("Рисование"));
      QFAIL("the step was recorded");
    } catch (const std::runtime_error& e) {
      QVERIFY2(QString::fromStdString(e.what()).contains(QStringLiteral("VK undo1")), e.what());
    }
    QVERIFY(QFile::remove(atStartUp ? temp : temp + "/VK undo1"));

    const Bitmap before = editor->Picture();
    ChangePicture(*editor, QStringLiteral("Рисование"), kGreen, {10, 10, 30, 30});
    const Bitmap drawn = editor->Picture();
    ChangePicture(*editor, QStringLiteral("Рисование"), kBlue, {40, 10, 60, 30});
    QCOMPARE(editor.answers.errors.size(), atStartUp ? 1 : 0);
    QCOMPARE(editor->undoFolderNumber, QStringLiteral("1"));
    QVERIFY(UndoFolderInUse(editor.folder.UndoFolder(1)));
    editor->Undo1Click(editor->ToolButton14);
    QVERIFY(editor->Picture() == drawn);
    editor->Undo1Click(editor->ToolButton14);
    QVERIFY(editor->Picture() == before);
    QCOMPARE(editor.answers.errors.size(), atStartUp ? 1 : 0);
    editor.answers.replies = {mrNo};
    QVERIFY(editor->close());
    QVERIFY(!QFileInfo::exists(editor.folder.UndoFolder(1)));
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
    RunningEditor editor;
    Bitmap photo(1200, 900);
    for (int y = 0; y < photo.Height(); ++y)
      for (int x = 0; x < photo.Width(); ++x) photo.SetPixel(x, y, Colour(x * 131 + y * 7919) & 0xFFFFFF);
    editor->Image->SetPicture(photo);
    std::vector<Bitmap> after;
    for (int i = 0; i < 20; ++i) {
      ChangePicture(*editor, QStringLiteral("Рисование"), Colour(i * 12345),
                    {i * 50, i * 40, i * 50 + 20, i * 40 + 20});
      after.push_back(editor->Picture());
    }
    qint64 bytes = 0;
    for (const QFileInfo& f : QDir(editor.folder.UndoFolder(1)).entryInfoList(QDir::Files)) bytes += f.size();
    const qint64 whole = 1200 * 900 * 3;
    // A 20 x 20 square lies in at most 3 x 3 tiles; the current picture is
    // one step more.
    const qint64 tiles = 3 * history::kTileSize * 3 * history::kTileSize * 3 + 100;
    QVERIFY2(bytes < whole + 21 * tiles, qPrintable(QString::number(bytes)));
    for (int i = 18; i >= 0; --i) {
      editor->Undo1Click(editor->ToolButton14);
      QVERIFY2(editor->Picture() == after[size_t(i)], qPrintable(QString::number(i)));
    }
    editor->Undo1Click(editor->ToolButton14);
    QVERIFY(editor->Picture() == photo);
    for (int i = 0; i < 20; ++i) {
      editor->RedoClick(editor->ToolButton9);
      QVERIFY2(editor->Picture() == after[size_t(i)], qPrintable(QString::number(i)));
    }
    editor.answers.replies = {mrNo};
    QVERIFY(editor->close());
  }

  void sixHundredStepsRecordUndoAndGoAway() {
    RunningEditor editor;
    const Bitmap blank = editor->Picture();
    Bitmap after300;
    for (int i = 0; i < 600; ++i) {
      editor->UNDO(nullptr, QStringLiteral("Рисование"));
      editor->Picture().SetPixel(i % 225, i / 225, kRed);
      if (i == 299) after300 = editor->Picture();
    }
    QCOMPARE(editor->currentStep, 600);
    QCOMPARE(editor->undobox->count(), 601);
    QCOMPARE(editor->undobox->item(600)->text(), QStringLiteral("600. Рисование"));
    for (int i = 0; i < 300; ++i) editor->Undo1Click(editor->ToolButton14);
    QVERIFY(editor->Picture() == after300);
    QCOMPARE(editor->StatusBar1->Text(5), QStringLiteral("<-- 300  История  300 -->"));
    for (int i = 0; i < 300; ++i) editor->Undo1Click(editor->ToolButton14);
    QVERIFY(editor->Picture() == blank);
    QCOMPARE(editor->currentStep, 1);
    QVERIFY(!editor->Undo1->isEnabled());
    // Every snapshot goes at close, also those numbered above 500.
    QVERIFY(SnapshotExists(editor.folder.UndoFolder(1), 601));
    editor.answers.replies = {mrNo};
    QVERIFY(editor->close());
    QVERIFY(!QFileInfo::exists(editor.folder.UndoFolder(1)));
  }
};

// The class uses Q_OBJECT inside a .cpp file, so the code that moc generates for it is included at
// the end, after the class definition it needs.
KV_WINDOW_TEST_MAIN(TestHistory)
#include "test_history.moc"
