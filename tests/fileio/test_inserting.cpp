// Inserting pictures and icons from files as the floating selection: the
// size on screen and in the picture, what the insertion draws, the icon
// chooser, and files that cannot be read.
#include <QListWidget>
#include <QProcess>

#include "fileio/TFormIco.h"
#include "fileio/TFormWMF.h"
#include "formats/metafile/Metafile.h"
#include "iconbrowser/TFormShell.h"
#include "platform/OptionControls.h"
#include "window/WindowTestSupport.h"

namespace {

// The files the opening and the icon chooser tests make with outside tools.
QString MadeBy(const char* script, const char* folder) {
  const QString out = QStringLiteral(KV_BINARY_DIR "/fixtures/") + QLatin1String(folder);
  QProcess p;
  p.start(QStringLiteral("sh"), {QStringLiteral(KV_SOURCE_DIR "/tests/") + QLatin1String(script), out});
  if (!p.waitForFinished(120000) || p.exitCode() != 0) qFatal("fixtures: %s", p.readAllStandardError().constData());
  return out;
}
QString OpeningFixture(const char* name) {
  static const QString folder = MadeBy("fileio/make-opening-fixtures.sh", "inserting/opening");
  return folder + QLatin1Char('/') + QLatin1String(name);
}
QString IconFixture(const char* name) {
  static const QString folder = MadeBy("iconbrowser/make-icon-fixtures.sh", "inserting/icons");
  return folder + QLatin1Char('/') + QLatin1String(name);
}

// A picture of one colour written as BMP into the test's folder.
QString PlainBmp(const RunningEditor& editor, const char* name, int w, int h, Colour colour) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, colour);
  const QString path = editor.folder.Path(QLatin1String(name));
  WriteTestBmp(b, path);
  return path;
}

void FillPicture(TFormMain& f, Colour colour) {
  ChangePicture(f, QStringLiteral("Рисование"), colour, f.Picture().Bounds());
}

// What the work area shows of the floating selection, against the picture
// as the insertion leaves it: the object shows with its transparency,
// over the picture, while it is moved.
void VerifyShownAsInserted(const QImage& shown, const Bitmap& picture, QPoint at) {
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      const QColor s(shown.pixel(x, y));
      if (at.x() + x >= picture.Width() || at.y() + y >= picture.Height()) continue;  // the work area beyond
      const Colour p = picture.Pixel(at.x() + x, at.y() + y);
      QVERIFY2(std::abs(s.red() - RedOf(p)) <= 2 && std::abs(s.green() - GreenOf(p)) <= 2 &&
                   std::abs(s.blue() - BlueOf(p)) <= 2,
               qPrintable(QStringLiteral("(%1, %2): shown %3, inserted %4")
                              .arg(x).arg(y).arg(s.name()).arg(p, 6, 16, QLatin1Char('0'))));
    }
}
QImage ShownSelection(const TFormMain& f) { return f.workArea->grab(f.Image1->geometry()).toImage(); }

// The icon size window answers with `size`.
void ChooseIconSize(int index) {
  SetShowModalHook([index](QDialog* d) {
    if (auto* ico = dynamic_cast<TFormIco*>(d)) {
      ico->IcoSize->SetItemIndex(index);
      ico->IcoSizeClick();
    }
    return mrOk;
  });
}

}  // namespace

class InsertingTest : public QObject {
  Q_OBJECT

 private slots:
  void aPictureShowsAtTheZoomAndInsertsAtItsOwnSize() {
    RunningEditor editor;
    editor->zoomFactor = 2.0f;
    editor->ApplyZoom();
    editor.answers.fileNames = {PlainBmp(editor, "red.bmp", 100, 80, 0x0000FF)};
    editor->N34->trigger();
    QCOMPARE(editor.answers.errors, QStringList());
    QVERIFY(editor->FloatingSelectionShown());
    QCOMPARE(editor->Image1->size(), QSize(200, 160));
    QCOMPARE(editor->selectionSize, QSize(100, 80));
    editor->N14->setChecked(false);
    editor->Image1->move(editor->Image->pos() + QPoint(20, 10));  // picture pixel (10, 5)
    editor->InsertFloatingSelection();
    QVERIFY(!editor->FloatingSelectionShown());
    const Bitmap& p = editor->Picture();
    QCOMPARE(p.Pixel(10, 5), Colour(0x0000FF));
    QCOMPARE(p.Pixel(109, 84), Colour(0x0000FF));
    QCOMPARE(p.Pixel(110, 84), Colour(0xFFFFFF));
    QCOMPARE(p.Pixel(109, 85), Colour(0xFFFFFF));
    QVERIFY(HistoryLines(*editor).last().endsWith(QStringLiteral(". Вставка")));
  }

