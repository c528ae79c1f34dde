#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Color.h"

// Pictures as the renderer sees them: a size, and pixels for textures made in code or decoded
// from a PNG file. A placeholder texture (a sprite without a file) has a flat colour instead.
namespace engine {

enum class FilterMode : uint8_t { Point, Bilinear, Trilinear };

class Texture {
public:
    virtual ~Texture() = default;

    std::string name;
    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode = FilterMode::Bilinear;
    // Unique for the run: tells a texture from a later one at the same address (backend caches).
    uint64_t uniqueId() const { return uniqueId_; }

    // The file the pixels come from; empty for textures made in code and placeholders.
    const std::string& filePath() const { return filePath_; }
    bool isPlaceholder() const { return placeholder_; }
    // The flat colour of a placeholder (white otherwise).
    Color placeholderColor() const { return placeholderColor_; }

protected:
    Texture(int width, int height);

    int width_;
    int height_;
    std::string filePath_;
    bool placeholder_ = false;
    Color placeholderColor_ = Color::white;
    uint64_t uniqueId_;
};

class Texture2D : public Texture {
public:
    // A texture made in code, filled with transparent black. Sizes below 1 are an
    // ArgumentException.
    Texture2D(int width, int height);

    static std::shared_ptr<Texture2D> FromFile(std::string name, std::string filePath, int width, int height);
    static std::shared_ptr<Texture2D> Placeholder(std::string name, int width, int height, Color color);
    // Decodes PNG bytes (through SDL_image) into a texture with pixels, remembering `filePath`.
    // The header's size is checked first (1..kMaxPngSide a side), so a huge picture is refused
    // before anything is decoded, and so is the chunk structure (every chunk inside the bytes,
    // with its CRC, up to IEND). ArgumentException naming the fault for anything unreadable.
    static constexpr int kMaxPngSide = 16384;
    static std::shared_ptr<Texture2D> DecodePng(std::string name, std::string filePath,
                                                std::span<const uint8_t> bytes);
    // The pixels as PNG bytes (screenshots, tests); empty when encoding fails.
    std::string EncodeToPNG() const;
    // Whether pixels are kept (made in code or decoded from a file).
    bool hasPixels() const { return !pixels_.empty(); }
    // Row by row from the bottom row up; empty when none are kept.
    const std::vector<Color32>& pixels() const { return pixels_; }

    // Pixels of textures made in code (and of placeholders, which answer their colour).
    // Outside the texture: IndexOutOfRangeException for SetPixel; GetPixel clamps.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    std::vector<Color32> GetPixels32() const;
    // The array must hold width × height colours (ArgumentException otherwise).
    void SetPixels32(const std::vector<Color32>& pixels);
    // Uploads changed pixels; nothing to do headless.
    void Apply() {}

private:
    struct NoPixels {};
    Texture2D(int width, int height, NoPixels) : Texture(width, height) {}

    std::vector<Color32> pixels_;  // empty for file textures
};

}  // namespace engine

struct SDL_Surface;

namespace engine {

// PNG bytes of an SDL surface (the desktop backend's screenshots); empty when encoding fails.
std::string EncodeSurfaceToPng(SDL_Surface* surface);

// A texture a camera draws into (screenshots, second cameras).
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depth = 24);
    int depth() const { return depth_; }
    bool IsCreated() const { return created_; }
    bool Create() { return created_ = true; }
    void Release() { created_ = false; }

private:
    int depth_;
    bool created_ = false;
};

}  // namespace engine
