// Saving as BMP, JPEG and GIF through the window, the compression settings
// window and its sizes, export, stepping through the folder, printing to a
// PDF printer and the wallpaper command.
#include <QCheckBox>
#include <QComboBox>
#include <QPrinter>
#include <QProgressBar>
#include <QProcess>
#include <QSlider>
#include <deque>
#include <sys/resource.h>
#include <csignal>

#include "window/WindowTestSupport.h"
#include "fileio/Printing.h"
#include "fileio/TFormJPG.h"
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
    QTest::newRow("another extension becomes .jpg") << "Saveas1" << -1 << "b.png" << "b.jpg" << 70;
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
    QCOMPARE(editor->pictureFileName, path);
    QVERIFY(editor->windowTitle().endsWith(path));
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
    QVERIFY(dotted != clean);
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
    const QString bin = editor.folder.Path("bin");
    QDir().mkpath(bin);
    const QString log = editor.folder.Path("args");
    WriteBytes(bin + "/plasma-apply-wallpaperimage",
               "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$KV_WALLPAPER_LOG\"\n"
               "printf '%s' \"$#\" > \"$KV_WALLPAPER_LOG.count\"\n");
    QFile::setPermissions(bin + "/plasma-apply-wallpaperimage", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    qputenv("PATH", bin.toUtf8() + ":" + path);
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    qputenv("KV_WALLPAPER_LOG", log.toUtf8());

    editor->Image->SetPicture(Photo(20, 10));
    const QString jpg = editor.folder.Path("-my \"odd\" 'pic' $(x).jpg");
    WriteBytes(jpg, "not to be touched");
    editor->pictureFileName = jpg;
    editor->N20->trigger();

    qputenv("PATH", path);
    qputenv("XDG_CURRENT_DESKTOP", desktop);
    QCOMPARE(editor.answers.errors, QStringList());
    const QString bmp = editor.folder.Path("-my \"odd\" 'pic' $(x).bmp");
    QCOMPARE(Bytes(log + ".count"), QByteArray("1"));
    QCOMPARE(QString::fromUtf8(Bytes(log)), bmp + "\n");
    QCOMPARE(ReadTestBmp(bmp), editor->Picture());
    QCOMPARE(Bytes(jpg), QByteArray("not to be touched"));

    // An unknown desktop: a clear message.
    qputenv("XDG_CURRENT_DESKTOP", "");
    editor->N20->trigger();
    qputenv("XDG_CURRENT_DESKTOP", desktop);
    QCOMPARE(editor.answers.errors.size(), 1);
    QVERIFY(editor.answers.errors[0].contains(QStringLiteral("Рабочий стол")));
  }
};

KV_WINDOW_TEST_MAIN(SavingTest)
#include "test_saving.moc"
