// The main window's life: start-up, the command-line picture, the keys that
// reach the text field, saving, and the close sequence with its undo folders.
#include <QTableWidget>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>
#include <QMimeData>
#include <QProcess>
#include <QSpinBox>
#include <QUrl>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolButton>

#include "WindowTestSupport.h"
#include "app/ShellWindows.h"
#include "fileio/engine/PictureReadAhead.h"
#include "formats/Jpeg.h"
#include "history/engine/SnapshotStore.h"

namespace {
// A file named .bmp that the reader refuses.
bool WriteDamagedBmp(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write("BM this is not a picture") > 0;
}
}  // namespace

class TestWindowShell : public QObject {
  Q_OBJECT

 private slots:
  void startsWithBlankPictureAndFreshHistory() {
    RunningEditor editor;
    QCOMPARE(editor->windowTitle(), QStringLiteral("Vostrela's KORVELIN"));
    QCOMPARE(editor->Picture().Width(), 225);
    QCOMPARE(editor->Picture().Height(), 217);
    QCOMPARE(editor->pictureWidth, 225);
    QCOMPARE(editor->pictureHeight, 217);
    QCOMPARE(editor->Image->size(), QSize(225, 217));
    QCOMPARE(editor->Picture().Pixel(100, 100), Colour(0xFFFFFF));
    QVERIFY(editor->pictureFileName.isEmpty());
    QVERIFY(editor->pictureUnchanged);
    QCOMPARE(editor->undoFolderNumber, QStringLiteral("1"));
    QVERIFY(QFileInfo(editor.folder.UndoFolder(1)).isDir());
    QVERIFY(QFileInfo::exists(editor.folder.Path("temp.bmp")));
    QCOMPARE(editor->StatusBar1->Text(5), QStringLiteral("<-- 0  История  0 -->"));
    QCOMPARE(editor->StatusBar1->Text(4), QStringLiteral("Клонирование"));
    QCOMPARE(editor->StatusBar1->Text(3), QStringLiteral("Размеры: 225 X 217"));
    QCOMPARE(HistoryLines(*editor), QStringList{QString()});
    QVERIFY(!editor->Undo1->isEnabled());
    QVERIFY(!editor->Redo->isEnabled());
    QVERIFY(!editor->ToolButton14->isEnabled());
    QVERIFY(editor->N24bit1->isChecked());
    QVERIFY(editor->Image->cursor().shape() == Qt::BitmapCursor);
    // The straight line is the tool at start, with its own option page.
    QVERIFY(editor->LineButton->isChecked());
    QVERIFY(!editor->closeCurve->isVisible());
    QVERIFY(editor.answers.messages.isEmpty());
    QVERIFY(editor->close());
  }

  void theLayoutReadsAsAnEditor() {
    RunningEditor editor;
    const auto at = [&](QWidget* w) { return QRect(w->mapTo(editor.form.get(), QPoint(0, 0)), w->size()); };
    const QRect tools = at(editor->Panel11), work = at(editor->ScrollBox1), history = at(editor->Panel13);
    const QRect attributes = at(editor->PenBar), status = at(editor->StatusBar1), bar = at(editor->ToolBar1);
    QVERIFY(tools.right() < work.left());
    QVERIFY(work.right() < history.left());
    QCOMPARE(history.width(), 148);
    QVERIFY(bar.bottom() < work.top());
    QVERIFY(work.bottom() < attributes.top());
    QVERIFY(attributes.bottom() < status.top());
    QVERIFY(at(editor->Shape6).intersects(attributes));
    QVERIFY(at(editor->PenWidth).intersects(attributes));
    // The grid's check boxes lie under the option pages, above "< < < < <".
    const QRect pages = at(editor->Tab), grid = at(editor->Grid), snap = at(editor->Snap), hide = at(editor->Label12);
    QVERIFY(tools.contains(grid) && tools.contains(snap) && tools.contains(hide));
    QVERIFY(pages.bottom() < grid.top() && grid.bottom() < snap.top() && snap.bottom() < hide.top());
    QCOMPARE(editor->Image->parentWidget(), editor->ScrollBox1->widget());
    QCOMPARE(editor->Image->pos(), QPoint(0, 0));
    QVERIFY(editor->minimumSize() == QSize(790, 555));
    // The tool pictures are there.
    for (QToolButton* tool : {editor->Curve, editor->LineButton, editor->RectangleButton, editor->EllipseButton})
      QVERIFY(!tool->icon().pixmap(20, 20).isNull());
    QVERIFY(!editor->ToolButton15->icon().pixmap(20, 20).isNull());
    QVERIFY(editor->close());
  }

