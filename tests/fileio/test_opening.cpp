// Opening pictures of every kind into the window, the question about a
// changed picture, files that cannot be read, dropping and importing.
#include <QDropEvent>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <unistd.h>

#include "window/WindowTestSupport.h"
#include "fileio/TFormIco.h"
#include "fileio/TFormWMF.h"
#include "fileio/osdialog.h"
#include "formats/metafile/Metafile.h"
#include "platform/Controls.h"
#include "platform/OptionControls.h"

namespace {

// The script runs once per process: its folder is kept in the static only after it has succeeded,
// and later calls return that at once. A failure ends the whole run through qFatal, since the
// tests have nothing to open without it.
QString Fixtures() {
  static QString folder;
  if (folder.isEmpty()) {
    const QString out = QStringLiteral(KV_BINARY_DIR "/fixtures/opening");
    QProcess p;
    p.start(QStringLiteral("sh"), {QStringLiteral(KV_SOURCE_DIR "/tests/fileio/make-opening-fixtures.sh"), out});
    // Allows two minutes. The exit code is read only once the process is known to have finished.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) qFatal("fixtures: %s", p.readAllStandardError().constData());
    folder = out;
  }
  return folder;
}
// Gives the path in the folder that the tests share. A test that writes beside its picture takes a
// copy through CopyInto instead.
QString Fixture(const char* name) { return Fixtures() + QLatin1Char('/') + QLatin1String(name); }

// Copies a fixture into the test's folder (so the folder holds what the test expects).
QString CopyInto(const AppFolder& folder, const char* name, const QString& as = QString()) {
  const QString target = folder.Path(as.isEmpty() ? QLatin1String(name) : as);
  // QFile::copy refuses to replace an existing file, so an old target has to go first. The result
  // is ignored because the target is usually absent.
  QFile::remove(target);
  if (!QFile::copy(Fixture(name), target)) qFatal("cannot copy %s", name);
  return target;
}

// The state a failed opening must leave exactly as it was.
struct DocumentState {
  Bitmap picture;
  QString name, title;
  QStringList history;
  bool unchanged;
  // Reads all five values from the window at one moment, so an object made before an action can be
  // compared with one made after it.
  explicit DocumentState(TFormMain& f)
      : picture(f.Picture()), name(f.pictureFileName), title(f.windowTitle()), history(HistoryLines(f)),
        unchanged(f.pictureUnchanged) {}
  bool operator==(const DocumentState& o) const {
    return picture == o.picture && name == o.name && title == o.title && history == o.history &&
           unchanged == o.unchanged;
  }
};

}  // namespace

