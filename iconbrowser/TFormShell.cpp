/*
 * Builds the icon chooser and moves data between its two lists. A new folder or file type leads to
 * Button1Click, which starts `scan_` on a worker thread; its reports are posted to the GUI thread,
 * where TakeFound adds rows to `files`. Selecting a row writes its name to the caller's string
 * through `iconSourceFile_`, and FormShow refills `list` from that file. `generation_` numbers the
 * scans, so that calls queued by a stopped one are ignored.
 */
#include "iconbrowser/TFormShell.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "formats/ProgramIcons.h"
#include "platform/ErrorBox.h"
#include "platform/FolderTree.h"
#include "platform/OptionControls.h"

namespace {

// Indexed by RadioGroup1's item index, so the order must match its captions; entry 0 is not used
// as a pattern, since Button1Click returns before reaching it.
const char* const kPatterns[] = {"", "*.exe", "*.dll", "*.cpl", "*.scr", "*.*"};

// The icon on white at 32 x 32, as the image list keeps it.
QIcon IconOnWhite(const formats::Icon& icon) {
  // RGB32 carries no transparency, so the white fill shows wherever the icon is transparent.
  QImage image(32, 32, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.drawImage(0, 0, icon.ToQImage(32, 32));
  painter.end();
  return QIcon(QPixmap::fromImage(image));
}

}  // namespace

TFormShell::TFormShell(QString& iconSourceFile, QWidget* parent) : QDialog(parent), iconSourceFile_(iconSourceFile) {
  setWindowTitle(QStringLiteral("Выберите значок для вставки"));
  resize(720, 480);
  auto* row = new QHBoxLayout(this);

  auto* left = new QVBoxLayout;
  list = new QListWidget(this);
  list->setViewMode(QListView::IconMode);
  list->setIconSize(QSize(32, 32));
  list->setResizeMode(QListView::Adjust);
  list->setMovement(QListView::Static);
  list->setUniformItemSizes(true);
  list->setCursor(Qt::PointingHandCursor);
  list->setStyleSheet(QStringLiteral("QListWidget { background: white; color: navy; }"
                                     "QListWidget::item:hover { text-decoration: underline; }"));
  left->addWidget(list, 1);
  auto* options = new QHBoxLayout;
  RadioGroup1 = new RadioGroup(QStringLiteral("Тип файлов"),
                               {QStringLiteral("никакие"), QStringLiteral("*.exe"), QStringLiteral("*.dll"),
                                QStringLiteral("*.cpl"), QStringLiteral("*.scr"), QStringLiteral("все")},
                               this);
  RadioGroup1->SetItemIndex(0);
  RadioGroup2 = new RadioGroup(QStringLiteral("Вид"), {QStringLiteral("Обычный"), QStringLiteral("Колонки")}, this);
  RadioGroup2->SetItemIndex(0);
  nums = new QCheckBox(QStringLiteral("Номера"), this);
  auto* side = new QVBoxLayout;
  side->addWidget(RadioGroup2);
  side->addWidget(nums);
  side->addStretch(1);
  Button2 = new QPushButton(QStringLiteral("Закрыть"), this);
  side->addWidget(Button2);
  options->addWidget(RadioGroup1);
  options->addLayout(side);
  left->addLayout(options);
  row->addLayout(left, 3);

  auto* right = new QVBoxLayout;
  DriveComboBox1 = new DriveComboBox(this);
  DirectoryOutline1 = new FolderTree(this);
  Label1 = new QLabel(QStringLiteral("Файлы с иконками:"), this);
  Label1->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
  files = new QTreeWidget(this);
  files->setHeaderLabels({QStringLiteral("Имя файла"), QStringLiteral("Число значков")});
  files->setColumnWidth(0, 150);
  files->setRootIsDecorated(false);
  files->setSelectionBehavior(QAbstractItemView::SelectRows);
  files->setEditTriggers(QAbstractItemView::NoEditTriggers);
  files->setToolTip(QStringLiteral("Список файлов и число значков в них"));
  right->addWidget(DriveComboBox1);
  right->addWidget(DirectoryOutline1, 1);
  right->addWidget(Label1);
  right->addWidget(files, 1);
  row->addLayout(right, 2);

  // Both ways out give Accepted; ChooseIcon ignores the dialog's result and asks ChosenIcon
  // instead.
  connect(Button2, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(list, &QListWidget::itemDoubleClicked, this, [this] { done(QDialog::Accepted); });
  connect(RadioGroup1, &RadioGroup::clicked, this, Safe([this] { Button1Click(); }));
  connect(RadioGroup2, &RadioGroup::clicked, this, [this] { RadioGroup2Click(); });
  connect(nums, &QCheckBox::clicked, this, Safe([this] { numsClick(); }));
  connect(DriveComboBox1, &DriveComboBox::driveChosen, this, [this](const QString& r) { DirectoryOutline1->SetDrive(r); });
  connect(DirectoryOutline1, &FolderTree::folderChosen, this, Safe([this] { DirectoryOutline1Change(); }));
  connect(files, &QTreeWidget::itemSelectionChanged, this, Safe([this] { filesSelectItem(); }));
}

TFormShell::~TFormShell() { scan_.Stop(); }

// Accepting, rejecting and the close box all pass through here, so the scan ends with the dialog.
// The new generation turns calls already queued into no-ops.
void TFormShell::done(int result) {
  scan_.Stop();
  ++generation_;
  QDialog::done(result);
}

// Clearing the list drops its selection too, so ChosenIcon gives -1 until an icon is picked again,
// even when only `nums` was toggled.
void TFormShell::FormShow() {
  list->clear();
  const std::string file = iconSourceFile_.toStdString();
  const int n = formats::ExtractIconCount(file);
  QList<QIcon> icons;
  // The row is the icon's index, which ChosenIcon relies on: the third icon sits in row 2, may be
  // labelled "3" and is returned as 2.
  for (int i = 0; i < n; ++i) {
    try {
      icons << IconOnWhite(formats::ExtractIcon(file, i));
    } catch (const std::exception&) {
      icons << QIcon();  // a damaged icon keeps its place, so the numbers stay right
    }
  }
  list->setUpdatesEnabled(false);
  for (int i = 0; i < n; ++i)
    list->addItem(new QListWidgetItem(icons.at(i), nums->isChecked() ? QString::number(i + 1) : QStringLiteral(" ")));
  list->setUpdatesEnabled(true);
  RadioGroup2Click();
  list->show();
}

void TFormShell::RadioGroup2Click() {
  list->setViewMode(QListView::IconMode);
  if (RadioGroup2->ItemIndex() == 1) {
    list->setViewMode(QListView::ListMode);
    list->setFlow(QListView::TopToBottom);
    // Without wrapping, list mode would show one long column.
    list->setWrapping(true);
  }
}

void TFormShell::Button1Click() {
  // Stop joins the old thread, so it can post nothing more; the new generation covers what it
  // posted before. Otherwise a late TakeFound could replace "Не выбран тип файла" with the normal
  // label.
  scan_.Stop();
  const int generation = ++generation_;
  Label1->setText(QStringLiteral("Подождите пожалуйста"));
  files->clear();
  // Painted at once, because MatchingFiles reads the folder on this thread before the event loop
  // runs again.
  Label1->repaint();
  const int type = RadioGroup1->ItemIndex();
  if (type <= 0) {
    Label1->setText(QStringLiteral("Не выбран тип файла"));
    return;
  }
  const QString folder = QDir::currentPath();
  const QStringList names = iconbrowser::MatchingFiles(folder, QString::fromLatin1(kPatterns[type]));
  QPointer<TFormShell> self(this);
  // This callback runs on the scan's thread and must not touch widgets, so it only posts to qApp.
  // The posted call may outlive the dialog, hence the QPointer test before the generation is read.
  scan_.Start(folder, names, [self, generation] {
    QMetaObject::invokeMethod(
        qApp,
        [self, generation] {
          if (self && self->generation_ == generation) self->TakeFound();
        },
        Qt::QueuedConnection);
  });
}

void TFormShell::TakeFound() {
  // Read before Take: the worker stores its last file before it sets the flag, so a true value
  // here means that Take returns all the rest. In the other order the label could announce the end
  // with rows still to come.
  const bool done = scan_.Done();
  const std::vector<iconbrowser::FoundFile> found = scan_.Take();
  QList<QTreeWidgetItem*> rows;
  for (const iconbrowser::FoundFile& f : found) rows << new QTreeWidgetItem({f.name, QString::number(f.icons)});
  files->addTopLevelItems(rows);
  if (done) Label1->setText(QStringLiteral("Файлы с иконками:"));
}

// Blocks the GUI thread. The scan reports its end before its last callback, which may not be
// posted yet, so the closing TakeFound collects what is left; a later queued call then finds
// nothing to add.
void TFormShell::WaitForScan() {
  while (!scan_.Done()) QThread::msleep(2);
  QApplication::sendPostedEvents();
  QApplication::processEvents();
  TakeFound();
}

void TFormShell::filesSelectItem() {
  const QList<QTreeWidgetItem*> selected = files->selectedItems();
  if (selected.isEmpty()) return;
  // The row holds a bare name without its folder, so it resolves only while the scanned folder is
  // the current one.
  iconSourceFile_ = selected.first()->text(0);
  FormShow();
  setWindowTitle(iconSourceFile_ + QStringLiteral(". Выберите значок для вставки"));
}

void TFormShell::DirectoryOutline1Change() { Button1Click(); }

void TFormShell::SetFolder(const QString& folder) {
  DriveComboBox1->SetDriveOf(folder);
  DirectoryOutline1->SetDrive(DriveComboBox1->Drive());
  if (DirectoryOutline1->SetDirectory(folder)) Button1Click();
}

int TFormShell::ChosenIcon() const {
  const QList<QListWidgetItem*> selected = list->selectedItems();
  return selected.isEmpty() ? -1 : list->row(selected.first());
}
