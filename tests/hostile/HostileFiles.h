#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Makes the named hostile file of a few megabytes in `folder` (once) and
// gives its path: bitmaps and polygons in metafiles, a real 16384 x 16384
// JPEG, a link to /dev/zero and a pipe.
std::string MakeLargeHostileFile(const std::string& name, const std::string& folder);
