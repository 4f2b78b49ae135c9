#include "history/engine/HistorySteps.h"

#include <algorithm>

int HistorySteps::Record(bool listed) {
  if (showsSnapshot_) {
    // The picture is snapshot current_: the new command starts from it, and
    // the commands from there on (the redo branch) go.
    top_ = current_;
    lines_.erase(std::lower_bound(lines_.begin(), lines_.end(), current_), lines_.end());
  } else {
    current_ += 1;
    top_ = current_;
  }
  showsSnapshot_ = false;
  if (listed) lines_.push_back(current_);
  return current_;
}

int HistorySteps::KeepPresent() {
  // Before the first command there is nothing to come back from.
  if (showsSnapshot_ || current_ == 0) return 0;
  current_ += 1;
  top_ = current_;
  showsSnapshot_ = true;
  return current_;
}

int HistorySteps::Undo() {
  if (!showsSnapshot_ || current_ <= 1) return 0;
  return --current_;
}

int HistorySteps::Redo() {
  if (!showsSnapshot_ || current_ >= top_) return 0;
  return ++current_;
}

bool HistorySteps::JumpLeavesPresent(int step) const { return !showsSnapshot_ && current_ > 0 && step != current_; }

int HistorySteps::JumpAfter(int step) {
  // Live, the last command's line is the picture on screen already.
  if (!showsSnapshot_ || step < 0 || step + 1 > top_ || step + 1 == current_) return 0;
  current_ = step + 1;
  return current_;
}

int HistorySteps::SelectedLine() const {
  const auto after = std::upper_bound(lines_.begin(), lines_.end(), Back());
  return int(after - lines_.begin());
}
