#include "formats/Jpeg.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "formats/FormatLimits.h"
#include "formats/files/Messages.h"
#include "formats/files/SafeFile.h"

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

namespace formats {
namespace {

// libjpeg's default error_exit ends the process. Ours records the message and
// jumps back to the frame that called setjmp; only C frames of libjpeg lie in
// between, and the C++ error is thrown after the jump.
struct ErrorManager {
  jpeg_error_mgr pub;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool scanlinesDone;  // decoding: every scan line has been read
  bool headerDone;     // decoding: the frame header has been read
  bool sawEof;         // decoding: the data ended without the end marker
};

const char* const kTruncated = "Premature end of JPEG file: the picture data is truncated";

void SetMessage(ErrorManager* err, const std::string& text) {
  std::snprintf(err->message, sizeof err->message, "%s", text.c_str());
}

// libjpeg's reason in our words: what a user can tell apart (not a JPEG, a
// kind we cannot read, damage); the rest, libjpeg's own words, which only
// an English message shows.
std::string Reason(j_common_ptr cinfo) {
  char raw[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, raw);
  auto damaged = [](const char* what) { return Tr("Damaged JPEG file: {1}", {Tr(what)}); };
  switch (cinfo->err->msg_code) {
    case JERR_NO_SOI: return Tr("Not a JPEG file");
    case JERR_CONVERSION_NOTIMPL:
    case JERR_BAD_J_COLORSPACE: return Tr("JPEG files of this colour space cannot be read");
    case JERR_NOT_COMPILED:
    case JERR_SOF_UNSUPPORTED:
    case JERR_BAD_PRECISION: return Tr("JPEG files of this kind cannot be read");
    case JERR_BAD_LENGTH: return damaged("a marker of a wrong length");
    case JERR_UNKNOWN_MARKER: return damaged("an unknown marker");
    case JERR_BAD_HUFF_TABLE:
    case JERR_HUFF_CLEN_OVERFLOW:
    case JERR_HUFF_MISSING_CODE: return damaged("a damaged Huffman table");
    case JERR_NO_HUFF_TABLE:
    case JERR_NO_QUANT_TABLE: return damaged("a missing Huffman or quantisation table");
    case JERR_BAD_COMPONENT_ID:
    case JERR_COMPONENT_COUNT:
    case JERR_SOF_DUPLICATE:
    case JERR_SOS_NO_SOF:
    case JERR_SOF_NO_SOS:
    case JERR_BAD_SAMPLING:
    case JERR_EMPTY_IMAGE:
    case JERR_IMAGE_TOO_BIG:
    case JERR_BAD_PROGRESSION:
    case JERR_BAD_SCAN_SCRIPT: return damaged("a damaged frame or scan header");
    default: break;
  }
  if (MessageLanguage() == Language::kEnglish) return raw;
  return Tr("Damaged JPEG file: {1}", {Tr("decoder error {1}", {std::to_string(cinfo->err->msg_code)})});
}

void ErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  if (cinfo->err->msg_code == JERR_OUT_OF_MEMORY && cinfo->is_decompressor) {
    const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    SetMessage(err, NotEnoughMemory(d->image_width, d->image_height).what());
  } else {
    SetMessage(err, Reason(cinfo));
  }
  longjmp(err->jump, 1);
}

void EmitMessage(j_common_ptr cinfo, int level) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  if (level >= 0) return;  // trace messages
  // A file that ends before its picture does is refused; the end marker
  // missing after the last scan is harmless. libjpeg reads ahead, so the end
  // of the data is met before the last scan line is out: it is damage when
  // the Huffman decoder then needs bits the file lacks or misses a restart
  // marker, when the frame header is not read yet, or in arithmetic-coded
  // data, which runs dry without a word.
  bool truncated = false;
  if (cinfo->err->msg_code == JWRN_JPEG_EOF) {
    if (!err->scanlinesDone) {
      const bool arithmetic = cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->arith_code;
      truncated = !err->headerDone || arithmetic;
      err->sawEof = true;
    }
  } else if (cinfo->err->msg_code == JWRN_HIT_MARKER || cinfo->err->msg_code == JWRN_MUST_RESYNC) {
    // The end marker met where the decoder still needs bits is the same
    // damage as the end of the file: a cut file with the marker put back.
    const bool atEnd = err->sawEof || (cinfo->is_decompressor &&
                                       reinterpret_cast<j_decompress_ptr>(cinfo)->unread_marker == JPEG_EOI);
    truncated = atEnd && !err->scanlinesDone;
  }
  if (truncated) {
    SetMessage(err, Tr(kTruncated));
    longjmp(err->jump, 1);
  }
  cinfo->err->num_warnings++;
}

