// Hostile files too large to keep in the repository, made when the test runs.
#include "HostileFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

extern "C" {
#include <jpeglib.h>
}

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void Set32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A 40-byte info header, a grey palette of 256 entries and RLE8 runs of
// `side` x `side` pixels: each row in runs of 255 pixels of one index.
Bytes Rle8Dib(int side, size_t* infoBytes) {
  Bytes b;
  Put32(b, 40);
  Put32(b, uint32_t(side));
  Put32(b, uint32_t(side));
  Put16(b, 1);
  Put16(b, 8);
  Put32(b, 1);  // RLE8
  Put32(b, 0);  // size of the bits: left to the stream
  Put32(b, 3780);
  Put32(b, 3780);
  Put32(b, 256);
  Put32(b, 0);
  for (int i = 0; i < 256; ++i) Put32(b, uint32_t(i * 0x010101));
  *infoBytes = b.size();
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; x += 255) {
      b.push_back(uint8_t(std::min(255, side - x)));
      b.push_back(uint8_t((x / 255 + y) & 0xFF));
    }
    b.push_back(0);
    b.push_back(0);  // end of line
  }
  b.push_back(0);
  b.push_back(1);  // end of bitmap
  while (b.size() % 4) b.push_back(0);
  return b;
}

// An EMF header of a frame of `side` x `side` pixels at 96 an inch; its
// size and record count are set by EmfEnd.
Bytes EmfStart(int side, int handles) {
  Bytes b;
  const int32_t um = side * 2540 / 96;
  for (uint32_t v : {1u, 108u, 0u, 0u, uint32_t(side - 1), uint32_t(side - 1), 0u, 0u, uint32_t(um), uint32_t(um),
                     0x464D4520u, 0x10000u, 0u, 0u})
    Put32(b, v);
  Put16(b, uint16_t(handles));
  Put16(b, 0);
  for (uint32_t v : {0u, 0u, 0u, 1920u, 1080u, 508u, 286u, 0u, 0u, 0u, 508000u, 285750u}) Put32(b, v);
  return b;
}

void EmfEnd(Bytes& b, uint32_t records) {
  for (uint32_t v : {14u, 20u, 0u, 16u, 20u}) Put32(b, v);
  Set32(b, 48, uint32_t(b.size()));
  Set32(b, 52, records + 2);
}

// A placeable WMF of `side` x `side` pixels at 96 an inch around `records`.
Bytes Wmf(int side, int objects, const Bytes& records, uint32_t largest) {
  Bytes b;
  Put32(b, 0x9AC6CDD7u);
  Put16(b, 0);
  for (int v : {0, 0, side, side}) Put16(b, uint16_t(v));
  Put16(b, 96);
  Put32(b, 0);
  uint16_t sum = 0;
  for (size_t i = 0; i < b.size(); i += 2) sum ^= uint16_t(b[i] | (b[i + 1] << 8));
  Put16(b, sum);
  Put16(b, 1);
  Put16(b, 9);
  Put16(b, 0x0300);
  Put32(b, uint32_t((18 + records.size() + 6) / 2));
  Put16(b, uint16_t(objects));
  Put32(b, largest);
  Put16(b, 0);
  b.insert(b.end(), records.begin(), records.end());
  Put32(b, 3);
  Put16(b, 0);  // end record
  return b;
}

void WmfRecord(Bytes& out, uint16_t function, const Bytes& params, uint32_t* largest) {
  const uint32_t words = uint32_t(3 + (params.size() + 1) / 2);
  Put32(out, words);
  Put16(out, function);
  out.insert(out.end(), params.begin(), params.end());
  if (params.size() % 2) out.push_back(0);
  *largest = std::max(*largest, words);
}

void Write(const std::string& path, const Bytes& b) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  if (!f) throw std::runtime_error("cannot write " + path);
}

// EMF: a 16384 x 16384 RLE8 bitmap stretched into the whole 100 x 100 frame.
Bytes EmfBigBitmap() {
  Bytes b = EmfStart(100, 1);
  size_t info = 0;
  const Bytes dib = Rle8Dib(16384, &info);
  const size_t at = b.size();
  for (uint32_t v : {81u, 0u, 0u, 0u, 99u, 99u}) Put32(b, v);
  for (uint32_t v : {0u, 0u, 0u, 0u, 16384u, 16384u, 80u, uint32_t(info), uint32_t(80 + info),
                     uint32_t(dib.size() - info), 0u, 0x00CC0020u, 100u, 100u})
    Put32(b, v);
  b.insert(b.end(), dib.begin(), dib.end());
  Set32(b, at + 4, uint32_t(b.size() - at));
  EmfEnd(b, 1);
  return b;
}

// WMF: the same bitmap in a StretchDIB record.
Bytes WmfBigBitmap() {
  size_t info = 0;
  const Bytes dib = Rle8Dib(16384, &info);
  Bytes params;
  Put32(params, 0x00CC0020u);
  for (int v : {0, 16384, 16384, 0, 0, 100, 100, 0, 0}) Put16(params, uint16_t(v));
  params.insert(params.end(), dib.begin(), dib.end());
  Bytes records;
  uint32_t largest = 0;
  WmfRecord(records, 0x0F43, params, &largest);
  return Wmf(100, 0, records, largest);
}

