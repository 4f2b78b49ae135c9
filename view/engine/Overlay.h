#pragma once
// What the view shows over the picture that the picture does not hold: the
// grid's dots and the live figure (the rubber band of a drag). Both invert
// the picture pixels under them, so the picture's own pixels, its undo
// steps, the clipboard and the files never see them.
#include <cstdint>
#include <vector>

#include "picture/Bitmap.h"
#include "picture/Rect.h"

namespace view {

// A part of the live figure: over the picture pixels of `area`, the colour
// bits of each word of `mask` (a 24-bit bitmap of the area's size) are
// flipped. A mask drawn from black in the inverting mode holds white where
// the figure inverts a pixel, as drawing it into the picture would.
struct InvertedArea {
  Rect area;
  Bitmap mask;
};

class Overlay {
 public:
  // One dot on every `step`-th column of every `step`-th row, from the
  // top-left pixel; 0 shows none.
  void SetGridStep(int step) { gridStep_ = step > 0 ? step : 0; }
  int GridStep() const { return gridStep_; }

  // The live figure: areas that do not overlap.
  void SetFigure(std::vector<InvertedArea> areas) { figure_ = std::move(areas); }
  void ClearFigure() { figure_.clear(); }
  const std::vector<InvertedArea>& Figure() const { return figure_; }

  bool Empty() const { return gridStep_ == 0 && figure_.empty(); }

  // Flips the colours of `count` screen pixels of picture row `row`:
  // pixel i shows picture column columns[i] (negative: none).
  void ApplyToRow(uint32_t* pixels, const int* columns, int count, int row) const;
  // Flips the pixels of a 24-bit copy of the picture part whose top-left
  // pixel is picture point `origin`.
  void ApplyTo(Bitmap& part, int originX, int originY) const;

 private:
  int gridStep_ = 0;
  std::vector<InvertedArea> figure_;
};

}  // namespace view
