/*
 * Runs a toolkit file dialog for pictures behind a handle and keeps the chosen paths in the
 * instance until it is released. OSDialogRun fills that list, and the calls for names, counts and
 * bitmaps only read from it, so they find nothing before a confirmed run. An open dialog decodes a
 * file when its bitmap is asked for, while a save dialog writes within the run. The folder per
 * section and the test hook are shared by all instances, without locking.
 */
#include "fileio/osdialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "fileio/engine/QtPictureFiles.h"
#include "platform/Dialogs.h"

struct OSDialogInstance {
  bool openDialog = true;
  QString section, folder, filter;
  bool multiselect = false;
  QWidget* owner = nullptr;
  // Empty before a run and after a cancelled one; without multiselect it holds at most one path.
  QStringList chosen;
  int current = 0;  // the current file of a multi-selection
};

namespace {

// An empty function means that the real dialog is shown.
PictureDialogHook& Hook() {
  static PictureDialogHook hook;
  return hook;
}

// The folder each section's dialog was last confirmed in, for this run.
QMap<QString, QString>& SectionFolders() {
  static QMap<QString, QString> folders;
  return folders;
}

// A caller's filter replaces the built-in list. Otherwise suffixes png and jpg would give "Все
// рисунки (*.png *.jpg)", then "PNG (*.png)" and "JPG (*.jpg)".
QStringList NameFilters(const OSDialogInstance& d) {
  if (!d.filter.isEmpty()) return QtFilter(d.filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
  const QStringList suffixes = d.openDialog ? fileio::ReadableSuffixes() : fileio::WritableSuffixes();
  QStringList all;
  for (const QString& s : suffixes) all << QStringLiteral("*.") + s;
  QStringList filters{QStringLiteral("Все рисунки (%1)").arg(all.join(QLatin1Char(' ')))};
  for (const QString& s : suffixes) filters << QStringLiteral("%1 (*.%2)").arg(s.toUpper(), s);
  return filters;
}

// The chosen file's picture at the side of the list, scaled to fit.
class PicturePreview : public QLabel {
 public:
  explicit PicturePreview(QWidget* parent) : QLabel(parent) {
    setFixedSize(220, 220);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
  }
  void Show(const QString& path) {
    QImageReader reader(path);
    const QSize size = reader.size();
    // A folder, or a file whose size the reader cannot tell, empties the preview without an
    // attempt to decode it.
    if (!QFileInfo(path).isFile() || !size.isValid()) {
      clear();
      setText(QString());
      return;
    }
    // The picture is fitted into 212 by 196 pixels. A 4000 by 10 picture would come out 212 by 0,
    // so expandedTo raises the lost side to 1.
    reader.setScaledSize(size.scaled(width() - 8, height() - 24, Qt::KeepAspectRatio).expandedTo({1, 1}));
    const QImage image = reader.read();
    if (image.isNull()) {
      setText(QStringLiteral("Нет просмотра"));
      return;
    }
    setPixmap(QPixmap::fromImage(image));
    setToolTip(QStringLiteral("%1 X %2").arg(size.width()).arg(size.height()));
  }
};

QStringList RunDialog(const OSDialogInstance& d) {
  const QStringList filters = NameFilters(d);
  // The hook answers before any widget is made; an empty list from it counts as cancelled, as
  // below.
  if (Hook()) return Hook()({d.openDialog, d.folder, filters});
  QFileDialog dialog(d.owner, d.openDialog ? QStringLiteral("Открыть рисунок") : QStringLiteral("Сохранить рисунок"));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);  // the preview needs the toolkit's own dialog
  dialog.setAcceptMode(d.openDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(!d.openDialog ? QFileDialog::AnyFile
                                   : d.multiselect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  dialog.setNameFilters(filters);
  dialog.setDirectory(d.folder);
  dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Папка:"));
  dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Имя файла:"));
  dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Тип файлов:"));
  dialog.setLabelText(QFileDialog::Accept, d.openDialog ? QStringLiteral("Открыть") : QStringLiteral("Сохранить"));
  dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Отмена"));
  if (!d.openDialog) dialog.setDefaultSuffix(QStringLiteral("png"));
  if (d.openDialog) {
    auto* preview = new PicturePreview(&dialog);
    if (auto* grid = dialog.layout()) {
      auto* box = qobject_cast<QGridLayout*>(grid);
      // Column numbers start at 0, so columnCount() is the first free column; the preview spans
      // all rows there.
      if (box) box->addWidget(preview, 0, box->columnCount(), box->rowCount(), 1);
    }
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, [preview](const QString& p) { preview->Show(p); });
    // A name typed into the name box shows too.
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      QObject::connect(name, &QLineEdit::textChanged, preview, [&dialog, preview](const QString& text) {
        const QString path = dialog.directory().filePath(text);
        if (QFileInfo(path).isFile()) preview->Show(path);
      });
  }
  // The kinds by name alone: the list of every suffix would not fit the box.
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  PrepareFileDialog(dialog, QStringLiteral("pictures"));
  const bool confirmed = dialog.exec() == QDialog::Accepted;
  // Called after a cancelled dialog too, before the result is looked at.
  RememberFileDialog(dialog, QStringLiteral("pictures"));
  if (!confirmed) return {};
  return dialog.selectedFiles();
}

// Writes nothing without a buffer or a positive size. One byte is kept for the final zero: "Да" is
// 4 bytes, so with a size of 4 the cut at 3 would split the second letter, and the loop moves it
// back to 2, leaving "Д".
void CopyText(const QString& text, char* buffer, const int* size) {
  if (!buffer || !size || *size <= 0) return;
  const QByteArray utf8 = text.toUtf8();
  size_t n = std::min(size_t(utf8.size()), size_t(*size - 1));
  // Never half a character.
  while (n > 0 && n < size_t(utf8.size()) && (uint8_t(utf8[qsizetype(n)]) & 0xC0) == 0x80) --n;
  std::memcpy(buffer, utf8.constData(), n);
  buffer[n] = 0;
}

}  // namespace

void SetPictureDialogHook(PictureDialogHook hook) { Hook() = std::move(hook); }

OSDialogHandle OSDialogCreate(bool openDialog, const QString& sectionName, const QString& initialDir, int, int,
                              int flags, const QString& filter, QWidget* owner) {
  auto* d = new OSDialogInstance;
  d->openDialog = openDialog;
  d->section = sectionName;
  d->folder = !initialDir.isEmpty() ? initialDir : SectionFolders().value(sectionName, QDir::currentPath());
  // Only this bit of the flags is looked at; the two unnamed numbers are ignored.
  d->multiselect = (flags & kOSDialogMultiselect) != 0;
  d->filter = filter;
  d->owner = owner;
  return d;
}

uint8_t OSDialogRun(OSDialogHandle d, const Bitmap* picture) {
  if (!d) return 1;
  d->chosen = RunDialog(*d);
  d->current = 0;
  if (d->chosen.isEmpty()) return 1;
  if (!d->multiselect) d->chosen = d->chosen.mid(0, 1);
  // Remembered before the picture is written, so the folder is kept even if the writing throws.
  SectionFolders()[d->section] = QFileInfo(d->chosen.first()).absolutePath();
  if (!d->openDialog && picture) fileio::WriteQtPicture(*picture, d->chosen.first());
  return 0;
}

void OSDialogFileName(OSDialogHandle d, char* buffer, const int* size) {
  CopyText(d && !d->chosen.isEmpty() ? d->chosen.first() : QString(), buffer, size);
}

void OSDialogCount(OSDialogHandle d, int* count) {
  if (count) *count = d ? int(d->chosen.size()) : 0;
}

// The count handed back is the file's position from 1, which OSDialogFileBitmap takes. With three
// files it gives 1, 2 and 3; the fourth call returns 1 and leaves count and buffer untouched.
uint8_t OSDialogNextFile(OSDialogHandle d, int* count, char* buffer, const int* size) {
  if (!d || d->current >= d->chosen.size()) return 1;
  CopyText(d->chosen.at(d->current).left(1), buffer, size);
  ++d->current;
  if (count) *count = d->current;
  return 0;
}

void OSDialogBitmap(OSDialogHandle d, std::unique_ptr<Bitmap>* bitmap) {
  if (!bitmap) return;
  // Emptied first, so the caller never keeps an earlier picture when nothing was chosen or the
  // reading throws.
  bitmap->reset();
  if (!d || d->chosen.isEmpty()) return;
  *bitmap = std::make_unique<Bitmap>(fileio::ReadQtPicture(d->chosen.first()));
}

void OSDialogFileBitmap(OSDialogHandle d, int* count, std::unique_ptr<Bitmap>* bitmap) {
  if (!bitmap) return;
  bitmap->reset();
  if (!d || d->chosen.isEmpty()) return;
  // Turns the position from 1 into an index and holds it in range: of three files, 5 gives the
  // last and 0 the first. The empty list must be turned away before this, since the upper bound
  // would be -1.
  const int i = std::clamp((count ? *count : 1) - 1, 0, int(d->chosen.size()) - 1);
  *bitmap = std::make_unique<Bitmap>(fileio::ReadQtPicture(d->chosen.at(i)));
}

// A null handle does no harm here; the owner widget is not deleted with the instance.
void OSDialogRelease(OSDialogHandle d) { delete d; }
