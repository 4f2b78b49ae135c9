// Saving as BMP, JPEG and GIF through the window, the compression settings
// window and its sizes, export, stepping through the folder, printing to a
// PDF printer and the wallpaper command.
#include <QCheckBox>
#include <QComboBox>
#include <QPrinter>
#include <QProgressBar>
#include <QProcess>
#include <QSlider>
#include <QUrl>
#include <deque>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

#include "window/WindowTestSupport.h"
#include "fileio/Printing.h"
#include "fileio/TFormJPG.h"
#include "fileio/engine/FileExtension.h"
#include "fileio/osdialog.h"
#include "formats/Jpeg.h"
#include "gif/GifPicture.h"
#include "platform/OptionControls.h"

namespace {

// A picture with detail, so that every quality gives another size.
Bitmap Photo(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, RGB(x * 7 ^ y * 3, (x * y) >> 3, (x + y) * 5));
  return b;
}

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
QByteArray Bytes(const std::vector<uint8_t>& v) { return QByteArray(reinterpret_cast<const char*>(v.data()), v.size()); }

// The save dialog answered with a name and a filter (index from 1); an empty name cancels.
struct SaveAnswer {
  QString name;
  int filter = 1;
};
struct SaveDialogAnswers {
  std::deque<SaveAnswer> answers;
  int asked = 0;
  SaveDialogAnswers() {
    SetFileDialogHook([this](TOpenDialog& d) {
      ++asked;
      if (answers.empty()) return false;
      const SaveAnswer a = answers.front();
      answers.pop_front();
      d.FileName = a.name;
      d.FilterIndex = a.filter;
      return !a.name.isEmpty();
    });
  }
  ~SaveDialogAnswers() { SetFileDialogHook(nullptr); }
};

