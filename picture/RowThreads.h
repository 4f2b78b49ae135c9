#pragma once
// Splitting the rows of a picture over threads.
#include <functional>

// The processors this process may run on (not all the machine has); at least 1.
int UsableCores();

// Runs body(y0, y1) over rows [0, height) cut into `bands` bands of about
// equal height, top to bottom: the first band on the calling thread, each
// other on a thread of its own (where no thread is to be had, on the calling
// thread after the others). Returns when every band is done; an exception of
// a band is rethrown then, the topmost band's first. One band, or fewer rows
// than bands, runs body on the calling thread alone.
void ForEachRowBand(int height, int bands, const std::function<void(int y0, int y1)>& body);
