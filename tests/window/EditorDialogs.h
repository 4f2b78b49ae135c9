#pragma once
// Every dialog and window of the editor, opened the way a user opens it,
// for tests that look at all of them: the editor at its smallest size, each
// dialog shown, handed to an examiner, and closed.
#include <QFileDialog>
#include <QImage>
#include <QTimer>

#include "WindowTestSupport.h"
#include "iconbrowser/TFormShell.h"
#include "viewer/TPreview.h"

// The rows of a data-driven test: one column "which", a row for each dialog.
inline void EditorDialogRows() {
  QTest::addColumn<QString>("which");
  for (const char* row : {"size", "grid", "brightness", "saturation", "contrast", "colourize", "open", "save",
                          "compression", "icon size", "metafile size", "picture dialog", "viewer", "icon chooser"})
    QTest::newRow(row) << QString::fromLatin1(row);
}

// Opens the dialog named `which` in an editor of its own at its smallest
// size, calls `examine` with it once it shows, and closes it. Returns the
// titles of the windows examined.
inline QStringList ShowEditorDialog(const QString& which, const std::function<void(QWidget*)>& examine) {
  RunningEditor editor;
  TFormMain& f = *editor;
  f.resize(f.minimumSizeHint().expandedTo(f.minimumSize()));
  QCoreApplication::processEvents();
  QStringList seen;
  auto look = [&](QWidget* window) {
    seen << window->windowTitle();
    examine(window);
  };
  SetShowModalHook([&](QDialog* d) {
    d->show();
    QTest::qWait(30);
    look(d);
    d->hide();
    return mrCancel;
  });
  QTemporaryDir files;
  const QString ico = files.filePath(QStringLiteral("a.ico"));
  QImage(32, 32, QImage::Format_ARGB32).save(ico, "ICO");
  // The toolkit's file dialogs run modally of their own.
  auto fileDialog = [&](QAction* command) {
    SetFileDialogHook(nullptr);
    QTimer::singleShot(0, [&] {
      QWidget* shown = nullptr;
      (void)QTest::qWaitFor([&] { return (shown = QApplication::activeModalWidget()) != nullptr; }, 5000);
      if (!shown) return;
      QTest::qWait(300);  // the folder's list is read on a thread
      look(shown);
      static_cast<QDialog*>(shown)->reject();
    });
    command->trigger();
  };
  if (which == QLatin1String("size")) f.New1->trigger();
  if (which == QLatin1String("grid")) f.Grid1->trigger();
  if (which == QLatin1String("brightness")) f.N51->trigger();
  if (which == QLatin1String("saturation")) f.N50->trigger();
  if (which == QLatin1String("contrast")) f.N55->trigger();
  if (which == QLatin1String("colourize")) f.N64->trigger();
  if (which == QLatin1String("open")) fileDialog(f.Open1);
  if (which == QLatin1String("save")) fileDialog(f.Saveas1);
  if (which == QLatin1String("picture dialog")) fileDialog(f.N68);
  if (which == QLatin1String("compression")) {
    f.JPEG1->trigger();
  }
  if (which == QLatin1String("icon size")) {
    editor.answers.fileNames = {ico};
    f.Open1->trigger();
  }
  if (which == QLatin1String("metafile size")) {
    const QString wmf = files.filePath(QStringLiteral("d.wmf"));
    QFile::copy(QStringLiteral(KV_TEST_DATA "/metafiles/drawing.wmf"), wmf);
    editor.answers.fileNames = {wmf};
    f.Open1->trigger();
  }
  if (which == QLatin1String("viewer")) {
    f.N11->trigger();
    QTest::qWait(100);
    look(f.Preview);
    f.Preview->close();
  }
  if (which == QLatin1String("icon chooser")) {
    f.iconSourceFile = ico;
    ShowModal(f.FormShell);
  }
  SetShowModalHook(nullptr);
  return seen;
}
