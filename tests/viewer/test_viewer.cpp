// The picture viewer in the running editor: the folder's pictures, the
// steps, deleting, the wallpaper and handing the file to the editor.
#include <QKeyEvent>
#include <QTreeWidget>
#include <QWheelEvent>

#include <QTimer>

#include "formats/Jpeg.h"
#include "platform/PropertiesDialog.h"
#include "viewer/TPreview.h"
#include "window/WindowTestSupport.h"

namespace {

Bitmap Filled(int w, int h, Colour c) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, c);
  return b;
}

// a.bmp, b.txt, c.jpg, d.ico, e.bmp in the test's folder "pictures".
QString MakeFolder(const AppFolder& app) {
  const QString dir = app.Path(QStringLiteral("pictures"));
  QDir().mkpath(dir);
  WriteTestBmp(Filled(40, 30, 0x0000FF), dir + QStringLiteral("/a.bmp"));
  QFile txt(dir + QStringLiteral("/b.txt"));
  txt.open(QIODevice::WriteOnly);
  txt.write("text");
  txt.close();
  formats::WriteJpegFile(Filled(64, 48, 0x00FF00), (dir + QStringLiteral("/c.jpg")).toStdString(), 95);
  QFile ico(dir + QStringLiteral("/d.ico"));
  ico.open(QIODevice::WriteOnly);
  ico.write(QByteArray(6, '\0'));
  ico.close();
  WriteTestBmp(Filled(20, 50, 0xFF0000), dir + QStringLiteral("/e.bmp"));
  return dir;
}

void Key(TPreview* viewer, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(viewer->files, &press);
}

void Wheel(TPreview* viewer, int dy) {
  QWidget* target = viewer->ScrollBox1->viewport();
  const QPointF at(10, 10);
  QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                false);
  QApplication::sendEvent(target, &e);
}

QString ShownName(TPreview* viewer) { return QFileInfo(viewer->Shown().path).fileName(); }

}  // namespace

class ViewerTest : public QObject {
  Q_OBJECT
  QTemporaryDir trash_;
  QTemporaryDir desktop_;  // a desktop's wallpaper command that notes what it was given

