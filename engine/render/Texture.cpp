#include "engine/render/Texture.h"

#include <memory>

#include "engine/base/Exceptions.h"
#include "engine/base/Mathf.h"

namespace engine {

Texture::Texture(int width, int height) : width_(width), height_(height) {
    if (width < 1 || height < 1) throw ArgumentException("A texture needs a width and a height of at least 1");
}

Texture2D::Texture2D(int width, int height)
    : Texture(width, height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height)) {}

std::shared_ptr<Texture2D> Texture2D::FromFile(std::string name, std::string filePath, int width, int height) {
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

Color Texture2D::GetPixel(int x, int y) const {
    if (placeholder_) return placeholderColor_;
    if (pixels_.empty()) return Color::white;  // a file texture: pixels are the backend's
    x = Mathf::Clamp(x, 0, width_ - 1);
    y = Mathf::Clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) throw IndexOutOfRangeException("SetPixel outside the texture");
    if (pixels_.empty()) pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = color;
}

std::vector<Color32> Texture2D::GetPixels32() const {
    if (!pixels_.empty()) return pixels_;
    return std::vector<Color32>(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32(GetPixel(0, 0)));
}

void Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
    if (pixels.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_))
        throw ArgumentException("SetPixels32 needs width × height colours");
    pixels_ = pixels;
}

RenderTexture::RenderTexture(int width, int height, int depth) : Texture(width, height), depth_(depth) {}

}  // namespace engine
