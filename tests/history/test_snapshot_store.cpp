// Undo snapshots that cost what changed: the changed rectangle, and a store
// whose every step comes back exactly, whatever the order of reading.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <sys/stat.h>

#include "history/engine/SnapshotStore.h"
#include "history/engine/TileHashes.h"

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

// Which file a name stands for: two names of one file give the same.
std::pair<quint64, quint64> FileId(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {0, 0};
  return {quint64(st.st_dev), quint64(st.st_ino)};
}

qint64 FolderBytes(const QString& folder) {
  qint64 total = 0;
  for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files)) total += f.size();
  return total;
}

}  // namespace

Q_DECLARE_METATYPE(Rect)
Q_DECLARE_METATYPE(PixelFormat)

class TestSnapshotStore : public QObject {
  Q_OBJECT
 private slots:
  // Every pixel changed alone is found, in its tile, in both kinds of
  // storage and at widths that end inside a tile and inside a word.
  void everyChangedPixelIsFoundInItsTile_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<PixelFormat>("format");
    QTest::newRow("24 bits, 40 x 30") << 40 << 30 << PixelFormat::pf24bit;
    QTest::newRow("24 bits, 33 x 17") << 33 << 17 << PixelFormat::pf24bit;
    QTest::newRow("8 bits, 37 x 21") << 37 << 21 << PixelFormat::pf8bit;
    QTest::newRow("4 bits, 19 x 5") << 19 << 5 << PixelFormat::pf4bit;
  }
  void everyChangedPixelIsFoundInItsTile() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(PixelFormat, format);
    const Bitmap a = Noise(width, height, format);
    const history::TileHashes before = history::HashTiles(a);
    QCOMPARE(history::ChangedTiles(before, history::HashTiles(Bitmap(a))), std::optional<Rect>(Rect{0, 0, 0, 0}));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        Bitmap b = a;
        if (format == PixelFormat::pf24bit)
          b.SetPixel(x, y, a.Pixel(x, y) ^ 0x010000);
        else
          b.SetIndex(x, y, (a.Index(x, y) + 1) % (format == PixelFormat::pf8bit ? 256 : 16));
        const int tx = x / history::kTileSize * history::kTileSize, ty = y / history::kTileSize * history::kTileSize;
        const Rect tile{tx, ty, std::min(width, tx + history::kTileSize), std::min(height, ty + history::kTileSize)};
        QCOMPARE(history::ChangedTiles(before, history::HashTiles(b)), std::optional<Rect>(tile));
      }
  }

  // Changes in several tiles: the rectangle of whole tiles around them all;
  // pictures that cannot be compared give nothing.
  void changedTiles() {
    const Bitmap a = Noise(200, 90);
    Bitmap b = a;
    FillRect(b, {20, 5, 21, 6}, 0);
    FillRect(b, {150, 70, 160, 90}, 0);
    QCOMPARE(history::ChangedTiles(history::HashTiles(a), history::HashTiles(b)), std::optional<Rect>(Rect{16, 0, 160, 90}));
    const history::TileHashes h = history::HashTiles(a);
    QVERIFY(!history::ChangedTiles(h, history::HashTiles(Noise(201, 90))));
    QVERIFY(!history::ChangedTiles(h, history::HashTiles(a.Converted(PixelFormat::pf8bit))));
    Bitmap other = Noise(40, 30, PixelFormat::pf8bit);
    Bitmap sameIndices = other;
    std::vector<Colour> palette = other.Palette();
    palette[3] ^= 0x0000FF;
    sameIndices.SetPalette(palette);
    QVERIFY(!history::ChangedTiles(history::HashTiles(other), history::HashTiles(sameIndices)));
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

  // Small changes cost about their own size on disk (the tiles they touch);
  // still, no snapshot is rebuilt from more than one and a half pictures'
  // worth of files.
  void smallChangesCostWhatTheyChange() {
    QTemporaryDir dir;
    SnapshotStore store(dir.path());
    Bitmap p = Noise(400, 300);
    const qint64 whole = 400 * 300 * 3;
    for (int n = 1; n <= 40; ++n) {
      store.Write(p, n);
      FillRect(p, {n * 7, n * 5, n * 7 + 10, n * 5 + 10}, 0x0000FF);
    }
    // A 10 x 10 square lies in at most 2 x 2 tiles.
    const qint64 tiles = 2 * history::kTileSize * 2 * history::kTileSize * 3 + 100;
    QVERIFY2(FolderBytes(dir.path()) < whole + 40 * tiles, qPrintable(QString::number(FolderBytes(dir.path()))));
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

  // The current picture follows what the store is told of: a patch over
  // the step the history stands at, a whole picture after a change of size
  // or format. A step recorded with the picture as it was saved takes the
  // same file under its own name.
  void theCurrentPictureIsThePictureAsShown() {
    QTemporaryDir dir;
    const QString folder = dir.path();
    SnapshotStore store(folder);
    Bitmap p = Noise(100, 80);
    store.Write(p, 1);
    int base = -1;
    QVERIFY(ReadCurrentPicture(folder, &base) == p);
    QCOMPARE(base, 1);
    FillRect(p, {5, 5, 20, 20}, 0x123456);
    QVERIFY(!store.CurrentSaved(p));
    store.SaveCurrent(p);
    QVERIFY(store.CurrentSaved(p));
    QVERIFY(ReadCurrentPicture(folder, &base) == p);
    QCOMPARE(base, 1);
    QVERIFY(QFileInfo(CurrentPicturePath(folder)).size() < 100 * 80 * 3 / 4);
    const Bitmap two = p;
    store.Write(p, 2);
    QCOMPARE(FileId(SnapshotPatchPath(folder, 2)), FileId(CurrentPicturePath(folder)));

    // An undo to step 1, then a change of size and a step: a whole picture.
    const Bitmap one = store.Read(1);
    store.SaveCurrent(one);
    QVERIFY(ReadCurrentPicture(folder, &base) == one);
    QCOMPARE(base, 1);
    p = one;
    p.SetSize(120, 80);
    store.SaveCurrent(p);
    QVERIFY(ReadCurrentPicture(folder, &base) == p);
    QCOMPARE(base, 0);
    store.Write(p, 2);
    QCOMPARE(FileId(SnapshotPath(folder, 2)), FileId(CurrentPicturePath(folder)));
    QVERIFY(!QFileInfo::exists(SnapshotPatchPath(folder, 2)));
    QVERIFY(ReadSnapshot(folder, 2) == p);
    const Bitmap resized = p;
    p.SetFormat(PixelFormat::pf4bit);
    store.SaveCurrent(p);
    QCOMPARE(ReadCurrentPicture(folder).Format(), PixelFormat::pf4bit);
    QVERIFY(ReadCurrentPicture(folder) == p);
    QVERIFY(ReadSnapshot(folder, 1) == one);
    QVERIFY(ReadSnapshot(folder, 2) == resized);
  }

  // The store keeps no copy of the picture: what is drawn after a step goes
  // into the picture's own memory, none is copied for it.
  void theStoreKeepsNoSecondPicture() {
    QTemporaryDir dir;
    SnapshotStore store(dir.path());
    Bitmap p = Noise(64, 64);
    store.Write(p, 1);
    QVERIFY(p.Image().isDetached());
    FillRect(p, {0, 0, 4, 4}, 0);
    store.SaveCurrent(p);
    store.Write(p, 2);
    QVERIFY(p.Image().isDetached());
    const Bitmap back = store.Read(1);
    QVERIFY(back.Image().isDetached());
  }

  void missingAndDamagedSnapshots() {
    QTemporaryDir dir;
    SnapshotStore store(dir.path());
    Bitmap p = Noise(60, 40);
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
