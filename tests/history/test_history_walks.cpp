// The history of a real main window against a model of the states: drawn
// rectangles, undo and redo by their keys, nudges, re-renders by the swatch
// and clicks on the lines of the list, in random sequences from a fresh
// start. After every action the picture, the lines, the selected line, the
// counter and the undo and redo items are what the model says.
#include <QListWidget>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QScrollArea>
#include <map>
#include <set>

#include "window/WindowTestSupport.h"
#include "history/engine/UndoHistory.h"

namespace {

void Send(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint p) {
  QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// A rectangle of slot s (0 to 5) moved dx pixels to the right.
using Figure = std::pair<int, int>;
constexpr int kTop = 20, kBottom = 50, kWidth = 25;
int LeftOf(const Figure& f) { return 10 + 35 * f.first + f.second; }

struct Model {
  struct Command {
    bool listed;
    std::set<Figure> after;
  };
  std::vector<Command> commands;
  int applied = 0;
  Figure last{-1, 0};
  int drawn = 0;

  std::set<Figure> Picture() const { return applied == 0 ? std::set<Figure>() : commands[size_t(applied - 1)].after; }
  int Size() const { return int(commands.size()); }
  void Do(bool listed, std::set<Figure> after) {
    commands.resize(size_t(applied));
    commands.push_back({listed, std::move(after)});
    applied = Size();
  }
  std::vector<int> Listed() const {
    std::vector<int> numbers;
    for (int j = 1; j <= Size(); ++j)
      if (commands[size_t(j - 1)].listed) numbers.push_back(j);
    return numbers;
  }
  // The figure drawn again where it stands now, on the picture one step back.
  void ReRender() {
    applied = std::max(0, applied - 1);
    std::set<Figure> after = Picture();
    after.insert(last);
    Do(false, after);
  }
};

QString Key(const std::set<Figure>& figures) {
  QString k;
  for (const Figure& f : figures) k += QStringLiteral("%1+%2 ").arg(f.first).arg(f.second);
  return k;
}

class Walk {
 public:
  explicit Walk(RunningEditor& editor) : f_(*editor) {}

  QString Draw() {
    const Figure figure{model_.drawn++, 0};
    f_.RectangleButton->click();
    const QPoint from(LeftOf(figure), kTop), to(LeftOf(figure) + kWidth, kBottom);
    Send(f_.Image, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    Send(f_.Image, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, (from + to) / 2);
    Send(f_.Image, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
    Send(f_.Image, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
    std::set<Figure> after = model_.Picture();
    after.insert(figure);
    model_.Do(true, after);
    model_.last = figure;
    return QStringLiteral("draw");
  }
  QString Undo() {
    if (model_.applied > 0) model_.applied -= 1;
    QTest::keyClick(f_.ScrollBox1, Qt::Key_Z, Qt::ControlModifier);
    return QStringLiteral("undo");
  }
  QString Redo() {
    if (model_.applied < model_.Size()) model_.applied += 1;
    QTest::keyClick(f_.ScrollBox1, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    return QStringLiteral("redo");
  }
  // The nudge arrows and the swatch act while the nudge panel is there.
  QString Nudge() {
    if (!f_.Panel9->isVisible()) return {};
    model_.last.second += 1;
    model_.ReRender();
    f_.UpDown9->Press(UpDownDirection::Up);  // the right arrow
    return QStringLiteral("nudge");
  }
  QString ReRender() {
    if (!f_.Panel9->isVisible()) return {};
    model_.ReRender();
    QTest::mouseClick(f_.Shape6, Qt::LeftButton, {}, QPoint(5, 5));
    return QStringLiteral("re-render");
  }
  QString Click(int line) {
    if (line >= f_.undobox->count()) return {};
    model_.applied = line == 0 ? 0 : model_.Listed()[size_t(line - 1)];
    const QRect rect = f_.undobox->visualItemRect(f_.undobox->item(line));
    QTest::mouseClick(f_.undobox->viewport(), Qt::LeftButton, {}, rect.center());
    return QStringLiteral("click %1").arg(line);
  }

  // "" when the window shows what the model says.
  QString Mismatch() {
    const std::set<Figure> figures = model_.Picture();
    const Bitmap& picture = f_.Picture();
    for (int slot = 0; slot < 6; ++slot)
      for (int dx = 0; dx < 7; ++dx) {
        const bool edge = figures.count({slot, dx}) > 0;
        if ((picture.Pixel(LeftOf({slot, dx}), (kTop + kBottom) / 2) == 0) != edge)
          return QStringLiteral("the picture should hold %1").arg(Key(figures));
      }
    // The same figures look the same every time.
    auto [seen, first] = pictures_.emplace(Key(figures), picture);
    if (!first && !(seen->second == picture)) return QStringLiteral("another picture of %1").arg(Key(figures));
    QStringList lines{QString()};
    for (int number : model_.Listed()) lines << HistoryLine(number, QStringLiteral("Рисование"));
    if (HistoryLines(f_) != lines) return QStringLiteral("lines ") + HistoryLines(f_).join(QLatin1Char('|'));
    int selected = 0;
    for (int number : model_.Listed())
      if (number <= model_.applied) ++selected;
    const bool untouched = model_.Size() == 0 && f_.undobox->currentRow() == -1;  // nothing recorded, nothing selected
    if (!untouched && f_.undobox->currentRow() != selected) return QStringLiteral("line %1 selected").arg(f_.undobox->currentRow());
    const QString counter = HistoryCounterText(model_.applied, model_.Size() - model_.applied);
    if (f_.StatusBar1->Text(5) != counter) return QStringLiteral("counter ") + f_.StatusBar1->Text(5);
    if (f_.Undo1->isEnabled() != (model_.applied > 0) || f_.Redo->isEnabled() != (model_.applied < model_.Size()))
      return QStringLiteral("undo or redo enabled wrongly");
    return {};
  }

 private:
  TFormMain& f_;
  Model model_;
  std::map<QString, Bitmap> pictures_;
};

}  // namespace

class TestHistoryWalks : public QObject {
  Q_OBJECT

 private slots:
  // Two rectangles, undo, a third, undo, redo, a fourth: the lines count the
  // three rectangles of the picture, and the third line shows all three.
  void eachLineShowsThePictureAfterItsCommand() {
    RunningEditor editor;
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor.form.get()));
    editor->ScrollBox1->setFocus();
    Walk walk(editor);
    walk.Draw();
    walk.Draw();
    walk.Undo();
    walk.Draw();
    walk.Undo();
    walk.Redo();
    walk.Draw();
    QVERIFY2(walk.Mismatch().isEmpty(), qPrintable(walk.Mismatch()));
    QCOMPARE(HistoryLines(*editor), (QStringList{QString(), QStringLiteral("1. Рисование"), QStringLiteral("2. Рисование"),
                                                 QStringLiteral("3. Рисование")}));
    walk.Click(3);
    QCOMPARE(editor->StatusBar1->Text(5), QStringLiteral("<-- 3  История  0 -->"));
    QVERIFY2(walk.Mismatch().isEmpty(), qPrintable(walk.Mismatch()));
    walk.Click(2);
    QVERIFY2(walk.Mismatch().isEmpty(), qPrintable(walk.Mismatch()));
    // An undo after a redo to the last step goes back a step at once.
    walk.Redo();
    walk.Undo();
    QVERIFY2(walk.Mismatch().isEmpty(), qPrintable(walk.Mismatch()));
    editor.answers.replies = {mrNo};
  }

  void randomSequencesMatchTheModel() {
    QRandomGenerator random(20270104);
    for (int run = 0; run < 40; ++run) {
      RunningEditor editor;
      editor->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(editor.form.get()));
      editor->ScrollBox1->setFocus();
      Walk walk(editor);
      QStringList done;
      while (done.size() < 6) {
        QString action;
        switch (random.bounded(6)) {
          case 0: action = walk.Draw(); break;
          case 1: action = walk.Undo(); break;
          case 2: action = walk.Redo(); break;
          case 3: action = walk.Nudge(); break;
          case 4: action = walk.ReRender(); break;
          default: action = walk.Click(random.bounded(editor->undobox->count())); break;
        }
        if (action.isEmpty()) continue;
        done << action;
        const QString wrong = walk.Mismatch();
        QVERIFY2(wrong.isEmpty(), qPrintable(done.join(QStringLiteral(", ")) + QStringLiteral(": ") + wrong));
      }
      editor.answers.replies = {mrNo};
    }
  }
};

KV_WINDOW_TEST_MAIN(TestHistoryWalks)
#include "test_history_walks.moc"
