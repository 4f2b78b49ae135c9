#pragma once
#include <vector>

#include "picture/Bitmap.h"
#include "picture/Colour.h"

// The refined GIF palette: k-means passes over the picture's colours,
// started from a palette (the octree's), for at most `maxColours` entries.
// The colours of every row are gathered first (on a few threads) into a
// histogram of 6 bits per channel (count and channel sums per cell), whose
// cells' means are the points the passes move the entries towards (each
// step overshooting the mean, which settles in far fewer passes); an entry
// that no point chooses is moved to the point that is worst served, so the palette ends with as many entries as
// the picture has distinct cells, up to `maxColours`. Integer sums only: the
// result is the same on any machine and any number of threads.
std::vector<Colour> RefinePalette(const Bitmap& source, const std::vector<Colour>& start, int maxColours,
                                  int passes = 40);
