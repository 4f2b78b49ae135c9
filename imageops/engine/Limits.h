#pragma once
#include <cstdint>

namespace imageops {

// Whether an operation may make a picture of width x height: the same limits
// the readers keep (formats/FormatLimits.h), checked before anything is
// allocated, so that turning or skewing a large picture is refused instead
// of running out of memory halfway.
bool ResultSizeAllowed(int64_t width, int64_t height);
// Throws std::runtime_error("<what>: the result would be too large (W x H)").
void CheckResultSize(const char* what, int64_t width, int64_t height);

}  // namespace imageops
