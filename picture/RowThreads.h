#pragma once
// Splitting the rows of a picture over threads.
#include <functional>

// The processors this process may run on (not all the machine has); at least 1.
int UsableCores();

// Bands of rows for work of `work` units (about a pixel each): one thread
// for each 250 000, up to the processors at hand.
int BandsForWork(int64_t work);

// Runs body(y0, y1) over rows [0, height) cut into `bands` bands of about
// equal height, top to bottom: the first band on the calling thread, each
// other on a thread of its own (where no thread is to be had, on the calling
// thread after the others). Returns when every band is done; an exception of
// a band is rethrown then, the topmost band's first. One band, or fewer rows
// than bands, runs body on the calling thread alone.
void ForEachRowBand(int height, int bands, const std::function<void(int y0, int y1)>& body);

// Runs body(begin, end) over rows [0, rows) in chunks of a few rows, shared
// out to up to `threads` threads as each becomes free; the calling thread
// works too. progress(percent), 0 ... 99 and at last 100, is called only on
// the calling thread, never going down: after each chunk it finishes and,
// once its own share is done, as the other threads finish theirs. Returns
// when every chunk is done; the first exception of a chunk stops the chunks
// not yet begun and is rethrown then. An empty progress listens to nothing.
void ForEachRowChunk(int rows, int threads, const std::function<void(int begin, int end)>& body,
                     const std::function<void(int percent)>& progress = {});