// A 16 x 16 icon of one colour, 32 bits per pixel.
QByteArray IconFile(Colour c) {
  QByteArray ico;
  auto u16 = [&](int v) { ico.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
  const int image = 40 + 16 * 16 * 4 + 16 * 4;
  u16(0); u16(1); u16(1);
  ico.append(char(16)).append(char(16)).append(char(0)).append(char(0));
  u16(1); u16(32); u32(image); u32(22);
  u32(40); u32(16); u32(32); u16(1); u16(32); u32(0); u32(16 * 16 * 4); u32(0); u32(0); u32(0); u32(0);
  for (int i = 0; i < 256; ++i) u32(0xFF000000u | (RedOf(c) << 16) | (GreenOf(c) << 8) | BlueOf(c));
  ico.append(QByteArray(16 * 4, '\0'));
  return ico;
}

// Desktop setting commands of our own, found first on PATH, for the desktop
// named; both are put back afterwards.
struct FakeDesktop {
  QString bin;
  QByteArray path = qgetenv("PATH");
  QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
  FakeDesktop(const QString& folder, const QByteArray& name) : bin(folder) {
    QDir().mkpath(bin);
    qputenv("PATH", bin.toUtf8() + ":" + path);
    qputenv("XDG_CURRENT_DESKTOP", name);
  }
  ~FakeDesktop() {
    qputenv("PATH", path);
    qputenv("XDG_CURRENT_DESKTOP", desktop);
  }
  void Command(const QString& name, const QByteArray& script) const {
    WriteBytes(bin + "/" + name, script);
    QFile::setPermissions(bin + "/" + name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
};

// A save command, the name typed into the save dialog with its filter, the
// file that is to be written and the first bytes of its format.
void AddSaveColumns() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("filter");
  QTest::addColumn<QString>("written");
  QTest::addColumn<QByteArray>("magic");
}
QAction* SaveCommand(TFormMain& f, const QString& name) {
  for (QAction* a : {f.Saveas1, f.BMP1, f.JPEG1, f.JPEG2, f.SGif, f.GIF1, f.PSaveS})
    if (a->objectName() == name) return a;
  return nullptr;
}

}  // namespace

class SavingTest : public QObject {
  Q_OBJECT

 private slots:
  // Which quality each JPEG path writes, and under which name.
  void jpegQualityAndName_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("bar");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("quality");
    QTest::newRow("save as, settings never opened") << "Saveas1" << -1 << "a.jpg" << "a.jpg" << 70;
    QTest::newRow("an extension we do not write becomes .jpg") << "Saveas1" << -1 << "b.xyz" << "b.jpg" << 70;
    QTest::newRow("no extension") << "Saveas1" << -1 << "c" << "c.jpg" << 70;
    QTest::newRow("settings: the bar") << "JPEG2" << 50 << "d.jpg" << "d.jpg" << 50;
    QTest::newRow("maximum whatever the bar") << "JPEG1" << 50 << "e.jpg" << "e.jpg" << 100;
  }
  void jpegQualityAndName() {
    QFETCH(QString, command);
    QFETCH(int, bar);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(int, quality);
    RunningEditor editor;
    SaveDialogAnswers dialog;
    editor->Image->SetPicture(Photo(120, 90));
    if (bar >= 0) editor->FormJPG->jpg->setValue(bar);
    const QString path = editor.folder.Path(typed);
    dialog.answers = {{path, 2}};
    if (command == "Saveas1") editor->SaveAs1Click(editor->Saveas1);
    else editor->JPEG1Click(command == "JPEG1" ? editor->JPEG1 : editor->JPEG2);
    QCOMPARE(editor.answers.errors, QStringList());
    QCOMPARE(Bytes(editor.folder.Path(written)), Bytes(formats::EncodeJpeg(editor->Picture(), quality)));
    if (typed != written) QVERIFY(!QFile::exists(path));
    QCOMPARE(editor->pictureFileName, editor.folder.Path(written));
    QVERIFY(editor->windowTitle().endsWith(editor.folder.Path(written)));
  }

  // The overwrite question is about the file that will be written, once
  // its extension is the format's: with q71.jpg there, "Сжать в JPEG..."
  // and "q71" asks (the dialog made the name q71.bmp, which is not there).
  // No, then a cancelled dialog, leaves the file as it was; Yes replaces it.
  void overwriteQuestionConcernsTheFileWritten_data() {
    AddSaveColumns();
    QTest::newRow("JPEG settings, no extension") << "JPEG2" << "q71" << 2 << "q71.jpg" << QByteArray("\xFF\xD8");
    QTest::newRow("GIF settings, no extension") << "SGif" << "g64" << 3 << "g64.gif" << QByteArray("GIF8");
    QTest::newRow("GIF, last settings") << "GIF1" << "g64" << 3 << "g64.gif" << QByteArray("GIF8");
    QTest::newRow("save as, GIF filter, typed .bmp") << "Saveas1" << "old.bmp" << 3 << "old.bmp" << QByteArray("BM");
    QTest::newRow("selection, GIF filter, no extension") << "PSaveS" << "ow" << 3 << "ow.gif" << QByteArray("GIF8");
  }
  void overwriteQuestionConcernsTheFileWritten() {
    QFETCH(QString, command);
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, magic);
    RunningEditor editor;
    SaveDialogAnswers dialog;
    editor->Image->SetPicture(Photo(50, 40));
    if (command == "PSaveS") editor->N19->trigger();
    QAction* action = SaveCommand(*editor, command);
    const QString target = editor.folder.Path(written);
    WriteBytes(target, "old");
    const QStringList before = QDir(editor.folder.Path(".")).entryList(QDir::Files);

    editor.answers.replies = {mrNo};
    dialog.answers = {{editor.folder.Path(typed), filter}, {QString(), filter}};
    action->trigger();
    QCOMPARE(editor.answers.errors, QStringList());
    QCOMPARE(editor.answers.messages.size(), 1);
    QCOMPARE(editor.answers.messages[0].text, QStringLiteral("Вы хотите записать поверх существующего файла ?"));
    QCOMPARE(dialog.asked, 2);
    QCOMPARE(Bytes(target), QByteArray("old"));
    QCOMPARE(QDir(editor.folder.Path(".")).entryList(QDir::Files), before);

    editor.answers.replies = {mrYes};
    dialog.answers = {{editor.folder.Path(typed), filter}};
    action->trigger();
    QCOMPARE(editor.answers.messages.size(), 2);
    QVERIFY2(Bytes(target).startsWith(magic), Bytes(target).left(8).toHex().constData());
    QCOMPARE(QDir(editor.folder.Path(".")).entryList(QDir::Files), before);
    QCOMPARE(editor->pictureFileName, target);
  }

  // A typed extension of a format we write wins over the filter, and the
  // name the document then has holds what its extension says: a later
  // plain Save puts BMP data beside it, never into it.
  void typedExtensionOfAFormatWeWriteWins_data() {
    AddSaveColumns();
    QTest::newRow("maximum JPEG, .png") << "JPEG1" << "maxq.png" << 2 << "maxq.png" << QByteArray("\x89PNG");
    QTest::newRow("BMP filter, .jpg") << "BMP1" << "x.jpg" << 1 << "x.jpg" << QByteArray("\xFF\xD8");
    QTest::newRow("GIF filter, .jpeg") << "Saveas1" << "x.jpeg" << 3 << "x.jpeg" << QByteArray("\xFF\xD8");
    QTest::newRow("JPEG filter, .gif") << "Saveas1" << "x.gif" << 2 << "x.gif" << QByteArray("GIF8");
    QTest::newRow("JPEG filter, capital .BMP") << "JPEG2" << "x.BMP" << 2 << "x.BMP" << QByteArray("BM");
    QTest::newRow("BMP filter, an extension we do not write") << "BMP1" << "notes.txt" << 1 << "notes.bmp"
                                                              << QByteArray("BM");
  }
  void typedExtensionOfAFormatWeWriteWins() {
    QFETCH(QString, command);
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, magic);
    RunningEditor editor;
    SaveDialogAnswers dialog;
    editor->Image->SetPicture(Photo(64, 48));
    QAction* action = SaveCommand(*editor, command);
    const QString out = editor.folder.Path("out");
    QDir().mkpath(out);
    dialog.answers = {{out + "/" + typed, filter}};
    action->trigger();
    QCOMPARE(editor.answers.errors, QStringList());
    const QString path = out + "/" + written;
    QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{written});
    QVERIFY2(Bytes(path).startsWith(magic), Bytes(path).left(8).toHex().constData());
    QCOMPARE(Bitmap::FromQImage(QImage(path)).Width(), 64);
    QCOMPARE(editor->pictureFileName, path);
    QCOMPARE(editor->windowTitle(), QStringLiteral("Vostrela's KORVELIN  ") + path);

    const QByteArray first = Bytes(path);
    ChangePicture(*editor, QStringLiteral("Прямоугольник"), RGB(0, 0, 255), Rect{0, 0, 10, 10});
    editor->Save1->trigger();
    QCOMPARE(editor.answers.errors, QStringList());
    if (magic == "BM") {
      QCOMPARE(ReadTestBmp(path), editor->Picture());
    } else {
      QCOMPARE(Bytes(path), first);
      QCOMPARE(ReadTestBmp(fileio::WithExtension(path, "bmp")), editor->Picture());
    }
  }

  // After a save as JPEG or GIF, a plain Save puts BMP data beside it, never into it.
  void plainSaveAfterJpegWritesBesideIt() {
    RunningEditor editor;
    SaveDialogAnswers dialog;
    editor->Image->SetPicture(Photo(40, 30));
    const QString jpg = editor.folder.Path("p.jpg");
    dialog.answers = {{jpg, 2}};
    editor->SaveAs1Click(editor->Saveas1);
    const QByteArray jpeg = Bytes(jpg);
    editor->pictureUnchanged = false;
    editor->Save1Click(editor->Save1);
    QCOMPARE(Bytes(jpg), jpeg);
    QCOMPARE(ReadTestBmp(editor.folder.Path("p.bmp")), editor->Picture());
    QVERIFY(editor->pictureUnchanged);
  }

  void bmpCommandsAndBeep() {
    RunningEditor editor;
    SaveDialogAnswers dialog;
    const QString path = editor.folder.Path("x.bmp");
    editor->pictureFileName = path;
    editor->Save1->trigger();  // nothing changed: a beep only
    QCOMPARE(editor.answers.beeps, 1);
    QVERIFY(!QFile::exists(path));
    dialog.answers = {{path, 1}};
    editor->BMP1->trigger();  // writes without changes
    QCOMPARE(ReadTestBmp(path), editor->Picture());
    QCOMPARE(dialog.asked, 1);
  }

  // With the grid shown, every written file holds the picture without its
  // dots, the dots come back on screen once, and a cancelled dialog leaves
  // them as they were.
  void gridDotsNeverReachAFile_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("filter");
    QTest::newRow("bmp") << "BMP1" << "g.bmp" << 1;
    QTest::newRow("save as jpeg") << "Saveas1" << "g.jpg" << 2;
    QTest::newRow("gif") << "SGif" << "g.gif" << 3;
  }
  void gridDotsNeverReachAFile() {
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(int, filter);
    RunningEditor editor;
    SaveDialogAnswers dialog;
    editor->Image->SetPicture(Bitmap(60, 40));  // white: a dot shows as another colour
    const Bitmap clean = editor->Picture();
    editor->Grid->click();
    QVERIFY(editor->GridMarksShown());
    const Bitmap dotted = editor->Picture();
    QVERIFY(dotted == clean);  // the control shows the dots over the picture
    QAction* action = command == "BMP1" ? editor->BMP1 : command == "SGif" ? editor->SGif : editor->Saveas1;

    dialog.answers = {{QString(), filter}};  // cancelled
    action->trigger();
    QCOMPARE(editor->Picture(), dotted);

    const QString path = editor.folder.Path(name);
    dialog.answers = {{path, filter}};
    action->trigger();
    QCOMPARE(editor.answers.errors, QStringList());
    QCOMPARE(editor->Picture(), dotted);
    QImage written(path);
    QVERIFY(!written.isNull());
    int nonWhite = 0;
    for (int y = 0; y < written.height(); ++y)
      for (int x = 0; x < written.width(); ++x) nonWhite += (written.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    QCOMPARE(nonWhite, 0);
  }

  // No asks again; cancelling the second dialog writes nothing.
  void overwriteNoThenCancel() {
    RunningEditor editor;
    SaveDialogAnswers dialog;
    const QString path = editor.folder.Path("old.bmp");
    WriteBytes(path, "old");
    editor.answers.replies = {mrNo};
    dialog.answers = {{path, 1}, {QString(), 1}};
    editor->SaveAs1Click(editor->Saveas1);
    QCOMPARE(dialog.asked, 2);
    QCOMPARE(editor.answers.messages.size(), 1);
    QCOMPARE(editor.answers.messages[0].text, QStringLiteral("Вы хотите записать поверх существующего файла ?"));
    QCOMPARE(Bytes(path), QByteArray("old"));
    QVERIFY(editor->pictureFileName.isEmpty());
  }

  // A write that fails says why, and the file that was there stays as it was.
  void failedSaveKeepsTheOldFile_data() {
    QTest::addColumn<int>("filter");
    QTest::newRow("BMP") << 1;
    QTest::newRow("JPEG") << 2;
    QTest::newRow("GIF") << 3;
  }
  void failedSaveKeepsTheOldFile() {
    QFETCH(int, filter);
    RunningEditor editor;
    SaveDialogAnswers dialog;
    editor->Image->SetPicture(Photo(300, 200));
    const char* names[] = {"", "full.bmp", "full.jpg", "full.gif"};
    const QString path = editor.folder.Path(names[filter]);
    WriteBytes(path, "old");
    editor.answers.replies = {mrYes};
    dialog.answers = {{path, filter}};
    // A disk that takes 100 bytes at most.
    rlimit old{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    limited.rlim_cur = 100;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    editor->Saveas1->trigger();
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, previous);
    QCOMPARE(editor.answers.errors.size(), 1);
    QVERIFY2(editor.answers.errors[0].contains(path), qPrintable(editor.answers.errors[0]));
    QCOMPARE(Bytes(path), QByteArray("old"));
    QCOMPARE(QDir(editor.folder.Path(".")).entryList(QDir::Files | QDir::Hidden).filter(".part"), QStringList());

    // A folder that does not exist.
    dialog.answers = {{editor.folder.Path("missing/x.bmp"), filter}};
    editor->Saveas1->trigger();
    QCOMPARE(editor.answers.errors.size(), 2);
  }

  // A picture in a folder the user may not write in, kept in a file the
  // user may: Ctrl+S writes it there, and nothing is left beside it. Root
  // writes into any folder, so run as root the test runs itself again as
  // "nobody" (through setpriv).
  void savingInAFolderTheUserMayNotWrite() {
    if (::geteuid() == 0) {
      QTemporaryDir home;
      ::chmod(home.path().toLocal8Bit().constData(), 0777);
      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
      environment.insert("HOME", home.path());
      environment.insert("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1");
      QProcess child;
      child.setProcessEnvironment(environment);
      child.setProcessChannelMode(QProcess::MergedChannels);
      child.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "--",
                              QCoreApplication::applicationFilePath(), "savingInAFolderTheUserMayNotWrite"});
      if (!child.waitForStarted()) QSKIP("setpriv cannot be run: no other user to test as");
      QVERIFY(child.waitForFinished(300000));
      const QByteArray output = child.readAll();
      if (output.contains("cannot") && output.contains("setresuid")) QSKIP("no other user to test as");
      QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
      return;
    }
    RunningEditor editor;
    const QString folder = editor.folder.Path("shared");
    QDir().mkpath(folder);
    const QString path = folder + "/picture.bmp";
    WriteTestBmp(Photo(40, 30), path);
    editor.answers.fileNames = {path};
    editor->Open1->trigger();
    QCOMPARE(::chmod(folder.toLocal8Bit().constData(), 0555), 0);
    ChangePicture(*editor, QStringLiteral("Прямоугольник"), RGB(0, 0, 255), Rect{0, 0, 10, 10});
    QTest::keyClick(editor.form.get(), Qt::Key_S, Qt::ControlModifier);
    // A new file cannot be made there: that is refused with the system's reason.
    editor.answers.replies = {mrYes};
    editor.answers.fileNames = {};
    SaveDialogAnswers dialog;
    dialog.answers = {{folder + "/new.jpg", 2}};
    editor->Saveas1->trigger();
    ::chmod(folder.toLocal8Bit().constData(), 0755);
    QCOMPARE(editor.answers.errors.size(), 1);
    QVERIFY2(editor.answers.errors[0].contains(QStringLiteral("доступ запрещён")), qPrintable(editor.answers.errors[0]));
    QCOMPARE(ReadTestBmp(path), editor->Picture());
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"picture.bmp"});
  }

  // A file with a second name (a hard link): both names see what Ctrl+S wrote.
  void savingAFileWithTwoNames() {
    RunningEditor editor;
    const QString out = editor.folder.Path("out");
    QDir().mkpath(out);
    const QString path = out + "/a.bmp", other = out + "/b.bmp";
    WriteTestBmp(Photo(24, 16), path);
    QCOMPARE(::link(path.toLocal8Bit().constData(), other.toLocal8Bit().constData()), 0);
    editor.answers.fileNames = {path};
    editor->Open1->trigger();
    ChangePicture(*editor, QStringLiteral("Прямоугольник"), RGB(255, 0, 0), Rect{2, 2, 9, 9});
    QTest::keyClick(editor.form.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(editor.answers.errors, QStringList());
    QCOMPARE(ReadTestBmp(other), editor->Picture());
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("a.bmp"));
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.bmp", "b.bmp"}));
  }

  // A name of 118 Cyrillic letters (240 bytes with ".bmp") is saved, and replaced.
  void savingALongName() {
    RunningEditor editor;
    SaveDialogAnswers dialog;
    editor->Image->SetPicture(Photo(20, 20));
    const QString out = editor.folder.Path("out");
    QDir().mkpath(out);
    const QString path = out + "/" + QString(118, QChar(0x0416)) + ".bmp";
    QCOMPARE(QFileInfo(path).fileName().toUtf8().size(), 240);
    dialog.answers = {{path, 1}};
    editor->Saveas1->trigger();
    QCOMPARE(editor.answers.errors, QStringList());
    QCOMPARE(ReadTestBmp(path), editor->Picture());
    editor->Image->SetPicture(Photo(10, 10));
    editor.answers.replies = {mrYes};
    dialog.answers = {{path, 1}};
    editor->Saveas1->trigger();
    QCOMPARE(editor.answers.errors, QStringList());
    QCOMPARE(ReadTestBmp(path).Width(), 10);
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden).size(), 1);
  }

  // Every step of the bar shows the size of the file that quality writes,
  // and what OK then writes has exactly the size shown.
  void jpegSizeFollowsTheBar() {
    RunningEditor editor;
    SaveDialogAnswers dialog;
    editor->Image->SetPicture(Photo(160, 120));
    QList<int64_t> shown;
    QStringList labels;
    SetShowModalHook([&](QDialog*) {
      TFormJPG& f = *editor->FormJPG;
      f.FormShow();
      f.CheckBox1->setChecked(false);  // the preview hidden: the size still follows
      for (int q = 40; q <= 100; q += 10) {
        f.jpg->setValue(q);
        shown << f.ShownSize();
        labels << f.Label5->text();
      }
      f.jpg->setValue(60);
      return mrOk;
    });
    const QString path = editor.folder.Path("q.jpg");
    dialog.answers = {{path, 2}};
    editor->JPEG2->trigger();
    QCOMPARE(shown.size(), 7);
    for (int i = 0; i < shown.size(); ++i) {
      const int64_t size = formats::EncodeJpeg(editor->Picture(), 40 + 10 * i).size();
      QCOMPARE(shown[i], size);
      QCOMPARE(labels[i].toDouble(), std::round(size / 1024.0 * 100) / 100);
    }
    QCOMPARE(QSet<int64_t>(shown.begin(), shown.end()).size(), 7);
    QCOMPARE(QFileInfo(path).size(), int64_t(formats::EncodeJpeg(editor->Picture(), 60).size()));
    QCOMPARE(editor->FormJPG->ShownSize(), QFileInfo(path).size());
    // No preview file is left in the current folder or the picture's.
    QVERIFY(!QFile::exists("1@.jpg"));
    QVERIFY(!QFile::exists(editor.folder.Path("1@.jpg")));
  }

  // The GIF options: 16 colours with Stucki, the size shown is the file's,
  // and "Сжать в GIF" later writes with the same settings.
  void gifOptionsAndSize() {
    RunningEditor editor;
    SaveDialogAnswers dialog;
    editor->Image->SetPicture(Photo(150, 100));
    bool optionsShown = false;
    SetShowModalHook([&](QDialog*) {
      TFormJPG& f = *editor->FormJPG;
      f.FormShow();
      optionsShown = f.Box1->isVisibleTo(&f) && !f.jpg->isVisibleTo(&f);
      f.Colors->SetItemIndex(1);
      f.ColorsClick();
      f.CB1->setCurrentIndex(2);
      return mrOk;
    });
    const QString path = editor.folder.Path("g.gif");
    dialog.answers = {{path, 3}};
    editor->SGif->trigger();
    QCOMPARE(editor.answers.errors, QStringList());
    QVERIFY(optionsShown);
    QCOMPARE(editor->FormJPG->ShownSize(), QFileInfo(path).size());
    QCOMPARE(GifDefaultReductionBits, 4);
    QCOMPARE(GifDefaultDitherMode, dmStucki);
    const QImage written(path);
    QVERIFY(!written.isNull());
    QVERIFY(written.colorCount() <= 16);

    dialog.answers = {{editor.folder.Path("again.gif"), 3}};
    editor->GIF1->trigger();
    QCOMPARE(Bytes(editor.folder.Path("again.gif")), Bytes(path));
  }

  // A large picture is compressed off the window's thread: the window goes
  // on at once, shows it is working, and only the newest quality is shown.
  void largePreviewInTheBackground() {
    RunningEditor editor;
    const Bitmap big = Photo(1600, 1000);
    editor->Image->SetPicture(big);
    TFormJPG& f = *editor->FormJPG;
    f.SetFileType(TFormJPG::kJpeg);
    f.FormShow();
    QVERIFY(f.Busy());
    QCOMPARE(f.ShownSize(), int64_t(-1));
    QVERIFY(f.progress->isVisibleTo(&f));
    for (int q = 41; q <= 55; ++q) f.jpg->setValue(q);
    QTRY_VERIFY_WITH_TIMEOUT(!f.Busy(), 30000);
    QCOMPARE(f.ShownSize(), int64_t(formats::EncodeJpeg(big, 55).size()));
    QVERIFY(!f.progress->isVisibleTo(&f));
    f.StopPreview();
  }

  void exportThroughThePictureDialog() {
    RunningEditor editor;
    editor->Image->SetPicture(Photo(30, 20));
    const QString path = editor.folder.Path("out.png");
    PictureDialogRequest asked{};
    SetPictureDialogHook([&](const PictureDialogRequest& r) {
      asked = r;
      return QStringList{path};
    });
    editor->N69->trigger();
    SetPictureDialogHook(nullptr);
    QVERIFY(!asked.openDialog);
    QCOMPARE(Bitmap::FromQImage(QImage(path)), editor->Picture());
    QVERIFY(editor->pictureFileName.isEmpty());
  }

  // a.bmp, b.txt, c.jpg, d.gif, e.ico: after a.bmp opened through the dialog.
  void steppingThroughTheFolder() {
    RunningEditor editor;
    const QString folder = editor.folder.Path("pictures");
    QDir().mkpath(folder);
    WriteTestBmp(Bitmap(11, 11), folder + "/a.bmp");
    WriteBytes(folder + "/b.txt", "text");
    formats::WriteJpegFile(Bitmap(12, 12), (folder + "/c.jpg").toStdString(), 70);
    WriteBytes(folder + "/d.gif", Bytes(TGifPicture().SaveToMemory()));
    WriteBytes(folder + "/e.ico", IconFile(RGB(0, 0, 255)));
    const QString before = QDir::currentPath();
    editor.answers.fileNames = {folder + "/a.bmp"};
    editor->Open1->trigger();
    QCOMPARE(editor->pictureFileName, folder + "/a.bmp");

    editor->Next->trigger();
    QCOMPARE(editor->pictureFileName, folder + "/c.bmp");
    QCOMPARE(editor->Picture().Width(), 12);
    editor->Next->trigger();
    QCOMPARE(editor->pictureFileName, folder + "/e.bmp");
    QCOMPARE(editor->Picture().Pixel(0, 0), RGB(0, 0, 255));
    QCOMPARE(editor.answers.messages.size(), 0);
    editor->Next->trigger();
    QCOMPARE(editor.answers.messages.size(), 1);
    QCOMPARE(editor.answers.messages[0].text, QStringLiteral("Просмотр текущего каталога завершён!"));
    QCOMPARE(editor.answers.messages[0].caption, QStringLiteral("Vostrela KORVELIN"));
    QCOMPARE(editor->pictureFileName, folder + "/a.bmp");
    QCOMPARE(editor->Picture().Width(), 11);
    QCOMPARE(editor.answers.errors, QStringList());
    QDir::setCurrent(before);
  }

  void catalogStartsInItsFolder() {
    RunningEditor editor;
    editor->N43->trigger();
    QCOMPARE(editor.answers.offeredNames.value(0), editor.folder.Path("Ссылки/Only"));
  }

  // A 600 x 600 picture on a 600-dpi printer covers one inch at the top-left of the printable area.
  void printsOnePixelPerDevicePixel() {
    RunningEditor editor;
    Bitmap picture(600, 600);
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 600; ++x) picture.SetPixel(x, y, RGB(255, 0, 0));
    editor->Image->SetPicture(picture);
    const QString pdf = editor.folder.Path("page.pdf");
    QMarginsF margins;
    SetPrinterHook([&](QPrinter& p) {
      p.setOutputFormat(QPrinter::PdfFormat);
      p.setOutputFileName(pdf);
      p.setResolution(600);
      margins = p.pageLayout().margins(QPageLayout::Inch);
    });
    editor->Print1->trigger();
    SetPrinterHook(nullptr);
    QCOMPARE(editor.answers.errors, QStringList());
    QVERIFY(QFileInfo(pdf).size() > 0);
    // The page seen by another program: rendered at 300 dpi, a 300-pixel square.
    QProcess render;
    render.start("pdftoppm", {"-r", "300", "-png", "-singlefile", pdf, editor.folder.Path("page")});
    QVERIFY(render.waitForFinished(60000));
    QCOMPARE(render.exitCode(), 0);
    const QImage page(editor.folder.Path("page.png"));
    QVERIFY(!page.isNull());
    QRect red;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) {
        const QRgb c = page.pixel(x, y);
        if (qRed(c) > 200 && qGreen(c) < 60) red |= QRect(x, y, 1, 1);
      }
    QVERIFY(qAbs(red.width() - 300) <= 2);
    QVERIFY(qAbs(red.height() - 300) <= 2);
    QVERIFY(qAbs(red.left() - margins.left() * 300) <= 2);
    QVERIFY(qAbs(red.top() - margins.top() * 300) <= 2);
  }

  // The desktop's command gets the BMP's path as one argument, whatever the name holds.
  void wallpaperCommandGetsOnePath() {
    RunningEditor editor;
    FakeDesktop desktop(editor.folder.Path("bin"), "KDE");
    const QString log = editor.folder.Path("args");
    desktop.Command("plasma-apply-wallpaperimage",
                    "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + log.toUtf8() + "'\n"
                    "printf '%s' \"$#\" > '" + log.toUtf8() + ".count'\n");

    editor->Image->SetPicture(Photo(20, 10));
    const QString jpg = editor.folder.Path("-my \"odd\" 'pic' $(x).jpg");
    WriteBytes(jpg, "not to be touched");
    editor->pictureFileName = jpg;
    editor->N20->trigger();

    QCOMPARE(editor.answers.errors, QStringList());
    const QString bmp = editor.folder.Path("-my \"odd\" 'pic' $(x).bmp");
    QCOMPARE(Bytes(log + ".count"), QByteArray("1"));
    QCOMPARE(QString::fromUtf8(Bytes(log)), bmp + "\n");
    QCOMPARE(ReadTestBmp(bmp), editor->Picture());
    QCOMPARE(Bytes(jpg), QByteArray("not to be touched"));

    // An unknown desktop: a clear message.
    qputenv("XDG_CURRENT_DESKTOP", "");
    editor->N20->trigger();
    QCOMPARE(editor.answers.errors.size(), 1);
    QVERIFY(editor.answers.errors[0].contains(QStringLiteral("Рабочий стол")));
  }

  // A JPEG, GIF or PNG opened is named as its .bmp, which is not there yet:
  // Ctrl+D writes it first, so the desktop is given a file that exists and
  // holds the picture on screen.
  void wallpaperOfAnOpenedPictureIsWrittenFirst_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("JPEG") << "photo.jpg";
    QTest::newRow("GIF") << "anim.gif";
    QTest::newRow("PNG") << "shot.png";
  }
  void wallpaperOfAnOpenedPictureIsWrittenFirst() {
    QFETCH(QString, name);
    RunningEditor editor;
    FakeDesktop desktop(editor.folder.Path("bin"), "KDE");
    const QString given = editor.folder.Path("given");
    desktop.Command("plasma-apply-wallpaperimage",
                    "#!/bin/sh\n[ -f \"$1\" ] || { echo \"no file $1\" >&2; exit 3; }\n"
                    "printf '%s' \"$1\" > '" + given.toUtf8() + "'\n");
    const QString path = editor.folder.Path(name);
    const Bitmap picture = Photo(30, 20);
    const QString extension = fileio::ExtensionOf(path);
    if (extension == "jpg") {
      formats::WriteJpegFile(picture, path.toStdString(), 90);
    } else if (extension == "gif") {
      TGifPicture gif;
      gif.Assign(picture);
      gif.SaveToFile(path.toStdString());
    } else {
      QVERIFY(picture.ToRgb32().save(path));
    }
    editor.answers.fileNames = {path};
    editor->Open1->trigger();
    const QString bmp = fileio::WithExtension(path, "bmp");
    QCOMPARE(editor->pictureFileName, bmp);
    QVERIFY(!QFile::exists(bmp));

    QTest::keyClick(editor.form.get(), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(editor.answers.errors, QStringList());
    QCOMPARE(QString::fromUtf8(Bytes(given)), bmp);
    QCOMPARE(ReadTestBmp(bmp), editor->Picture());
    QVERIFY(editor->pictureUnchanged);
  }

  // A desktop that refuses the picture, or says it took it but holds
  // another, is reported.
  void wallpaperTheDesktopDidNotTakeIsReported_data() {
    QTest::addColumn<QByteArray>("desktopName");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("reason");
    QTest::newRow("KDE command fails") << QByteArray("KDE") << "plasma-apply-wallpaperimage"
                                       << QByteArray("#!/bin/sh\necho 'Plasma is not running' >&2\nexit 1\n")
                                       << "Plasma is not running";
    QTest::newRow("GNOME keeps its old picture")
        << QByteArray("GNOME") << "gsettings"
        << QByteArray("#!/bin/sh\n[ \"$1\" = get ] && echo \"'file:///usr/share/old.png'\"\nexit 0\n")
        << "file:///usr/share/old.png";
  }
  void wallpaperTheDesktopDidNotTakeIsReported() {
    QFETCH(QByteArray, desktopName);
    QFETCH(QString, program);
    QFETCH(QByteArray, script);
    QFETCH(QString, reason);
    RunningEditor editor;
    FakeDesktop desktop(editor.folder.Path("bin"), desktopName);
    desktop.Command(program, script);
    const QString bmp = editor.folder.Path("p.bmp");
    WriteTestBmp(Photo(8, 8), bmp);
    editor->pictureFileName = bmp;
    editor->N20->trigger();
    QCOMPARE(editor.answers.errors.size(), 1);
    QVERIFY2(editor.answers.errors[0].contains(QStringLiteral("Обои не установлены")) &&
                 editor.answers.errors[0].contains(reason),
             qPrintable(editor.answers.errors[0]));
  }

  // GNOME: the desktop's setting read back equal to what was set is success.
  void wallpaperGnomeReadBack() {
    RunningEditor editor;
    FakeDesktop desktop(editor.folder.Path("bin"), "GNOME");
    const QString store = editor.folder.Path("store");
    desktop.Command("gsettings", "#!/bin/sh\nkey=\"" + store.toUtf8() + ".$3\"\n"
                                 "if [ \"$1\" = set ]; then printf \"'%s'\" \"$4\" > \"$key\"; else cat \"$key\"; fi\n");
    const QString bmp = editor.folder.Path("wall paper.bmp");
    WriteTestBmp(Photo(8, 8), bmp);
    editor->pictureFileName = bmp;
    editor->N20->trigger();
    QCOMPARE(editor.answers.errors, QStringList());
    QCOMPARE(Bytes(store + ".picture-uri"), "'" + QUrl::fromLocalFile(bmp).toEncoded() + "'");
  }
};

KV_WINDOW_TEST_MAIN(SavingTest)
#include "test_saving.moc"
