// The keys a focused text or number field edits with reach the field, not
// the picture's shortcuts; with the picture or a button focused the same keys
// are the window's.
#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>

#include "WindowTestSupport.h"
#include "objects/SelectionFrame.h"
#include "platform/FaceBoxes.h"
#include "platform/FieldKeys.h"

namespace {

// A spin box or an editable combo box types through an inner QLineEdit, so the search goes down to
// the children. It returns null when there is none, and the callers use the result unchecked.
QLineEdit* EditOf(QWidget* w) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e;
  return w->findChild<QLineEdit*>();
}

// Reads the text on show, not a value: a spin box emptied by Backspace gives an empty string here,
// while value() would still give a number.
QString FieldText(QWidget* w) {
  if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return t->toPlainText();
  return EditOf(w)->text();
}

void SetFieldText(QWidget* w, const QString& text) {
  if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
    t->setPlainText(text);
    // setPlainText leaves the cursor at the start; this puts it after the text, where
    // QLineEdit::setText leaves it too.
    t->moveCursor(QTextCursor::End);
  } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
    // toInt gives 0 for text that is no number, and setValue clamps to the box's range, so pass
    // only numbers the box accepts.
    s->setValue(text.toInt());
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    c->setEditText(text);
  } else {
    EditOf(w)->setText(text);
  }
}

// Must know each name listed in the data function below: an unknown one gives null, which the test
// would go on to use.
QWidget* Field(TFormMain& f, const QString& name) {
  if (name == QStringLiteral("Текст")) return f.Memo1;
  if (name == QStringLiteral("Толщина")) return f.PenWidth;
  if (name == QStringLiteral("Размер")) return f.SIZE;
  if (name == QStringLiteral("Наклон")) return f.an;
  if (name == QStringLiteral("Кернинг")) return f.Kern;
  if (name == QStringLiteral("Шрифт")) return f.ComboBox1;
  return nullptr;
}

using Keys = QList<QKeyCombination>;
const QKeyCombination kHome(Qt::Key_Home), kEnd(Qt::Key_End), kLeft(Qt::Key_Left), kDelete(Qt::Key_Delete),
    kBackspace(Qt::Key_Backspace), kAll(Qt::CTRL | Qt::Key_A), kCut(Qt::CTRL | Qt::Key_X), kPaste(Qt::CTRL | Qt::Key_V),
    kUndo(Qt::CTRL | Qt::Key_Z);

// What the picture's own commands leave behind: a step, a selection frame,
// a floating fragment, another picture.
struct Window {
  QStringList lines;
  int step;
  Bitmap picture;
  explicit Window(TFormMain& f) : lines(HistoryLines(f)), step(f.currentStep), picture(f.Picture()) {}
  // The history, step and picture are compared with the snapshot, but the two controls must simply
  // be hidden, so take the snapshot while neither is showing.
  bool Same(TFormMain& f) const {
    return HistoryLines(f) == lines && f.currentStep == step && f.Picture() == picture && f.Shape3->isHidden() &&
           f.Image1->isHidden();
  }
};

}  // namespace

// Qt Test pairs each slot with the _data slot of the same name and calls it once per row. Each
// call builds its own RunningEditor, so only the clipboard can carry over.
class TestFieldKeys : public QObject {
  Q_OBJECT

