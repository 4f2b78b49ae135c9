#pragma once
// The columns of the file dialogs' list in the editor's language, whatever
// the system's: sizes in КБ and МБ, dates as 04.01.2027 18:57, "Папка".
// The toolkit's list takes its sizes and dates from the system's locale.
#include <QIdentityProxyModel>
#include <QString>

// 328 -> "328 Б", 5000 -> "4,9 КБ", 3500000 -> "3,3 МБ".
QString FileSizeText(qint64 bytes);

class FileListColumns : public QIdentityProxyModel {
  Q_OBJECT
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override;
};
