// The icon chooser: the icons of a program file, the files of a folder that
// carry icons, and the choice handed back to opening.
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QThread>
#include <QTreeWidget>
#include <atomic>

#include "iconbrowser/TFormShell.h"
#include "platform/OptionControls.h"
#include "window/WindowTestSupport.h"

namespace {

QString Fixtures() {
  static QString folder;
  if (folder.isEmpty()) {
    const QString out = QStringLiteral(KV_BINARY_DIR "/fixtures/iconbrowser");
    QProcess p;
    p.start(QStringLiteral("sh"), {QStringLiteral(KV_SOURCE_DIR "/tests/iconbrowser/make-icon-fixtures.sh"), out});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) qFatal("fixtures: %s", p.readAllStandardError().constData());
    folder = out;
  }
  return folder;
}
QString Fixture(const char* name) { return Fixtures() + QLatin1Char('/') + QLatin1String(name); }

QString CopyInto(const QString& folder, const char* name, const QString& as = QString()) {
  const QString target = folder + QLatin1Char('/') + (as.isEmpty() ? QLatin1String(name) : as);
  if (!QFile::copy(Fixture(name), target)) qFatal("cannot copy %s", name);
  return target;
}

QStringList Column(const QTreeWidget* tree, int column) {
  QStringList out;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) out << tree->topLevelItem(i)->text(column);
  return out;
}

}  // namespace

class IconChooserTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { QDir::setCurrent(QStringLiteral(KV_BINARY_DIR)); }

  // 120 icons give 120 items, captioned 1 to 120 with "Номера", blank without.
  void listsEveryIconOfTheFile() {
    RunningEditor editor;
    TFormShell* shell = editor->FormShell;
    QStringList captions, plain;
    int shown = 0;
    SetShowModalHook([&](QDialog* d) {
      if (d != shell) return mrOk;
      shown = shell->list->count();
      for (int i = 0; i < shell->list->count(); ++i) plain << shell->list->item(i)->text();
      shell->nums->click();
      for (int i = 0; i < shell->list->count(); ++i) captions << shell->list->item(i)->text();
      shell->list->setCurrentRow(119);
      return mrOk;
    });
    QCOMPARE(editor->ChooseIcon(Fixture("lib120.dll")), 119);
    QCOMPARE(shown, 120);
    QCOMPARE(captions.size(), 120);
    QCOMPARE(captions.first(), QStringLiteral("1"));
    QCOMPARE(captions.last(), QStringLiteral("120"));
    QCOMPARE(plain, QStringList(120, QStringLiteral(" ")));
    // The chooser's folder is the file's, and it became the current folder.
    QCOMPARE(QDir::currentPath(), Fixtures());
    shell->nums->setChecked(false);
  }

  // Closing with no icon selected gives -1, and opening then keeps the document.
  void noChoiceKeepsTheDocument() {
    RunningEditor editor;
    const Bitmap before = editor->Picture();
    const QString name = editor->pictureFileName;
    editor.answers.fileNames = {Fixture("redblue.exe")};
    SetShowModalHook([&](QDialog*) { return mrOk; });
    editor->Open1Click(editor->Open1);
    QVERIFY(editor->Picture() == before);
    QCOMPARE(editor->pictureFileName, name);
  }

  // The file types: "никакие" scans nothing; "все" in a folder without
  // program files lists nothing and ends with "Файлы с иконками:"; the
  // program files are listed once each, sorted, with their counts.
  void findsTheFilesWithIcons() {
    RunningEditor editor;
    TFormShell* shell = editor->FormShell;
    QTemporaryDir empty;
    QFile f(empty.path() + QStringLiteral("/notes.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("no icons here");
    f.close();
    shell->SetFolder(empty.path());
    QCOMPARE(shell->Label1->text(), QStringLiteral("Не выбран тип файла"));
    shell->RadioGroup1->SetItemIndex(5);
    shell->Button1Click();
    shell->WaitForScan();
    QCOMPARE(shell->files->topLevelItemCount(), 0);
    QCOMPARE(shell->Label1->text(), QStringLiteral("Файлы с иконками:"));

    QTemporaryDir programs;
    CopyInto(programs.path(), "redblue.exe", QStringLiteral("B.exe"));
    CopyInto(programs.path(), "limeyellow.exe", QStringLiteral("a.exe"));
    CopyInto(programs.path(), "noicons.exe");
    CopyInto(programs.path(), "lib120.dll");
    CopyInto(programs.path(), "orange.ico");
    shell->SetFolder(programs.path());  // "все" stays chosen
    shell->WaitForScan();
    QCOMPARE(Column(shell->files, 0), (QStringList{"a.exe", "B.exe", "lib120.dll", "orange.ico"}));
    QCOMPARE(Column(shell->files, 1), (QStringList{"2", "2", "120", "1"}));
    shell->RadioGroup1->SetItemIndex(1);
    shell->Button1Click();
    shell->WaitForScan();
    QCOMPARE(Column(shell->files, 0), (QStringList{"a.exe", "B.exe"}));
    shell->RadioGroup1->SetItemIndex(0);
  }

  // A file picked in the chooser's list is the one the icon comes from.
  void openingTakesTheIconOfThePickedFile() {
    RunningEditor editor;
    TFormShell* shell = editor->FormShell;
    QTemporaryDir programs;
    const QString first = CopyInto(programs.path(), "redblue.exe");
    CopyInto(programs.path(), "limeyellow.exe");
    editor.answers.fileNames = {first};
    QString captionAfterPick;
    SetShowModalHook([&](QDialog* d) {
      if (d != shell) return mrOk;
      shell->RadioGroup1->SetItemIndex(1);
      shell->Button1Click();
      shell->WaitForScan();
      const QList<QTreeWidgetItem*> rows = shell->files->findItems(QStringLiteral("limeyellow.exe"), Qt::MatchExactly);
      if (rows.size() != 1) return mrOk;
      shell->files->setCurrentItem(rows.first());
      captionAfterPick = shell->windowTitle();
      shell->list->setCurrentRow(1);
      return mrOk;
    });
    editor->Open1Click(editor->Open1);
    QCOMPARE(captionAfterPick, QStringLiteral("limeyellow.exe. Выберите значок для вставки"));
    QCOMPARE(editor->Picture().Width(), 32);
    QCOMPARE(editor->Picture().Pixel(16, 16), Colour(0x00FFFF));  // yellow: 0x00BBGGRR
    QCOMPARE(editor->iconSourceFile, QStringLiteral("limeyellow.exe"));
    shell->RadioGroup1->SetItemIndex(0);
  }

  // Six hundred program files: the first rows come at once, every file once.
  void largeFoldersFillAsTheyAreScanned() {
    RunningEditor editor;
    TFormShell* shell = editor->FormShell;
    QTemporaryDir programs;
    for (int i = 0; i < 600; ++i)
      CopyInto(programs.path(), i % 2 ? "redblue.exe" : "noicons.exe", QStringLiteral("p%1.exe").arg(i, 3, 10, QLatin1Char('0')));
    // The scan itself: when the first counts are handed over, and the last.
    {
      iconbrowser::IconScan scan;
      QElapsedTimer clock;
      std::atomic<qint64> first{-1};
      clock.start();
      scan.Start(programs.path(), iconbrowser::MatchingFiles(programs.path(), QStringLiteral("*.exe")), [&] {
        qint64 none = -1;
        first.compare_exchange_strong(none, clock.elapsed());
      });
      while (!scan.Done()) QThread::msleep(1);
      qInfo("600 program files: first counts after %lld ms, all after %lld ms", qint64(first), clock.elapsed());
      QVERIFY(first >= 0);
    }
    shell->RadioGroup1->SetItemIndex(1);
    shell->SetFolder(programs.path());
    QVERIFY(shell->Label1->text() == QStringLiteral("Подождите пожалуйста") || !shell->Scanning());
    shell->WaitForScan();
    const QStringList names = Column(shell->files, 0);
    QCOMPARE(names.size(), 300);
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 300);
    QCOMPARE(names.last(), QStringLiteral("p599.exe"));
    QCOMPARE(shell->Label1->text(), QStringLiteral("Файлы с иконками:"));
    shell->RadioGroup1->SetItemIndex(0);
  }
};

KV_WINDOW_TEST_MAIN(IconChooserTest)
#include "test_icon_chooser.moc"
