// What the window says about a file it cannot open or save: the reader's
// or writer's reason in Russian, like the rest of its texts, with the
// file's name; and the libraries underneath keep quiet on the terminal.
#include <unistd.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryFile>
#include <cstdio>

#include "fileio/TFormIco.h"
#include "files/EnglishWords.h"
#include "window/WindowTestSupport.h"

namespace {

QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// A PNG with a text chunk whose check sum is wrong right after its header:
// libpng reads it with a warning.
QByteArray PngWithBadChunk() {
  QImage image(12, 10, QImage::Format_RGB32);
  image.fill(0x3366CC);
  QByteArray png = Png(image);
  const QByteArray text("Comment\0x", 9);
  QByteArray chunk;
  for (int shift : {24, 16, 8, 0}) chunk.append(char(text.size() >> shift));
  chunk.append("tEXt").append(text).append(QByteArray(4, '\0'));
  return png.insert(8 + 25, chunk);
}

// An icon file whose one image is that PNG.
QByteArray IconOfPng(const QByteArray& png) {
  QByteArray ico;
  auto u16 = [&ico](int v) { ico.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
  u16(0), u16(1), u16(1);
  ico.append(char(12)).append(char(10)).append(char(0)).append(char(0));
  u16(1), u16(32), u16(int(png.size())), u16(0), u16(22), u16(0);
  return ico + png;
}

// Everything the process writes on its standard error, and every message
// of the toolkit, while `work` runs.
QString TerminalOutputOf(const std::function<void()>& work) {
  static QStringList messages;
  messages.clear();
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { messages << m; });
  std::fflush(stderr);
  QTemporaryFile capture;
  capture.open();
  const int saved = ::dup(2);
  ::dup2(capture.handle(), 2);
  work();
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  qInstallMessageHandler(previous);
  capture.seek(0);
  return QString::fromUtf8(capture.readAll()) + messages.join(QLatin1Char('\n'));
}

}  // namespace

class FileMessagesTest : public QObject {
  Q_OBJECT

