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

// Decoding for a picture that is shown reduced to fit a box of boxWidth x
// boxHeight (0 x 0: full size): libjpeg's scaled decoding at 1/2, 1/4 or 1/8
// where the reduced picture still has at least the fitted size, which is
// several times faster than a full decode of a large photograph.
struct JpegToFit {
  Bitmap picture;             // at the full size divided by `denominator`, rounded up
  int width = 0, height = 0;  // the full size the file declares
  int denominator = 1;        // 1, 2, 4 or 8
};
JpegToFit DecodeJpegToFit(const uint8_t* data, size_t size, int boxWidth, int boxHeight);
// The denominator used: the largest of 8, 4, 2 not above the reduction
// max(width / boxWidth, height / boxHeight), else 1.
int JpegScaleDenominator(int width, int height, int boxWidth, int boxHeight);

// Any bitmap (indexed ones are encoded through their 24-bit form); quality
// from kJpegMinQuality to kJpegMaxQuality, std::runtime_error otherwise.
std::vector<uint8_t> EncodeJpeg(const Bitmap& picture, int quality);
// Encodes first, then writes the file whole or not at all: a failure leaves
// an existing file as it was and names the path and the system's reason.
void WriteJpegFile(const Bitmap& picture, const std::string& path, int quality);

}  // namespace formats
