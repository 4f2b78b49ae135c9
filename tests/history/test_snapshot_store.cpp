// Undo snapshots that cost what changed: the changed rectangle, and a store
// whose every step comes back exactly, whatever the order of reading.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "history/engine/SnapshotStore.h"

namespace {

Bitmap Noise(int w, int h, PixelFormat f = PixelFormat::pf24bit) {
  Bitmap b(w, h, f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t v = uint32_t(x * 7 + y * 13) * 2654435761u >> 8;
      if (f == PixelFormat::pf24bit)
        b.SetPixel(x, y, v & 0xFFFFFF);
      else
        b.SetIndex(x, y, int(v % (f == PixelFormat::pf8bit ? 256 : 16)));
    }
  return b;
}

void FillRect(Bitmap& b, const Rect& r, Colour c) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) b.SetPixel(x, y, c);
}

qint64 FolderBytes(const QString& folder) {
  qint64 total = 0;
  for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files)) total += f.size();
  return total;
}

}  // namespace

Q_DECLARE_METATYPE(Rect)

class TestSnapshotStore : public QObject {
  Q_OBJECT
 private slots:
  void changedRect_data() {
    QTest::addColumn<Rect>("changed");
    QTest::newRow("one pixel") << Rect{7, 3, 8, 4};
    QTest::newRow("top-left corner") << Rect{0, 0, 2, 2};
    QTest::newRow("bottom-right corner") << Rect{38, 28, 40, 30};
    QTest::newRow("whole") << Rect{0, 0, 40, 30};
    QTest::newRow("a column") << Rect{5, 0, 6, 30};
  }
  void changedRect() {
    QFETCH(Rect, changed);
    const Bitmap a = Noise(40, 30);
    Bitmap b = a;
    for (int y = changed.top; y < changed.bottom; ++y)
      for (int x = changed.left; x < changed.right; ++x) b.SetPixel(x, y, a.Pixel(x, y) ^ 0x010101);
    QCOMPARE(ChangedRect(a, b), std::optional<Rect>(changed));
  }

  void changedRectOfPicturesThatCannotBeCompared() {
    const Bitmap a = Noise(40, 30);
    QCOMPARE(ChangedRect(a, a), std::optional<Rect>(Rect{0, 0, 0, 0}));
    QCOMPARE(ChangedRect(a, Bitmap(a)), std::optional<Rect>(Rect{0, 0, 0, 0}));
    QVERIFY(!ChangedRect(a, Noise(41, 30)));
    QVERIFY(!ChangedRect(a, a.Converted(PixelFormat::pf8bit)));
    Bitmap other = Noise(40, 30, PixelFormat::pf8bit);
    Bitmap sameIndices = other;
    std::vector<Colour> palette = other.Palette();
    palette[3] ^= 0x0000FF;
    sameIndices.SetPalette(palette);
    QVERIFY(!ChangedRect(other, sameIndices));
  }

  // Steps of every kind: small changes, a change of size, of pixel format,
  // of palette alone, and one that covers everything; each read back after
  // all are written, forward, backward and by jumps, by the store and from
  // the files alone.
  void everyStepComesBackExactly() {
    QTemporaryDir dir;
    std::vector<Bitmap> pictures{Bitmap()};  // pictures[n] is snapshot n
    Bitmap p = Noise(64, 48);
    auto add = [&](const std::function<void(Bitmap&)>& change) {
      pictures.push_back(p);
      change(p);
    };
    add([](Bitmap& b) { FillRect(b, {3, 4, 9, 7}, 0x123456); });
    add([](Bitmap& b) { FillRect(b, {60, 40, 64, 48}, 0x00FF00); });
    add([](Bitmap&) {});  // nothing changed
    add([](Bitmap& b) { b.SetSize(70, 40, 0xABCDEF); });
    add([](Bitmap& b) { b.SetFormat(PixelFormat::pf8bit); });
    add([](Bitmap& b) { b.SetIndex(5, 5, 200); });
    add([](Bitmap& b) {
      std::vector<Colour> palette = b.Palette();
      palette[200] = 0x010203;
      b.SetPalette(palette);
    });
    add([](Bitmap& b) { b.SetFormat(PixelFormat::pf4bit); });
    add([](Bitmap& b) { b.SetIndex(69, 39, 3); });
    add([](Bitmap& b) { b.SetFormat(PixelFormat::pf24bit); });
    add([](Bitmap& b) { b = Noise(70, 40); });
    add([](Bitmap& b) { FillRect(b, {10, 10, 12, 30}, 0); });
    pictures.push_back(p);

    SnapshotStore store(dir.path());
    for (int n = 1; n < int(pictures.size()); ++n) store.Write(pictures[size_t(n)], n);
    const int top = int(pictures.size()) - 1;
    std::vector<int> order;
    for (int n = top; n >= 1; --n) order.push_back(n);
    for (int n = 1; n <= top; ++n) order.push_back(n);
    for (int n : {7, 2, 12, 1, 9, 13, 4}) order.push_back(n);
    for (int n : order) {
      QVERIFY2(store.Read(n) == pictures[size_t(n)], qPrintable(QString::number(n)));
      QCOMPARE(store.Read(n).Format(), pictures[size_t(n)].Format());
    }
    for (int n = 1; n <= top; ++n) QVERIFY2(ReadSnapshot(dir.path(), n) == pictures[size_t(n)], qPrintable(QString::number(n)));
  }

