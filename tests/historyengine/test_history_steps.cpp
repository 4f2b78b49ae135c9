// The step numbers of the history against a model of what the user sees:
// every sequence of commands, undo, redo, re-renders, re-insertions and
// clicks on the list, up to six long, from a fresh start.
#include <QTest>
#include <map>
#include <vector>

#include "history/engine/HistorySteps.h"

namespace {

// What the history should be: the commands of the branch, each with the
// picture it leaves, and how many of them the picture on screen contains.
struct Model {
  struct Command {
    bool listed;
    int picture;
  };
  std::vector<Command> commands;
  int applied = 0;

  int Picture() const { return applied == 0 ? 0 : commands[size_t(applied - 1)].picture; }
  int Size() const { return int(commands.size()); }
  void Do(bool listed, int picture) {
    commands.resize(size_t(applied));
    commands.push_back({listed, picture});
    applied = Size();
  }
  void Undo() { applied = std::max(0, applied - 1); }
  void Redo() { applied = std::min(Size(), applied + 1); }
  // The commands the list names, by number.
  std::vector<int> Listed() const {
    std::vector<int> numbers;
    for (int j = 1; j <= Size(); ++j)
      if (commands[size_t(j - 1)].listed) numbers.push_back(j);
    return numbers;
  }
  void Click(int line) { applied = line == 0 ? 0 : Listed()[size_t(line - 1)]; }
  int SelectedLine() const {
    int line = 0;
    for (int number : Listed())
      if (number <= applied) ++line;
    return line;
  }
};

// The editor's side as the window drives it: snapshots by number, and the
// picture on screen.
struct Editor {
  HistorySteps steps;
  std::map<int, int> snapshots;
  int picture = 0;

  void Record(bool listed, int after) {
    snapshots[steps.Record(listed)] = picture;
    picture = after;
  }
  void KeepPresent() {
    if (const int n = steps.KeepPresent()) snapshots[n] = picture;
  }
  void Show(int n) {
    if (n > 0) picture = snapshots.at(n);
  }
  void Undo() {
    KeepPresent();
    Show(steps.Undo());
  }
  void Redo() { Show(steps.Redo()); }
  void Click(int line) {
    const int step = line == 0 ? 0 : steps.LineSteps()[size_t(line - 1)];
    if (steps.JumpLeavesPresent(step)) KeepPresent();
    Show(steps.JumpAfter(step));
  }
};

enum class Op { Draw, Undo, Redo, ReRender, Reinsert, Click };

struct Walk {
  Model model;
  Editor editor;
  int pictures = 0;

  // False when the user cannot do it (a disabled button, no such line).
  bool Apply(Op op, int line) {
    switch (op) {
      case Op::Draw:
        model.Do(true, ++pictures);
        editor.Record(true, pictures);
        return true;
      case Op::Undo:
        if (!editor.steps.CanUndo()) return false;
        model.Undo();
        editor.Undo();
        return true;
      case Op::Redo:
        if (!editor.steps.CanRedo()) return false;
        model.Redo();
        editor.Redo();
        return true;
      case Op::ReRender:
      case Op::Reinsert: {
        // The last step leaves the picture and the object is drawn again: a
        // figure's new step is not listed, an object's is.
        const bool listed = op == Op::Reinsert;
        model.Undo();
        model.Do(listed, ++pictures);
        editor.Undo();
        editor.Record(listed, pictures);
        return true;
      }
      case Op::Click:
        if (line > int(editor.steps.LineSteps().size())) return false;
        model.Click(line);
        editor.Click(line);
        return true;
    }
    return false;
  }

  QString Mismatch() const {
    const HistorySteps& s = editor.steps;
    if (editor.picture != model.Picture()) return QStringLiteral("picture %1, not %2").arg(editor.picture).arg(model.Picture());
    if (s.Back() != model.applied || s.Forward() != model.Size() - model.applied)
      return QStringLiteral("counter %1/%2, not %3/%4").arg(s.Back()).arg(s.Forward()).arg(model.applied).arg(model.Size() - model.applied);
    if (s.CanUndo() != (model.applied > 0) || s.CanRedo() != (model.applied < model.Size()))
      return QStringLiteral("undo or redo enabled wrongly");
    if (s.LineSteps() != model.Listed()) return QStringLiteral("lines numbered wrongly");
    if (s.SelectedLine() != model.SelectedLine()) return QStringLiteral("line %1 selected, not %2").arg(s.SelectedLine()).arg(model.SelectedLine());
    return {};
  }
};

constexpr Op kOps[] = {Op::Draw, Op::Undo, Op::Redo, Op::ReRender, Op::Reinsert};
constexpr int kLongest = 6;

const char* Name(Op op) {
  switch (op) {
    case Op::Draw: return "draw";
    case Op::Undo: return "undo";
    case Op::Redo: return "redo";
    case Op::ReRender: return "re-render";
    case Op::Reinsert: return "re-insert";
    case Op::Click: return "click";
  }
  return "";
}

// Depth first over every sequence; returns the first one that goes wrong.
QString Explore(const Walk& walk, QStringList& path, long& sequences) {
  if (path.size() == kLongest) return {};
  auto step = [&](Op op, int line) -> QString {
    Walk next = walk;
    if (!next.Apply(op, line)) return {};
    ++sequences;
    path << (op == Op::Click ? QStringLiteral("click %1").arg(line) : QString::fromLatin1(Name(op)));
    QString wrong = next.Mismatch();
    if (wrong.isEmpty()) wrong = Explore(next, path, sequences);
    if (!wrong.isEmpty()) return wrong;
    path.removeLast();
    return {};
  };
  for (Op op : kOps)
    if (QString wrong = step(op, 0); !wrong.isEmpty()) return wrong;
  for (int line = 0; line <= int(walk.editor.steps.LineSteps().size()); ++line)
    if (QString wrong = step(Op::Click, line); !wrong.isEmpty()) return wrong;
  return {};
}

}  // namespace

class TestHistorySteps : public QObject {
  Q_OBJECT

 private slots:
  void everyShortSequenceMatchesTheModel() {
    Walk fresh;
    QStringList path;
    long sequences = 0;
    const QString wrong = Explore(fresh, path, sequences);
    QVERIFY2(wrong.isEmpty(), qPrintable(path.join(QStringLiteral(", ")) + QStringLiteral(": ") + wrong));
    QVERIFY(sequences > 30000);
  }

  // Two figures, undo, a third, undo, redo, a fourth: three commands in the
  // branch, numbered without a gap, and each line shows the picture after
  // its own command.
  void aCommandAfterRedoTakesTheNextNumber() {
    Walk w;
    for (Op op : {Op::Draw, Op::Draw, Op::Undo, Op::Draw, Op::Undo, Op::Redo, Op::Draw}) QVERIFY(w.Apply(op, 0));
    QCOMPARE(w.editor.steps.LineSteps(), (std::vector<int>{1, 2, 3}));
    QCOMPARE(w.editor.steps.Back(), 3);
    QVERIFY(w.Apply(Op::Click, 3));
    QCOMPARE(w.editor.picture, w.model.Picture());
    QCOMPARE(w.editor.steps.Forward(), 0);
    QVERIFY(w.Apply(Op::Click, 2));
    QCOMPARE(w.editor.steps.Back(), 2);
    QCOMPARE(w.editor.steps.Forward(), 1);
    QVERIFY(w.Mismatch().isEmpty());
  }
};

QTEST_APPLESS_MAIN(TestHistorySteps)
#include "test_history_steps.moc"
