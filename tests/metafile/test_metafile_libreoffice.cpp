// Metafiles from an independent writer: LibreOffice turns a drawing we
// write as SVG into a WMF and an EMF; our rendering of each must show the
// drawing's shapes in their colours at their places.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "formats/metafile/Metafile.h"

namespace {

// The drawing, in SVG pixels; what LibreOffice exports is its bounding box.
const char* kSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='300' viewBox='0 0 400 300'>\n"
    "  <rect x='20' y='20' width='160' height='110' fill='#ff0000' stroke='#000000' stroke-width='4'/>\n"
    "  <ellipse cx='290' cy='80' rx='80' ry='50' fill='#0000ff' stroke='none'/>\n"
    "  <polygon points='40,280 180,160 180,280' fill='#00c000' stroke='none'/>\n"
    "  <line x1='220' y1='200' x2='380' y2='280' stroke='#000000' stroke-width='8'/>\n"
    "  <text x='220' y='180' font-family='Liberation Sans' font-size='28' fill='#000000'>Korvelin</text>\n"
    "</svg>\n";
constexpr double kLeft = 18, kTop = 18, kRight = 384, kBottom = 284;  // the drawing's extent

bool Close(Colour a, Colour b) {
  return std::abs(RedOf(a) - RedOf(b)) < 60 && std::abs(GreenOf(a) - GreenOf(b)) < 60 &&
         std::abs(BlueOf(a) - BlueOf(b)) < 60;
}

// Is there a pixel of colour c within `radius` of the drawing's point (x, y)?
bool Near(const Bitmap& b, double x, double y, Colour c, int radius = 5) {
  const int px = int((x - kLeft) / (kRight - kLeft) * b.Width());
  const int py = int((y - kTop) / (kBottom - kTop) * b.Height());
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (Close(b.Pixel(px + dx, py + dy), c)) return true;
  return false;
}

}  // namespace

class TestMetafileLibreOffice : public QObject {
  Q_OBJECT

  QString dir_;

 private slots:
  // LibreOffice is slow to start: both files are made once for the run.
  void initTestCase() {
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty()) QSKIP("soffice is not installed");
    dir_ = QStringLiteral(KV_BINARY_DIR) + "/metafile-fixtures";
    QDir(dir_).removeRecursively();
    QVERIFY(QDir().mkpath(dir_));
    QFile svg(dir_ + "/drawing.svg");
    QVERIFY(svg.open(QIODevice::WriteOnly));
    svg.write(kSvg);
    svg.close();
    for (const char* format : {"wmf", "emf"}) {
      QProcess p;
      p.setWorkingDirectory(dir_);
      p.start(soffice, {"-env:UserInstallation=file://" + dir_ + "/profile", "--headless", "--convert-to", format,
                        "--outdir", dir_, dir_ + "/drawing.svg"});
      QVERIFY(p.waitForFinished(180000));
      QVERIFY2(QFile::exists(dir_ + "/drawing." + format), p.readAllStandardError().constData());
    }
  }

  void drawing_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("wmf") << "drawing.wmf";
    QTest::newRow("emf") << "drawing.emf";
  }
  void drawing() {
    QFETCH(QString, file);
    const Metafile m = Metafile::FromFile((dir_ + "/" + file).toStdString());
    // About the drawing's size at 96 dpi.
    QVERIFY2(std::abs(m.Width() - 366) < 15 && std::abs(m.Height() - 266) < 15,
             qPrintable(QString("%1 x %2").arg(m.Width()).arg(m.Height())));
    const Bitmap b = RenderMetafile(m, 366, 266);
    QVERIFY(Near(b, 100, 75, 0x0000FF));   // the red rectangle
    QVERIFY(Near(b, 20, 75, 0x000000));    // its black outline
    QVERIFY(Near(b, 290, 80, 0xFF0000));   // the blue ellipse
    QVERIFY(Near(b, 150, 250, 0x00C000));  // the green triangle
    QVERIFY(Near(b, 300, 240, 0x000000));  // the thick line
    QVERIFY(!Near(b, 60, 180, 0x00C000, 2));  // outside the triangle
    QVERIFY(Near(b, 200, 145, 0xFFFFFF, 0));
    QVERIFY(Near(b, 100, 150, 0xFFFFFF, 0));
    // The text: dark pixels where it stands, none above it.
    int dark = 0, above = 0;
    for (double y = 158; y < 182; y += 1)
      for (double x = 222; x < 330; x += 1) dark += Near(b, x, y, 0x000000, 0);
    for (double x = 222; x < 330; x += 1) above += Near(b, x, 140, 0x000000, 0);
    QVERIFY2(dark > 200, qPrintable(QString::number(dark)));
    QCOMPARE(above, 0);
  }
};

QTEST_MAIN(TestMetafileLibreOffice)
#include "test_metafile_libreoffice.moc"