void OutputMessage(j_common_ptr) {}

void InstallErrorManager(jpeg_common_struct* cinfo, ErrorManager* err) {
  cinfo->err = jpeg_std_error(&err->pub);
  err->pub.error_exit = ErrorExit;
  err->pub.emit_message = EmitMessage;
  err->pub.output_message = OutputMessage;
  err->message[0] = 0;
  err->scanlinesDone = false;
  err->headerDone = false;
  err->sawEof = false;
}

// A progressive file of thousands of tiny scans takes very long to decode
// for no picture; real encoders write a dozen or so.
constexpr int kMaxScans = 1000;

struct Progress {
  jpeg_progress_mgr pub;
};

void ProgressMonitor(j_common_ptr cinfo) {
  if (cinfo->is_decompressor) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans) {
      auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
      SetMessage(err, Tr("Damaged JPEG file: more than {1} scans", {std::to_string(kMaxScans)}));
      longjmp(err->jump, 1);
    }
  }
}

struct DecodeState {
  const uint8_t* data;
  size_t size;
  QImage image;
  std::string limitError;
  int xPixelsPerMetre = 0, yPixelsPerMetre = 0;  // 0: the file gives no resolution
  int boxWidth = 0, boxHeight = 0;  // the area the picture is to be fitted into; 0: full size
  int fullWidth = 0, fullHeight = 0;
  int denominator = 1;
};

// The JFIF density as pixels per metre: in dots per inch (unit 1) or per
// centimetre (unit 2); unit 0 gives only the aspect ratio, no resolution.
int PixelsPerMetre(int unit, int density) {
  if (density <= 0) return 0;
  if (unit == 1) return int(std::lround(density / 0.0254));
  if (unit == 2) return density * 100;
  return 0;
}

// Pixels of a large picture in memory the kernel may back with huge pages:
// a 24-megapixel picture then takes a few dozen page faults, not 24000.
QImage AllocateRgb32(int width, int height) {
  constexpr size_t kHuge = size_t(2) << 20;
  const size_t stride = size_t(width) * 4;
  const size_t bytes = stride * size_t(height);
  if (bytes < 2 * kHuge) return QImage(width, height, QImage::Format_RGB32);
  const size_t rounded = (bytes + kHuge - 1) / kHuge * kHuge;
  void* p = std::aligned_alloc(kHuge, rounded);
  if (!p) return QImage();
  madvise(p, rounded, MADV_HUGEPAGE);
  return QImage(static_cast<uchar*>(p), width, height, qsizetype(stride), QImage::Format_RGB32, std::free, p);
}

// Whether the data after the first scan header can code every block the
// frame declares, so that a tiny file claiming a huge picture is refused
// before its pixels and coefficients are allocated. A Huffman-coded block
// takes at least a DC code and an end-of-block code of one bit each; in a
// progressive file the first DC scan alone codes every block with at least
// one bit (the AC scans may skip whole runs of blocks). Arithmetic coding
// has no such floor.
bool CanHoldItsBlocks(const jpeg_decompress_struct& cinfo) {
  if (cinfo.arith_code) return true;
  uint64_t blocks = 0;
  for (int c = 0; c < cinfo.num_components; ++c)
    blocks += uint64_t(cinfo.comp_info[c].width_in_blocks) * cinfo.comp_info[c].height_in_blocks;
  const uint64_t bitsPerBlock = cinfo.progressive_mode ? 1 : 2;
  return blocks * bitsPerBlock <= uint64_t(cinfo.src->bytes_in_buffer) * 8;
}

inline uint8_t Mul255(unsigned a, unsigned b) { return uint8_t((a * b + 127) / 255); }

