#pragma once
// PNG streams decoded by libpng without a word on the terminal: its
// warnings are dropped, and an error is our own message.
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace formats {

bool IsPng(const uint8_t* data, size_t size);

// The stream as an ARGB32 image (not premultiplied); null when it is no
// PNG libpng can decode, or is cut short of its end chunk. `checkSize` sees the size of the header before
// any pixel is decoded, and may refuse it by throwing.
QImage DecodePngImage(const uint8_t* data, size_t size,
                      const std::function<void(uint32_t width, uint32_t height)>& checkSize = {});

}  // namespace formats
