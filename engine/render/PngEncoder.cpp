#include "engine/render/PngEncoder.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>

namespace engine {
namespace {

constexpr int kFastestLevel = 1;
constexpr uint8_t kSubFilter = 1;
// The compressed stream is cut into IDAT chunks of this size, far below a chunk's limit.
constexpr size_t kIdatBytes = size_t{1} << 20;

void Put32(std::string& out, uint32_t v) {
    const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    out.append(bytes, 4);
}

void Chunk(std::string& out, std::string_view type, const uint8_t* data, size_t size) {
    Put32(out, static_cast<uint32_t>(size));
    const size_t typeAt = out.size();
    out.append(type);
    if (size > 0) out.append(reinterpret_cast<const char*>(data), size);
    // The CRC covers the type and the data.
    Put32(out, libdeflate_crc32(0, out.data() + typeAt, 4 + size));
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

}  // namespace

std::string PngEncoder::Encode(const uint8_t* top, int width, int height, std::ptrdiff_t rowStride) {
    if (top == nullptr || width < 1 || height < 1) return {};
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const size_t rows = static_cast<size_t>(height);
    if (rowBytes > std::numeric_limits<uint32_t>::max() / 2 || (rowBytes + 1) > SIZE_MAX / rows) return {};

    // Each row: its filter byte, then each byte minus the same channel of the pixel to its left.
    // Buffers of the picture's size are written whole, so they are not cleared first.
    const size_t filteredBytes = (rowBytes + 1) * rows;
    const auto filtered = std::make_unique_for_overwrite<uint8_t[]>(filteredBytes);
    for (size_t y = 0; y < rows; ++y) {
        const uint8_t* row = top + static_cast<std::ptrdiff_t>(y) * rowStride;
        uint8_t* out = filtered.get() + y * (rowBytes + 1);
        out[0] = kSubFilter;
        std::memcpy(out + 1, row, 4);
        for (size_t i = 4; i < rowBytes; ++i) out[1 + i] = static_cast<uint8_t>(row[i] - row[i - 4]);
    }

    const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(kFastestLevel));
    if (!compressor) return {};
    const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), filteredBytes);
    const auto stream = std::make_unique_for_overwrite<uint8_t[]>(bound);
    const size_t streamBytes =
        libdeflate_zlib_compress(compressor.get(), filtered.get(), filteredBytes, stream.get(), bound);
    if (streamBytes == 0) return {};

    std::string png;
    png.reserve(8 + 25 + streamBytes + (streamBytes / kIdatBytes + 1) * 12 + 12);
    png.append("\x89PNG\r\n\x1a\n", 8);
    uint8_t header[13] = {};
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<uint8_t>(static_cast<uint32_t>(width) >> (24 - 8 * i));
        header[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(height) >> (24 - 8 * i));
    }
    header[8] = 8;  // bits per channel
    header[9] = 6;  // colour type: RGBA
    // Compression, filter method and interlace: the only ones PNG defines, none.
    Chunk(png, "IHDR", header, sizeof header);
    for (size_t at = 0; at < streamBytes; at += kIdatBytes)
        Chunk(png, "IDAT", stream.get() + at, std::min(kIdatBytes, streamBytes - at));
    Chunk(png, "IEND", nullptr, 0);
    return png;
}

}  // namespace engine
