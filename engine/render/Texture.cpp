/*
 * Holds the pixels of textures and turns them into PNG bytes and back. Sizes are checked in the
 * Texture constructor, and each texture takes its id from one shared counter. DecodePng checks the
 * header size, the byte count and the chunk structure before SDL_image sees the data, then copies
 * the rows upside down, because pixels are kept bottom row first; EncodeToPNG turns them back by
 * walking the rows backwards. Textures without kept pixels answer one flat colour.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "engine/base/Exceptions.h"
#include "engine/base/Mathf.h"
#include "engine/render/PngEncoder.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {
// Atomic, so textures constructed on different threads still get different ids.
std::atomic<uint64_t> nextTextureId{1};

// The bytes are widened before shifting, since a byte of 0x80 or more shifted by 24 would not fit
// a signed int. Bytes 00 00 00 0D give 13.
uint32_t BigEndian32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// The CRC-32 of PNG chunks (ISO 3309, reflected polynomial 0xEDB88320).
uint32_t Crc32(const uint8_t* data, size_t size) {
    // Built once, on the first call: entry n is the result of pushing the byte n through eight
    // single-bit steps, so the loop below can take a whole byte at a time.
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Why the chunks after the signature are not a whole PNG, or empty when they are: each chunk
// lies inside the bytes, has a name of four letters and its CRC, and IEND comes. The image
// library is lenient: a damaged ancillary chunk is only a warning to it, and one whose length is
// wrong can send it round and round ("tRNS: CRC error" without end), never returning.
std::string PngChunkFault(std::span<const uint8_t> bytes) {
    // The caller must pass at least the 8 signature bytes, or the subtraction below would wrap
    // around.
    size_t at = 8;  // after the signature
    while (true) {
        // 12 bytes is the smallest chunk: 4 of length, 4 of name, no data and 4 of CRC. Passing
        // this check also keeps the subtraction in the length check from wrapping.
        if (bytes.size() - at < 12) return "it ends before its IEND chunk, at byte " + std::to_string(at);
        const uint8_t* p = bytes.data() + at;
        const uint32_t length = BigEndian32(p);
        std::string type;
        for (int i = 4; i < 8; ++i) {
            const auto c = static_cast<char>(p[i]);
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
                return "the chunk at byte " + std::to_string(at) + " has no name";
            type += c;
        }
        // The length is compared with what remains rather than added to the position, so a huge
        // claim cannot overflow the sum.
        if (length > 0x7FFFFFFFu || length > bytes.size() - at - 12)
            return "its " + type + " chunk at byte " + std::to_string(at) + " claims " +
                   std::to_string(length) + " bytes, more than the file holds";
        // The CRC covers the name and the data but not the length field, hence the start at p + 4
        // and the 4 extra bytes. The stored CRC follows the data.
        if (Crc32(p + 4, size_t{length} + 4) != BigEndian32(p + 8 + length))
            return "its " + type + " chunk at byte " + std::to_string(at) + " fails its CRC";
        // Bytes after IEND are not looked at.
        if (type == "IEND") return {};
        // Moves past length, name, data and CRC: a 13-byte IHDR at byte 8 puts the next chunk at 8
        // + 13 + 12 = 33. The check above keeps the new position within the bytes.
        at += size_t{length} + 12;
    }
}
}  // namespace

Texture::Texture(int width, int height) : width_(width), height_(height), uniqueId_(nextTextureId++) {
    if (width < 1 || height < 1)
        throw ArgumentException("A texture needs a width and a height of at least 1");
}

// The base constructor runs first and throws for sizes below 1, so a negative size never reaches
// the cast to size_t and becomes a huge allocation.
Texture2D::Texture2D(int width, int height)
    : Texture(width, height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height)) {}

// Reads nothing from disk: it records the path and the size the caller gives and leaves the pixels
// empty. The constructor it uses is private, so make_shared could not call it.
std::shared_ptr<Texture2D> Texture2D::FromFile(std::string name, std::string filePath, int width,
                                               int height) {
    auto t = std::shared_ptr<Texture2D>(new Texture2D(width, height, NoPixels{}));
    t->name = std::move(name);
    t->filePath_ = std::move(filePath);
    return t;
}

std::shared_ptr<Texture2D> Texture2D::Placeholder(std::string name, int width, int height, Color color) {
    auto t = FromFile(std::move(name), {}, width, height);
    t->placeholder_ = true;
    t->placeholderColor_ = color;
    return t;
}

std::shared_ptr<Texture2D> Texture2D::DecodePng(std::string name, std::string filePath,
                                                std::span<const uint8_t> bytes) {
    int width = 0, height = 0;
    if (!ReadPngSize(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), width,
                     height))
        throw ArgumentException("not a PNG picture of 1 to " + std::to_string(kMaxPngSide) +
                                " pixels a side");
    // SDL takes the length as an int, so a larger size would be cut by the cast below.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw ArgumentException("the PNG file is too large");
    if (const std::string fault = PngChunkFault(bytes); !fault.empty())
        throw ArgumentException("the PNG does not decode: " + fault);
    // The stream reads the caller's bytes in place. The argument 1 makes SDL_image close the
    // stream whether or not decoding succeeds.
    SDL_Surface* decoded =
        IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, "PNG");
    if (decoded == nullptr)
        throw ArgumentException(std::string("the PNG does not decode: ") + IMG_GetError());
    // RGBA32 means the byte order R, G, B, A in memory on any machine, which is what the row copy
    // below needs. The result is a separate surface, so the decoded one can be freed before the
    // result is checked.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (rgba == nullptr) throw ArgumentException(std::string("the PNG does not convert: ") + SDL_GetError());
    // The copy below trusts width and height from the header, so a surface of another size would
    // be read out of bounds.
    if (rgba->w != width || rgba->h != height) {
        SDL_FreeSurface(rgba);
        throw ArgumentException("the PNG's pixels do not match its header");
    }
    auto t = FromFile(std::move(name), std::move(filePath), width, height);
    t->pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // The engine counts rows from the bottom; the file from the top.
    for (int y = 0; y < height; ++y) {
        // Steps by pitch, not width * 4, because SDL may pad its rows. With a height of 3, row 0
        // here comes from row 2 of the surface.
        const auto* row =
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(height - 1 - y) * rgba->pitch;
        std::memcpy(&t->pixels_[static_cast<size_t>(y) * static_cast<size_t>(width)], row,
                    static_cast<size_t>(width) * 4);
    }
    SDL_FreeSurface(rgba);
    return t;
}

// The pixels are handed to the encoder as RGBA bytes.
static_assert(sizeof(Color32) == 4);

std::string Texture2D::EncodeToPNG() const {
    // Signed, so that it can be negated for walking the rows backwards.
    const auto rowStride = static_cast<std::ptrdiff_t>(width_) * 4;
    // Rows are kept from the bottom up; the file starts at the top.
    const auto encode = [&](const std::vector<Color32>& pixels) {
        // Encoding starts at the last stored row with a negative stride. For 2 × 3 pixels the
        // stride is 8, so rows are read at bytes 16, 8 and 0.
        const auto* bytes = reinterpret_cast<const uint8_t*>(pixels.data());
        return PngEncoder::Encode(bytes + static_cast<std::ptrdiff_t>(height_ - 1) * rowStride, width_,
                                  height_, -rowStride);
    };
    if (!pixels_.empty()) return encode(pixels_);
    // The temporary vector lives until encode returns, so the pointer taken from it stays valid.
    return encode(GetPixels32());
}

std::string EncodeSurfaceToPng(SDL_Surface* surface) {
    if (surface == nullptr) return {};
    // A surface already in RGBA32 is used as it is; only a converted copy belongs to this function
    // and is freed at the end.
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) return {};
    std::string out;
    // SDL requires some surfaces to be locked before their pixels are read. If locking fails, the
    // result stays empty. The rows already run from the top, so the pitch is passed unnegated.
    if (SDL_LockSurface(rgba) == 0) {
        out = PngEncoder::Encode(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
        SDL_UnlockSurface(rgba);
    }
    if (rgba != surface) SDL_FreeSurface(rgba);
    return out;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (placeholder_) return placeholderColor_;
    if (pixels_.empty()) return Color::white;  // a file texture: pixels are the backend's
    // Clamping repeats the edge: x = -3 reads column 0, and x = width_ reads column width_ - 1.
    x = Mathf::Clamp(x, 0, width_ - 1);
    y = Mathf::Clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw IndexOutOfRangeException("SetPixel outside the texture");
    // Gives a texture without pixels a full-size buffer, so the index below is valid; hasPixels is
    // true from then on.
    if (pixels_.empty()) pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = color;
}

// Without kept pixels, every element is the one flat colour GetPixel answers: the placeholder's,
// or white.
std::vector<Color32> Texture2D::GetPixels32() const {
    if (!pixels_.empty()) return pixels_;
    return std::vector<Color32>(static_cast<size_t>(width_) * static_cast<size_t>(height_),
                                Color32(GetPixel(0, 0)));
}

void Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
    if (pixels.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_))
        throw ArgumentException("SetPixels32 needs width × height colours");
    pixels_ = pixels;
}

RenderTexture::RenderTexture(int width, int height, int depth) : Texture(width, height), depth_(depth) {}

}  // namespace engine
