#pragma once
// The step numbers of the undo history and the lines of its list, without a
// window. Snapshot n is the picture as it was just before the n-th recorded
// command; command n turns snapshot n into snapshot n + 1 (or into the picture
// on screen, for the last command before any undo).
//
// Every listed line knows the step of its command, so that a click on it
// shows the picture after that command whatever unlisted steps stand before
// it. The picture is either the result of the last command, not saved yet,
// or exactly one snapshot (after undo, redo or a jump); a command recorded
// over a snapshot takes that snapshot's number, so that the numbers count
// the commands of the branch without gaps.
#include <vector>

class HistorySteps {
 public:
  int CurrentStep() const { return current_; }
  int TopStep() const { return top_; }
  // True while the picture on screen is snapshot CurrentStep() itself.
  bool ShowsSnapshot() const { return showsSnapshot_; }

  // A command is about to change the picture: returns the number of the
  // snapshot that takes the present picture. The lines of the redo branch
  // go; LineSteps() then ends with the new command's step when `listed`.
  int Record(bool listed);
  // Before undo or a jump away from a picture no snapshot holds: the
  // present picture becomes the top snapshot, whose number is returned
  // (redo comes back to it). 0 when it is a snapshot already or no command
  // was recorded yet.
  int KeepPresent();
  // The snapshot to show, 0 when there is none to go to. Call KeepPresent()
  // first.
  int Undo();
  int Redo();
  // The line of `step` was clicked (0: the empty first line, the picture
  // before any command): the snapshot that holds the picture after that
  // command, 0 when the picture on screen is already that one. Call
  // KeepPresent() first unless it returns 0 without.
  int JumpAfter(int step);
  // True when a jump to the line of `step` has to keep the present picture
  // first.
  bool JumpLeavesPresent(int step) const;

  // Undo and redo presses available: the counter "<-- back  История  forward -->".
  int Back() const { return showsSnapshot_ ? current_ - 1 : current_; }
  int Forward() const { return showsSnapshot_ ? top_ - current_ : 0; }
  bool CanUndo() const { return Back() > 0; }
  bool CanRedo() const { return Forward() > 0; }

  // The step of each listed line, in list order (the empty line not counted).
  const std::vector<int>& LineSteps() const { return lines_; }
  // The list line (0: the empty one) of the last listed command that the
  // picture on screen contains.
  int SelectedLine() const;

 private:
  int current_ = 0;
  int top_ = 0;
  bool showsSnapshot_ = false;
  std::vector<int> lines_;
};
