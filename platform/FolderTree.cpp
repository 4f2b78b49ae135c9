/*
 * Keeps a folder tree, the process's current folder and a drive list in step. SetDirectory enters
 * a folder and turns following on; from then on the model's background loading, and showing or
 * resizing the tree, bring that folder back into view through FollowDirectory and ShowDirectory. A
 * press, wheel turn, key or scroll bar action turns following off, so the view no longer moves
 * under the user. Picks by the user go out through folderChosen, and drive choices through
 * driveChosen.
 */
#include "platform/FolderTree.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QStorageInfo>
#include <QTimer>

FolderTree::FolderTree(QWidget* parent) : QTreeView(parent), model_(new QFileSystemModel(this)) {
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  model_->setRootPath(QStringLiteral("/"));
  setModel(model_);
  for (int c = 1; c < model_->columnCount(); ++c) hideColumn(c);
  header()->hide();
  setRootIndex(model_->index(QStringLiteral("/")));
  // Only what the user picks: the model fills itself in the background and
  // moves the current row as it does, which must not change the folder.
  const auto picked = [this](const QModelIndex& index) {
    if (setting_ || !index.isValid()) return;
    const QString folder = model_->filePath(index);
    // A folder that cannot be entered leaves directory_ as it was and emits nothing.
    if (QDir::setCurrent(folder)) {
      directory_ = QDir::currentPath();
      emit folderChosen(directory_);
    }
  };
  connect(this, &QTreeView::clicked, this, picked);
  connect(this, &QTreeView::activated, this, picked);
  // The model reads folders in the background and sorts what it read: the
  // rows above the folder set move while that goes on.
  connect(model_, &QFileSystemModel::directoryLoaded, this, &FolderTree::FollowDirectory);
  connect(model_, &QAbstractItemModel::rowsInserted, this, &FolderTree::FollowDirectory);
  connect(model_, &QAbstractItemModel::layoutChanged, this, &FolderTree::FollowDirectory);
  // Qt emits actionTriggered for actions on the bar but not for setValue(), so the tree's own
  // scrollTo() does not end the following.
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, &FolderTree::StopFollowing);
  connect(verticalScrollBar(), &QAbstractSlider::sliderPressed, this, &FolderTree::StopFollowing);
}

bool FolderTree::SetDirectory(const QString& folder) {
  const QFileInfo info(folder);
  if (!info.isDir() || !QDir::setCurrent(info.absoluteFilePath())) return false;
  directory_ = QDir::currentPath();
  // Must be set before ShowDirectory(), which returns at once without it. If the model has no
  // index for the folder yet, its later signals repeat the attempt.
  following_ = true;
  ShowDirectory();
  return true;
}

// A burst of model signals ends in one scroll: the first queues a zero timer and the rest return
// while showQueued_ is set. The timer also lets the model finish its change before the view is
// moved.
void FolderTree::FollowDirectory() {
  if (!following_ || showQueued_) return;
  showQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared first, so that changes raised while the folder is being shown can queue another
    // pass.
    showQueued_ = false;
    ShowDirectory();
  });
}

void FolderTree::ShowDirectory() {
  // Asked again because the user may have acted between the queuing and the timer.
  if (!following_) return;
  const QModelIndex index = model_->index(directory_);
  if (!index.isValid()) return;
  setting_ = true;
  setCurrentIndex(index);
  setting_ = false;
  scrollTo(index, QAbstractItemView::PositionAtCenter);  // opens the folders above it
}

void FolderTree::showEvent(QShowEvent* event) {
  QTreeView::showEvent(event);
  FollowDirectory();
}

void FolderTree::resizeEvent(QResizeEvent* event) {
  QTreeView::resizeEvent(event);
  FollowDirectory();
}

void FolderTree::mousePressEvent(QMouseEvent* event) {
  StopFollowing();
  QTreeView::mousePressEvent(event);
}

void FolderTree::wheelEvent(QWheelEvent* event) {
  StopFollowing();
  QTreeView::wheelEvent(event);
}

void FolderTree::keyPressEvent(QKeyEvent* event) {
  StopFollowing();
  QTreeView::keyPressEvent(event);
}

void FolderTree::SetDrive(const QString& root) {
  if (!root.isEmpty()) setRootIndex(model_->index(root));
}

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent) {
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
    if (!v.isValid() || !v.isReady()) continue;
    const QString root = v.rootPath();
    // The kernel's own file systems hold no pictures.
    const bool system = root.startsWith(QLatin1String("/proc")) || root.startsWith(QLatin1String("/sys")) ||
                        root.startsWith(QLatin1String("/dev")) || root.startsWith(QLatin1String("/run"));
    // Volumes under /run/media stay in the list although /run is otherwise left out.
    if (system && !root.startsWith(QLatin1String("/run/media"))) continue;
    // The root path is the key, so a root mounted twice is listed once.
    if (findData(root) < 0) addItem(root, root);
  }
  if (findData(QStringLiteral("/")) < 0) insertItem(0, QStringLiteral("/"), QStringLiteral("/"));
  // Qt emits activated for a user's choice only, so setCurrentIndex() in SetDriveOf() reports
  // nothing.
  connect(this, &QComboBox::activated, this, [this] { emit driveChosen(Drive()); });
}

QString DriveComboBox::DriveOf(const QString& folder) {
  const QStorageInfo info(folder);
  return info.isValid() ? info.rootPath() : QStringLiteral("/");
}

// A root the constructor left out is appended here, so the box can still show where the folder
// lies.
void DriveComboBox::SetDriveOf(const QString& folder) {
  const QString root = DriveOf(folder);
  int i = findData(root);
  if (i < 0) {
    addItem(root, root);
    i = count() - 1;
  }
  setCurrentIndex(i);
}
