// Our player against renderings the Windows metafile player made of the
// same files: the same shapes, colours and positions, edges within a pixel
// or two.
#include <QImage>
#include <QtTest>

#include "formats/metafile/Metafile.h"
#include "support_compare.h"

class TestMetafileReference : public QObject {
  Q_OBJECT

 private slots:
  void naturalSize_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("size");
    // 1369 units at 1200 per inch; a frame of 28.99 mm.
    QTest::newRow("placeable wmf") << "drawing.wmf" << int(Metafile::Kind::Wmf) << QSize(110, 110);
    QTest::newRow("emf") << "drawing.emf" << int(Metafile::Kind::Emf) << QSize(110, 110);
  }
  void naturalSize() {
    QFETCH(QString, file);
    QFETCH(int, kind);
    QFETCH(QSize, size);
    const Metafile m = Metafile::FromFile(Dir() + file.toStdString());
    QCOMPARE(int(m.GetKind()), kind);
    QCOMPARE(m.NaturalSize(), size);
  }

  void matchesWindowsRendering_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reference");
    QTest::newRow("wmf 72 dpi") << "drawing.wmf" << "drawing_wmf_ref.png";
    QTest::newRow("wmf 144 dpi") << "drawing.wmf" << "drawing_wmf_ref_144.png";
    QTest::newRow("emf frame resolution") << "drawing.emf" << "drawing_emf_ref.png";
    QTest::newRow("emf 72 x 144 dpi") << "drawing.emf" << "drawing_emf_ref_72_144.png";
  }
  void matchesWindowsRendering() {
    QFETCH(QString, file);
    QFETCH(QString, reference);
    const Metafile m = Metafile::FromFile(Dir() + file.toStdString());
    const QImage ref(QString::fromStdString(Dir()) + reference);
    QVERIFY(!ref.isNull());
    Bitmap picture(ref.width(), ref.height());
    Canvas canvas(picture);
    m.Play(canvas, picture.Bounds());
    const int bad = Mismatch(picture.Image(), ref);
    if (bad > 0) qWarning("saved as %s", qPrintable(SaveForInspection(picture.Image(), reference)));
    // A shape drawn a few pixels off, or in another colour, costs its whole outline or area.
    QVERIFY2(bad <= ref.width() * ref.height() / 200,
             qPrintable(QString("%1 pixels differ beyond a 2-pixel shift").arg(bad)));
  }

 private:
  static std::string Dir() { return std::string(KV_TEST_DATA) + "/metafiles/"; }
};

QTEST_GUILESS_MAIN(TestMetafileReference)
#include "test_metafile_reference.moc"