  // The GIF held for the first insertion must not be drawn for the BMP after it.
  void aBmpInsertedAfterAGifInsertsTheBmp() {
    RunningEditor editor;
    editor.answers.fileNames = {OpeningFixture("frames.gif"), PlainBmp(editor, "red.bmp", 30, 20, 0x0000FF)};
    editor->N34->trigger();
    QVERIFY(editor->objectSource == TFormMain::SelectionSource::gif);
    editor->N5->trigger();  // the paste button's item does the same
    QCOMPARE(editor.answers.errors, QStringList());
    QVERIFY(editor->objectSource == TFormMain::SelectionSource::bitmap);
    QCOMPARE(editor->selectionSize, QSize(30, 20));
    editor->InsertFloatingSelection();
    QCOMPARE(editor->Picture().Pixel(5, 5), Colour(0x0000FF));  // the GIF's first frame is lime
    QCOMPARE(editor->Picture().Pixel(25, 18), Colour(0x0000FF));
  }

  // An operation on a floating GIF changes what is inserted: the insertion
  // draws the pixels shown, not the GIF as it was read.
  void anInvertedGifInsertsInverted() {
    RunningEditor editor;
    editor.answers.fileNames = {OpeningFixture("frames.gif")};
    editor->N34->trigger();
    QVERIFY(editor->objectSource == TFormMain::SelectionSource::gif);
    const Bitmap shown = editor->SelectionBitmap();
    editor->N41->trigger();  // invert, which a GIF object takes
    QCOMPARE(editor.answers.errors, QStringList());
    const Bitmap inverted = editor->SelectionBitmap();
    QVERIFY(inverted != shown);
    editor->InsertFloatingSelection();
    const QPoint at = editor->insertPoint;
    QCOMPARE(editor->Picture().Pixel(at.x() + 2, at.y() + 2), inverted.Pixel(2, 2));
  }

  // nofortyeight.ico: at 32 its left half is transparent, its right blue;
  // 48 scales the 32. Both commands take an .ico through the size window.
  void anIconAt48KeepsItsTransparentPixelsOverColour_data() {
    QTest::addColumn<bool>("fromIconCommand");
    QTest::addColumn<QPoint>("at");  // where it shows, in picture pixels
    QTest::newRow("Вставить из файла") << false << QPoint(1, 1);
    QTest::newRow("Вставить иконку") << true << QPoint(0, 0);
  }
  void anIconAt48KeepsItsTransparentPixelsOverColour() {
    QFETCH(bool, fromIconCommand);
    QFETCH(QPoint, at);
    RunningEditor editor;
    FillPicture(*editor, 0x00FF00);
    ChooseIconSize(3);
    QString initialDir;
    SetFileDialogHook([&](TOpenDialog& d) {
      initialDir = d.InitialDir;
      d.FileName = OpeningFixture("nofortyeight.ico");
      return true;
    });
    (fromIconCommand ? editor->N93 : editor->N34)->trigger();
    QCOMPARE(editor.answers.errors, QStringList());
    if (fromIconCommand) QCOMPARE(initialDir, editor->iconsFolder);
    QVERIFY(editor->objectSource == TFormMain::SelectionSource::icon);
    QCOMPARE(editor->selectionSize, QSize(48, 48));
    const QImage shown = ShownSelection(*editor);
    editor->InsertFloatingSelection();
    const Bitmap& p = editor->Picture();
    VerifyShownAsInserted(shown, p, at);
    QCOMPARE(p.Pixel(at.x() + 5, at.y() + 24), Colour(0x00FF00));   // transparent: the colour stays
    QCOMPARE(p.Pixel(at.x() + 42, at.y() + 24), Colour(0xFF0000));  // blue
    QCOMPARE(p.Pixel(at.x() + 48, at.y() + 24), Colour(0x00FF00));  // beyond the icon
  }