 private slots:
  void theKeysThatEditBelongToTheField_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<QString>("result");  // "12" at first ("Arial" in the font box)
    const QString fields[] = {QStringLiteral("Текст"),  QStringLiteral("Толщина"), QStringLiteral("Размер"),
                              QStringLiteral("Наклон"), QStringLiteral("Кернинг"), QStringLiteral("Шрифт")};
    for (const QString& field : fields) {
      const bool font = field == QStringLiteral("Шрифт");
      auto row = [&](const char* name, const Keys& keys, const QString& number, const QString& face) {
        QTest::newRow(qPrintable(field + QLatin1Char(' ') + QLatin1String(name)))
            << field << keys << (font ? face : number);
      };
      row("Delete", {kHome, kDelete}, QStringLiteral("2"), QStringLiteral("rial"));
      row("Backspace", {kEnd, kBackspace}, QStringLiteral("1"), QStringLiteral("Aria"));
      // The cursor ends up before the last character and Backspace takes the one to its left: "12"
      // loses the 1, "Arial" its second "a".
      row("Left", {kEnd, kLeft, kBackspace}, QStringLiteral("2"), QStringLiteral("Aril"));
      // A null QString compares equal to the empty text the field is left with.
      row("Ctrl+A", {kAll, kBackspace}, QString(), QString());
      // This row and the next end with the starting text, so the check that no picture command ran
      // matters most here.
      row("Ctrl+X, Ctrl+V", {kAll, kCut, kPaste}, QStringLiteral("12"), QStringLiteral("Arial"));
      row("Ctrl+Z", {kHome, kDelete, kUndo}, QStringLiteral("12"), QStringLiteral("Arial"));
    }
  }
  void theKeysThatEditBelongToTheField() {
    QFETCH(QString, field);
    QFETCH(Keys, keys);
    RunningEditor editor;
    editor->activateWindow();
    // Shortcuts match only in the active window. Without this wait the picture's commands might
    // not fire at all, and the test would prove nothing.
    QVERIFY(QTest::qWaitForWindowActive(editor.form.get()));
    // Gives the picture content and a step, so that a stray clear or undo would show.
    ChangePicture(*editor, QStringLiteral("Рисование"), 0x0000FF, {5, 5, 40, 40});
    QWidget* w = Field(*editor, field);
    SetFieldText(w, field == QStringLiteral("Шрифт") ? QStringLiteral("Arial") : QStringLiteral("12"));
    // Taken after the text is set, so only the keys can account for a difference.
    const Window before(*editor);
    w->setFocus();
    QCOMPARE(editor->focusWidget(), w);
    for (const QKeyCombination& k : keys) QTest::keyClick(w, k.key(), k.keyboardModifiers());
    QTEST(FieldText(w), "result");
    QVERIFY2(before.Same(*editor), "a picture command ran");
    QCOMPARE(editor.answers.beeps, 0);
    // The picture holds an unsaved step; this is the answer waiting if closing the window asks
    // about it.
    editor.answers.replies = {mrNo};
  }

  // Copying from a field copies its text, not the picture.
  void ctrlCInAFieldCopiesItsText() {
    RunningEditor editor;
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor.form.get()));
    // Anything found on the clipboard later must come from this test's own keys.
    QApplication::clipboard()->clear();
    SetFieldText(editor->Memo1, QStringLiteral("Привет"));
    editor->Memo1->setFocus();
    QTest::keyClick(editor->Memo1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor->Memo1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Привет"));
    QVERIFY(QApplication::clipboard()->image().isNull());
  }

  // With the picture or a button focused, Delete and Ctrl+A are the
  // picture's: "Удалить" clears it, "Выделить всё" frames it.
  void thePictureKeepsItsKeysElsewhere_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("picture") << QStringLiteral("picture");
    QTest::newRow("button") << QStringLiteral("button");
  }
  void thePictureKeepsItsKeysElsewhere() {
    QFETCH(QString, focus);
    RunningEditor editor;
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor.form.get()));
    ChangePicture(*editor, QStringLiteral("Рисование"), 0x0000FF, {5, 5, 40, 40});
    // The cast gives both arms of the conditional a common type; Bold then converts to QWidget* by
    // itself.
    QWidget* w = focus == QLatin1String("picture") ? static_cast<QWidget*>(editor->ScrollBox1) : editor->Bold;
    w->setFocus();
    QCOMPARE(editor->focusWidget(), w);
    QTest::keyClick(w, Qt::Key_Delete);
    // Number 2, because ChangePicture recorded step 1.
    QCOMPARE(HistoryLines(*editor).last(), QStringLiteral("2. Очиска рисунка"));
    // (10, 10) lies inside the rectangle coloured above, so white there means the clear really
    // happened.
    QCOMPARE(editor->Picture().Pixel(10, 10), Colour(0xFFFFFF));
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(editor->Shape3->isVisible());
    editor.answers.replies = {mrNo};
  }

  // Every field of the window that takes typing keeps Delete and Ctrl+A.
  void noFieldOfTheWindowLetsDeleteClearThePicture() {
    RunningEditor editor;
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor.form.get()));
    ChangePicture(*editor, QStringLiteral("Рисование"), 0x0000FF, {5, 5, 40, 40});
    const Window before(*editor);
    int fields = 0;
    for (QWidget* w : editor->findChildren<QWidget*>()) {
      if (!w->isVisible() || !IsEditingField(w) || w->focusPolicy() == Qt::NoFocus) continue;
      // The inner edit of a spin box, or of a combo box below, is skipped so that a field is not
      // counted twice.
      if (qobject_cast<QLineEdit*>(w) && qobject_cast<QAbstractSpinBox*>(w->parentWidget())) continue;
      if (qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget())) continue;
      w->setFocus();
      // A field that refuses the focus, such as a disabled one, is passed over and not counted.
      if (editor->focusWidget() != w) continue;
      ++fields;
      QTest::keyClick(w, Qt::Key_Delete);
      QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(w, Qt::Key_Backspace);
      // Checked after each field against the one snapshot, so the message names the field that let
      // a key through.
      QVERIFY2(before.Same(*editor), qPrintable(w->objectName() + QLatin1Char(' ') + w->metaObject()->className()));
    }
    // Keeps the loop from passing because the filters skipped everything; six is as many fields as
    // Field() knows.
    QVERIFY(fields >= 6);
    editor.answers.replies = {mrNo};
  }
};

KV_WINDOW_TEST_MAIN(TestFieldKeys)
#include "test_field_keys.moc"