  void attributeBarKeepsEveryControlInTheWindow() {
    // From the narrowest window up: every control of the bar lies inside the
    // window, the bar's groups overlap nowhere and keep their order, and a
    // wide window holds the bar on one row.
    RunningEditor editor;
    editor->Panel9->show();  // the nudge panel, as after a figure
    const auto at = [&](const QWidget* w) { return QRect(w->mapTo(editor.form.get(), QPoint(0, 0)), w->size()); };
    for (const int width : {800, 1600}) {
      editor->resize(width, width == 800 ? 600 : 1000);
      QTest::qWait(20);
      QCoreApplication::processEvents();
      const QRect window = editor->rect(), bar = at(editor->PenBar);
      QVERIFY(window.contains(bar));
      QVERIFY(bar.bottom() < at(editor->StatusBar1).top());
      for (const QWidget* control : editor->PenBar->findChildren<QWidget*>())
        if (control->isVisibleTo(editor.form.get()) && !control->isWindow())
          QVERIFY2(bar.contains(at(control)), qPrintable(QStringLiteral("%1 at %2: %3").arg(control->metaObject()->className()).arg(width).arg(at(control).x())));
      QList<QRect> groups;
      for (int i = 0; i < editor->PenBar->layout()->count(); ++i)
        if (const QWidget* w = editor->PenBar->layout()->itemAt(i)->widget(); w && w->isVisibleTo(editor.form.get()))
          groups << at(w);
      QVERIFY(groups.size() >= 6);
      for (qsizetype i = 0; i < groups.size(); ++i)
        for (qsizetype j = i + 1; j < groups.size(); ++j) {
          QVERIFY2(!groups[i].intersects(groups[j]), qPrintable(QStringLiteral("groups %1 and %2 at %3").arg(i).arg(j).arg(width)));
          // Reading order: a later group stands to the right or on a lower row.
          QVERIFY(groups[j].left() > groups[i].right() || groups[j].top() > groups[i].bottom());
        }
      if (width == 1600)
        for (const QRect& g : groups) QVERIFY(g.top() < groups.first().bottom());
    }
  }

  void statusPanelsHaveTheirWidths() {
    RunningEditor editor;
    const int widths[] = {155, 130, 75, 150, 80};
    QCOMPARE(editor->StatusBar1->Count(), 6);
    for (int i = 0; i < 5; ++i) QCOMPARE(editor->StatusBar1->Panel(i)->width(), widths[i]);
    QVERIFY(editor->StatusBar1->Panel(5)->width() >= 50);
    QVERIFY(editor->close());
  }

  void opensTheBmpNamedOnTheCommandLine() {
    RunningEditor editor(kStartLater);
    Bitmap picture(3, 2, PixelFormat::pf8bit);
    picture.SetPixel(0, 0, 0x0000FF);
    picture.SetPixel(2, 1, 0x00FF00);
    const QString path = editor.folder.Path("Рисунок 1.bmp");
    WriteTestBmp(picture, path);

    editor.Start(path);
    QCOMPARE(editor->windowTitle(), QStringLiteral("Vostrela's KORVELIN  ") + path);
    QCOMPARE(editor->pictureFileName, path);
    QVERIFY(editor->pictureUnchanged);
    QVERIFY(editor->Picture() == ReadTestBmp(path));
    QCOMPARE(editor->Picture().Format(), PixelFormat::pf8bit);
    QVERIFY(editor->N8bit1->isChecked());
    QCOMPARE(editor->pictureWidth, 3);
    QCOMPARE(editor->pictureHeight, 2);
    QCOMPARE(editor->Image->size(), QSize(3, 2));
    QCOMPARE(editor->StatusBar1->Text(3), QStringLiteral("Размеры: 3 X 2"));
    // Opening records no step.
    QCOMPARE(editor->currentStep, 0);
    QVERIFY(editor->close());
    QVERIFY(editor.answers.messages.isEmpty());
  }

