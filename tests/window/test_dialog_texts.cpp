// The texts of the dialogs: the toolkit's own speak Russian as the editor
// does, and no label, button, column or list line is cut.
#include <QFileDialog>
#include <QFontDatabase>
#include <QHeaderView>
#include <QListWidget>
#include <QScrollBar>
#include <QRegularExpression>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>

#include "CutTexts.h"
#include "WindowTestSupport.h"
#include "EditorDialogs.h"
#include "platform/FaceBoxes.h"
#include "platform/FileListColumns.h"
#include "platform/ToolkitLanguage.h"

namespace {

// Runs `inspect` on the file dialog once it is shown and its list is read,
// then closes the dialog.
void InspectFileDialog(TOpenDialog& dialog, const std::function<void(QFileDialog&)>& inspect) {
  QTimer::singleShot(0, [&] {
    QFileDialog* shown = nullptr;
    (void)QTest::qWaitFor([&] { return (shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())); }, 5000);
    if (!shown) return;
    auto* list = shown->findChild<QTreeView*>(QStringLiteral("treeView"));
    (void)QTest::qWaitFor([&] { return list && list->model()->rowCount(list->rootIndex()) >= 2; }, 5000);
    QTest::qWait(50);
    inspect(*shown);
    shown->reject();
  });
  dialog.Execute();
}

QStringList ListRows(QFileDialog& dialog) {
  auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  QStringList rows;
  const QAbstractItemModel* model = list->model();
  for (int r = 0; r < model->rowCount(list->rootIndex()); ++r) {
    QStringList cells;
    for (int c = 0; c < model->columnCount(list->rootIndex()); ++c)
      cells << model->index(r, c, list->rootIndex()).data().toString();
    rows << cells.join(QStringLiteral(" | "));
  }
  return rows;
}

}  // namespace

class TestDialogTexts : public QObject {
  Q_OBJECT
  QTemporaryDir folder_;

 private slots:
  void initTestCase() {
    UseRussianToolkitTexts();
    QDir(folder_.path()).mkdir(QStringLiteral("Снимки"));
    WriteBytes(folder_.filePath(QStringLiteral("x.jpg")), QByteArray(5000, 'x'));
    WriteBytes(folder_.filePath(QStringLiteral("y.bmp")), QByteArray(300, 'y'));
  }