 private slots:
  // Each damaged file through the command a user opens it with: one error
  // box, in Russian, naming the file and what is wrong with it.
  void damagedFilesAreToldInRussian_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");  // a part of the box's text
    const QString hostile = QStringLiteral(KV_TEST_DATA "/hostile/");
    const QByteArray gifScreen = FileBytes(hostile + "gif-screen-16384.gif");
    const QByteArray program = FileBytes(hostile + "exe-16-same-png.exe");
    const QByteArray ani = FileBytes(hostile + "ani-16-same-png.ani");
    const QByteArray png = PngWithBadChunk();
    QByteArray wrongIcon("\0\0\1\0\1\0", 6);
    wrongIcon.append(QByteArray(16, '\0')).append(QByteArray("\x28\0\0\0", 4)).append(QByteArray(36, '\x7f'));
    QTest::newRow("BMP, not one") << "open"
                                  << "bad.bmp" << QByteArray("BM\x10\0\0\0garbage", 13) << "Файл BMP обрывается";
    QTest::newRow("JPEG, not one") << "open"
                                   << "not.jpg" << QByteArray("GIF89a, not a JPEG") << "Это не файл JPEG";
    QTest::newRow("GIF, empty") << "open"
                                << "empty.gif" << QByteArray() << "Это не файл GIF";
    QTest::newRow("GIF, screen without images")
        << "open"
        << "screen.gif" << gifScreen
        << "Файл GIF повреждён: его логический экран 16384 x 16384 точек намного больше его изображений";
    QTest::newRow("GIF, cut in its image") << "insert"
                                           << "cut.gif" << gifScreen.left(gifScreen.size() - 4) << "Файл GIF повреждён";
    QTest::newRow("GIF, unknown version")
        << "open"
        << "old.gif" << QByteArray("GIF86a\1\0\1\0\0\0\0", 13) << "Файлы GIF версии 86a не читаются";
    QTest::newRow("icon, directory cut") << "open"
                                         << "bad.ico" << QByteArray("\0\0\1\0\5\0", 6)
                                         << "Файл значка повреждён: каталог значков обрывается";
    QTest::newRow("icon, image of no size") << "open"
                                            << "zero.ico" << wrongIcon << "Файл значка повреждён: изображение 1";
    QTest::newRow("icon, PNG image cut") << "insert"
                                         << "cut.ico" << IconOfPng(png.left(png.size() - 30)) << "изображение PNG";
    QTest::newRow("animated cursor, cut") << "open"
                                          << "cut.ani" << ani.left(ani.size() / 2) << "курсор";
    QTest::newRow("program, cut") << "open"
                                  << "cut.exe" << program.left(700) << "Файл программы повреждён";
    QByteArray spoiledImage = program;
    spoiledImage.replace(spoiledImage.indexOf("IHDR"), 4, "XXXX");
    QTest::newRow("program, its icon's image damaged")
        << "open"
        << "image.exe" << spoiledImage
        << "Файл программы повреждён: значок 0, изображение 1: у изображения PNG нет заголовка";
    QTest::newRow("WMF, not one") << "open"
                                  << "bad.wmf" << QByteArray(200, '\x7f') << "Файл WMF повреждён";
    QTest::newRow("EMF, not one") << "open"
                                  << "bad.emf" << QByteArray(200, '\x7f')
                                  << "Файл EMF повреждён: это не расширенный метафайл";
    QTest::newRow("PNG, cut") << "open"
                              << "cut.png" << png.left(png.size() - 30) << "Файл PNG повреждён";
    // libpng would give the rows it has and leave the others black.
    QTest::newRow("PNG, cut after its pixels") << "open"
                                               << "end.png" << png.left(png.size() - 12) << "Файл PNG повреждён";
  }
  void damagedFilesAreToldInRussian() {
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    RunningEditor editor;
    const QString path = editor.folder.Path(name);
    WriteBytes(path, bytes);
    editor.answers.fileNames = {path};
    editor.answers.replies = {mrNo};
    const QString output = TerminalOutputOf([&] { (command == "open" ? editor->Open1 : editor->N34)->trigger(); });
    QCOMPARE(editor.answers.errors.size(), 1);
    const QString box = editor.answers.errors[0];
    QVERIFY2(box.contains(path), qPrintable(box));
    QVERIFY2(box.contains(reason), qPrintable(box));
    QVERIFY2(EnglishIn(box, path).isEmpty(), qPrintable(box));
    QVERIFY2(output.isEmpty(), qPrintable(output));
  }

  // A message that names the file already is shown as it is; one that
  // does not gets the file's name before it, on a line of its own.
  void theFileIsNamedOnce() {
    RunningEditor editor;
    const QString missing = editor.folder.Path("missing.bmp");
    editor.answers.fileNames = {missing};
    editor->Open1->trigger();
    QCOMPARE(editor.answers.errors, QStringList{"Не удалось открыть файл " + missing + ": нет такого файла или папки"});
    const QString jpeg = editor.folder.Path("not.jpg");
    WriteBytes(jpeg, "BM");
    editor.answers.errors.clear();
    editor.answers.fileNames = {jpeg};
    editor->Open1->trigger();
    QCOMPARE(editor.answers.errors, QStringList{"Не удалось открыть " + jpeg + ":\nЭто не файл JPEG"});
  }

  // libpng's warnings about a sound picture reach neither the terminal nor a box.
  void pngWarningsStayQuiet() {
    RunningEditor editor;
    const QString png = editor.folder.Path("warns.png");
    const QString icon = editor.folder.Path("warns.ico");
    WriteBytes(png, PngWithBadChunk());
    WriteBytes(icon, IconOfPng(PngWithBadChunk()));
    editor.answers.fileNames = {png, icon};
    const QString output = TerminalOutputOf([&] {
      editor->Open1->trigger();
      QCOMPARE(editor->Picture().Width(), 12);
      editor->Open1->trigger();
    });
    QCOMPARE(editor.answers.errors, QStringList());
    QCOMPARE(editor->Picture().Width(), editor->FormIco->chosenSize);
    QVERIFY2(output.isEmpty(), qPrintable(output));
  }

  // Saving: a full disk, a folder that is no folder and a picture too large
  // for its format, each in Russian with the file's name.
  void failedSavesAreToldInRussian_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");  // %1: the path
    if (QFile::exists("/dev/full"))
      QTest::newRow("full disk") << "full.bmp" << 1 << 20 << "Не удалось записать %1: на диске нет места";
    QTest::newRow("no folder") << "plain.bmp/x.bmp" << 1 << 20 << "Не удалось записать %1: часть пути не папка";
    QTest::newRow("too wide for GIF")
        << "wide.gif" << 3 << 65536
        << "Не удалось сохранить %1:\nРисунок слишком велик для GIF: не больше 65535 x 65535 точек";
  }
  void failedSavesAreToldInRussian() {
    QFETCH(QString, name);
    QFETCH(int, filter);
    QFETCH(int, width);
    QFETCH(QString, expected);
    RunningEditor editor;
    QVERIFY(QFile::link("/dev/full", editor.folder.Path("full.bmp")) || !QFile::exists("/dev/full"));
    WriteBytes(editor.folder.Path("plain.bmp"), "BM");
    editor->Image->SetPicture(Bitmap(width, 2));
    const QString path = editor.folder.Path(name);
    int asked = 0;
    SetFileDialogHook([&](TOpenDialog& d) {
      d.FileName = path;
      d.FilterIndex = filter;
      return asked++ == 0;
    });
    editor.answers.replies = {mrYes};  // write over the link
    const QString nameBefore = editor->pictureFileName, titleBefore = editor->windowTitle();
    editor->Saveas1->trigger();
    SetFileDialogHook(nullptr);
    QCOMPARE(editor.answers.errors, QStringList{expected.arg(path)});
    // The document keeps the name of the file that still holds it.
    QCOMPARE(editor->pictureFileName, nameBefore);
    QCOMPARE(editor->windowTitle(), titleBefore);
  }
};

QTEST_MAIN(FileMessagesTest)
#include "test_file_messages.moc"
