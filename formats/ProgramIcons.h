#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/Icon.h"

// Icon extraction as the shell offered it: from ICO, CUR and ANI files and
// from the icon resources of Windows programs and libraries (PE32, PE32+
// and the older NE format), through the group-icon directory to the images.
namespace formats {

// The number of icons the file gives: 1 for an ICO, CUR or ANI file, the
// number of icon groups for a program file, 0 for a program without icons
// or a file that is neither. A damaged icon or program file throws
// std::runtime_error with the reason.
int CountIcons(const uint8_t* data, size_t size);
int CountIcons(const std::string& path);

// ExtractIcon with index -1: like CountIcons, but a file that cannot be
// read or is damaged counts 0 icons (for scanning folders).
int ExtractIconCount(const std::string& path) noexcept;

// Icon `index` (from 0) with all its images; its size is 32 x 32 like the
// shell's large icons. std::runtime_error when the file is damaged or the
// index is not that of an icon.
Icon ExtractIcon(const uint8_t* data, size_t size, int index);
Icon ExtractIcon(const std::string& path, int index);

}  // namespace formats
