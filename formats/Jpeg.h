#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "picture/Bitmap.h"

// JPEG through libjpeg. Decoding uses libjpeg's default settings and gives a
// 24-bit bitmap whatever the file's colour space (grayscale, YCbCr, RGB, CMYK,
// YCCK). Encoding uses libjpeg's defaults except the quality. Every libjpeg
// error becomes std::runtime_error carrying libjpeg's own message.
namespace formats {

constexpr int kJpegMinQuality = 40;
constexpr int kJpegMaxQuality = 100;
constexpr int kJpegDefaultQuality = 70;

Bitmap DecodeJpeg(const uint8_t* data, size_t size);
Bitmap ReadJpegFile(const std::string& path);

// Any bitmap (indexed ones are encoded through their 24-bit form); quality
// from kJpegMinQuality to kJpegMaxQuality, std::runtime_error otherwise.
std::vector<uint8_t> EncodeJpeg(const Bitmap& picture, int quality);
// Encodes first, then writes the file whole or not at all: a failure leaves
// an existing file as it was and names the path and the system's reason.
void WriteJpegFile(const Bitmap& picture, const std::string& path, int quality);

}  // namespace formats
