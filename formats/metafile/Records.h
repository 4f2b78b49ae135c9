#pragma once
// The record players of the two metafile formats, over one MetaPlayer.
#include <QImage>
#include <QRectF>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/bmp/BmpFile.h"

#include "formats/metafile/MetaPlayer.h"
#include "formats/metafile/Metafile.h"

namespace metafile {

// Plays the records of a WMF whose header was checked; `dest` is where the
// window goes (device pixels). Throws std::runtime_error for a record whose
// contents do not fit it.
void PlayWmf(const uint8_t* data, size_t size, const Metafile::WmfHeader& header, MetaPlayer& dc, const QRectF& dest);
void PlayEmf(const uint8_t* data, size_t size, const Metafile::EmfHeader& header, MetaPlayer& dc, const QRectF& dest);

// A device-independent bitmap of a record, left in the metafile's bytes
// and decoded only where and as large as it is drawn. `bottomUp` says
// whether its rows were stored from the bottom (source rectangles then count
// from the bottom row). Only while the metafile's bytes live.
struct Dib {
  DibParts parts;
  QImage image;  // a bitmap decoded already (an old device-dependent one): used in place of `parts`
  int width = 0, height = 0;
  bool bottomUp = true;
  std::string where;  // the record, for messages
  bool IsNull() const { return width == 0 || height == 0; }
  static Dib Of(const QImage& decoded);
  // As ReadDibPixels; a damaged bitmap throws "<where>: its bitmap is damaged (...)".
  QImage Pixels(const std::vector<int>& columns, const std::vector<int>& rows, bool alpha = false) const;
  // The rectangle `part` (rows from the top) at its own size.
  QImage Part(const QRect& part, bool alpha = false) const;
};
// The bitmap of a DIB pattern brush; a small one is decoded once, on its first use.
struct PatternBitmap {
  Dib dib;
  QImage whole;
};

// The DIB of a record, its header read; `check` (the pass that loads the
// file) also checks its pixels as reading it would, without decoding them.
// Returns false for compressions we do not draw.
bool DecodeDib(const RecordReader& r, uint64_t infoOffset, uint64_t infoSize, uint64_t bitsOffset, uint64_t bitsSize,
               bool check, Dib* out);
// A packed DIB (header, colours and bits one after the other) from `offset` to the end of the record.
bool DecodePackedDib(const RecordReader& r, uint64_t offset, bool check, Dib* out);
// Whether the record holds every row of the uncompressed packed DIB at
// `offset` (true when it cannot tell: decoding then says what is wrong).
bool PackedDibRowsFit(const RecordReader& r, uint64_t offset);

// Whether a DIB's pixels carry alpha that AlphaBlend uses (32 bits, no compression).
bool DibHasAlpha(const RecordReader& r, uint64_t infoOffset, uint64_t infoSize);

// Refuses a bitmap of the metafile that does not fit in memory: no damage
// of the file, and said so.
[[noreturn]] void NoMemoryForBitmap(uint64_t width, uint64_t height);

// The source rectangle of a DIB in image rows from the top.
QRectF DibSourceRect(const Dib& dib, double x, double y, double w, double h);

}  // namespace metafile
