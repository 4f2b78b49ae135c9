// The editor on a screen of twice the density (QT_SCALE_FACTOR=2 on a
// 1600 x 1000 screen): pictures of the controls drawn at the device's
// resolution, the picture at 100 % in sharp blocks, the main window and
// every dialog on the screen.
#include <QAbstractScrollArea>
#include <QFile>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <optional>
#include <QToolButton>

#include "CutTexts.h"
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

// The pictures of the drawing buttons in the order of the sheet they were
// once drawn as: the tools, the re-render button's, the copy button's.
QList<QIcon> DrawingButtonIcons() {
  QList<QIcon> icons;
  for (int tool = 0; tool < 12; ++tool) icons << DrawingToolIcon(tool);
  for (int kind : {6, 8, 9, 10}) icons << ReRenderButtonIcon(kind);
  icons << CopyButtonIcon();
  return icons;
}

QImage Premultiplied(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); }

QImage SheetCell(int cell) {
  static const QImage sheet(QStringLiteral(KV_TEST_DATA "/pictures/drawing-buttons-20.png"));
  return Premultiplied(sheet.copy(cell * 20, 0, 20, 20));
}

// How far two pictures of one size are apart: the largest difference of a
// channel (alpha included) at each pixel, its mean and its maximum.
struct Apart {
  double mean = 0;
  int worst = 0;
};
Apart Difference(const QImage& a, const QImage& b) {
  const QImage p = Premultiplied(a), q = Premultiplied(b);
  Apart d;
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x) {
      const QRgb u = p.pixel(x, y), v = q.pixel(x, y);
      const int most = std::max({std::abs(qRed(u) - qRed(v)), std::abs(qGreen(u) - qGreen(v)),
                                 std::abs(qBlue(u) - qBlue(v)), std::abs(qAlpha(u) - qAlpha(v))});
      d.mean += most;
      d.worst = std::max(d.worst, most);
    }
  d.mean /= p.width() * p.height();
  return d;
}

// Each 2 x 2 block of device pixels as one pixel, the mean of the four.
QImage Halved(const QImage& image) {
  const QImage p = Premultiplied(image);
  QImage half(p.width() / 2, p.height() / 2, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < half.height(); ++y)
    for (int x = 0; x < half.width(); ++x) {
      int sum[4] = {};
      for (QRgb c : {p.pixel(2 * x, 2 * y), p.pixel(2 * x + 1, 2 * y), p.pixel(2 * x, 2 * y + 1), p.pixel(2 * x + 1, 2 * y + 1)}) {
        sum[0] += qRed(c);
        sum[1] += qGreen(c);
        sum[2] += qBlue(c);
        sum[3] += qAlpha(c);
      }
      half.setPixel(x, y, qRgba((sum[0] + 2) / 4, (sum[1] + 2) / 4, (sum[2] + 2) / 4, (sum[3] + 2) / 4));
    }
  return half;
}

QString Describe(int cell, const Apart& d) {
  return QStringLiteral("picture %1: mean %2, worst %3").arg(cell).arg(d.mean, 0, 'f', 1).arg(d.worst);
}

// What of `window` a person could not reach: a control or a scrolling panel
// cut by a panel it lies in, unless that one scrolls.
QStringList Unreachable(QWidget* window) {
  QStringList cut;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || w->isWindow()) continue;
    if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QAbstractSpinBox*>(w) && !qobject_cast<QComboBox*>(w) &&
        !qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractScrollArea*>(w))
      continue;
    QRect r = w->geometry();
    for (QWidget* parent = w->parentWidget(); parent && parent != window; parent = parent->parentWidget()) {
      auto* area = qobject_cast<QAbstractScrollArea*>(parent->parentWidget());
      if (area && area->viewport() == parent) break;
      if (!parent->rect().contains(r)) {
        cut << QStringLiteral("%1 \"%2\" (%3) cut by %4").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                                                               cut_texts::Plain(w->property("text").toString()),
                                                               QString::fromLatin1(parent->metaObject()->className()) +
                                                                   QLatin1Char(' ') + parent->objectName());
        break;
      }
      r.translate(parent->pos());
    }
  }
  return cut;
}

