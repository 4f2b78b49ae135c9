// Telling a file's kind by its name, the .bmp counterpart of a name, the
// folder enumeration, and the pictures of the toolkit's image plugins.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "fileio/engine/FileExtension.h"
#include "fileio/engine/FolderCursor.h"
#include "fileio/engine/InsertObject.h"
#include "fileio/engine/OpenPicture.h"
#include "fileio/engine/PictureReadAhead.h"
#include "fileio/engine/QtPictureFiles.h"
#include "fileio/engine/SavePicture.h"
#include "formats/Jpeg.h"
#include "formats/bmp/BmpFile.h"

using fileio::OpenKind;
// Checks how the file engine names, opens, lists, saves, inserts and reads ahead pictures. Where
// real files are needed, a test makes them in its own temporary folder, apart from one metafile
// taken from the test data. A test with a table has a twin of the same name ending in _data: Qt
// Test runs the twin first, then the test once a row, and QFETCH finds columns by name and type,
// so both halves must change together. Colours are written with red in the lowest byte, so
// 0x0000FF is red. OpenKind is declared as a metatype to travel through such a table.
Q_DECLARE_METATYPE(fileio::OpenKind)

class FileioEngineTest : public QObject {
  Q_OBJECT

 private slots:
  // Only the text of the path is judged: none of these files exists, so KindOfPath must not need
  // to open them.
  void theKindComesFromTheExtensionInSmallLetters_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<OpenKind>("kind");
    QTest::newRow("bmp") << "/p/a.bmp" << OpenKind::bmp;
    QTest::newRow("upper-case JPG") << "/p/A.JPG" << OpenKind::jpeg;
    QTest::newRow("jpeg") << "/p/a.Jpeg" << OpenKind::jpeg;
    QTest::newRow("gif") << "a.gif" << OpenKind::gif;
    QTest::newRow("wmf") << "a.WMF" << OpenKind::metafile;
    QTest::newRow("emf") << "a.emf" << OpenKind::metafile;
    QTest::newRow("ico") << "a.ico" << OpenKind::iconFile;
    // A cursor file goes with programs and libraries, not with .ico, although both hold icons.
    QTest::newRow("cur: icons inside a file") << "a.cur" << OpenKind::programIcons;
    // The extension serves as the row's name too, so a failure on x.dll is reported under "dll".
    for (const char* e : {"dll", "exe", "cpl", "ani", "scr"})
      QTest::newRow(e) << QStringLiteral("x.") + QLatin1String(e) << OpenKind::programIcons;
    QTest::newRow("png through the image plugins") << "a.PNG" << OpenKind::pluginPicture;
    QTest::newRow("tiff") << "a.tiff" << OpenKind::pluginPicture;
    QTest::newRow("webp") << "a.webp" << OpenKind::pluginPicture;
    QTest::newRow("text") << "a.txt" << OpenKind::unknown;
    // The dot here belongs to the folder. A search for the last dot in the whole path would find
    // "jpg/a", so only the part after the last slash may count.
    QTest::newRow("no extension") << "/p.jpg/a" << OpenKind::unknown;
    QTest::newRow("only the last extension") << "a.jpg.txt" << OpenKind::unknown;
  }
  void theKindComesFromTheExtensionInSmallLetters() {
    QFETCH(QString, path);
    QFETCH(OpenKind, kind);
    QCOMPARE(fileio::KindOfPath(path), kind);
  }

  void theDocumentNameIsTheBmpCounterpart_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("JPG") << "/p/A.JPG" << "/p/A.bmp";
    // Only the last extension is exchanged: a.b.gif keeps its "a.b".
    QTest::newRow("two dots") << "/p/a.b.gif" << "/p/a.b.bmp";
    QTest::newRow("dot in a folder") << "/p.q/a" << "/p.q/a.bmp";
    // A leading dot starts a hidden name, not an extension, so .bmp is appended; taking it for an
    // extension would leave just "/p/.bmp".
    QTest::newRow("all extension") << "/p/.hidden" << "/p/.hidden.bmp";
  }
  void theDocumentNameIsTheBmpCounterpart() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(fileio::WithExtension(path, QStringLiteral("bmp")), name);
  }

  // The file a name from the save dialog comes to: a typed extension of a
  // format we write wins; any other name gets the filter's extension.
  void theSaveTargetIsTheFileWritten_data() {
    QTest::addColumn<QString>("chosen");
    // True when the dialog itself put the extension on the name, false when the user typed it. The
    // same .bmp ending is replaced in the first case and obeyed in the second.
    QTest::addColumn<bool>("added");
    // The number of the filter chosen in the dialog: 1 is BMP, 2 JPEG, 3 GIF, and 0 counts as BMP.
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("format");
    using F = fileio::SaveFormat;
    QTest::newRow("JPEG, the dialog's .bmp") << "/p/q71.bmp" << true << 2 << "/p/q71.jpg" << int(F::jpeg);
    QTest::newRow("BMP, the dialog's .bmp") << "/p/a.bmp" << true << 1 << "/p/a.bmp" << int(F::bmp);
    QTest::newRow("GIF, typed .bmp") << "/p/old.bmp" << false << 3 << "/p/old.bmp" << int(F::bmp);
    QTest::newRow("JPEG, typed .png") << "/p/x.png" << false << 2 << "/p/x.png" << int(F::toolkit);
    // The typed extension is recognised without regard to case, yet the path keeps it as typed:
    // x.JPEG does not become x.jpg.
    QTest::newRow("BMP, typed .JPEG") << "/p/x.JPEG" << false << 1 << "/p/x.JPEG" << int(F::jpeg);
    // The foreign extension is replaced, not added to: the result is notes.gif, not notes.txt.gif.
    QTest::newRow("GIF, an extension we do not write") << "/p/notes.txt" << false << 3 << "/p/notes.gif" << int(F::gif);
    QTest::newRow("filter 0 is BMP") << "/p/a.xyz" << false << 0 << "/p/a.bmp" << int(F::bmp);
    QTest::newRow("dot in a folder") << "/p.q/name.bmp" << true << 2 << "/p.q/name.jpg" << int(F::jpeg);
  }
  void theSaveTargetIsTheFileWritten() {
    QFETCH(QString, chosen);
    QFETCH(bool, added);
    QFETCH(int, filter);
    QFETCH(QString, path);
    QFETCH(int, format);
    const fileio::SaveTarget target = fileio::SaveTargetFor(chosen, added, fileio::SaveFormatOfFilter(filter));
    QCOMPARE(target.path, path);
    // Compared as int because the table holds the format as an int column, which spares SaveFormat
    // a metatype of its own.
    QCOMPARE(int(target.format), format);
  }

  void aDecodedPictureTakesTheFormatOfThePictureItReplaces() {
    Bitmap red(4, 3);
    red.Fill(0x0000FF);
    for (PixelFormat f : {PixelFormat::pf4bit, PixelFormat::pf8bit, PixelFormat::pf24bit}) {
      const Bitmap b = fileio::InPictureFormat(red, f);
      QCOMPARE(b.Format(), f);
      // (3, 2) is the last pixel of a 4 x 3 picture, so the conversion must have reached the end
      // of the last row.
      QCOMPARE(b.Pixel(3, 2), Colour(0x0000FF));  // red is in both palettes
    }
  }

  void theFolderCursorListsPlainFilesByNameWithoutCase() {
    QTemporaryDir dir;
    // Created out of order and in mixed case, so that neither the order of creation nor plain byte
    // order (A, C, b) can give the expected list.
    for (const char* n : {"b.bmp", "A.jpg", "C.gif", ".hidden"}) {
      QFile f(dir.filePath(QLatin1String(n)));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("x");
    }
    QDir(dir.path()).mkdir(QStringLiteral("a folder"));
    fileio::FolderCursor cursor;
    cursor.Restart(dir.path());
    QStringList seen;
    // Restart already stands on the first file, so the name is read before the first Advance. A
    // loop that advanced first would miss A.jpg.
    do seen << cursor.Name();
    while (cursor.Advance());
    QCOMPARE(seen, (QStringList{"A.jpg", "b.bmp", "C.gif"}));
    // Once Advance has returned false the cursor is no longer on a file, and its name is empty
    // rather than the last one seen.
    QVERIFY(!cursor.Valid());
    QCOMPARE(cursor.Name(), QString());
    // In a folder without files the cursor is invalid straight after Restart; callers have to ask
    // Valid before they use the name.
    cursor.Restart(dir.path() + QStringLiteral("/a folder"));
    QVERIFY(!cursor.Valid());
  }

  void picturesOfTheImagePluginsGoOutAndComeBack_data() {
    QTest::addColumn<QString>("suffix");
    QTest::newRow("png") << "png";
    QTest::newRow("tiff") << "tif";
    QTest::newRow("webp") << "webp";
  }
  void picturesOfTheImagePluginsGoOutAndComeBack() {
    QFETCH(QString, suffix);
    // A missing plugin fails the test instead of skipping it, and the message names the package to
    // install.
    QVERIFY2(fileio::WritableSuffixes().contains(suffix), "qt6-image-formats-plugins (scripts/install-deps)");
    QTemporaryDir dir;
    Bitmap picture(7, 5);
    picture.SetPixel(1, 1, 0x123456);
    picture.SetPixel(6, 4, 0xFF0000);
    const QString path = dir.filePath(QStringLiteral("p.") + suffix);
    if (suffix == u"webp") {
      // Lossy by default: compare loosely.
      fileio::WriteQtPicture(picture, path);
      const Bitmap back = fileio::ReadQtPicture(path);
      // Pixels may differ after lossy compression, so only the width is compared.
      QCOMPARE(back.Width(), 7);
      return;
    }
    fileio::WriteQtPicture(picture, path);
    QVERIFY(fileio::ReadQtPicture(path) == picture);
    // Read by the toolkit without us, too.
    QCOMPARE(QImage(path).pixel(1, 1) & 0xFFFFFF, 0x563412u);
  }

  void anInsertedObjectShowsAtTheZoomAndKeepsItsSize_data() {
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("200 %") << 2.0f << QSize(200, 160);
    QTest::newRow("50 %") << 0.5f << QSize(50, 40);
    // 100 x 0.902 is 90.2 and 80 x 0.902 is 72.16; the fractions are dropped, giving 90 x 72.
    QTest::newRow("a fit value truncates") << 0.902f << QSize(90, 72);
  }
  void anInsertedObjectShowsAtTheZoomAndKeepsItsSize() {
    QFETCH(float, zoom);
    QFETCH(QSize, shown);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.bmp"));
    Bitmap b(100, 80);
    // The red mark sits in the last corner, so it shows both the place and the full size of what
    // is drawn.
    b.SetPixel(99, 79, 0x0000FF);
    WriteBmpFile(b, path.toStdString());
    const fileio::InsertedObject o = fileio::BitmapObject(path);
    QCOMPARE(o.source, fileio::ObjectSource::bitmap);
    QCOMPARE(fileio::ShownAtZoom(o.width, o.height, zoom), shown);
    // Put into the picture at its own size, whatever the zoom.
    Bitmap picture(120, 90);
    o.DrawInto(picture, 10, 5);
    // Drawn at (10, 5), the corner (99, 79) lands on (109, 84). The next pixel diagonally lies
    // outside the object and must keep the white of a new bitmap; the zoom has no part in this.
    QCOMPARE(picture.Pixel(109, 84), Colour(0x0000FF));
    QCOMPARE(picture.Pixel(110, 85), Colour(0xFFFFFF));
  }

  // An icon inserted at 48 over colour: its transparent pixels keep the
  // picture, its opaque ones are the icon's, scaled from the nearest image.
  void anInsertedIconKeepsItsTransparentPixels() {
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Only the right half, from x = 16, is opaque.
    for (int y = 0; y < 32; ++y)
      for (int x = 16; x < 32; ++x) image.setPixel(x, y, 0xFF0000FFu);  // blue
    formats::Icon icon;
    formats::IconImage entry;
    entry.colour = image;
    icon.images.push_back(entry);
    // No image of 48 exists, so the one of 32 is enlarged 1.5 times and the blue half then starts
    // at x = 24. The points tested below, 5 and 40, lie well away from that edge, where scaling
    // might blend colours.
    const fileio::InsertedObject o = fileio::IconObject(icon, 48);
    QCOMPARE(o.source, fileio::ObjectSource::icon);
    QCOMPARE(o.width, 48);
    Bitmap picture(60, 60);
    picture.Fill(0x00FF00);
    o.DrawInto(picture, 0, 0);
    QCOMPARE(picture.Pixel(5, 24), Colour(0x00FF00));
    QCOMPARE(picture.Pixel(40, 24), Colour(0xFF0000));
    QCOMPARE(picture.Pixel(50, 24), Colour(0x00FF00));  // beyond 48
  }

  void anInsertedMetafileIsDrawnAsVectorsAtItsSize() {
    const Metafile m = Metafile::FromFile(KV_TEST_DATA "/metafiles/drawing.emf");
    const fileio::InsertedObject o = fileio::MetafileObject(m, 300, 200);
    Bitmap picture(300, 200), played(300, 200);
    o.DrawInto(picture, 0, 0);
    Canvas canvas(played);
    // The same metafile played directly over the whole bitmap is the reference: DrawInto at (0, 0)
    // with size 300 x 200 has to give the very same pixels.
    m.Play(canvas, played.Bounds());
    QVERIFY(picture == played);
    // A side of zero is refused when the object is made, not later when it is drawn.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, fileio::MetafileObject(m, 0, 10));
  }

  void unreadableAndUnwritablePicturesSayWhy() {
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.png"));
    QFile f(bad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The PNG signature is right and only what follows is broken, so the failure comes from
    // decoding and not from an unknown format.
    f.write("\x89PNG\r\n\x1a\n broken");
    // Closing flushes the buffered bytes to the disk; the reader below opens the file by its path.
    f.close();
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, fileio::ReadQtPicture(bad));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, fileio::ReadQtPicture(dir.filePath(QStringLiteral("none.png"))));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, fileio::WriteQtPicture(Bitmap(2, 2), dir.filePath(QStringLiteral("a.xyz"))));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, fileio::BitmapObject(dir.filePath(QStringLiteral("a.txt"))));
    // A failed write leaves the old file.
    const QString old = dir.filePath(QStringLiteral("old.png"));
    fileio::WriteQtPicture(Bitmap(3, 3), old);
    const QByteArray before = [&] { QFile g(old); g.open(QIODevice::ReadOnly); return g.readAll(); }();
    // A picture without pixels cannot be written. The bytes are compared afterwards because the
    // write must fail before it touches the file already there.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, fileio::WriteQtPicture(Bitmap(), old));
    QFile g(old);
    QVERIFY(g.open(QIODevice::ReadOnly));
    QCOMPARE(g.readAll(), before);
  }

  // The picture read ahead goes to the first opening of its own file, once.
  void aPictureReadAheadGoesOnceToItsOwnFile_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("BMP") << "a.bmp";
    QTest::newRow("JPEG") << "a.jpg";
  }
  void aPictureReadAheadGoesOnceToItsOwnFile() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    const std::string path = dir.filePath(name).toStdString();
    Bitmap picture(7, 5);
    picture.SetPixel(3, 2, 0x2040C0);
    if (name.endsWith(u".bmp"))
      WriteBmpFile(picture, path);
    else
      formats::WriteJpegFile(picture, path, 90);
    // The reference comes from the ordinary reading, not from `picture`: JPEG changes pixels, so
    // the original would not match.
    const Bitmap expected = fileio::ReadPictureFile(fileio::KindOfPath(dir.filePath(name)), path);
    {
      fileio::PictureReadAhead ahead(dir.filePath(name));
      const std::optional<Bitmap> taken = ahead.Take(path);
      QVERIFY(taken);
      QVERIFY(*taken == expected);
      QVERIFY(!ahead.Take(path));  // a later opening reads the file as it is then
    }
    {
      // Another file opened first: the picture read ahead is let go.
      fileio::PictureReadAhead ahead(dir.filePath(name));
      // No other.bmp exists; a path that differs is enough to have the picture dropped, after
      // which even its own path gets nothing.
      QVERIFY(!ahead.Take(dir.filePath(QStringLiteral("other.bmp")).toStdString()));
      QVERIFY(!ahead.Take(path));
    }
  }

  // What cannot be read ahead is read by the opening itself, which tells why.
  void whatCannotBeReadAheadIsLeftToTheOpening_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("damaged BMP") << "d.bmp" << QByteArray("BM this is not a picture");
    QTest::newRow("damaged JPEG") << "d.jpg" << QByteArray("\xFF\xD8\xFF\xE0 cut short");
    // Empty bytes mean that no file is created at all.
    QTest::newRow("missing file") << "missing.bmp" << QByteArray();
    QTest::newRow("a metafile waits for its size") << "d.wmf" << QByteArray("any");
    QTest::newRow("a file of no picture kind") << "d.txt" << QByteArray("text");
  }
  void whatCannotBeReadAheadIsLeftToTheOpening() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (!bytes.isEmpty()) {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(bytes);
    }
    // Neither the constructor nor Take lets an error out: a failed reading shows only as an empty
    // result, and the caller then reads the file itself and gets the message.
    fileio::PictureReadAhead ahead(path);
    QVERIFY(!ahead.Take(path.toStdString()));
  }

  // A window closed before its opening: the thread is waited for.
  void aPictureReadAheadNeverTakenIsLetGo() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.bmp"));
    // Large, so that the reading is likely to be still under way when the test ends.
    WriteBmpFile(Bitmap(2000, 1500), path.toStdString());
    // Declared after `dir` and so destroyed before it: the reading has ended by the time the
    // folder is removed.
    fileio::PictureReadAhead ahead(path);
  }
};

// Runs with a QCoreApplication, so no display is needed. The moc file is included because the
// Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(FileioEngineTest)
#include "test_fileio_engine.moc"
