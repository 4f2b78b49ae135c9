#pragma once
// The record players of the two metafile formats, over one MetaPlayer.
#include <QImage>
#include <QRectF>
#include <cstddef>
#include <cstdint>

#include "formats/metafile/MetaPlayer.h"
#include "formats/metafile/Metafile.h"

namespace metafile {

// Plays the records of a WMF whose header was checked; `dest` is where the
// window goes (device pixels). Throws std::runtime_error for a record whose
// contents do not fit it.
void PlayWmf(const uint8_t* data, size_t size, const Metafile::WmfHeader& header, MetaPlayer& dc, const QRectF& dest);
void PlayEmf(const uint8_t* data, size_t size, const Metafile::EmfHeader& header, MetaPlayer& dc, const QRectF& dest);

// A device-independent bitmap from a record, as a drawable image; `bottomUp`
// says whether its rows were stored from the bottom (source rectangles then
// count from the bottom row). Returns false for compressions we do not draw.
struct Dib {
  QImage image;
  bool bottomUp = true;
};
bool DecodeDib(const RecordReader& r, uint64_t infoOffset, uint64_t infoSize, uint64_t bitsOffset, uint64_t bitsSize,
               Dib* out);
// A packed DIB (header, colours and bits one after the other) from `offset` to the end of the record.
bool DecodePackedDib(const RecordReader& r, uint64_t offset, Dib* out);
// Whether the record holds every row of the uncompressed packed DIB at
// `offset` (true when it cannot tell: decoding then says what is wrong).
bool PackedDibRowsFit(const RecordReader& r, uint64_t offset);

// A 32-bit DIB's pixels with their alpha (premultiplied, as AlphaBlend takes
// them), rows from the top; a null image for any other kind of bitmap.
QImage DecodeAlphaDib(const RecordReader& r, uint64_t infoOffset, uint64_t infoSize, uint64_t bitsOffset,
                      uint64_t bitsSize);

// The source rectangle of a DIB in image rows from the top.
QRectF DibSourceRect(const Dib& dib, double x, double y, double w, double h);

}  // namespace metafile
