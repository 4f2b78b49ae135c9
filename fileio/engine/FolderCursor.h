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

 private:
  QString folder_;
  QStringList entries_;
  qsizetype index_ = -1;
};

}  // namespace fileio