  // A big picture takes a while to read: the window comes up first, then
  // the splash over it, then the picture and its name in the title.
  void theWindowShowsBeforeTheCommandLinePictureIsRead() {
    RunningEditor editor(kStartLater);
    const QString path = editor.folder.Path("picture.bmp");
    WriteTestBmp(Bitmap(40, 30), path);
    TFormMain& form = editor.Make(path);
    bool splashShownBeforeThePicture = false;
    QObject::connect(&form, &QWidget::windowTitleChanged, [&] {
      splashShownBeforeThePicture = form.Form3 && form.Form3->isVisible() && form.Picture().Width() == 40;
    });
    form.show();
    QVERIFY(form.isVisible());
    QVERIFY(!form.Form3);  // the splash waits for the window's first paint
    QCOMPARE(form.windowTitle(), QStringLiteral("Vostrela's KORVELIN"));
    QCOMPARE(form.Picture().Width(), 225);
    QTRY_COMPARE(form.pictureFileName, path);
    QVERIFY(splashShownBeforeThePicture);
    QCOMPARE(form.Picture().Width(), 40);
    QCOMPARE(form.windowTitle(), QStringLiteral("Vostrela's KORVELIN  ") + path);
    QVERIFY(form.close());
  }

  // The command line's picture is decoded while the window is built; the
  // opening takes it as if it had read the file: a JPEG gets its .bmp name,
  // a file the reader refuses says why and leaves the blank picture.
  void theCommandLinePictureReadAheadOpensAsTheFileWould() {
    RunningEditor editor(kStartLater);
    const QString jpeg = editor.folder.Path("photo.jpg");
    Bitmap picture(30, 20);
    picture.SetPixel(5, 5, 0x102030);
    formats::WriteJpegFile(picture, jpeg.toStdString(), 95);
    const QString damaged = editor.folder.Path("damaged.bmp");
    QVERIFY(WriteDamagedBmp(damaged));
    for (const QString& path : {jpeg, damaged}) {
      editor.answers.errors.clear();
      fileio::PictureReadAhead ahead(path);
      TFormMain& form = editor.Make(path);
      form.commandLineReadAhead = &ahead;
      form.show();
      QTRY_VERIFY(form.startedUp);
      QCoreApplication::sendPostedEvents(&form, QEvent::MetaCall);
      if (path == jpeg) {
        QVERIFY(editor.answers.errors.isEmpty());
        QCOMPARE(form.pictureFileName, editor.folder.Path("photo.bmp"));
        QVERIFY(form.Picture() == formats::ReadJpegFile(jpeg.toStdString()));
        QVERIFY(form.pictureUnchanged);
        QCOMPARE(form.currentStep, 0);
      } else {
        QCOMPARE(editor.answers.errors.size(), 1);
        QVERIFY(editor.answers.errors.first().contains(damaged));
        QCOMPARE(form.Picture().Width(), 225);
        QCOMPARE(form.windowTitle(), QStringLiteral("Vostrela's KORVELIN"));
      }
      QVERIFY(!form.commandLineReadAhead);
      QVERIFY(form.close());
      editor.form.reset();  // before the picture read ahead goes
    }
  }

