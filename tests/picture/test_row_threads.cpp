// Rows split over threads: every row once, every band finished before an
// error of one of them comes back.
#include <QtTest>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "picture/RowThreads.h"

// Counts what ForEachRowBand does from inside its callback and checks the totals once the call has
// returned or thrown. The counters are atomic because bands may run on several threads at once.
// One test varies the split, the other makes bands fail.
class TestRowThreads : public QObject {
  Q_OBJECT
 private slots:
  void everyRowOnce_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bands");
    QTest::addColumn<int>("expectedBands");
    QTest::newRow("one band") << 100 << 1 << 1;
    QTest::newRow("uneven split") << 1001 << 4 << 4;
    QTest::newRow("more bands than rows") << 3 << 8 << 3;
    QTest::newRow("no rows") << 0 << 4 << 0;
    QTest::newRow("nonsense band count") << 10 << -2 << 1;
  }
  void everyRowOnce() {
    QFETCH(int, height);
    QFETCH(int, bands);
    QFETCH(int, expectedBands);
    // Built at full size because atomics cannot be copied or moved, so the vector could not grow
    // later.
    std::vector<std::atomic<int>> seen(size_t(std::max(height, 1)));
    std::atomic<int> calls{0}, empty{0};
    ForEachRowBand(height, bands, [&](int y0, int y1) {
      if (y0 >= y1) ++empty;
      ++calls;
      for (int y = y0; y < y1; ++y) ++seen[size_t(y)];
    });
    QCOMPARE(calls.load(), expectedBands);
    QCOMPARE(empty.load(), 0);
    for (int y = 0; y < height; ++y) QCOMPARE(seen[size_t(y)].load(), 1);
  }

  void errorComesBackAfterEveryBand() {
    std::atomic<int> finished{0};
    std::mutex m;
    std::vector<int> failedTops;
    try {
      ForEachRowBand(400, 4, [&](int y0, int) {
        // Four bands over 400 rows start at 0, 100, 200 and 300, so three throw and one reaches
        // the counter.
        if (y0 >= 100) {  // every band but the first fails
          std::lock_guard lock(m);
          failedTops.push_back(y0);
          throw std::runtime_error("band at " + std::to_string(y0));
        }
        QThread::msleep(50);  // the others are long done by now
        ++finished;
      });
      QFAIL("no error came back");
    } catch (const std::runtime_error& e) {
      QCOMPARE(QString(e.what()), QString("band at 100"));  // the topmost failing band's
    }
    // Zero here would mean the error came back while the first band still slept.
    QCOMPARE(finished.load(), 1);
    QCOMPARE(int(failedTops.size()), 3);
  }
};

QTEST_MAIN(TestRowThreads)
#include "test_row_threads.moc"
