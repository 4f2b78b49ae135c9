// The viewer's bookkeeping: the sequence of a folder, the steps, the fitted
// size and the title.
#include <QtTest>

#include "viewer/engine/ViewerSequence.h"

using namespace viewer;

// Pins down the arithmetic behind the viewer without opening a window: which folder entries count
// as pictures, which position each step leads to, how a picture is scaled and what the title says.
// The table-driven tests come in pairs, where the _data slot lists the rows and the slot of the
// same name runs once per row, fetching its columns by name. Positions count from 1, and 0 means
// that no picture is current.
class ViewerSequenceTest : public QObject {
  Q_OBJECT

 private slots:
  // The ending is matched without regard to case and only the last one counts, so h.bmp.txt is
  // out, as is g.jpeg. The repeated a.bmp keeps its first place.
  void theSequenceHoldsBmpAndJpgOnce() {
    const QStringList entries{"a.bmp", "b.txt", "c.jpg", "d.ico", "e.BMP", "f.JPG", "g.jpeg", "h.bmp.txt", "a.bmp"};
    QCOMPARE(PictureSequence(entries), (QStringList{"a.bmp", "c.jpg", "e.BMP", "f.JPG"}));
    QCOMPARE(PictureSequence({}), QStringList());
  }

  void steps_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("forward");
    QTest::addColumn<int>("back");
    QTest::addColumn<int>("end");
    QTest::newRow("middle") << 2 << 3 << 3 << 1 << 2;
    // Only the forward step wraps; End goes to the picture before the last, here 2 of 3.
    QTest::newRow("last wraps") << 3 << 3 << 1 << 2 << 2;
    QTest::newRow("first stays on back") << 1 << 3 << 2 << 1 << 2;
    QTest::newRow("one picture") << 1 << 1 << 1 << 1 << 1;
    QTest::newRow("empty folder") << 0 << 0 << 0 << 0 << 0;
    // Position 0 with pictures left: a step forward reaches 1, the picture that moved into the
    // deleted one's place.
    QTest::newRow("after deleting the first") << 0 << 2 << 1 << 1 << 1;
  }
  void steps() {
    QFETCH(int, position);
    QFETCH(int, count);
    QFETCH(int, forward);
    QFETCH(int, back);
    QFETCH(int, end);
    QCOMPARE(StepForward(position, count), forward);
    QCOMPARE(StepBack(position, count), back);
    QCOMPARE(EndPosition(count), end);
  }

  void startPosition_data() {
    QTest::addColumn<QString>("jpeg");
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("position");
    // The document is named c.bmp, which is not in the list, so the JPEG's own name has to find
    // position 2.
    QTest::newRow("the JPEG opened") << "/x/c.jpg" << "/x/c.bmp" << 2;
    QTest::newRow("the document") << "" << "/x/e.bmp" << 3;
    QTest::newRow("a JPEG of another folder, the document here") << "/y/z.jpg" << "/x/a.bmp" << 1;
    QTest::newRow("neither: the last") << "" << "/x/new.bmp" << 3;
    QTest::newRow("no name at all") << "" << "" << 3;
  }
  void startPosition() {
    QFETCH(QString, jpeg);
    QFETCH(QString, document);
    QFETCH(int, position);
    QCOMPARE(StartPosition({"a.bmp", "c.jpg", "e.bmp"}, jpeg, document), position);
  }

  void fit_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("cw");
    QTest::addColumn<int>("ch");
    QTest::addColumn<int>("fw");
    QTest::addColumn<int>("fh");
    QTest::addColumn<int>("percent");
    // The smaller ratio wins: 1000 / 4000 = 0.25 against 1600 / 6000 = 0.27, giving 1500 by 1000.
    QTest::newRow("a photograph on a wide screen") << 6000 << 4000 << 1600 << 1000 << 1500 << 1000 << 25;
    QTest::newRow("wider than the area") << 3000 << 1000 << 1500 << 1000 << 1500 << 500 << 50;
    QTest::newRow("a small picture is enlarged") << 100 << 50 << 400 << 400 << 400 << 200 << 400;
    QTest::newRow("exactly the area") << 800 << 600 << 800 << 600 << 800 << 600 << 100;
    QTest::newRow("one third: truncated") << 900 << 900 << 300 << 300 << 300 << 300 << 33;
  }
  void fit() {
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, cw);
    QFETCH(int, ch);
    const Fit f = FitIntoArea(w, h, cw, ch);
    QFETCH(int, fw);
    QFETCH(int, fh);
    QFETCH(int, percent);
    QCOMPARE(f.width, fw);
    QCOMPARE(f.height, fh);
    QCOMPARE(f.zoomPercent, percent);
  }

  void title() {
    // Sizes are whole kilobytes, cut off: 5000 / 1024 gives 4, and 1023 gives 0.
    QCOMPARE(ViewerTitle("c.jpg", 640, 480, ZoomPart(25), 5000, 2, 3),
             QStringLiteral("Просмотр:   Файл c.jpg    640X480 (25%)   4kB     2 из 3"));
    QCOMPARE(ViewerTitle("a.bmp", 1, 2, kNoZoomPart, 1023, 1, 1),
             QStringLiteral("Просмотр:   Файл a.bmp    1X2   0kB     1 из 1"));
  }
};

QTEST_APPLESS_MAIN(ViewerSequenceTest)
#include "test_viewer_sequence.moc"
