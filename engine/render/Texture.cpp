#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>
#include <limits>
#include <memory>

#include "engine/base/Exceptions.h"
#include "engine/base/Mathf.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {
std::atomic<uint64_t> nextTextureId{1};
}

Texture::Texture(int width, int height) : width_(width), height_(height), uniqueId_(nextTextureId++) {
    if (width < 1 || height < 1)
        throw ArgumentException("A texture needs a width and a height of at least 1");
}

Texture2D::Texture2D(int width, int height)
    : Texture(width, height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height)) {}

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
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw ArgumentException("the PNG file is too large");
    SDL_Surface* decoded =
        IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, "PNG");
    if (decoded == nullptr)
        throw ArgumentException(std::string("the PNG does not decode: ") + IMG_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (rgba == nullptr) throw ArgumentException(std::string("the PNG does not convert: ") + SDL_GetError());
    if (rgba->w != width || rgba->h != height) {
        SDL_FreeSurface(rgba);
        throw ArgumentException("the PNG's pixels do not match its header");
    }
    auto t = FromFile(std::move(name), std::move(filePath), width, height);
    t->pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // The engine counts rows from the bottom; the file from the top.
    for (int y = 0; y < height; ++y) {
        const auto* row =
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(height - 1 - y) * rgba->pitch;
        std::memcpy(&t->pixels_[static_cast<size_t>(y) * static_cast<size_t>(width)], row,
                    static_cast<size_t>(width) * 4);
    }
    SDL_FreeSurface(rgba);
    return t;
}

std::string Texture2D::EncodeToPNG() const {
    const std::vector<Color32> pixels = GetPixels32();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return {};
    for (int y = 0; y < height_; ++y)
        std::memcpy(
            static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(height_ - 1 - y) * surface->pitch,
            &pixels[static_cast<size_t>(y) * static_cast<size_t>(width_)], static_cast<size_t>(width_) * 4);
    std::string out = EncodeSurfaceToPng(surface);
    SDL_FreeSurface(surface);
    return out;
}

std::string EncodeSurfaceToPng(SDL_Surface* surface) {
    // Growing memory stream: SDL's own memory streams have a fixed size.
    struct Sink {
        std::string bytes;
    } sink;
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) return {};
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &sink;
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
        // Only "where am I" is answered; the encoder writes front to back.
        const auto at = static_cast<Sint64>(static_cast<Sink*>(ctx->hidden.unknown.data1)->bytes.size());
        return offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END) ? at : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
        static_cast<Sink*>(ctx->hidden.unknown.data1)
            ->bytes.append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    if (IMG_SavePNG_RW(surface, rw, 1) != 0) return {};
    return std::move(sink.bytes);
}

Color Texture2D::GetPixel(int x, int y) const {
    if (placeholder_) return placeholderColor_;
    if (pixels_.empty()) return Color::white;  // a file texture: pixels are the backend's
    x = Mathf::Clamp(x, 0, width_ - 1);
    y = Mathf::Clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw IndexOutOfRangeException("SetPixel outside the texture");
    if (pixels_.empty()) pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = color;
}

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
