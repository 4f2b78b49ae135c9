#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gif/ColourReduction.h"
#include "picture/Bitmap.h"

class Canvas;

enum TGifCompression : int { gcLZW, gcRLE };

// Encoder defaults, copied into every GIF picture when it is created; later
// changes leave existing pictures alone.
extern TColourReduction GifDefaultColourReduction;  // rmWebSafe until the program sets rmQuantize
extern int GifDefaultReductionBits;                 // 3 … 8: 2^bits colours
extern TDitherMode GifDefaultDitherMode;
extern TGifCompression GifDefaultCompression;
// The refined palette (k-means passes after the octree) in place of the
// plain octree palette; off unless the user asks for it.
extern bool GifDefaultRefinePalette;

// The encoder's settings as one value.
struct TGifOptions {
  TColourReduction colourReduction = rmQuantize;
  int reductionBits = 8;
  TDitherMode ditherMode = dmFloydSteinberg;
  TGifCompression compression = gcLZW;
  bool refinePalette = false;
};
// The defaults above as they stand now.
TGifOptions GifDefaultOptions();

struct TGifColourMap {
  std::vector<std::array<uint8_t, 3>> entries;  // red, green, blue
  bool sorted = false;

  int Count() const { return int(entries.size()); }
  // The smallest n >= 1 with 2^n >= Count().
  int BitsPerPixel() const;
};

struct TGifHeader {
  int width = 0;  // logical screen
  int height = 0;
  uint8_t packed = 0;
  uint8_t backgroundIndex = 0;
  uint8_t aspectRatio = 0;
  TGifColourMap globalColourMap;  // stays empty: every frame has its own
};

struct TGifImageDescriptor {
  uint8_t separator = 0x2C;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  uint8_t packed = 0;
};

// One sub-image: its descriptor, its local colour map, one colour index per
// pixel (row by row from the top) and the bitmap those indices came from.
struct TGifFrame {
  TGifImageDescriptor descriptor;
  TGifColourMap colourMap;
  std::vector<uint8_t> data;
  Bitmap bitmap;
  std::vector<std::vector<uint8_t>> extensions;  // whole extension blocks, written before the image

  bool IsEmpty() const { return descriptor.width == 0 || descriptor.height == 0; }
  // Bits per index in the stream: enough for the colour map and every index.
  int BitsPerPixel() const;
};

class TGifPicture {
 public:
  TGifPicture();  // takes the defaults
  explicit TGifPicture(const TGifOptions& options);

  TColourReduction colourReduction;
  int reductionBits;
  TDitherMode ditherMode;
  TGifCompression compression;
  bool refinePalette;

  // Clears the picture and adds one sub-image made from the bitmap: a 4- or
  // 8-bit bitmap keeps its palette and indices; any other goes through
  // ReduceColors with this picture's settings. An empty bitmap gives an
  // empty sub-image. Throws std::runtime_error("Failed to allocate memory
  // for GIF DIB") when the reduced bitmap cannot be allocated, and a
  // std::runtime_error for a picture wider or taller than a GIF can hold.
  void Assign(const Bitmap& bitmap);
  void Clear();

  const TGifHeader& Header() const { return header_; }
  const std::vector<TGifFrame>& Frames() const { return frames_; }
  int Width() const { return header_.width; }
  int Height() const { return header_.height; }
  // The first sub-image's bitmap (empty without one).
  const Bitmap& ReducedBitmap() const;

  // The whole GIF stream.
  void SaveToStream(std::vector<uint8_t>& out) const;
  std::vector<uint8_t> SaveToMemory() const;
  // Writes the stream to `path` as given (callers change the extension to
  // ".gif"), whole or not at all: a file that cannot be written raises
  // std::runtime_error naming the path and the system's reason, and an
  // existing file stays as it was.
  void SaveToFile(const std::string& path) const;

  // Draws the reduced bitmap with its top-left corner at (x, y).
  void Draw(Canvas& canvas, int x, int y) const;

 private:
  TGifHeader header_;
  std::vector<TGifFrame> frames_;
};