  // The option pages of the tools not down at start are built once the
  // window is on the screen; a tool chosen before that builds its page then.
  // No dialog is built before its first use.
  void optionPagesComeAfterTheFirstPaintOrWithTheirTool() {
    RunningEditor editor(kStartLater);
    TFormMain& form = editor.Make();
    form.show();
    QCOMPARE(form.findChildren<QDialog*>().size(), 0);
    QVERIFY(form.Pnt);  // the line's page, the tool down at start
    QVERIFY(!form.arr && !form.Cen && !form.GradT && !form.Box2);
    QVERIFY(!form.Panel12);  // the help panel, shown by a press on the picture
    QVERIFY(form.Grad->isEnabled() && form.Fill->isEnabled());
    form.FormMouseDown(form.Image, Qt::LeftButton, Qt::NoModifier, 10, 10);
    QVERIFY(form.Panel12 && form.Panel12->isVisible());
    form.FormMouseUp(form.Image, Qt::LeftButton, Qt::NoModifier, 20, 20);
    QVERIFY(!form.Panel12->isVisible());
    form.ArrowClick();
    QVERIFY(form.arr && form.Cen && form.GradT);
    QCOMPARE(form.Tab->currentIndex(), 2);
    QCOMPARE(form.arr->parentWidget(), form.Tab->widget(2));
    QVERIFY(!form.Box2);
    form.Txt1Click();
    QVERIFY(form.Box && form.Box2 && form.SGrid);
    QCOMPARE(form.Tab->currentIndex(), 10);
    QTRY_VERIFY(form.startedUp);
    QVERIFY(form.close());

    editor.Start();
    QVERIFY(editor->arr && editor->Box2 && editor->fill1);
    QVERIFY(editor->Panel12 && !editor->Panel12->isVisible());
    QCOMPARE(editor->Tab->currentIndex(), 1);
    QCOMPARE(editor->findChildren<QDialog*>().size(), 0);
    QVERIFY(editor->close());
  }