  // The window sized to 300 x 200: the metafile is inserted at that size,
  // played as vectors over the picture (not a copy of what Image1 shows).
  void aMetafileInsertsAtTheSizeOfItsWindowAsVectors() {
    RunningEditor editor;
    FillPicture(*editor, 0x00FF00);
    SetShowModalHook([](QDialog* d) {
      if (auto* w = dynamic_cast<TFormWMF*>(d)) w->resize(300, 200);
      return mrOk;
    });
    const QString emf = QStringLiteral(KV_TEST_DATA "/metafiles/drawing.emf");
    editor.answers.fileNames = {emf};
    editor->N34->trigger();
    QCOMPARE(editor.answers.errors, QStringList());
    QVERIFY(editor->objectSource == TFormMain::SelectionSource::metafile);
    QCOMPARE(editor->selectionSize, QSize(300, 200));
    Bitmap expected = editor->Picture();
    Canvas canvas(expected);
    Metafile::FromFile(emf.toStdString()).Play(canvas, Rect{1, 1, 301, 201});
    VerifyShownAsInserted(ShownSelection(*editor), expected, QPoint(1, 1));
    editor->InsertFloatingSelection();
    QVERIFY(editor->Picture() == expected);
  }

  // redblue.exe holds a red and a blue icon; the chooser picks the second,
  // or is closed without a choice.
  void aFileWithSeveralIconsGoesThroughTheChooser() {
    RunningEditor editor;
    FillPicture(*editor, 0x00FF00);
    int chooserShown = 0;
    int row = 1;
    SetShowModalHook([&](QDialog* d) {
      if (d == editor->FormShell) {
        ++chooserShown;
        editor->FormShell->list->setCurrentRow(row);
      }
      return mrOk;
    });
    editor.answers.fileNames = {IconFixture("redblue.exe")};
    editor->N34->trigger();
    QCOMPARE(editor.answers.errors, QStringList());
    QCOMPARE(chooserShown, 1);
    QCOMPARE(editor->selectionSize, QSize(32, 32));
    editor->N14->setChecked(false);
    editor->InsertFloatingSelection();
    QCOMPARE(editor->Picture().Pixel(17, 17), Colour(0xFF0000));

    const Bitmap before = editor->Picture();
    row = -1;
    editor.answers.fileNames = {IconFixture("redblue.exe")};
    editor->N34->trigger();
    QCOMPARE(chooserShown, 2);
    QVERIFY(!editor->FloatingSelectionShown());
    QVERIFY(editor->Picture() == before);
  }

  void aProgramFileWithoutIconsSaysSoAndOffersTheDialogAgain() {
    RunningEditor editor;
    editor.answers.fileNames = {IconFixture("noicons.exe"), OpeningFixture("frames.gif")};
    editor->N34->trigger();
    QCOMPARE(editor.answers.messages.size(), 1);
    QCOMPARE(editor.answers.messages[0].text, QStringLiteral(" Файл не содержит значков "));
    QCOMPARE(editor.answers.offeredNames.last(), QString());
    QVERIFY(editor->objectSource == TFormMain::SelectionSource::gif);
  }

  // The reader's error in the error box; the picture, its history and the
  // floating selection already there stay as they were.
  void aFileThatCannotBeReadLeavesTheDocumentAsItWas_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("damaged BMP") << "bad.bmp" << QByteArray("BM\x10\0\0\0garbage", 13);
    QTest::newRow("0-byte GIF") << "empty.gif" << QByteArray();
    QTest::newRow("damaged icon") << "bad.ico" << QByteArray("\0\0\1\0\5\0", 6);
    QTest::newRow("damaged metafile") << "bad.wmf" << QByteArray(40, '\x7f');
    QFile program(OpeningFixture("oneicon.exe"));
    QVERIFY(program.open(QIODevice::ReadOnly));
    QTest::newRow("truncated program") << "cut.exe" << program.read(1024);
    QTest::newRow("unknown kind") << "notes.txt" << QByteArray("text");
  }
  void aFileThatCannotBeReadLeavesTheDocumentAsItWas() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    RunningEditor editor;
    FillPicture(*editor, 0x00FF00);
    editor.answers.fileNames = {PlainBmp(editor, "red.bmp", 30, 20, 0x0000FF)};
    editor->N34->trigger();
    const Bitmap picture = editor->Picture(), floating = editor->Image1->Picture();
    const QStringList history = HistoryLines(*editor);
    const QString path = editor.folder.Path(name);
    WriteBytes(path, bytes);
    editor.answers.fileNames = {path};
    editor->N34->trigger();
    QCOMPARE(editor.answers.errors.size(), 1);
    QVERIFY2(!editor.answers.errors[0].isEmpty(), "the reader's reason");
    QVERIFY(editor->Picture() == picture);
    QCOMPARE(HistoryLines(*editor), history);
    QVERIFY(editor->Image1->Picture() == floating);
    QVERIFY(editor->objectSource == TFormMain::SelectionSource::bitmap);
    QCOMPARE(editor->selectionSize, QSize(30, 20));
  }
};

KV_WINDOW_TEST_MAIN(InsertingTest)
#include "test_inserting.moc"
