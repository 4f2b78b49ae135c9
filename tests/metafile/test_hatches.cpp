// The six hatch brushes, drawn by the canvas and by the metafile player
// (WMF and EMF): each must give the same 8 x 8 cell, laid from the picture's
// top-left corner, with the lines on row 3 and column 4 of the cell.
#include <QtTest>

#include "formats/metafile/Metafile.h"
#include "picture/Canvas.h"
#include "support_records.h"

namespace {

constexpr int kW = 24, kH = 16;  // three cells across, two down
constexpr Colour kInk = 0x103050;

Bitmap ByCanvas(int hatch) {
  Bitmap b(kW, kH);
  Canvas c(b);
  c.brush = Brush::Hatch(BrushStyle(int(BrushStyle::bsHorizontal) + hatch), kInk);
  c.FillRect(b.Bounds());
  return b;
}

// The metafiles are a cell larger than the part checked, so that how their
// edges are mapped has no say in it.
Bitmap Played(const QByteArray& bytes) {
  Bitmap b(kW + 8, kH + 8);
  Canvas c(b);
  Metafile::FromBytes(bytes).Play(c, b.Bounds());
  return b;
}

Bitmap ByWmf(int hatch) {
  WmfBuilder w(kW + 8, kH + 8);
  w.Window(0, 0, kW + 8, kH + 8).Pen(5, 0, 0).Select(0).SolidBrush(kInk, 2, hatch).Select(1).Rectangle(-8, -8, kW + 16, kH + 16);
  return Played(w.Bytes());
}

Bitmap ByEmf(int hatch) {
  EmfBuilder e(kW + 8, kH + 8);
  e.Select(0x80000008).SolidBrush(1, kInk, 2, hatch).Select(1).Rectangle(-8, -8, kW + 16, kH + 16);
  return Played(e.Bytes());
}

}  // namespace

class TestHatches : public QObject {
  Q_OBJECT
 private slots:
  void everyUserDrawsTheSameCell_data() {
    QTest::addColumn<int>("hatch");
    QTest::addColumn<QStringList>("cell");
    QTest::newRow("horizontal") << 0
                                << QStringList{"........", "........", "........", "########",
                                               "........", "........", "........", "........"};
    QTest::newRow("vertical") << 1
                              << QStringList{"....#...", "....#...", "....#...", "....#...",
                                             "....#...", "....#...", "....#...", "....#..."};
    QTest::newRow("forward diagonal") << 2
                                      << QStringList{"#.......", ".#......", "..#.....", "...#....",
                                                     "....#...", ".....#..", "......#.", ".......#"};
    QTest::newRow("backward diagonal") << 3
                                       << QStringList{".......#", "......#.", ".....#..", "....#...",
                                                      "...#....", "..#.....", ".#......", "#......."};
    QTest::newRow("cross") << 4
                           << QStringList{"....#...", "....#...", "....#...", "########",
                                          "....#...", "....#...", "....#...", "....#..."};
    QTest::newRow("diagonal cross") << 5
                                    << QStringList{"#......#", ".#....#.", "..#..#..", "...##...",
                                                   "...##...", "..#..#..", ".#....#.", "#......#"};
  }
  void everyUserDrawsTheSameCell() {
    QFETCH(int, hatch);
    QFETCH(QStringList, cell);
    const std::pair<const char*, Bitmap> drawn[] = {
        {"canvas", ByCanvas(hatch)}, {"WMF", ByWmf(hatch)}, {"EMF", ByEmf(hatch)}};
    for (const auto& [who, b] : drawn)
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const Colour want = cell[y % 8][x % 8] == '#' ? kInk : Colour(0xFFFFFF);
          if (b.Pixel(x, y) != want)
            QFAIL(qPrintable(QString("%1: pixel (%2, %3) is %4").arg(who).arg(x).arg(y).arg(b.Pixel(x, y), 6, 16)));
        }
  }
};

QTEST_MAIN(TestHatches)
#include "test_hatches.moc"