// What is cut or out of reach in `window` wherever `area` is scrolled to: a
// control scrolled out of sight is reached by scrolling.
QStringList FaultsAtEveryScroll(QWidget* window, QAbstractScrollArea* area) {
  QScrollBar* bar = area->verticalScrollBar();
  std::optional<QSet<QString>> everywhere;
  for (int at = bar->minimum();; at = std::min(bar->maximum(), at + std::max(1, bar->pageStep() / 2))) {
    bar->setValue(at);
    QCoreApplication::processEvents();
    const QStringList faults = cut_texts::CutTexts(window) + Unreachable(window);
    const QSet<QString> here(faults.begin(), faults.end());
    everywhere = everywhere ? everywhere->intersect(here) : here;
    if (at == bar->maximum()) break;
  }
  bar->setValue(bar->minimum());
  QStringList faults = everywhere->values();
  faults.sort();
  return faults;
}

}  // namespace

class TestDenseScreen : public QObject {
  Q_OBJECT

 private slots:
  void theScreenIsDense() {
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(800, 500));
  }

  // At one device pixel a pixel the drawing buttons show the pictures they
  // always showed; at two, the same pictures drawn in twice the detail,
  // not the small ones enlarged.
  void drawingButtonPicturesAreDrawnForEachDensity() {
    const QList<QIcon> icons = DrawingButtonIcons();
    for (int cell = 0; cell < icons.size(); ++cell) {
      const QImage one = icons[cell].pixmap(QSize(20, 20), 1.0).toImage();
      QCOMPARE(one.size(), QSize(20, 20));
      const Apart fromSheet = Difference(one, SheetCell(cell));
      QVERIFY2(fromSheet.mean <= 4 && fromSheet.worst <= 80, qPrintable(Describe(cell, fromSheet)));

      const QImage two = icons[cell].pixmap(QSize(20, 20), 2.0).toImage();
      QCOMPARE(two.size(), QSize(40, 40));
      const Apart fromOne = Difference(Halved(two), one);
      QVERIFY2(fromOne.mean <= 8 && fromOne.worst <= 96, qPrintable(Describe(cell, fromOne)));
      // Only the copy button's squares lie on whole pixels at both densities.
      if (cell != 16) QVERIFY2(!WholeBlocks(two), qPrintable(QString::number(cell)));
    }
  }

  // The palette's buttons show the pictures drawn for the screen.
  void theToolPaletteShowsPicturesOfTheDensity() {
    RunningEditor editor;
    for (QToolButton* b : {editor->Curve, editor->Arc, editor->Fill, editor->Pic}) {
      QVERIFY(!b->isChecked());
      const QRect icon(QPoint(0, 0), b->iconSize().boundedTo(QSize(20, 20)));
      const QImage shown = b->grab(icon.translated(b->rect().center() - icon.center())).toImage();
      QCOMPARE(shown.size(), QSize(40, 40));
      QVERIFY2(!WholeBlocks(shown), qPrintable(b->toolTip()));
    }
  }

  // The hatches and the other pictures are painted at the device's resolution.
  void picturesOfTheControlsAreSharp() {
    RunningEditor editor;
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

  // The main window at its smallest fits the screen, every tool page in
  // reach, nothing cut.
  void theMainWindowFitsAtItsSmallest() {
    RunningEditor editor;
    TFormMain& f = *editor;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize smallest = f.minimumSizeHint().expandedTo(f.minimumSize());
    QVERIFY2(smallest.width() <= screen.width() && smallest.height() <= screen.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(smallest.width()).arg(smallest.height())));
    f.resize(smallest);
    QCoreApplication::processEvents();
    auto* column = f.Panel11->findChild<QAbstractScrollArea*>();
    QVERIFY(column);
    QVERIFY(column->isAncestorOf(f.Tab));
    const QList<QToolButton*> tools = f.ToolBar2->findChildren<QToolButton*>();
    QCOMPARE(tools.size(), 12);
    for (QToolButton* tool : tools) {
      tool->click();
      QCoreApplication::processEvents();
      QVERIFY(f.Tab->currentWidget()->isVisible());
      const QStringList faults = FaultsAtEveryScroll(&f, column);
      QVERIFY2(faults.isEmpty(), qPrintable(tool->toolTip() + QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
    }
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
