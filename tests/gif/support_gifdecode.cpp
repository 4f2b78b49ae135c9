/*
 * Walks a GIF's blocks in file order, joins the image's data sub-blocks and expands their LZW
 * codes into palette indices. Every read goes through one shared position, so the fields must be
 * taken in exactly the order they are stored. Broken rules throw inside, but DecodeGif catches
 * them and returns the message in error, with ok false and whatever was filled before the failure.
 */
#include "GifDecode.h"

#include <stdexcept>

namespace {

struct Reader {
  const std::vector<uint8_t>& d;
  size_t pos = 0;
  uint8_t U8() {
    if (pos >= d.size()) throw std::runtime_error("unexpected end of file");
    return d[pos++];
  }
  int U16() {
    // The low byte comes first; reading it in its own statement fixes the order of the two reads.
    const int lo = U8();
    return lo | (U8() << 8);
  }
};

// Decodes the code stream into indices; fills codes and clear count.
void DecodeLzw(DecodedGif& g) {
  const int clear = 1 << g.minCodeSize;
  const int end = clear + 1;
  std::vector<int> prefix(4096, -1);
  std::vector<uint8_t> suffix(4096, 0);
  std::vector<int> length(4096, 0);
  for (int i = 0; i < clear; ++i) {
    suffix[i] = uint8_t(i);
    length[i] = 1;
  }
  int width = g.minCodeSize + 1;
  int next = clear + 2;
  int prev = -1;
  size_t bitPos = 0;
  const size_t totalBits = g.codeBytes.size() * 8;
  // Follows the prefix links from the last index back to the first, so the string is filled from
  // its end.
  auto stringOf = [&](int code) {
    std::vector<uint8_t> s(static_cast<size_t>(length[code]));
    for (int c = code, i = length[code] - 1; i >= 0; --i) {
      s[size_t(i)] = suffix[c];
      c = prefix[c];
    }
    return s;
  };
  for (;;) {
    if (bitPos + size_t(width) > totalBits) throw std::runtime_error("code stream ends without the end code");
    int code = 0;
    // Codes are packed from the lowest bit up and may cross bytes: at width 3 the third code takes
    // bits 6 and 7 of byte 0, then bit 0 of byte 1.
    for (int i = 0; i < width; ++i, ++bitPos)
      code |= ((g.codeBytes[bitPos / 8] >> (bitPos % 8)) & 1) << i;
    g.codes.push_back(code);
    if (code == clear) {
      ++g.clearCodes;
      width = g.minCodeSize + 1;
      next = clear + 2;
      prev = -1;
      continue;
    }
    if (code == end) break;
    if (g.codes.size() == 1) throw std::runtime_error("stream does not start with a clear code");
    std::vector<uint8_t> s;
    if (prev < 0) {
      if (code >= clear) throw std::runtime_error("first code after a clear is not a literal");
      s = stringOf(code);
    } else {
      if (code < next && code != clear && code != end) {
        s = stringOf(code);
      } else if (code == next) {
        // The code names the entry about to be added, which must be the previous string plus its
        // own first index: after 1 2, it yields 1 2 1.
        s = stringOf(prev);
        s.push_back(s.front());
      } else {
        throw std::runtime_error("code " + std::to_string(code) + " not yet defined");
      }
      if (next < 4096) {
        prefix[next] = prev;
        suffix[next] = s.front();
        length[next] = length[prev] + 1;
        ++next;
        // With minCodeSize 2, adding entry 7 makes next 8, so the following code has 4 bits. At
        // 4096 entries the table freezes until a clear code.
        if (next == (1 << width) && width < 12) ++width;
      }
    }
    g.indices.insert(g.indices.end(), s.begin(), s.end());
    prev = code;
  }
  // Nothing but the padding of the last byte may follow the end code.
  if ((bitPos + 7) / 8 != g.codeBytes.size()) throw std::runtime_error("bytes after the end code");
}

}  // namespace

DecodedGif DecodeGif(const std::vector<uint8_t>& file) {
  DecodedGif g;
  g.fileSize = file.size();
  Reader r{file};
  try {
    for (int i = 0; i < 6; ++i) g.signature.push_back(char(r.U8()));
    if (g.signature != "GIF87a" && g.signature != "GIF89a") throw std::runtime_error("bad signature");
    g.screenWidth = r.U16();
    g.screenHeight = r.U16();
    g.screenPacked = r.U8();
    r.U8();
    r.U8();
    // Skips the global table, three bytes an entry: low bits of 1 mean 4 entries, 12 bytes.
    if (g.screenPacked & 0x80) r.pos += size_t(3) << ((g.screenPacked & 7) + 1);
    for (;;) {
      const uint8_t b = r.U8();
      if (b == 0x3B) break;
      if (b == 0x21) {
        g.hasExtension = true;
        r.U8();
        for (uint8_t n; (n = r.U8()) != 0;) r.pos += n;
        continue;
      }
      if (b != 0x2C) throw std::runtime_error("unknown block");
      if (g.hasImage) throw std::runtime_error("more than one image");
      g.hasImage = true;
      g.left = r.U16();
      g.top = r.U16();
      g.width = r.U16();
      g.height = r.U16();
      g.imagePacked = r.U8();
      if (g.imagePacked & 0x80) {
        const int n = 1 << ((g.imagePacked & 7) + 1);
        for (int i = 0; i < n; ++i) {
          const int red = r.U8(), green = r.U8(), blue = r.U8();
          g.localTable.push_back(RGB(red, green, blue));
        }
      }
      g.minCodeSize = r.U8();
      for (uint8_t n; (n = r.U8()) != 0;) {
        g.subBlockSizes.push_back(n);
        for (int i = 0; i < n; ++i) g.codeBytes.push_back(r.U8());
      }
      DecodeLzw(g);
    }
    if (r.pos != file.size()) throw std::runtime_error("bytes after the trailer");
    g.ok = true;
  } catch (const std::exception& e) {
    g.error = e.what();
  }
  return g;
}
