// Controls of the editor's windows that do what they look like: the keys
// of the size window, the quality number of the JPEG window, and the folder
// trees of the viewer and the icon chooser, which open at their folder.
#include <QApplication>
#include <QFileSystemModel>
#include <QSlider>

#include "WindowTestSupport.h"
#include "fileio/TFormJPG.h"
#include "iconbrowser/TFormShell.h"
#include "platform/FolderTree.h"
#include "view/TNewBMPForm.h"
#include "viewer/TPreview.h"

namespace {

// A folder far down its parent's list: sixty folders sort before it.
QString FolderBelowSixtyOthers(const AppFolder& app) {
  const QString parent = app.Path(QStringLiteral("tree"));
  for (int i = 0; i < 60; ++i) QDir().mkpath(parent + QStringLiteral("/s%1").arg(i, 2, 10, QLatin1Char('0')));
  const QString folder = parent + QStringLiteral("/zz/inner");
  QDir().mkpath(folder);
  return QDir(folder).canonicalPath();
}

// The tree's current row is the folder, and it lies in view.
bool ShowsFolder(const FolderTree* tree, const QString& folder) {
  const auto* model = static_cast<const QFileSystemModel*>(tree->model());
  const QModelIndex current = tree->currentIndex();
  if (!current.isValid() || QDir(model->filePath(current)).canonicalPath() != folder) return false;
  const QRect row = tree->visualRect(current);
  return !row.isEmpty() && tree->viewport()->rect().contains(row.center());
}

}  // namespace

class TestDialogControls : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { QDir::setCurrent(QStringLiteral(KV_BINARY_DIR)); }

  // Tab goes from "Ширина" to "Высота" to "Масштаб,%": the up-down arrows
  // are for the pointer.
  void sizeWindowTabsFromValueToValue() {
    RunningEditor editor;
    QList<QWidget*> visited;
    TNewBMPForm* n = nullptr;
    SetShowModalHook([&](QDialog* d) {
      n = static_cast<TNewBMPForm*>(d);
      n->show();
      n->WidthEdit->setFocus();
      visited << n->focusWidget();
      for (int i = 0; i < 3; ++i) {
        QTest::keyClick(n->focusWidget(), Qt::Key_Tab);
        visited << n->focusWidget();
      }
      n->hide();
      return mrCancel;
    });
    editor->New1Click(editor->New1);
    QVERIFY(n);
    QCOMPARE(visited, (QList<QWidget*>{n->WidthEdit, n->HeightEdit, n->Z, n->prop}));
  }

  // The quality stands as a number on the track bar's right and follows it.
  void jpegWindowShowsTheQualityAsANumber() {
    RunningEditor editor;
    QStringList numbers;
    bool beside = false;
    SetShowModalHook([&](QDialog* d) {
      auto* f = dynamic_cast<TFormJPG*>(d);
      if (!f) return mrCancel;
      f->show();
      auto* number = f->findChild<QLabel*>(QStringLiteral("qualityNumber"));
      if (!number) return mrCancel;
      numbers << number->text();
      for (int q : {40, 85, 100}) {
        f->jpg->setValue(q);
        numbers << number->text();
      }
      const QRect bar(f->jpg->mapTo(f, QPoint(0, 0)), f->jpg->size());
      const QRect shown(number->mapTo(f, QPoint(0, 0)), number->size());
      beside = number->isVisible() && shown.left() >= bar.right() && shown.center().y() >= bar.top() &&
               shown.center().y() <= bar.bottom();
      f->hide();
      return mrCancel;
    });
    editor->JPEG2->trigger();
    QCOMPARE(numbers, (QStringList{"70", "40", "85", "100"}));
    QVERIFY(beside);
  }

  // The viewer's tree opens at the folder of the picture, or at the current
  // folder for a picture without a file: selected and scrolled into view,
  // however far down the tree it lies.
  void viewerTreeOpensAtItsFolder() {
    RunningEditor editor;
    const QString folder = FolderBelowSixtyOthers(editor.folder);
    QVERIFY(QDir::setCurrent(folder));
    editor->N11->trigger();
    TPreview* viewer = editor->Preview;
    QVERIFY(viewer->isVisible());
    QVERIFY(viewer->DirectoryOutline1->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(ShowsFolder(viewer->DirectoryOutline1, folder), 10000);
    viewer->close();

    // From a picture with a file, in another folder.
    const QString other = editor.folder.Path(QStringLiteral("tree/s42"));
    WriteTestBmp(Bitmap(8, 8), other + QStringLiteral("/p.bmp"));
    editor->OpenGivenFile(other + QStringLiteral("/p.bmp"));
    QDir::setCurrent(QStringLiteral(KV_BINARY_DIR));
    editor->N11->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(ShowsFolder(viewer->DirectoryOutline1, QDir(other).canonicalPath()), 10000);
    viewer->close();
  }

  // The icon chooser's tree shows the folder of the file it lists.
  void iconChooserTreeOpensAtItsFolder() {
    RunningEditor editor;
    const QString folder = FolderBelowSixtyOthers(editor.folder);
    const QString file = folder + QStringLiteral("/none.bmp");
    WriteTestBmp(Bitmap(8, 8), file);
    bool shown = false;
    SetShowModalHook([&](QDialog* d) {
      auto* shell = dynamic_cast<TFormShell*>(d);
      if (!shell) return mrOk;
      shell->show();
      shown = QTest::qWaitFor([&] { return ShowsFolder(shell->DirectoryOutline1, folder); }, 10000);
      shell->hide();
      return mrOk;
    });
    editor->ChooseIcon(file);
    QVERIFY(shown);
  }
};

KV_WINDOW_TEST_MAIN(TestDialogControls)
#include "test_dialog_controls.moc"