// A test puts its replies into editor.answers, or sets a hook, before it triggers a command,
// because the command asks its questions before trigger() returns. The checks then read the
// window's state and what answers has recorded: errors, messages and offered names.
class OpeningTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before any test or its _data function, so a failing script stops the run
  // here and not halfway through a test.
  void initTestCase() { Fixtures(); }

  void anUpperCaseJpegOpensAsJpegAndIsNamedBmp_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow(".JPG") << "A.JPG";
    QTest::newRow(".jpeg") << "photo.jpeg";
  }
  void anUpperCaseJpegOpensAsJpegAndIsNamedBmp() {
    QFETCH(QString, name);
    RunningEditor editor;
    // Works on a copy because the save at the end writes into the same folder. The temporary from
    // toUtf8() lives until the call returns, so the pointer stays valid.
    const QString path = CopyInto(editor.folder, name.toUtf8().constData());
    editor.answers.fileNames = {path};
    editor->Open1->trigger();
    QCOMPARE(editor.answers.errors, QStringList());
    QCOMPARE(editor->Picture().Width(), 61);
    QCOMPARE(editor->Picture().Height(), 43);
    QCOMPARE(editor->pictureWidth, 61);
    // completeBaseName drops only the last suffix: A.JPG gives A, and the title has to end in
    // A.bmp.
    QVERIFY(editor->windowTitle().endsWith(QFileInfo(path).completeBaseName() + QStringLiteral(".bmp")));
    QCOMPARE(editor->jpegSourceName, path);
    QVERIFY(editor->pictureUnchanged);
    // A plain save writes the .bmp beside the JPEG.
    editor->Save1Click(editor->ToolButton4);
    QVERIFY(QFileInfo::exists(editor.folder.Path(QFileInfo(path).completeBaseName() + QStringLiteral(".bmp"))));
  }

  void aGifWithSeveralFramesOpensAsItsFirst() {
    RunningEditor editor;
    editor.answers.fileNames = {Fixture("frames.gif")};
    editor->ToolButton2->click();
    QCOMPARE(editor->Picture().Width(), 16);
    QCOMPARE(editor->Picture().Pixel(8, 6), Colour(0x00FF00));
    QVERIFY(editor->pictureFileName.endsWith(QStringLiteral("frames.bmp")));
  }

  // The format is set before the opening, so the JPEG has to be brought to the picture's format
  // and not the other way round. The menu item must agree with it.
  void aJpegOpenedIntoAnEightBitPictureStaysEightBit() {
    RunningEditor editor;
    editor->Picture().SetFormat(PixelFormat::pf8bit);
    editor.answers.fileNames = {Fixture("A.JPG")};
    editor->Open1->trigger();
    QCOMPARE(editor->Picture().Format(), PixelFormat::pf8bit);
    QVERIFY(editor->N8bit1->isChecked());
    QCOMPARE(editor->Picture().Width(), 61);
  }

  void aMetafileOpensAtTheSizeOfItsWindow() {
    RunningEditor editor;
    const QString wmf = QStringLiteral(KV_TEST_DATA "/metafiles/drawing.wmf");
    // Worked out from the file apart from the window, as the value the opened picture is measured
    // against.
    const QSize natural = DefaultMetafileSize(Metafile::FromFile(wmf.toStdString()));
    // Closed at once: the natural size.
    editor.answers.fileNames = {wmf};
    editor->Open1->trigger();
    QCOMPARE(editor.answers.errors, QStringList());
    QCOMPARE(QSize(editor->Picture().Width(), editor->Picture().Height()), natural);
    // The window keeps the width at five times the picture's: a natural width of 100 would give
    // 500.
    QCOMPARE(editor->FormWMF->metafileWidth, natural.width() * 5);
    // Sized to 300 x 200 by the user, the picture is 300 x 200 and the same
    // drawing as a rendering at that size.
    SetShowModalHook([](QDialog* d) {
      // The hook sees every modal dialog, so the cast picks out the metafile window and others are
      // just accepted. The resize comes before the answer because the size at acceptance becomes
      // the picture's.
      if (auto* w = dynamic_cast<TFormWMF*>(d)) w->resize(300, 200);
      return mrOk;
    });
    editor.answers.fileNames = {QStringLiteral(KV_TEST_DATA "/metafiles/drawing.emf")};
    editor->Open1->trigger();
    QCOMPARE(editor->Picture().Width(), 300);
    QCOMPARE(editor->Picture().Height(), 200);
    // The comparison is exact, so a drawing made at the natural size and then stretched to 300 x
    // 200 would not pass.
    QVERIFY(editor->Picture() ==
            RenderMetafile(Metafile::FromFile(KV_TEST_DATA "/metafiles/drawing.emf"), 300, 200));
    QVERIFY(editor->pictureFileName.endsWith(QStringLiteral("drawing.bmp")));
  }

  void theMetafileWindowsWheelNeverShrinksItToNothing() {
    TFormWMF window;
    window.FormShow(QStringLiteral(KV_TEST_DATA "/metafiles/drawing.wmf"));
    const int base = window.baseClientWidth;
    for (int i = 0; i < 20; ++i) window.FormMouseWheelDown();
    // The small margin allows for float rounding in the zoom.
    QVERIFY(window.wheelZoom >= TFormWMF::kMinWheelZoom - 1e-6f);
    // The limits scale with the starting width: for a base of 500 the window must stay at least 45
    // wide after the steps down, and exceed 75 after one step up.
    QVERIFY(window.width() >= int(base * 0.09f));
    QVERIFY(window.width() > 0 && window.height() > 0);
    // A single step up must already enlarge the window, which would fail if the twenty steps down
    // had been counted on past the limit.
    window.FormMouseWheelUp();
    QVERIFY(window.width() > int(base * 0.15f));
  }

  // 48 chosen, the file holds 16 and 32: the 32 scaled to 48, the fill
  // colour behind its transparent half.
  void anIconAtASizeTheFileLacksIsTheNearestScaledOverTheFill() {
    RunningEditor editor;
    // The brush is changed as a local value, so it takes effect only when SetBrush hands it back.
    Brush fill = editor->Shape6->GetBrush();
    fill.style = BrushStyle::bsSolid;
    // A Colour holds red in its lowest byte, then green, then blue: 0x00FFFF is red plus green,
    // and 0xFF0000 is blue.
    fill.colour = 0x00FFFF;  // yellow
    editor->Shape6->SetBrush(fill);
    SetShowModalHook([](QDialog* d) {
      if (auto* ico = dynamic_cast<TFormIco*>(d)) {
        // Item 3 is the 48 size. The click handler is called after the index is set, in the order
        // of a user's choice.
        ico->IcoSize->SetItemIndex(3);
        ico->IcoSizeClick();
      }
      return mrOk;
    });
    editor.answers.fileNames = {Fixture("nofortyeight.ico")};
    editor->Open1->trigger();
    QCOMPARE(editor.answers.errors, QStringList());
    QCOMPARE(editor->Picture().Width(), 48);
    QCOMPARE(editor->Picture().Height(), 48);
    // Scaled from 32 to 48, the border between the halves moves from column 16 to 24. Column 5
    // comes from about column 3, in the transparent half, and column 42 from column 28, in the
    // blue one.
    QCOMPARE(editor->Picture().Pixel(5, 24), Colour(0x00FFFF));   // transparent: the fill
    QCOMPARE(editor->Picture().Pixel(42, 24), Colour(0xFF0000));  // blue
    QVERIFY(editor->pictureFileName.endsWith(QStringLiteral("nofortyeight.bmp")));
  }

  void aProgramFileWithOneIconOpensWithoutAChooser() {
    RunningEditor editor;
    int modals = 0;
    // Counts each modal dialog and accepts it, so a chooser would show up in the count instead of
    // blocking the test.
    SetShowModalHook([&](QDialog*) { return ++modals, mrOk; });
    editor.answers.fileNames = {Fixture("oneicon.exe")};
    editor->Open1->trigger();
    QCOMPARE(editor.answers.errors, QStringList());
    QCOMPARE(modals, 0);
    QCOMPARE(editor->Picture().Width(), 32);
    QCOMPARE(editor->Picture().Pixel(16, 16), Colour(0x00A5FF));  // orange
    QCOMPARE(editor->iconSourceFile, Fixture("oneicon.exe"));
  }

  void aProgramFileWithoutIconsSaysSoAndOffersTheDialogAgain() {
    RunningEditor editor;
    // The first name answers the first dialog, the second name the dialog that comes back after
    // the message.
    editor.answers.fileNames = {Fixture("noicons.exe"), Fixture("frames.gif")};
    editor->Open1->trigger();
    QCOMPARE(editor.answers.messages.size(), 1);
    QCOMPARE(editor.answers.messages[0].text,
             QStringLiteral("Файл '") + Fixture("noicons.exe") + QStringLiteral("' не содержит иконок. \nВыберите другой файл."));
    QCOMPARE(editor.answers.fileDialogs, 2);
    // The repeated dialog must start with an empty name, not with the file just refused.
    QCOMPARE(editor.answers.offeredNames.last(), QString());
    QCOMPARE(editor->Picture().Width(), 16);  // the second choice opened
  }

  // The folder's enumeration starts over at its first entry, so stepping
  // goes on from there, not from the opened file.
  void anOpeningThroughTheDialogStartsTheFolderOver() {
    RunningEditor editor;
    const QString folder = editor.folder.Path(QStringLiteral("pictures"));
    // Makes the folder and, inside it, a directory named like a picture. Neither that directory
    // nor the hidden file may turn up when stepping.
    QDir().mkpath(folder + QStringLiteral("/sub.bmp"));
    for (const char* name : {"b.bmp", "A.bmp", "c.bmp", ".hidden.bmp"})
      WriteTestBmp(Bitmap(3, 3), folder + QLatin1Char('/') + QLatin1String(name));
    editor.answers.fileNames = {folder + QStringLiteral("/c.bmp")};
    editor->Open1->trigger();
    QCOMPARE(QDir::currentPath(), folder);
    // The opened file is c.bmp, yet the cursor stands on A.bmp. The full walk is A, b, c, after
    // which Advance returns false.
    QCOMPARE(editor->folderCursor.Name(), QStringLiteral("A.bmp"));
    QVERIFY(editor->folderCursor.Advance());
    QCOMPARE(editor->folderCursor.Name(), QStringLiteral("b.bmp"));
    // Opening the cursor's entry (stepping) keeps the cursor where it is.
    editor->Open1Click(editor->Next);
    QCOMPARE(editor->pictureFileName, folder + QStringLiteral("/b.bmp"));
    QCOMPARE(editor->folderCursor.Name(), QStringLiteral("b.bmp"));
    QVERIFY(editor->folderCursor.Advance());
    QCOMPARE(editor->folderCursor.Name(), QStringLiteral("c.bmp"));
    QVERIFY(!editor->folderCursor.Advance());
  }

  void filesThatCannotBeReadLeaveTheDocumentAsItWas_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");  // the opening's own message; empty: the reader's error box
    QByteArray jpeg = ReadBytesOf(Fixture("A.JPG"));
    QTest::newRow("truncated JPEG") << "cut.jpg" << jpeg.left(jpeg.size() / 2) << QString();
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    // Thirteen bytes are fewer than the fourteen of a BMP file header.
    QTest::newRow("damaged BMP") << "bad.bmp" << QByteArray("BM\x10\0\0\0garbage", 13) << QString();
    QTest::newRow("0-byte GIF") << "empty.gif" << QByteArray() << QString();
    // An icon header that announces five images, with no directory entries after it.
    QTest::newRow("damaged icon") << "bad.ico" << QByteArray("\0\0\1\0\5\0", 6) << QString();
    QTest::newRow("damaged metafile") << "bad.wmf" << QByteArray(40, '\x7f') << QString();
    const QByteArray program = ReadBytesOf(Fixture("oneicon.exe"));
    QTest::newRow("truncated program") << "cut.exe" << program.left(1024) << QString();
    QTest::newRow("unknown kind") << "notes.txt" << QByteArray("text") << QStringLiteral("Данный файл не может быть открыт: \n");
    // A header of 2^31 x 2^31 pixels.
    QByteArray huge("BM", 2);
    // Both helpers append the low byte first, the byte order of BMP fields: u16(24) adds 0x18,
    // then 0x00.
    auto u32 = [&huge](uint32_t v) { for (int i = 0; i < 4; ++i) huge.append(char(v >> (8 * i))); };
    auto u16 = [&huge](uint16_t v) { huge.append(char(v)), huge.append(char(v >> 8)); };
    // The fields follow the BMP layout: the rest of the file header, then the 40-byte info header
    // with width, height, one plane and 24 bits. Width times height is 2^62, too large for 32-bit
    // arithmetic, so the size has to be refused before memory is reserved for it.
    u32(70), u32(0), u32(54), u32(40), u32(0x80000000u), u32(0x80000000u), u16(1), u16(24), u32(0), u32(0);
    u32(0), u32(0), u32(0), u32(0), u32(0);
    QTest::newRow("2^31 x 2^31 header") << "huge.bmp" << huge << QString();
  }
  void filesThatCannotBeReadLeaveTheDocumentAsItWas() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    RunningEditor editor;
    editor.answers.fileNames = {Fixture("frames.gif")};
    editor->Open1->trigger();
    // Gives the document a name, a history and unsaved changes, so that a failed opening has
    // something to lose. The state is recorded only after this.
    ChangePicture(*editor, QStringLiteral("Рисование"), 0x0000FF, {0, 0, 4, 4});
    editor.answers.messages.clear();
    const DocumentState before(*editor);
    const QString path = editor.folder.Path(name);
    WriteBytes(path, bytes);
    editor.answers.fileNames = {path};
    // The changed picture brings up the save question first. No lets the opening go on to the
    // reader, where the failure is wanted.
    editor.answers.replies = {mrNo};  // do not save the changed picture
    editor->Open1->trigger();
    if (message.isEmpty()) {
      QCOMPARE(editor.answers.errors.size(), 1);
      QVERIFY2(!editor.answers.errors[0].isEmpty(), "the reader's reason");
      // In the window's language, like the rest of its texts.
      QVERIFY2(editor.answers.errors[0].contains(QRegularExpression(QStringLiteral("[А-Яа-я]{4,}"))),
               qPrintable(editor.answers.errors[0]));
    } else {
      QCOMPARE(editor.answers.errors, QStringList());
      // The save question is in the same list, so the opening's own message is the last one.
      QVERIFY(editor.answers.messages.last().text.contains(message));
      QVERIFY(editor.answers.messages.last().text.contains(path));
    }
    // This includes the unchanged flag: answering No must not mark the picture as saved when
    // nothing was opened in its place.
    QVERIFY(DocumentState(*editor) == before);
  }

  void aFolderOrAnUnreadableFileLeavesTheDocumentAsItWas() {
    RunningEditor editor;
    const DocumentState before(*editor);
    const QString folder = editor.folder.Path(QStringLiteral("folder.bmp"));
    QDir().mkpath(folder);
    const QString locked = editor.folder.Path(QStringLiteral("locked.bmp"));
    WriteTestBmp(Bitmap(5, 5), locked);
    // Leaves the owner write permission only, so opening it for reading is denied.
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    QStringList paths{folder};
    if (geteuid() != 0) paths << locked;  // the superuser reads it anyway
    for (const QString& p : paths) {
      // Cleared for each path, so that the count of one below belongs to this path alone.
      editor.answers.errors.clear();
      Guarded([&] { editor->OpenGivenFile(p); });
      QCOMPARE(editor.answers.errors.size(), 1);
      QVERIFY(DocumentState(*editor) == before);
    }
  }

  void openingOverAChangedPictureAsksToSaveFirst() {
    RunningEditor editor;
    ChangePicture(*editor, QStringLiteral("Рисование"), 0x0000FF, {0, 0, 4, 4});
    const QStringList history = HistoryLines(*editor);
    // Cancel: nothing happens.
    editor.answers.fileNames = {Fixture("frames.gif")};
    editor.answers.replies = {mrCancel};
    editor->Open1->trigger();
    QCOMPARE(editor.answers.messages.size(), 1);
    QCOMPARE(editor.answers.messages[0].type, MsgDlgType::mtConfirmation);
    // 225 is the width of the picture the editor started with, while the GIF would have made it
    // 16.
    QCOMPARE(editor->Picture().Width(), 225);
    QVERIFY(!editor->pictureUnchanged);
    // Yes: the picture is saved, then the other one opens; the history stays.
    const QString saved = editor.folder.Path(QStringLiteral("saved.bmp"));
    // The order shows the sequence: the open dialog takes the GIF's name first, and the save that
    // follows the Yes takes the second.
    editor.answers.fileNames = {Fixture("frames.gif"), saved};
    editor.answers.replies = {mrYes};
    editor->Open1->trigger();
    // Pixel (1, 1) lies inside the 4 x 4 area painted above, so the file holds the changed
    // picture.
    QCOMPARE(ReadTestBmp(saved).Pixel(1, 1), Colour(0x0000FF));
    QCOMPARE(editor->Picture().Width(), 16);
    QCOMPARE(HistoryLines(*editor), history);
    // Unchanged now: no question.
    editor.answers.messages.clear();
    editor.answers.fileNames = {Fixture("A.JPG")};
    editor->Open1->trigger();
    QCOMPARE(editor.answers.messages.size(), 0);
    QCOMPARE(editor->Picture().Width(), 61);
  }

  void aDroppedFileOpensByItsWholePath() {
    RunningEditor editor;
    const QString deep = editor.folder.Path(QStringLiteral("a folder with a name long enough/that a path of "
                                                           "more than seventy-nine characters results"));
    QDir().mkpath(deep);
    const QString path = deep + QStringLiteral("/frames.gif");
    QVERIFY(QFile::copy(Fixture("frames.gif"), path));
    // Guards the test's own premise: with a shorter path it would pass without proving anything.
    QVERIFY(path.size() > 79);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // The event keeps only a pointer to the data, so data has to outlive it.
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Straight to the window (the application delivers a drop only after a
    // drag it tracked itself).
    static_cast<QObject*>(editor.form.get())->event(&drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(editor.answers.errors, QStringList());
    QCOMPARE(editor->pictureFileName, deep + QStringLiteral("/frames.bmp"));
    QCOMPARE(editor->Picture().Width(), 16);
  }

  void picturesComeInThroughImport_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<uint>("colour");
    // The colours are in Colour's order, so the opaque pixel of the second row is blue.
    QTest::newRow("PNG with alpha, transparent over white") << "alpha.png" << QSize(20, 10) << QPoint(2, 5) << 0xFFFFFFu;
    QTest::newRow("PNG with alpha, opaque") << "alpha.png" << QSize(20, 10) << QPoint(15, 5) << 0xFF0000u;
    QTest::newRow("16-bit TIFF") << "deep.tif" << QSize(24, 16) << QPoint(3, 0) << 0x0000FFu;
    QTest::newRow("WebP") << "lime.webp" << QSize(18, 14) << QPoint(9, 7) << 0x00FF00u;
  }
  void picturesComeInThroughImport() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QPoint, at);
    QFETCH(uint, colour);
    RunningEditor editor;
    const QString path = Fixture(name.toUtf8().constData());
    SetPictureDialogHook([&](const PictureDialogRequest& r) {
      if (!r.openDialog) return QStringList();
      return QStringList{path};
    });
    editor->N68->trigger();
    // The hook refers to the local path, so it is removed before the checks: a failing QCOMPARE
    // returns at once and would leave the hook behind with a dangling reference.
    SetPictureDialogHook(nullptr);
    QCOMPARE(editor.answers.errors, QStringList());
    QCOMPARE(QSize(editor->Picture().Width(), editor->Picture().Height()), size);
    const Colour c = editor->Picture().Pixel(at.x(), at.y());
    // Compares red, green and blue in turn, allowing a difference of 2 for lossy decoding:
    // 0x01FE02 still counts as lime. The casts to int keep a negative difference from wrapping
    // round.
    for (int shift : {0, 8, 16}) QVERIFY(qAbs(int((c >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) <= 2);
    QCOMPARE(editor->pictureFileName, QFileInfo(path).path() + QLatin1Char('/') + QFileInfo(path).completeBaseName() +
                                          QStringLiteral(".bmp"));
    QVERIFY(editor->pictureUnchanged);
  }

  // What the desktop hands over (the file manager, xdg-open) opens too.
  void aPngOnTheCommandLineOpens() {
    RunningEditor editor(Fixture("alpha.png"));
    QCOMPARE(editor.answers.errors, QStringList());
    QCOMPARE(editor->Picture().Width(), 20);
    QCOMPARE(editor->pictureFileName, Fixtures() + QStringLiteral("/alpha.bmp"));
  }

  void aCancelledImportChangesNothing() {
    RunningEditor editor;
    const DocumentState before(*editor);
    // An empty list is how the hook reports a dialog closed without a choice.
    SetPictureDialogHook([](const PictureDialogRequest&) { return QStringList(); });
    editor->N68->trigger();
    SetPictureDialogHook(nullptr);
    QVERIFY(DocumentState(*editor) == before);
  }

 private:
  // Reads the whole file into memory, so that a row can be cut from a valid file with left().
  static QByteArray ReadBytesOf(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }
};

KV_WINDOW_TEST_MAIN(OpeningTest)
#include "test_opening.moc"