  void fileSizesInRussian_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("bytes") << qint64(328) << QStringLiteral("328 Б");
    QTest::newRow("kilobytes") << qint64(5000) << QStringLiteral("4,9 КБ");
    QTest::newRow("many kilobytes") << qint64(512000) << QStringLiteral("500 КБ");
    QTest::newRow("megabytes") << qint64(3500000) << QStringLiteral("3,3 МБ");
  }
  void fileSizesInRussian() {
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(FileSizeText(bytes), text);
  }

  // Every dialog of the editor at the editor's smallest size shows its
  // texts whole: labels, buttons, groups, lists, columns and the title.
  void noDialogCutsItsTexts_data() { EditorDialogRows(); }
  void noDialogCutsItsTexts() {
    QFETCH(QString, which);
    QStringList cut;
    const QStringList seen = ShowEditorDialog(which, [&](QWidget* window) {
      for (const QString& c : cut_texts::CutTexts(window)) cut << window->windowTitle() + QStringLiteral(": ") + c;
    });
    QVERIFY2(!seen.isEmpty(), "no dialog was shown");
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
  }

  // The text tool's face box: "Arial", which it starts with, is in its list;
  // every family once; the list as wide as its names; the symbol faces'
  // names written in letters, not in their own symbols.
  void theFaceBoxListsEveryFaceOnceAndWhole() {
    RunningEditor editor;
    editor->BuildStencilPages();  // the editor's own symbol faces
    FaceComboBox* box = editor->ComboBox1;
    QCOMPARE(box->currentText(), QStringLiteral("Arial"));
    QVERIFY(box->width() >= box->fontMetrics().horizontalAdvance(QStringLiteral("DejaVu Sans Condensed")) + 20);
    box->showPopup();
    QStringList names;
    for (int i = 0; i < box->count(); ++i) names << box->itemText(i).toLower();
    QVERIFY(box->findText(QStringLiteral("Arial")) >= 0);
    QCOMPARE(box->findText(QStringLiteral("Arial")), box->currentIndex());
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    const int popup = box->view()->window()->width();
    int symbolFaces = 0;
    for (int i = 0; i < box->count(); ++i) {
      const QString family = box->itemText(i);
      const QFont face = box->LineFace(family);
      if (QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol)) {
        QCOMPARE(face.family(), box->font().family());
        ++symbolFaces;
      }
      QVERIFY2(box->fontMetrics().horizontalAdvance(family) + 20 <= popup, qPrintable(family));
    }
    box->hidePopup();
    QVERIFY(symbolFaces > 0);
    QVERIFY(box->findText(QStringLiteral("Webdings")) >= 0);
    QCOMPARE(box->LineFace(QStringLiteral("Webdings")).family(), box->font().family());
    QCOMPARE(box->LineFace(QStringLiteral("DejaVu Serif")).family(), QStringLiteral("DejaVu Serif"));
  }

  // A history line too long for the panel is cut in its middle, never
  // scrolled sideways, and shows whole as its tooltip.
  void longHistoryLinesShowWhole() {
    RunningEditor editor;
    editor->resize(editor->minimumSizeHint().expandedTo(editor->minimumSize()));
    for (int i = 0; i < 10; ++i)
      ChangePicture(*editor, QStringLiteral("Изменение размеров"), 0x0000FF, {i, 0, i + 1, 1});
    QListWidget* list = editor->undobox;
    QCoreApplication::processEvents();
    QListWidgetItem* last = list->item(list->count() - 1);
    const QString line = last->text();
    QVERIFY2(line.startsWith(QStringLiteral("10")), qPrintable(line));
    const QRect rect = list->visualItemRect(last);
    QVERIFY2(list->fontMetrics().horizontalAdvance(line) > list->viewport()->width(),
             qPrintable(QStringLiteral("the line fits the panel: %1").arg(list->viewport()->width())));
    QVERIFY(!list->horizontalScrollBar()->isVisible());
    QCOMPARE(list->textElideMode(), Qt::ElideMiddle);
    QHelpEvent help(QEvent::ToolTip, rect.center(), list->viewport()->mapToGlobal(rect.center()));
    QApplication::sendEvent(list->viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), line);
    QToolTip::hideText();
  }

  // The folder's list: heads, types, sizes and dates all in Russian.
  void theFileDialogSpeaksRussian() {
    TOpenDialog dialog;
    dialog.InitialDir = folder_.path();
    dialog.Filter = QStringLiteral("Все|*.*");
    QStringList rows, heads;
    InspectFileDialog(dialog, [&](QFileDialog& shown) {
      rows = ListRows(shown);
      auto* list = shown.findChild<QTreeView*>(QStringLiteral("treeView"));
      for (int c = 0; c < list->model()->columnCount(); ++c)
        heads << list->model()->headerData(c, Qt::Horizontal).toString();
    });
    QCOMPARE(heads, QStringList({"Имя", "Размер", "Тип", "Дата изменения"}));
    QCOMPARE(rows.size(), 3);
    const QString date = QStringLiteral(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d)");
    QVERIFY2(QRegularExpression(QStringLiteral("^Снимки \\|  \\| Папка \\| ") + date + '$').match(rows[0]).hasMatch(),
             qPrintable(rows[0]));
    QVERIFY2(QRegularExpression(QStringLiteral("^x.jpg \\| 4,9 КБ \\| [^|]+ \\| ") + date + '$').match(rows[1]).hasMatch(),
             qPrintable(rows[1]));
    // The type is named in Russian ("изображение JPEG"), not "JPEG image".
    QVERIFY2(!rows[1].split(QStringLiteral(" | ")).at(2).contains(QRegularExpression(QStringLiteral("[a-z]"))),
             qPrintable(rows[1]));
    QVERIFY2(rows[2].startsWith(QStringLiteral("y.bmp | 300 Б | ")), qPrintable(rows[2]));
  }
};

KV_WINDOW_TEST_MAIN(TestDialogTexts)
#include "test_dialog_texts.moc"
