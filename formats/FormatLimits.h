#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/files/InputFile.h"

// Limits shared by the picture readers, so that a damaged or hostile file
// cannot make a reader allocate without bound.
namespace formats {

// The largest picture a reader accepts, in pixels (width x height). The
// default allows 16384 x 16384; the fuzz targets lower it.
uint64_t MaxPixels();
void SetMaxPixels(uint64_t pixels);

// Throws std::runtime_error("<what>: the picture is too large (W x H)") when
// the size is not a sane picture size.
void CheckPictureSize(const char* what, uint64_t width, uint64_t height);

// The whole file as bytes, never more than the size it had when opened;
// std::runtime_error naming the file when it cannot be read, is not a
// regular file or is larger than `maxBytes`.
std::vector<uint8_t> ReadWholeFile(const std::string& path, uint64_t maxBytes = uint64_t(1) << 31);

}  // namespace formats