  // After an undo the step is recorded again: a picture that went back and
  // then took another way.
  void aStepRecordedAgainAfterAnUndo() {
    QTemporaryDir dir;
    SnapshotStore store(dir.path());
    Bitmap p = Noise(50, 50);
    const Bitmap one = p;
    store.Write(p, 1);
    FillRect(p, {0, 0, 10, 10}, 0xFF);
    const Bitmap two = p;
    store.Write(p, 2);
    FillRect(p, {20, 20, 30, 30}, 0xFF00);
    store.Write(p, 3);  // the present picture, as undo records it
    QVERIFY(store.Read(2) == two);
    store.Write(store.Read(2), 2);  // the next command cuts the redo branch
    p = two;
    FillRect(p, {40, 0, 50, 5}, 0xFF0000);
    store.Write(p, 3);
    QVERIFY(store.Read(3) == p);
    QVERIFY(store.Read(1) == one);
    QVERIFY(ReadSnapshot(dir.path(), 3) == p);
    QVERIFY(ReadSnapshot(dir.path(), 2) == two);
  }

  // Small changes cost about their own size on disk; still, no snapshot is
  // rebuilt from more than one and a half pictures' worth of files.
  void smallChangesCostWhatTheyChange() {
    QTemporaryDir dir;
    SnapshotStore store(dir.path());
    Bitmap p = Noise(400, 300);
    const qint64 whole = 400 * 300 * 3;
    for (int n = 1; n <= 40; ++n) {
      store.Write(p, n);
      FillRect(p, {n * 7, n * 5, n * 7 + 10, n * 5 + 10}, 0x0000FF);
    }
    QVERIFY2(FolderBytes(dir.path()) < whole + 40 * 600, qPrintable(QString::number(FolderBytes(dir.path()))));
    for (int n = 1; n <= 40; ++n) QVERIFY(QFileInfo::exists(SnapshotPatchPath(dir.path(), n)) == (n > 1));

    // Changes of a third of the picture: a whole snapshot every other step.
    QTemporaryDir big;
    SnapshotStore bigStore(big.path());
    for (int n = 1; n <= 6; ++n) {
      bigStore.Write(p, n);
      FillRect(p, {0, 0, 400, 100}, Colour(n));
    }
    int wholes = 0;
    for (int n = 1; n <= 6; ++n) wholes += QFileInfo::exists(SnapshotPath(big.path(), n));
    QCOMPARE(wholes, 3);
  }

  void missingAndDamagedSnapshots() {
    QTemporaryDir dir;
    SnapshotStore store(dir.path());
    Bitmap p = Noise(30, 20);
    for (int n = 1; n <= 4; ++n) {
      store.Write(p, n);
      p.SetPixel(n, n, 0);
    }
    QVERIFY(SnapshotExists(dir.path(), 4));
    QVERIFY(!SnapshotExists(dir.path(), 5));
    // A patch cut short, or one that claims to lie outside the picture.
    const QString three = SnapshotPatchPath(dir.path(), 3);
    QFile f(three);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const QByteArray good = f.readAll();
    f.resize(good.size() - 1);
    f.close();
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, ReadSnapshot(dir.path(), 4));
    QByteArray outside = good;
    outside[36] = char(200);  // the right edge
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(outside);
    f.close();
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, ReadSnapshot(dir.path(), 3));
    // A missing patch: neither it nor the ones built on it are there.
    QVERIFY(QFile::remove(three));
    QVERIFY(!SnapshotExists(dir.path(), 3));
    QVERIFY(!SnapshotExists(dir.path(), 4));
    QVERIFY(SnapshotExists(dir.path(), 2));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, ReadSnapshot(dir.path(), 4));
  }
};

QTEST_GUILESS_MAIN(TestSnapshotStore)
#include "test_snapshot_store.moc"