// Everything here that lives across setjmp is reached through `s`, so the
// jump leaves nothing undefined; C++ objects are only touched by calls that
// have returned before libjpeg runs again.
bool DecodeInto(DecodeState* s, ErrorManager* err) {
  jpeg_decompress_struct cinfo;
  Progress progress;
  JSAMPROW rows[16];
  InstallErrorManager(reinterpret_cast<j_common_ptr>(&cinfo), err);
  if (setjmp(err->jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  progress.pub.progress_monitor = ProgressMonitor;
  cinfo.progress = &progress.pub;
  jpeg_mem_src(&cinfo, s->data, static_cast<unsigned long>(s->size));
  jpeg_read_header(&cinfo, TRUE);
  err->headerDone = true;
  if (cinfo.saw_JFIF_marker) {
    s->xPixelsPerMetre = PixelsPerMetre(cinfo.density_unit, cinfo.X_density);
    s->yPixelsPerMetre = PixelsPerMetre(cinfo.density_unit, cinfo.Y_density);
  }

  try {
    CheckPictureSize(Tr("JPEG file").c_str(), cinfo.image_width, cinfo.image_height);
  } catch (const std::exception& e) {
    s->limitError = e.what();
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  if (!CanHoldItsBlocks(cinfo)) {
    s->limitError = Tr("Damaged JPEG file: its data cannot hold a picture of {1} x {2} pixels",
                       {std::to_string(cinfo.image_width), std::to_string(cinfo.image_height)});
    jpeg_destroy_decompress(&cinfo);
    return false;
  }

  s->fullWidth = int(cinfo.image_width);
  s->fullHeight = int(cinfo.image_height);
  s->denominator = JpegScaleDenominator(s->fullWidth, s->fullHeight, s->boxWidth, s->boxHeight);
  cinfo.scale_num = 1;
  cinfo.scale_denom = unsigned(s->denominator);
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
  jpeg_start_decompress(&cinfo);
  // A progressive file has been read whole by now. Without its end marker
  // it must still have brought every coefficient to its last bit: a file
  // cut between two scans gives no other sign.
  if (err->sawEof && cinfo.progressive_mode) {
    for (int c = 0; c < cinfo.num_components; ++c)
      for (int k = 0; k < DCTSIZE2; ++k)
        if (cinfo.coef_bits[c][k] != 0) {
          s->limitError = Tr(kTruncated);
          jpeg_destroy_decompress(&cinfo);
          return false;
        }
  }

  s->image = AllocateRgb32(int(cinfo.output_width), int(cinfo.output_height));
  if (s->image.isNull()) {
    s->limitError = NotEnoughMemory(cinfo.output_width, cinfo.output_height).what();
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // The resolution is set while the image is the only holder of its pixels:
  // set later, on an image a bitmap shares, it would copy the whole picture.
  const bool known = s->xPixelsPerMetre > 0 && s->yPixelsPerMetre > 0;
  s->image.setDotsPerMeterX(known ? s->xPixelsPerMetre : Bitmap::kDefaultPixelsPerMetre);
  s->image.setDotsPerMeterY(known ? s->yPixelsPerMetre : Bitmap::kDefaultPixelsPerMetre);
  uint8_t* const base = s->image.bits();
  const size_t stride = size_t(s->image.bytesPerLine());
  const bool adobeInverted = cinfo.saw_Adobe_marker;
  while (cinfo.output_scanline < cinfo.output_height) {
    const JDIMENSION y = cinfo.output_scanline;
    const JDIMENSION want = std::min<JDIMENSION>(cinfo.rec_outbuf_height > 16 ? 16 : cinfo.rec_outbuf_height,
                                                 cinfo.output_height - y);
    for (JDIMENSION i = 0; i < want; ++i) rows[i] = base + (y + i) * stride;
    const JDIMENSION got = jpeg_read_scanlines(&cinfo, rows, want);
    if (cmyk) {
      // Four bytes C, M, Y, K land where B, G, R, X go; turned in place.
      // Adobe's files store the inks inverted (255 = no ink).
      for (JDIMENSION i = 0; i < got; ++i) {
        uint8_t* p = rows[i];
        for (JDIMENSION x = 0; x < cinfo.output_width; ++x, p += 4) {
          unsigned c = p[0], m = p[1], yl = p[2], k = p[3];
          if (!adobeInverted) c = 255 - c, m = 255 - m, yl = 255 - yl, k = 255 - k;
          const uint8_t r = Mul255(c, k), g = Mul255(m, k), b = Mul255(yl, k);
          p[0] = b, p[1] = g, p[2] = r, p[3] = 0xFF;
        }
      }
    }
  }
  err->scanlinesDone = true;
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// Compressed data go into one growing malloc block.
struct MemoryDestination {
  jpeg_destination_mgr pub;
  uint8_t* buffer;
  size_t capacity;
  size_t used;
};

void InitDestination(j_compress_ptr) {}

boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<MemoryDestination*>(cinfo->dest);
  const size_t grown = d->capacity * 2;
  auto* next = static_cast<uint8_t*>(std::realloc(d->buffer, grown));
  if (!next) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 10);
  d->used = d->capacity;  // a full buffer was handed back
  d->buffer = next;
  d->pub.next_output_byte = next + d->used;
  d->pub.free_in_buffer = grown - d->used;
  d->capacity = grown;
  return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<MemoryDestination*>(cinfo->dest);
  d->used = d->capacity - d->pub.free_in_buffer;
}

struct EncodeState {
  const QImage* image;  // Format_RGB32
  int quality;
  MemoryDestination dest;
};

bool EncodeFrom(EncodeState* s, ErrorManager* err) {
  jpeg_compress_struct cinfo;
  JSAMPROW rows[16];
  InstallErrorManager(reinterpret_cast<j_common_ptr>(&cinfo), err);
  if (setjmp(err->jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  cinfo.dest = &s->dest.pub;
  cinfo.image_width = JDIMENSION(s->image->width());
  cinfo.image_height = JDIMENSION(s->image->height());
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, s->quality, TRUE);
  // The picture's resolution in dots per inch (JFIF holds 16 bits).
  auto dpi = [](int pixelsPerMetre) { return UINT16(std::clamp<long>(std::lround(pixelsPerMetre * 0.0254), 1, 65535)); };
  cinfo.density_unit = 1;
  cinfo.X_density = dpi(s->image->dotsPerMeterX());
  cinfo.Y_density = dpi(s->image->dotsPerMeterY());
  jpeg_start_compress(&cinfo, TRUE);
  const uint8_t* const base = s->image->constBits();
  const size_t stride = size_t(s->image->bytesPerLine());
  while (cinfo.next_scanline < cinfo.image_height) {
    const JDIMENSION y = cinfo.next_scanline;
    const JDIMENSION want = std::min<JDIMENSION>(16, cinfo.image_height - y);
    for (JDIMENSION i = 0; i < want; ++i) rows[i] = const_cast<uint8_t*>(base + (y + i) * stride);
    jpeg_write_scanlines(&cinfo, rows, want);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

int JpegScaleDenominator(int width, int height, int boxWidth, int boxHeight) {
  if (boxWidth <= 0 || boxHeight <= 0) return 1;
  // The fitted picture is the full one divided by r; decoding at 1/d keeps
  // at least as many pixels as long as d <= r.
  const double r = std::max(double(width) / boxWidth, double(height) / boxHeight);
  for (int d : {8, 4, 2})
    if (d <= r) return d;
  return 1;
}

JpegToFit DecodeJpegToFit(const uint8_t* data, size_t size, int boxWidth, int boxHeight) {
  if (size == 0) throw std::runtime_error(Tr("Empty JPEG file"));
  if (size > 0xFFFFFFFFu) throw std::runtime_error(Tr("JPEG file too large"));
  DecodeState state{data, size, QImage(), std::string()};
  state.boxWidth = boxWidth;
  state.boxHeight = boxHeight;
  ErrorManager err;
  if (!DecodeInto(&state, &err)) {
    if (!state.limitError.empty()) throw std::runtime_error(state.limitError);
    throw std::runtime_error(err.message);
  }
  Bitmap picture = Bitmap::FromQImage(std::move(state.image));
  return {std::move(picture), state.fullWidth, state.fullHeight, state.denominator};
}

Bitmap DecodeJpeg(const uint8_t* data, size_t size) { return DecodeJpegToFit(data, size, 0, 0).picture; }

Bitmap ReadJpegFile(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadWholeFile(path);
  return DecodeJpeg(bytes.data(), bytes.size());
}

std::vector<uint8_t> EncodeJpeg(const Bitmap& picture, int quality) {
  if (quality < kJpegMinQuality || quality > kJpegMaxQuality)
    throw std::runtime_error(Tr("JPEG quality must be from {1} to {2}, not {3}",
                                {std::to_string(kJpegMinQuality), std::to_string(kJpegMaxQuality),
                                 std::to_string(quality)}));
  const QImage image = picture.ToRgb32();
  EncodeState state;
  state.image = &image;
  state.quality = quality;
  state.dest.capacity = std::max<size_t>(65536, size_t(image.width()) * size_t(image.height()) / 4);
  state.dest.buffer = static_cast<uint8_t*>(std::malloc(state.dest.capacity));
  if (!state.dest.buffer) throw std::runtime_error(Tr("Not enough memory to compress the JPEG picture"));
  state.dest.used = 0;
  state.dest.pub.next_output_byte = state.dest.buffer;
  state.dest.pub.free_in_buffer = state.dest.capacity;
  state.dest.pub.init_destination = InitDestination;
  state.dest.pub.empty_output_buffer = EmptyOutputBuffer;
  state.dest.pub.term_destination = TermDestination;
  ErrorManager err;
  const bool ok = EncodeFrom(&state, &err);
  std::vector<uint8_t> out;
  if (ok) out.assign(state.dest.buffer, state.dest.buffer + state.dest.used);
  std::free(state.dest.buffer);
  if (!ok) throw std::runtime_error(err.message);
  return out;
}

void WriteJpegFile(const Bitmap& picture, const std::string& path, int quality) {
  WriteWholeFile(path, EncodeJpeg(picture, quality));
}

}  // namespace formats