// Eight DIB pattern brushes of 8192 x 8192 that nothing selects, then a rectangle.
Bytes EmfUnusedPatterns() {
  Bytes b = EmfStart(100, 9);
  size_t info = 0;
  const Bytes dib = Rle8Dib(8192, &info);
  for (uint32_t handle = 1; handle <= 8; ++handle) {
    const size_t at = b.size();
    for (uint32_t v : {94u, 0u, handle, 0u, 32u, uint32_t(info), uint32_t(32 + info), uint32_t(dib.size() - info)})
      Put32(b, v);
    b.insert(b.end(), dib.begin(), dib.end());
    Set32(b, at + 4, uint32_t(b.size() - at));
  }
  for (uint32_t v : {43u, 24u, 10u, 10u, 90u, 90u}) Put32(b, v);
  EmfEnd(b, 9);
  return b;
}

Bytes WmfUnusedPatterns() {
  size_t info = 0;
  const Bytes dib = Rle8Dib(8192, &info);
  Bytes records;
  uint32_t largest = 0;
  for (int i = 0; i < 8; ++i) {
    Bytes params;
    Put16(params, 5);  // BS_DIBPATTERN
    Put16(params, 0);
    params.insert(params.end(), dib.begin(), dib.end());
    WmfRecord(records, 0x0142, params, &largest);
  }
  Bytes rect;
  for (int v : {90, 90, 10, 10}) Put16(rect, uint16_t(v));
  WmfRecord(records, 0x041B, rect, &largest);
  return Wmf(100, 8, records, largest);
}

// A pattern brush of an old device-dependent bitmap of 32767 x 2000
// one-bit pixels (8 MB of rows in the file, 256 MB as a picture).
Bytes WmfOldBitmapPattern() {
  Bytes params;
  Put16(params, 3);  // BS_PATTERN: a Bitmap16 follows
  Put16(params, 0);
  for (uint32_t v : {0u, 32767u, 2000u, 4096u}) Put16(params, v);
  params.push_back(1);  // planes
  params.push_back(1);  // bits a pixel
  params.resize(params.size() + size_t(4096) * 2000, 0x5A);
  Bytes records;
  uint32_t largest = 0;
  WmfRecord(records, 0x0142, params, &largest);
  return Wmf(100, 1, records, largest);
}

// One POLYGON16 of a million points zigzagging across the frame, every
// edge crossing hundreds of others.
Bytes EmfCrossingPolygon() {
  Bytes b = EmfStart(100, 1);
  constexpr uint32_t kPoints = 1000000;
  const size_t at = b.size();
  for (uint32_t v : {86u, 0u, 0u, 0u, 99u, 99u, kPoints}) Put32(b, v);
  for (uint32_t i = 0; i < kPoints; ++i) {
    Put16(b, i % 2 ? 99 : 0);
    Put16(b, uint16_t((i * 37) % 100));
  }
  Set32(b, at + 4, uint32_t(b.size() - at));
  EmfEnd(b, 1);
  return b;
}

// A true 8192 x 8192 JPEG, encoded row by row.
void WriteBigJpeg(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = cinfo.image_height = 8192;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 50, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(8192 * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = int(cinfo.next_scanline);
    for (int x = 0; x < 8192; ++x) {
      row[size_t(x) * 3] = uint8_t(x >> 5);
      row[size_t(x) * 3 + 1] = uint8_t(y >> 5);
      row[size_t(x) * 3 + 2] = 128;
    }
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(f);
}

}  // namespace

std::string MakeLargeHostileFile(const std::string& name, const std::string& folder) {
  const std::string path = folder + "/" + name;
  if (access(path.c_str(), F_OK) == 0) return path;
  if (name == "emf-rle8-16384-in-100.emf") Write(path, EmfBigBitmap());
  else if (name == "wmf-rle8-16384-in-100.wmf") Write(path, WmfBigBitmap());
  else if (name == "emf-8-unused-patterns-8192.emf") Write(path, EmfUnusedPatterns());
  else if (name == "wmf-8-unused-patterns-8192.wmf") Write(path, WmfUnusedPatterns());
  else if (name == "emf-polygon-million-crossings.emf") Write(path, EmfCrossingPolygon());
  else if (name == "wmf-old-bitmap-pattern-32767.wmf")
    Write(path, WmfOldBitmapPattern());
  else if (name == "jpeg-valid-8192.jpg") WriteBigJpeg(path);
  else if (name == "zero.emf") {
    if (symlink("/dev/zero", path.c_str()) != 0) throw std::runtime_error("cannot link " + path);
  } else if (name == "pipe.bmp") {
    if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("cannot make the pipe " + path);
  } else {
    throw std::logic_error("no such made file: " + name);
  }
  return path;
}
