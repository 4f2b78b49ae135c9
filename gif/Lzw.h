#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The GIF image data of `count` colour indices (each below 2^minCodeSize):
// the minimum code size byte, the LZW code stream in data sub-blocks of at
// most 255 bytes, each preceded by its length, and the zero-length block.
//
// The stream starts with a clear code, and a clear code restarts the string
// table whenever the next free code would pass 4094; it ends with the
// end-of-information code. Codes start at minCodeSize + 1 bits, grow up to
// 12 bits, and are packed least significant bit first. The string table is
// a hash table keyed by prefix code × 256 + next byte.
void AppendLzwImageData(std::vector<uint8_t>& out, const uint8_t* indices, size_t count, int minCodeSize);
