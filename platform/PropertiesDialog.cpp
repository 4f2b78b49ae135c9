/*
 * Reads the facts about one path, writes them as lines of text and shows them in a selectable
 * label above an OK button. The constructor gathers everything once, so the window is a snapshot
 * and does not follow later changes to the file. The joined text goes both to the label and to
 * text_, which keeps Text() equal to what is shown.
 */
#include "platform/PropertiesDialog.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/Dialogs.h"

namespace {

// bits and letters run in parallel: index 4 is the group's write bit and the letter w. Mode 0644
// gives rw-r--r--.
QString Permissions(const QFileInfo& info) {
  const QFile::Permissions p = info.permissions();
  QString s;
  const QFile::Permission bits[] = {QFile::ReadOwner, QFile::WriteOwner, QFile::ExeOwner, QFile::ReadGroup,
                                    QFile::WriteGroup, QFile::ExeGroup,  QFile::ReadOther, QFile::WriteOther,
                                    QFile::ExeOther};
  const char letters[] = "rwxrwxrwx";
  for (int i = 0; i < 9; ++i) s += p.testFlag(bits[i]) ? QChar::fromLatin1(letters[i]) : QLatin1Char('-');
  return s;
}

// A time the file system does not record, often the birth time, is invalid and leaves its line
// with the caption alone.
QString Stamp(const QDateTime& t) { return t.isValid() ? t.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : QString(); }

}  // namespace

PropertiesDialog::PropertiesDialog(const QString& path, QWidget* parent) : QDialog(parent) {
  const QFileInfo info(path);
  setWindowTitle(QStringLiteral("Свойства: ") + info.fileName());
  QStringList lines;
  // The root folder has an empty fileName(), so its whole path stands in for the name.
  lines << QStringLiteral("Имя: ") + (info.fileName().isEmpty() ? info.absoluteFilePath() : info.fileName());
  lines << QStringLiteral("Папка: ") + QDir::toNativeSeparators(info.absolutePath());
  if (!info.exists()) {
    lines << QStringLiteral("Файл не найден.");
  } else if (info.isDir()) {
    lines << QStringLiteral("Тип: папка");
    // Without NoDotAndDotDot an empty folder would count 2 entries.
    lines << QStringLiteral("Содержит: ") +
                 QString::number(QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size()) +
                 QStringLiteral(" объектов");
  } else {
    lines << QStringLiteral("Тип: файл ") + info.suffix().toUpper();
    lines << QStringLiteral("Размер: ") + QString::number(info.size()) + QStringLiteral(" байт");
  }
  if (info.exists()) {
    lines << QStringLiteral("Создан: ") + Stamp(info.birthTime());
    lines << QStringLiteral("Изменён: ") + Stamp(info.lastModified());
    lines << QStringLiteral("Открыт: ") + Stamp(info.lastRead());
    lines << QStringLiteral("Права: ") + Permissions(info) + QStringLiteral("  владелец ") + info.owner();
  }
  text_ = lines.join(QLatin1Char('\n'));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(text_, this);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(label);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("ОК"), QDialogButtonBox::AcceptRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

void ShowProperties(const QString& path, QWidget* parent) {
  PropertiesDialog dialog(path, parent);
  ShowModal(&dialog);
}
