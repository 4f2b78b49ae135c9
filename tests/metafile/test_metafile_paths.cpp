// Paths of several figures: each figure of a path is filled and outlined as
// a figure of its own, exactly as when the figures are drawn one by one,
// whether a move starts it or it goes on from where the figure before it
// ended.
#include <QtTest>
#include <cstring>
#include <vector>

#include "formats/metafile/Metafile.h"
#include "picture/Canvas.h"
#include "../picture/support_picture.h"
#include "support_compare.h"
#include "support_records.h"

namespace {

constexpr Colour kRed = 0x0000FF, kBlue = 0xFF0000;

enum : uint32_t {
  kPolyBezierTo = 5, kPolylineTo = 6, kMoveTo = 27, kAngleArc = 41, kRectangle = 43, kLineTo = 54, kArcTo = 55,
  kBeginPath = 59, kEndPath = 60, kCloseFigure = 61, kFillPath = 62, kStrokeAndFillPath = 63, kStrokePath = 64
};

// One figure: where it starts (a move there, or nothing when it starts at
// the current position after a closed figure, which is then `start`), its
// records (which go on one from the other) and whether it is closed.
struct Step {
  uint32_t type;
  std::vector<int32_t> values;  // after the bounds for the poly records
};
struct Figure {
  bool move;
  int startX, startY;
  std::vector<Step> steps;
  bool closed;
};
using Figures = std::vector<Figure>;

Step PolylineTo(std::vector<int32_t> xy) { return {kPolylineTo, std::move(xy)}; }
Step BezierTo(std::vector<int32_t> xy) { return {kPolyBezierTo, std::move(xy)}; }
Step LineTo(int x, int y) { return {kLineTo, {x, y}}; }

int32_t FloatBits(float f) {
  int32_t v;
  std::memcpy(&v, &f, 4);
  return v;
}

void Put(EmfBuilder& e, const Step& s) {
  QByteArray p;
  auto put = [&](int32_t v) { for (int i = 0; i < 4; ++i) p.append(char((uint32_t(v) >> (8 * i)) & 0xFF)); };
  if (s.type == kPolylineTo || s.type == kPolyBezierTo) {
    for (int i = 0; i < 4; ++i) put(0);  // bounds
    put(int32_t(s.values.size() / 2));
  }
  for (int32_t v : s.values) put(v);
  e.Raw(s.type, p);
}

void PutFigure(EmfBuilder& e, const Figure& f, bool alone) {
  if (f.move || alone) e.Record(kMoveTo, {f.startX, f.startY});
  for (const Step& s : f.steps) Put(e, s);
  if (f.closed) e.Record(kCloseFigure, {});
}

// `fillMode`: 1 alternate, 2 winding.
EmfBuilder Start(int fillMode) {
  EmfBuilder e(200, 150);
  e.SolidBrush(1, kRed).Select(1).Pen(2, 0, 1, kBlue).Select(2).Record(19, {fillMode});
  return e;
}

Bitmap Draw(const QByteArray& bytes) {
  Bitmap picture(400, 300);
  Canvas canvas(picture);
  Metafile::FromBytes(bytes).Play(canvas, picture.Bounds());
  return picture;
}

}  // namespace

Q_DECLARE_METATYPE(Figures)

class TestMetafilePaths : public QObject {
  Q_OBJECT

 private slots:
  // The figures lie apart (or touch at a point), so that the pictures of
  // the path and of the figures one by one must be the same pixels.
  void figuresAsDrawnOneByOne_data() {
    QTest::addColumn<Figures>("figures");
    QTest::newRow("closed, each after a move") << Figures{
        {true, 10, 10, {PolylineTo({50, 10, 30, 50})}, true},
        {true, 80, 10, {PolylineTo({120, 10, 100, 50})}, true},
        {true, 150, 10, {PolylineTo({190, 10, 170, 50})}, true}};
    QTest::newRow("open, each after a move") << Figures{
        {true, 10, 10, {PolylineTo({50, 10, 30, 50})}, false},
        {true, 80, 100, {PolylineTo({120, 100, 100, 140})}, false}};
    QTest::newRow("lines, each after a move") << Figures{
        {true, 10, 10, {LineTo(60, 20), LineTo(20, 60)}, true},
        {true, 120, 80, {LineTo(190, 90), LineTo(150, 140)}, false}};
    QTest::newRow("closed, no move between") << Figures{
        {true, 10, 10, {PolylineTo({60, 10, 60, 60})}, true},
        {false, 60, 60, {PolylineTo({110, 60, 110, 110})}, true},
        {false, 110, 110, {LineTo(160, 110), LineTo(160, 140)}, true}};
    QTest::newRow("open after closed, a move between") << Figures{
        {true, 10, 10, {PolylineTo({60, 10, 60, 60})}, true},
        {true, 100, 20, {PolylineTo({150, 20}), LineTo(150, 70), PolylineTo({100, 70})}, false}};
    QTest::newRow("bezier figures") << Figures{
        {true, 10, 70, {BezierTo({10, 10, 80, 10, 80, 70})}, true},
        {true, 100, 70, {BezierTo({100, 140, 180, 140, 180, 70})}, true},
        {false, 180, 70, {BezierTo({190, 20, 170, 20, 150, 40}), LineTo(180, 60)}, true}};
    QTest::newRow("arcs") << Figures{
        {true, 20, 20, {{kArcTo, {10, 10, 90, 90, 90, 50, 10, 50}}}, true},
        {true, 120, 60, {{kAngleArc, {150, 60, 30, 0, FloatBits(180)}}}, true},
        {true, 120, 130, {{kAngleArc, {150, 130, 20, 0, FloatBits(120)}}}, false}};
    QTest::newRow("a rectangle between figures") << Figures{
        {true, 10, 10, {PolylineTo({60, 10, 30, 50})}, true},
        {false, 0, 0, {{kRectangle, {80, 20, 130, 60}}}, false},
        {true, 150, 10, {PolylineTo({190, 10, 170, 50})}, true},
        {false, 170, 50, {LineTo(190, 120), LineTo(120, 120)}, true}};
  }
  void figuresAsDrawnOneByOne() {
    QFETCH(Figures, figures);
    for (int fillMode : {1, 2}) {
      for (uint32_t end : {kFillPath, kStrokeAndFillPath, kStrokePath}) {
        EmfBuilder path = Start(fillMode);
        path.Record(kBeginPath, {});
        for (const Figure& f : figures) PutFigure(path, f, false);
        path.Record(kEndPath, {}).Record(end, {0, 0, 200, 150});

        EmfBuilder oneByOne = Start(fillMode);
        for (const Figure& f : figures) {
          oneByOne.Record(kBeginPath, {});
          PutFigure(oneByOne, f, f.steps[0].type != kRectangle);
          oneByOne.Record(kEndPath, {}).Record(end, {0, 0, 200, 150});
        }
        const Bitmap expected = Draw(oneByOne.Bytes());
        QVERIFY(CountPixels(expected, end == kStrokePath ? kBlue : kRed) > 0);
        const QString diff = PixelDifference(Draw(path.Bytes()), expected);
        QVERIFY2(diff.isEmpty(), qPrintable(QString("fill mode %1, path ended by record %2: %3")
                                                .arg(fillMode).arg(end).arg(diff)));
      }
    }
  }
};

QTEST_MAIN(TestMetafilePaths)
#include "test_metafile_paths.moc"
