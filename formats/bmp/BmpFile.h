#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/files/SafeFile.h"
#include "picture/Bitmap.h"

// BMP files and packed device-independent bitmaps.
//
// Reading understands 1-, 2-, 4-, 8-, 16-, 24- and 32-bit pixels, RLE4, RLE8
// and the OS/2 RLE24, bit-field masks, rows stored bottom-up or top-down,
// and the 12-byte core, 16..64-byte OS/2, 40-byte info, 52/56-byte, V4 and
// V5 headers. 1-, 2- and 4-bit files give a 4-bit bitmap and 8-bit files an
// 8-bit bitmap, both with the file's palette; every other file gives a
// 24-bit bitmap (an alpha channel is ignored). Pixels an RLE stream skips
// keep palette index 0 (black for RLE24).
//
// A damaged, truncated or unsupported file raises std::runtime_error with a
// message saying what is wrong. Sizes are checked against the data before
// anything is allocated.

// Reads a whole .bmp file (the message then names the path).
Bitmap ReadBmpFile(const std::string& path);
// Reads a BMP file held in memory (file header included).
Bitmap ReadBmp(const uint8_t* data, size_t size);

// Reads a packed DIB: the info header, the masks and colour table, then the
// pixel bits, with no file header (as the clipboard and metafile records
// carry it). `bitsOffset` is where the bits start, counted from `data`;
// without it they follow the colour table.
Bitmap ReadDib(const uint8_t* data, size_t size, std::optional<size_t> bitsOffset = std::nullopt);
// The same with the header part and the bits in separate buffers.
Bitmap ReadDib(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize);

// A DIB left in the bytes that hold it: its header part and its bits in
// separate buffers, or (bits null) a packed DIB whose bits follow its
// colour table.
struct DibParts {
  const uint8_t* info = nullptr;
  size_t infoSize = 0;
  const uint8_t* bits = nullptr;
  size_t bitsSize = 0;
};
struct DibSize {
  int width = 0, height = 0;
  bool bottomUp = true;  // the rows are stored from the bottom
};
// The size its header gives; std::runtime_error as ReadDib for a bad header.
DibSize DibSizeOf(const DibParts& dib);
// Refuses with std::runtime_error whatever ReadDib refuses, without holding
// the picture in memory.
void CheckDib(const DibParts& dib);
// The pixels (columns[i], rows[j]) of the picture (rows from the top) as
// pixel (i, j) of a Format_RGB32 image of columns x rows, so that a bitmap
// drawn smaller, or mostly outside what is drawn, is decoded at the size it
// is seen at; an RLE stream goes by in one row's memory. With `alpha`, a
// 32-bit DIB keeps its alpha (premultiplied image, colours held to it).
// Colour indices past the palette give black.
QImage ReadDibPixels(const DibParts& dib, const std::vector<int>& columns, const std::vector<int>& rows,
                     bool alpha = false);
// The pixels a nearest-pixel stretch of [from, from + length) onto `count`
// pixels takes: the one under each centre, kept inside [0, limit).
std::vector<int> SampleCentres(double from, double length, int count, int limit);

// Writes the bitmap in its own format: 4 bits with a 16-entry palette,
// 8 bits with a 256-entry palette (a shorter palette is padded with black),
// 24 bits with 3 bytes a pixel; rows bottom-up, 40-byte info header.
// The file is written whole or not at all (formats/files/SafeFile.h): a
// full disk or a size limit leaves the old picture as it was, and a file that
// cannot be written raises std::runtime_error naming the path and the
// system's reason.
// An undo snapshot or another file of the program's own is written with
// formats::Flush::kToSystem.
void WriteBmpFile(const Bitmap& bitmap, const std::string& path, formats::Flush flush = formats::Flush::kToDisk);
std::vector<uint8_t> EncodeBmp(const Bitmap& bitmap);
