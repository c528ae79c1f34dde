#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// PNG bytes of 8-bit RGBA pixels, made for speed (screenshots are encoded while the game runs):
// every row through the Sub filter, which costs one subtraction a byte and suits both flat
// interface colours and drawn scenes, and DEFLATE at its fastest level, a large picture in bands
// of rows compressed on several threads into one stream. The files are about a third larger than
// at the usual level, and still plain PNG for any reader.
namespace engine {

class PngEncoder {
public:
    // `top` is the first byte of the picture's top row; each row is `width` × 4 bytes, and the
    // next row starts `rowStride` bytes further (negative for pictures kept from the bottom up).
    // Empty for sizes below 1 or too large to address.
    static std::string Encode(const uint8_t* top, int width, int height, std::ptrdiff_t rowStride);
};

}  // namespace engine
