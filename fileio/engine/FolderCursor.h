#pragma once
#include <QString>
#include <QStringList>

// The enumeration of the plain files of a folder (no hidden files, no
// folders), in name order without regard to case, as opening leaves it for
// stepping to the next picture and for the viewer.
namespace fileio {

class FolderCursor {
 public:
  // Starts over at the folder's first entry.
  void Restart(const QString& folder);
  bool Valid() const { return index_ >= 0 && index_ < entries_.size(); }
  // The current entry's name without its folder; empty past the end.
  QString Name() const { return Valid() ? entries_.at(index_) : QString(); }
  qint64 Size() const;
  // Moves to the next entry; false (and no entry) past the last.
  bool Advance();
  const QString& Folder() const { return folder_; }
  // Every entry, in the enumeration's order.
  const QStringList& Entries() const { return entries_; }
  // Stands on the entry of that name; false (and no entry) when there is none.
  bool MoveTo(const QString& name);

 private:
  QString folder_;
  QStringList entries_;
  qsizetype index_ = -1;
};

}  // namespace fileio