  // The same bytes under a picture's name and under a name the editor
  // does not open.
  void aCommandLinePictureThatCannotBeOpenedIsReported_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("errorBox");
    QTest::newRow("damaged") << "damaged.bmp" << true;
    QTest::newRow("not a picture's name") << "picture.xyz" << false;
  }
  void aCommandLinePictureThatCannotBeOpenedIsReported() {
    QFETCH(QString, name);
    QFETCH(bool, errorBox);
    RunningEditor editor(kStartLater);
    const QString path = editor.folder.Path(name);
    QVERIFY(WriteDamagedBmp(path));
    editor.Start(path);
    QCOMPARE(editor->Picture().Width(), 225);
    QVERIFY(editor->pictureFileName.isEmpty());
    QCOMPARE(editor->windowTitle(), QStringLiteral("Vostrela's KORVELIN"));
    if (errorBox) {
      QCOMPARE(editor.answers.errors.size(), 1);
      QVERIFY(!editor.answers.errors[0].isEmpty());
    } else {
      QCOMPARE(editor.answers.messages.size(), 1);
      QCOMPARE(editor.answers.messages[0].text, QStringLiteral("Данный файл не может быть открыт: \n") + path);
    }
    QVERIFY(editor->close());
  }

  // The error box of a command-line picture that cannot be read comes up
  // while the splash is still shown; the splash makes way for it.
  void theStartUpErrorBoxIsNotHiddenByTheSplash() {
    RunningEditor editor(kStartLater);
    editor.answers.LetTheErrorBoxShow();
    const QString damaged = editor.folder.Path("damaged.bmp");
    QVERIFY(WriteDamagedBmp(damaged));
    QString boxText;
    bool splashFading = false;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      answer.stop();
      boxText = box->text();
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* splash = dynamic_cast<TForm3*>(w)) splashFading = splash->Fading();
      box->accept();
    });
    answer.start();
    editor.Start(damaged);
    answer.stop();
    QVERIFY(!boxText.isEmpty());
    QVERIFY(splashFading);
    QTRY_VERIFY_WITH_TIMEOUT(!editor->Form3->isVisible(), 5000);
    QCOMPARE(editor->Picture().Width(), 225);
    QVERIFY(editor->close());
  }

  void twoInstancesUseTheirOwnUndoFolders() {
    RunningEditor editor;
    TFormMain* first = editor.form.get();
    auto second = editor.StartAnother();
    QCOMPARE(first->undoFolderNumber, QStringLiteral("1"));
    QCOMPARE(second->undoFolderNumber, QStringLiteral("2"));
    ChangePicture(*first, QStringLiteral("Рисование"), 0x0000FF, {0, 0, 5, 5});
    ChangePicture(*second, QStringLiteral("Рисование"), 0x00FF00, {0, 0, 5, 5});

    editor.answers.replies = {mrNo};
    QVERIFY(second->close());
    QCOMPARE(editor.answers.messages.size(), 1);
    QCOMPARE(editor.answers.messages[0].text, QStringLiteral("Сохранить рисунок перед выходом ?"));
    QCOMPARE(editor.answers.messages[0].caption, QStringLiteral("VK Korvelin"));
    QCOMPARE(editor.answers.messages[0].buttons, mbYes | mbNo | mbCancel);
    QVERIFY(!QFileInfo::exists(editor.folder.UndoFolder(2)));
    QVERIFY(QFileInfo::exists(editor.folder.UndoFolder(1) + "/1.bmp"));

    // The first one can still undo from its snapshots.
    first->Undo1Click(first->ToolButton14);
    QCOMPARE(first->Picture().Pixel(0, 0), Colour(0xFFFFFF));
    editor.answers.replies = {mrNo};
    QVERIFY(first->close());
    QVERIFY(!QFileInfo::exists(editor.folder.UndoFolder(1)));
  }

  // Another editor running as a process of its own keeps its folder, whatever
  // its caption, when this one closes after a change.
  void theFolderOfAnotherRunningEditorIsLeftAlone() {
    const QString program = QStringLiteral(KV_BINARY_DIR "/korvelin");
    if (!QFileInfo(program).isExecutable()) QSKIP("the editor is not built");
    RunningEditor editor(kStartLater);
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    other.setProcessEnvironment(env);
    other.start(program, {});
    QVERIFY(other.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(editor.folder.UndoFolder(1) + "/instance.lock"), 30000);
    // A step the other editor has recorded.
    WriteTestBmp(Bitmap(2, 2), editor.folder.UndoFolder(1) + "/1.bmp");
    editor.Start();
    QCOMPARE(editor->undoFolderNumber, QStringLiteral("2"));
    QVERIFY(editor.answers.messages.isEmpty());  // its picture is not offered back
    ChangePicture(*editor, QStringLiteral("Рисование"), 0, {0, 0, 3, 3});
    editor.answers.replies = {mrNo};
    QVERIFY(editor->close());
    QVERIFY(!QFileInfo::exists(editor.folder.UndoFolder(2)));
    QVERIFY(QFileInfo::exists(editor.folder.UndoFolder(1) + "/1.bmp"));
    other.kill();
    other.waitForFinished();
  }

  void aFolderLeftByAnEndedRunIsClearedAtClose() {
    RunningEditor editor(kStartLater);
    QDir().mkpath(editor.folder.UndoFolder(1));
    QFile stale(editor.folder.UndoFolder(1) + "/7.bmp");
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();
    editor.Start();
    QCOMPARE(editor->undoFolderNumber, QStringLiteral("2"));
    ChangePicture(*editor, QStringLiteral("Рисование"), 0, {0, 0, 1, 1});
    editor.answers.replies = {mrNo};
    QVERIFY(editor->close());
    QVERIFY(!QFileInfo::exists(editor.folder.UndoFolder(1)));
    QVERIFY(!QFileInfo::exists(editor.folder.UndoFolder(2)));
  }

  void closingWithoutAChangeAsksNothing() {
    RunningEditor editor;
    QVERIFY(editor->close());
    QVERIFY(editor.answers.messages.isEmpty());
    QVERIFY(!QFileInfo::exists(editor.folder.UndoFolder(1)));
    QVERIFY(!QFileInfo::exists(editor.folder.Path("temp.bmp")));
  }

  void cancelInThePromptKeepsEverything() {
    RunningEditor editor;
    ChangePicture(*editor, QStringLiteral("Рисование"), 0x0000FF, {10, 10, 20, 20});
    ChangePicture(*editor, QStringLiteral("Заливка"), 0xFF0000, {30, 10, 40, 20});
    const Bitmap before = editor->Picture();
    const QStringList lines = HistoryLines(*editor);

    editor.answers.replies = {mrCancel};
    QVERIFY(!editor->close());
    QCOMPARE(editor->windowTitle(), QStringLiteral("Vostrela's KORVELIN"));
    QVERIFY(editor->Picture() == before);
    QCOMPARE(HistoryLines(*editor), lines);
    QCOMPARE(editor->currentStep, 2);
    QVERIFY(SnapshotExists(editor.folder.UndoFolder(1), 2));
    // The history still works.
    editor->Undo1Click(editor->ToolButton14);
    QCOMPARE(editor->Picture().Pixel(35, 15), Colour(0xFFFFFF));
    QCOMPARE(editor->Picture().Pixel(15, 15), Colour(0x0000FF));

    editor.answers.replies = {mrNo};
    QVERIFY(editor->close());
  }

  void yesInThePromptSavesBeforeClosing() {
    RunningEditor editor(kStartLater);
    const QString path = editor.folder.Path("saved.bmp");
    editor.Start();
    ChangePicture(*editor, QStringLiteral("Рисование"), 0x123456, {0, 0, 3, 3});
    const Bitmap picture = editor->Picture();
    // Yes, and the save dialog cancelled: the window stays open.
    editor.answers.replies = {mrYes};
    QVERIFY(!editor->close());
    QCOMPARE(editor.answers.fileDialogs, 1);
    QVERIFY(QFileInfo::exists(editor.folder.UndoFolder(1)));
    QCOMPARE(editor->windowTitle(), QStringLiteral("Vostrela's KORVELIN"));
    // Yes, and a name given: the picture is written, then the window closes.
    editor.answers.replies = {mrYes};
    editor.answers.fileNames = {path};
    QVERIFY(editor->close());
    QVERIFY(ReadTestBmp(path) == picture);
    QVERIFY(!QFileInfo::exists(editor.folder.UndoFolder(1)));
  }

  void saveWritesTheBmpOrOnlyBeeps() {
    RunningEditor editor(kStartLater);
    const QString path = editor.folder.Path("picture.bmp");
    WriteTestBmp(Bitmap(4, 4, PixelFormat::pf4bit), path);
    editor.Start(path);
    // Nothing changed: Ctrl+S beeps and writes nothing.
    const QDateTime written = QFileInfo(path).lastModified();
    QFile::remove(path);
    editor->Save1Click(editor->Save1);
    QCOMPARE(editor.answers.beeps, 1);
    QVERIFY(!QFileInfo::exists(path));
    // The toolbar button writes all the same.
    editor->Save1Click(editor->ToolButton4);
    QVERIFY(ReadTestBmp(path) == editor->Picture());
    // A change is written in the picture's own format.
    ChangePicture(*editor, QStringLiteral("Рисование"), 0x0000FF, {1, 1, 2, 2});
    QVERIFY(!editor->pictureUnchanged);
    editor->Save1Click(editor->Save1);
    QVERIFY(editor->pictureUnchanged);
    const Bitmap back = ReadTestBmp(path);
    QCOMPARE(back.Format(), PixelFormat::pf4bit);
    QCOMPARE(back.Pixel(1, 1), Colour(0x0000FF));
    QCOMPARE(editor.answers.beeps, 1);
    Q_UNUSED(written);
    QVERIFY(editor->close());
  }

  void saveOfANewPictureAsksForAName() {
    RunningEditor editor(kStartLater);
    const QString first = editor.folder.Path("first.bmp"), second = editor.folder.Path("second.bmp");
    WriteTestBmp(Bitmap(1, 1), first);
    editor.Start();
    ChangePicture(*editor, QStringLiteral("Рисование"), 0x00FF00, {0, 0, 2, 2});
    // The first name exists: No asks again, the second name is written.
    editor.answers.fileNames = {first, second};
    editor.answers.replies = {mrNo};
    editor->Save1Click(editor->Save1);
    QCOMPARE(editor.answers.messages.size(), 1);
    QCOMPARE(editor.answers.messages[0].text, QStringLiteral("Вы хотите записать поверх существующего файла ?"));
    QCOMPARE(ReadTestBmp(first).Width(), 1);
    QVERIFY(ReadTestBmp(second) == editor->Picture());
    QCOMPARE(editor->pictureFileName, second);
    QCOMPARE(editor->windowTitle(), QStringLiteral("Vostrela's KORVELIN  ") + second);
    QVERIFY(editor->pictureUnchanged);
    // "Сохранить в BMP" asks for a name (starting empty) and writes even an
    // unchanged picture; Yes to the overwrite question writes over it.
    editor->SaveDialog1->FileName = QStringLiteral("old name");
    editor.answers.fileNames = {second};
    editor.answers.replies = {mrYes};
    QFile::remove(second);
    WriteTestBmp(Bitmap(1, 1), second);
    editor->BMP1->trigger();
    QCOMPARE(editor.answers.offeredNames.last(), QString());
    QVERIFY(ReadTestBmp(second) == editor->Picture());
    QCOMPARE(editor.answers.messages.size(), 2);
    QCOMPARE(editor.answers.beeps, 0);
    QVERIFY(editor->close());
  }

  void aTypedCharacterGoesToTheTextField() {
    RunningEditor editor;
    editor->ScrollBox1->setFocus();
    QCOMPARE(editor->focusWidget(), editor->ScrollBox1);
    QTest::keyClick(editor->ScrollBox1, Qt::Key_5, Qt::NoModifier);
    QCOMPARE(editor->Memo1->toPlainText(), QString());
    QTest::keyClick(editor->ScrollBox1, Qt::Key_A, Qt::NoModifier);
    QCOMPARE(editor->Memo1->toPlainText(), QStringLiteral("a"));
    QCOMPARE(editor->Memo1->textCursor().position(), 1);
    QCOMPARE(editor->focusWidget(), editor->Memo1);
    // In the text field the keys type as usual.
    QTest::keyClicks(editor->Memo1, QStringLiteral("b5"));
    QCOMPARE(editor->Memo1->toPlainText(), QStringLiteral("ab5"));
    // Typing again over the picture replaces the text.
    editor->ScrollBox1->setFocus();
    QTest::keyClick(editor->ScrollBox1, Qt::Key_Z, Qt::NoModifier);
    QCOMPARE(editor->Memo1->toPlainText(), QStringLiteral("z"));
    // CTRL+Up and CTRL+Down change the case of the text.
    QTest::keyClick(editor->Memo1, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(editor->Memo1->toPlainText(), QStringLiteral("Z"));
    QTest::keyClick(editor->Memo1, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(editor->Memo1->toPlainText(), QStringLiteral("z"));
    QVERIFY(editor->close());
  }

  void aDroppedFileIsOpenedWithItsWholePath() {
    RunningEditor editor(kStartLater);
    const QString longName = editor.folder.Path(QString(90, QLatin1Char('x')) + QStringLiteral(".bmp"));
    Bitmap picture(5, 4);
    picture.SetPixel(4, 3, 0x0000FF);
    WriteTestBmp(picture, longName);
    const QString second = editor.folder.Path("second.bmp");
    WriteTestBmp(Bitmap(2, 2), second);
    editor.Start();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(longName), QUrl::fromLocalFile(second)});
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.form.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.form.get(), &drop);
    QCOMPARE(editor->pictureFileName, longName);
    QVERIFY(editor->Picture() == picture);
    QCOMPARE(editor->windowTitle(), QStringLiteral("Vostrela's KORVELIN  ") + longName);
    QVERIFY(editor->close());
  }

  void typingIntoTheLineWidthStaysThere() {
    RunningEditor editor;
    editor->PenWidth->setFocus();
    QWidget* field = editor->focusWidget();
    QVERIFY(field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);  // the field's text, not the picture
    QTest::keyClicks(field, QStringLiteral("10"));
    QCOMPARE(editor->PenWidth->value(), 10);
    QCOMPARE(editor->Memo1->toPlainText(), QString());
    QVERIFY(editor->close());
  }

  // Alt with a letter never types into the text field; the key that carries
  // a menu's underlined letter in the Russian layout opens that menu also
  // while a Latin layout is active (Alt+A is the key of "Ф", Файл).
  void altWithALetterOpensItsMenuAndTypesNothing() {
    RunningEditor editor;
    editor->Memo1->setFocus();
    QTest::keyClick(editor->Memo1, Qt::Key_Q, Qt::AltModifier);  // Й: no menu
    QCOMPARE(editor->Memo1->toPlainText(), QString());
    QVERIFY(!QApplication::activePopupWidget());
    QTest::keyClick(editor->Memo1, Qt::Key_A, Qt::AltModifier);
    QCOMPARE(editor->Memo1->toPlainText(), QString());
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(editor->FileMenu));
    QTest::keyClick(editor->FileMenu, Qt::Key_Escape);
    QTRY_VERIFY(!editor->FileMenu->isVisible());
    QTest::keyClicks(editor->Memo1, QStringLiteral("ab"));  // plain typing still types
    QCOMPARE(editor->Memo1->toPlainText(), QStringLiteral("ab"));
  }

  // Ctrl+Z in the text field takes back its typing; on the picture it takes
  // back the picture's step.
  void ctrlZUndoesWhatHasTheFocus() {
    RunningEditor editor;
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor.form.get()));
    ChangePicture(*editor, QStringLiteral("Рисование"), 0x0000FF, {0, 0, 9, 9});
    editor->Memo1->setFocus();
    QTest::keyClicks(editor->Memo1, QStringLiteral("ab"));
    QTest::keyClick(editor->Memo1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->Picture().Pixel(4, 4), Colour(0x0000FF));
    QVERIFY(editor->Memo1->toPlainText().size() < 2);
    QCOMPARE(editor->currentStep, 1);
    editor->ScrollBox1->setFocus();
    QTest::keyClick(editor->ScrollBox1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->Picture().Pixel(4, 4), Colour(0xFFFFFF));
    editor.answers.replies = {mrNo};
    QVERIFY(editor->close());
  }

  // Every key the about box lists belongs to a menu item; while the item's
  // command is not available its key beeps in the text field, where the
  // window has the focus at start, and changes nothing.
  void everyKeyOfTheAboutBoxReachesItsMenuItem() {
    RunningEditor editor;
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor.form.get()));
    QTableWidget* keys = editor->About->Keys;
    QVERIFY(keys->rowCount() >= 12);
    QList<QAction*> items;
    for (QMenu* menu : {editor->FileMenu, editor->EditMenu, editor->TransformMenu, editor->ColourMenu, editor->FormatMenu,
                        editor->OptionsMenu, editor->HelpMenu})
      items += menu->actions();
    const Bitmap before = editor->Picture();
    for (int row = 0; row < keys->rowCount(); ++row) {
      const QString text = keys->item(row, 0)->text();
      if (text == QStringLiteral("Enter")) continue;  // a key of the picture, not of a menu
      const QKeySequence key = QKeySequence::fromString(text, QKeySequence::PortableText);
      QAction* item = nullptr;
      for (QAction* a : items)
        if (a->shortcut() == key) item = a;
      QVERIFY2(item, qPrintable(text));
      if (item->isEnabled()) continue;
      QVERIFY2(!item->objectName().isEmpty(), qPrintable(text));
      const int beeps = editor.answers.beeps;
      editor->Memo1->setFocus();
      QTest::keySequence(editor->Memo1, key);
      QVERIFY2(editor.answers.beeps == beeps + 1, qPrintable(text));
      QCOMPARE(editor->Memo1->toPlainText(), QString());
    }
    QVERIFY(editor->Picture() == before);
    QCOMPARE(editor->currentStep, 0);
    QVERIFY(editor->close());
  }

  void theToolPanelHidesAndComesBack() {
    RunningEditor editor;
    QVERIFY(editor->Panel11->isVisible());
    QVERIFY(!editor->Panel15->isVisible());
    QTest::mouseClick(editor->Label12, Qt::LeftButton);
    QVERIFY(!editor->Panel11->isVisible());
    QVERIFY(editor->Panel15->isVisible());
    QTest::mouseClick(editor->Panel15, Qt::LeftButton);
    QVERIFY(editor->Panel11->isVisible());
    QVERIFY(!editor->Panel15->isVisible());
    QVERIFY(editor->close());
  }
};

KV_WINDOW_TEST_MAIN(TestWindowShell)
#include "test_window_shell.moc"
