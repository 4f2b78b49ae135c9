// The editor on a screen of twice the density (QT_SCALE_FACTOR=2 on a
// 1600 x 1000 screen): pictures of the controls drawn at the device's
// resolution, the picture at 100 % in sharp blocks, every dialog on the
// screen.
#include <QFile>
#include <QScreen>
#include <QToolButton>

#include "EditorDialogs.h"
#include "WindowTestSupport.h"
#include "app/ShellIcons.h"
#include "attributes/AttributeIcons.h"
#include "drawing/ToolIcons.h"

namespace {

// The colours of a picture (alpha included).
QSet<QRgb> Colours(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  return colours;
}

// Every 2 x 2 block of device pixels one colour: each pixel of the picture
// drawn as a block, no blur between.
bool WholeBlocks(const QImage& image) {
  for (int y = 0; y + 1 < image.height(); y += 2)
    for (int x = 0; x + 1 < image.width(); x += 2) {
      const QRgb c = image.pixel(x, y);
      if (image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c || image.pixel(x + 1, y + 1) != c) return false;
    }
  return true;
}

}  // namespace

class TestDenseScreen : public QObject {
  Q_OBJECT

 private slots:
  void theScreenIsDense() {
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(800, 500));
  }

  // The tool pictures are the drawn cells, each pixel a sharp block; the
  // hatches and the other pictures are painted at the device's resolution.
  void picturesOfTheControlsAreSharp() {
    RunningEditor editor;
    for (int tool = 0; tool < 12; ++tool) {
      const QPixmap p = DrawingToolIcon(tool).pixmap(QSize(20, 20), 2.0);
      QCOMPARE(p.size(), QSize(40, 40));
      QVERIFY2(WholeBlocks(p.toImage()), qPrintable(QString::number(tool)));
    }
    for (int hatch = 0; hatch < 6; ++hatch) {
      const QImage p = FillTypeIcon(hatch).pixmap(QSize(20, 20), 2.0).toImage();
      QCOMPARE(p.size(), QSize(40, 40));
      // Black lines on white in a black frame: no greys of an enlarged picture.
      const QSet<QRgb> colours = Colours(p);
      QVERIFY2(colours.size() <= 3, qPrintable(QString::number(colours.size())));
    }
    const QPixmap line = LineTypeIcon(2).pixmap(QSize(40, 12), 2.0);
    QCOMPARE(line.size(), QSize(80, 24));
    const QPixmap open = ShellToolbarIcon(ShellIcon::Open).pixmap(QSize(22, 22), 2.0);
    QCOMPARE(open.size(), QSize(44, 44));
  }

  // At 100 % each picture pixel is an exact 2 x 2 block on the screen.
  void thePictureIsPaintedInWholeBlocks() {
    RunningEditor editor;
    Bitmap picture(60, 40);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 60; ++x) picture.SetPixel(x, y, RGB(x * 4, y * 6, (x + y) % 2 ? 255 : 0));
    editor->Image->SetPicture(picture);
    editor->FitPictureControl();
    QCOMPARE(editor->zoomFactor, 1.0f);
    const QImage shown = editor->Image->grab(QRect(0, 0, 60, 40)).toImage();
    QCOMPARE(shown.size(), QSize(120, 80));
    for (int v = 0; v < 80; ++v)
      for (int u = 0; u < 120; ++u)
        QCOMPARE(shown.pixel(u, v) & 0xFFFFFF, ColourToPixel32(picture.Pixel(u / 2, v / 2)) & 0xFFFFFF);
  }

  // Every dialog fits the screen of 800 x 500 such a screen leaves.
  void everyDialogFitsTheScreen_data() { EditorDialogRows(); }
  void everyDialogFitsTheScreen() {
    QFETCH(QString, which);
    QStringList beyond;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QStringList seen = ShowEditorDialog(which, [&](QWidget* window) {
      if (!screen.contains(window->geometry()))
        beyond << QStringLiteral("%1 at %2,%3 %4 x %5").arg(window->windowTitle()).arg(window->x()).arg(window->y())
                      .arg(window->width()).arg(window->height());
    });
    QVERIFY2(!seen.isEmpty(), "no dialog was shown");
    QVERIFY2(beyond.isEmpty(), qPrintable(beyond.join(QLatin1Char('\n'))));
  }
};

int main(int argc, char** argv) {
  // A screen of 1600 x 1000 device pixels at twice the density.
  const QString config = QDir::temp().filePath(QStringLiteral("kv-dense-screen-%1.json").arg(QCoreApplication::applicationPid()));
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly)) return 1;
  file.write(R"({"screens":[{"name":"dense","x":0,"y":0,"width":1600,"height":1000,"logicalDpi":96,"dpr":1}]})");
  file.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
  qputenv("QT_SCALE_FACTOR", "2");
  int code;
  {
    KorvelinApplication app(argc, argv);
    TestDenseScreen tc;
    code = QTest::qExec(&tc, argc, argv);
  }
  QFile::remove(config);
  return code;
}
#include "test_dense_screen.moc"