  QString WallpaperGiven() const {
    QFile f(desktop_.filePath(QStringLiteral("given")));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll()).trimmed();
  }

 private slots:
  void initTestCase() {
    qputenv("XDG_DATA_HOME", trash_.path().toUtf8());
    const QString command = desktop_.filePath(QStringLiteral("plasma-apply-wallpaperimage"));
    QFile f(command);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(("#!/bin/sh\nprintf '%s\\n' \"$1\" > '" + desktop_.filePath(QStringLiteral("given")) + "'\n").toUtf8());
    f.close();
    QFile::setPermissions(command, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", desktop_.path().toUtf8() + ':' + qgetenv("PATH"));
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
  }
  void cleanup() {
    QFile::remove(desktop_.filePath(QStringLiteral("given")));
    QDir::setCurrent(QStringLiteral(KV_BINARY_DIR));
  }

  // Opened while editing c.jpg: position 2 of the three pictures, stepping
  // wraps from e.bmp to a.bmp, and a step back at the first changes nothing.
  void stepsThroughTheFolder() {
    RunningEditor editor;
    const QString dir = MakeFolder(editor.folder);
    editor->OpenGivenFile(dir + QStringLiteral("/c.jpg"));
    QCOMPARE(editor->pictureFileName, dir + QStringLiteral("/c.bmp"));
    editor->N11->trigger();
    TPreview* viewer = editor->Preview;
    QVERIFY(viewer->isVisible());
    QCOMPARE(QDir::currentPath(), dir);
    QStringList rows;
    for (int i = 0; i < viewer->files->topLevelItemCount(); ++i) rows << viewer->files->topLevelItem(i)->text(0);
    QCOMPARE(rows, (QStringList{"a.bmp", "c.jpg", "e.bmp"}));
    QCOMPARE(viewer->position, 2);
    QVERIFY(viewer->windowTitle().endsWith(QStringLiteral(" из 3")));
    QVERIFY(viewer->windowTitle().contains(QStringLiteral("Файл c.jpg    64X48   ")));
    QCOMPARE(editor->folderCursor.Name(), QStringLiteral("c.jpg"));

    Key(viewer, Qt::Key_Space);
    QCOMPARE(ShownName(viewer), QStringLiteral("e.bmp"));
    QCOMPARE(viewer->position, 3);
    QVERIFY(viewer->windowTitle().startsWith(QStringLiteral("Просмотр:   Файл e.bmp    20X50 (")));
    const qint64 kb = QFileInfo(dir + QStringLiteral("/e.bmp")).size() / 1024;
    QVERIFY(viewer->windowTitle().endsWith(QString::number(kb) + QStringLiteral("kB     3 из 3")));
    Wheel(viewer, 120);  // up: forward
    QCOMPARE(ShownName(viewer), QStringLiteral("a.bmp"));
    QCOMPARE(viewer->position, 1);
    const QString title = viewer->windowTitle();
    Wheel(viewer, -120);
    Key(viewer, Qt::Key_Backspace);
    QCOMPARE(viewer->position, 1);
    QCOMPARE(viewer->windowTitle(), title);
    Key(viewer, Qt::Key_End);
    QCOMPARE(ShownName(viewer), QStringLiteral("c.jpg"));
    // The fitted picture fills the area; the full-size view shows it whole.
    const Bitmap& fitted = viewer->Image2->Picture();
    QVERIFY(fitted.Width() == viewer->ScrollBox1->viewport()->width() ||
            fitted.Height() == viewer->ScrollBox1->viewport()->height());
    QTest::mouseClick(viewer->Image2, Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(viewer->fullSizeView);
    QCOMPARE(viewer->Image1->Picture().Width(), 64);
    QVERIFY(viewer->windowTitle().contains(QStringLiteral("64X48 (100%)   ")));
    QCOMPARE(editor.answers.errors, QStringList());
  }

  // W writes the picture on screen and makes it the wallpaper; nothing
  // else is shown.
  void wallpaperIsThePictureOnScreen() {
    RunningEditor editor;
    const QString dir = MakeFolder(editor.folder);
    editor->OpenGivenFile(dir + QStringLiteral("/e.bmp"));
    editor->N11->trigger();
    TPreview* viewer = editor->Preview;
    const QString title = viewer->windowTitle();
    Key(viewer, Qt::Key_W);
    QString wallpaper = WallpaperGiven();
    QCOMPARE(wallpaper, editor.folder.Path(QStringLiteral("wallpaper.bmp")));
    QVERIFY(ReadTestBmp(wallpaper) == Filled(20, 50, 0xFF0000));
    QCOMPARE(viewer->position, 3);
    QCOMPARE(viewer->windowTitle(), title);
    // D writes the same single file.
    Key(viewer, Qt::Key_Home);  // restarts, then steps forward: a.bmp
    QCOMPARE(ShownName(viewer), QStringLiteral("a.bmp"));
    QFile::remove(desktop_.filePath(QStringLiteral("given")));
    Key(viewer, Qt::Key_D);
    wallpaper = WallpaperGiven();
    QCOMPARE(wallpaper, editor.folder.Path(QStringLiteral("wallpaper.bmp")));
    QVERIFY(ReadTestBmp(wallpaper) == Filled(40, 30, 0x0000FF));
  }

  // Deleting with the menu keeps the deleted picture on screen; the next
  // step shows the picture that followed it. The Delete key steps at once.
  void deletingKeepsThePictureUntilTheNextStep() {
    RunningEditor editor;
    const QString dir = MakeFolder(editor.folder);
    editor->OpenGivenFile(dir + QStringLiteral("/c.jpg"));
    editor->N11->trigger();
    TPreview* viewer = editor->Preview;
    const Bitmap shown = viewer->Image2->Picture();
    viewer->Del1->trigger();
    QVERIFY(!QFile::exists(dir + QStringLiteral("/c.jpg")));
    QVERIFY(viewer->Image2->Picture() == shown);
    QCOMPARE(viewer->count, 2);
    QCOMPARE(viewer->position, 1);
    Key(viewer, Qt::Key_Right);
    QCOMPARE(ShownName(viewer), QStringLiteral("e.bmp"));
    QCOMPARE(viewer->windowTitle().right(6), QStringLiteral("2 из 2"));
    Key(viewer, Qt::Key_Delete);  // e.bmp, the last: then the first
    QVERIFY(!QFile::exists(dir + QStringLiteral("/e.bmp")));
    QCOMPARE(ShownName(viewer), QStringLiteral("a.bmp"));
    QCOMPARE(viewer->windowTitle().right(6), QStringLiteral("1 из 1"));
    QCOMPARE(editor.answers.messages.size(), 0);
  }

  // An account without the data folder gets its trash made, never folders
  // beside the pictures; where no trash can be made the user is asked first.
  void deletingWithoutATrashFolder_data() {
    QTest::addColumn<bool>("trashPossible");
    QTest::addColumn<int>("answer");
    QTest::newRow("no data folder yet") << true << int(mrNo);
    QTest::newRow("no trash, kept") << false << int(mrNo);
    QTest::newRow("no trash, deleted for good") << false << int(mrYes);
  }
  void deletingWithoutATrashFolder() {
    QFETCH(bool, trashPossible);
    QFETCH(int, answer);
    QTemporaryDir home;
    QFile blocker(home.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Under a plain file no folder can be made, whoever runs the test.
    const QString data = trashPossible ? home.filePath(QStringLiteral(".local/share"))
                                       : home.filePath(QStringLiteral("file/share"));
    qputenv("XDG_DATA_HOME", data.toUtf8());
    RunningEditor editor;
    const QString dir = MakeFolder(editor.folder);
    editor->OpenGivenFile(dir + QStringLiteral("/c.jpg"));
    editor->N11->trigger();
    TPreview* viewer = editor->Preview;
    QDir::setCurrent(dir);
    editor.answers.replies.push_back(answer);
    viewer->Del1->trigger();
    qputenv("XDG_DATA_HOME", trash_.path().toUtf8());
    const QStringList beside = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QCOMPARE(beside.size(), QFile::exists(dir + QStringLiteral("/c.jpg")) ? 5 : 4);
    if (trashPossible) {
      QVERIFY(QFile::exists(data + QStringLiteral("/Trash/files/c.jpg")));
      QVERIFY(QFile::exists(data + QStringLiteral("/Trash/info/c.jpg.trashinfo")));
      QCOMPARE(editor.answers.messages.size(), 0);
      QCOMPARE(viewer->count, 2);
      return;
    }
    QCOMPARE(editor.answers.messages.size(), 1);
    QCOMPARE(editor.answers.messages.first().type, MsgDlgType::mtConfirmation);
    QVERIFY(editor.answers.messages.first().text.contains(QStringLiteral("c.jpg")));
    QCOMPARE(QFile::exists(dir + QStringLiteral("/c.jpg")), answer != mrYes);
    QCOMPARE(viewer->count, answer == mrYes ? 2 : 3);
  }

  // A file another program deleted: deleting it gives the message, stepping
  // to it gives the reader's error and leaves the picture on screen.
  void filesGoneBehindTheViewersBack() {
    RunningEditor editor;
    const QString dir = MakeFolder(editor.folder);
    editor->OpenGivenFile(dir + QStringLiteral("/a.bmp"));
    editor->N11->trigger();
    TPreview* viewer = editor->Preview;
    QVERIFY(QFile::remove(dir + QStringLiteral("/a.bmp")));
    viewer->Del1->trigger();
    QCOMPARE(editor.answers.messages.size(), 1);
    QCOMPARE(editor.answers.messages.first().text, QStringLiteral("Невозможно удалить файл."));
    QCOMPARE(editor.answers.messages.first().caption, QStringLiteral("Vostrela KORVELIN"));
    QCOMPARE(viewer->count, 3);
    const Bitmap shown = viewer->Image2->Picture();
    QVERIFY(QFile::remove(dir + QStringLiteral("/c.jpg")));
    Key(viewer, Qt::Key_Right);
    QCOMPARE(editor.answers.errors.size(), 1);
    QVERIFY(viewer->Image2->Picture() == shown);
    Key(viewer, Qt::Key_Right);  // goes on after it
    QCOMPARE(ShownName(viewer), QStringLiteral("e.bmp"));
  }

  // The slide show steps forward on every tick while its item is checked;
  // the properties name the current file.
  void slideShowAndProperties() {
    RunningEditor editor;
    const QString dir = MakeFolder(editor.folder);
    editor->OpenGivenFile(dir + QStringLiteral("/a.bmp"));
    editor->N11->trigger();
    TPreview* viewer = editor->Preview;
    QVERIFY(!viewer->Timer1->isActive());
    viewer->N7->trigger();
    QVERIFY(viewer->Timer1->isActive());
    QCOMPARE(viewer->Timer1->interval(), 4000);
    viewer->Timer1->setInterval(5);
    QTRY_COMPARE(viewer->position, 2);
    viewer->N7->trigger();
    QVERIFY(!viewer->Timer1->isActive());
    QString shown;
    SetShowModalHook([&](QDialog* d) {
      if (auto* p = dynamic_cast<PropertiesDialog*>(d)) shown = p->Text();
      return mrOk;
    });
    const QString name = editor->folderCursor.Name();
    viewer->N5->trigger();
    QVERIFY2(shown.contains(QStringLiteral("Имя: ") + name), qPrintable(shown));
    QVERIFY(shown.contains(QString::number(QFileInfo(dir + QLatin1Char('/') + name).size())));
  }

  // Enter closes the viewer and opens the shown file in the editor.
  void enterHandsTheFileToTheEditor() {
    RunningEditor editor;
    const QString dir = MakeFolder(editor.folder);
    editor->OpenGivenFile(dir + QStringLiteral("/a.bmp"));
    editor->N11->trigger();
    TPreview* viewer = editor->Preview;
    Key(viewer, Qt::Key_Right);
    Key(viewer, Qt::Key_Return);
    QVERIFY(!viewer->isVisible());
    QCOMPARE(editor->pictureFileName, dir + QStringLiteral("/c.bmp"));
    QCOMPARE(editor->Picture().Width(), 64);
    QCOMPARE(editor->jpegSourceName, dir + QStringLiteral("/c.jpg"));
  }
};

KV_WINDOW_TEST_MAIN(ViewerTest)
#include "test_viewer.moc"
