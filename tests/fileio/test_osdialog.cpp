// The picture dialog library and its component: the save call writes the
// picture, the open call hands the chosen picture over, a section keeps its
// folder, a multi-selection of more than one file gives no picture.
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "fileio/TOSDialog.h"
#include "fileio/osdialog.h"

class OSDialogTest : public QObject {
  Q_OBJECT

  QList<PictureDialogRequest> requests;
  QStringList answer;

  void Answer(QStringList files) {
    answer = std::move(files);
    SetPictureDialogHook([this](const PictureDialogRequest& r) {
      requests << r;
      return answer;
    });
  }

 private slots:
  void cleanup() {
    SetPictureDialogHook(nullptr);
    requests.clear();
  }

  void theSaveCallWritesThePictureAndTheSectionKeepsItsFolder() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.png"));
    Bitmap picture(9, 4);
    picture.SetPixel(8, 3, 0x00FF00);
    Answer({path});
    OSDialogHandle d = OSDialogCreate(false, QStringLiteral("SDITEST"), QString(), 0, 0, 0, QString(), nullptr);
    QCOMPARE(OSDialogRun(d, &picture), uint8_t(0));
    char buffer[1024];
    const int size = sizeof buffer;
    OSDialogFileName(d, buffer, &size);
    QCOMPARE(QString::fromUtf8(buffer), path);
    OSDialogRelease(d);
    const QImage back(path);
    QCOMPARE(back.size(), QSize(9, 4));
    QCOMPARE(back.pixel(8, 3) & 0xFFFFFF, 0x00FF00u);
    QVERIFY(!requests[0].openDialog);
    QVERIFY(requests[0].nameFilters.join(' ').contains(QStringLiteral("*.tiff")));
    // The next dialog of the section starts in that folder.
    d = OSDialogCreate(true, QStringLiteral("SDITEST"), QString(), 0, 0, 0, QString(), nullptr);
    Answer({});
    QCOMPARE(OSDialogRun(d, nullptr), uint8_t(1));
    OSDialogRelease(d);
    QCOMPARE(requests.last().folder, dir.path());
  }

  void theComponentHandsTheChosenPictureOver() {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.png")), b = dir.filePath(QStringLiteral("b.png"));
    QImage image(5, 6, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(a));
    QVERIFY(image.save(b));
    TOSDialog dialog;
    QCOMPARE(dialog.SectionName, QStringLiteral("OSDialog"));
    Answer({a});
    QVERIFY(dialog.Execute());
    QCOMPARE(dialog.FileName, a);
    QCOMPARE(dialog.Bitmap.Width(), 5);
    QCOMPARE(dialog.Bitmap.Pixel(4, 5), Colour(0xFF0000));
    // Two files of a multi-selection: the names, but no picture.
    dialog.Multiselect = true;
    Answer({a, b});
    QVERIFY(dialog.Execute());
    QCOMPARE(dialog.FileName, a);
    QVERIFY(dialog.Bitmap.IsEmpty());
    // Cancelled: false, and the name is emptied.
    Answer({});
    QVERIFY(!dialog.Execute());
    QCOMPARE(dialog.FileName, QString());
  }

  void aLongPathIsCutToTheBuffer() {
    Answer({QStringLiteral("/") + QString(2000, QLatin1Char('x')) + QStringLiteral(".png")});
    OSDialogHandle d = OSDialogCreate(true, QString(), QString(), 0, 0, 0, QString(), nullptr);
    QCOMPARE(OSDialogRun(d, nullptr), uint8_t(0));
    char buffer[16];
    const int size = sizeof buffer;
    OSDialogFileName(d, buffer, &size);
    QCOMPARE(qstrlen(buffer), 15u);
    OSDialogRelease(d);
  }
};

QTEST_MAIN(OSDialogTest)
#include "test_osdialog.moc"
