#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Bounds.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/render/Texture.h"
#include "engine/storage/Resources.h"

// A picture cut from a texture: its rectangle in pixels, its pivot and how many pixels make one
// world unit. Sprites of the game are data/Sprites/<path>.png, loaded by Sprite::Load(path) (and
// by Addressables with the key <path>), decoded through SDL_image. A sprite without a
// file, or whose file is not a readable PNG, is a placeholder: a flat square coloured from its
// name, so a missing picture never stops the game.
namespace engine {

// The edges of a sliced picture that keep their size, in the sprite's pixels.
struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

class Sprite {
public:
    static constexpr float kDefaultPixelsPerUnit = 100.0f;
    static constexpr int kPlaceholderSize = 100;

    // A sprite of `rect` (pixels) of the texture; `pivot` is normalised (0.5, 0.5 = centre).
    // A null texture, a non-positive pixels-per-unit or a rectangle outside the texture is an
    // ArgumentException.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = kDefaultPixelsPerUnit);

    // data/Sprites/<path>.png, read once and shared; a placeholder when there is no such file
    // (an unsafe path is refused with an error and also answers a placeholder).
    static std::shared_ptr<Sprite> Load(std::string_view path);
    // Lets Addressables load sprites by that path (engine::RegisterModules does, once).
    static void RegisterAddressablesLoader();
    // The flat placeholder for a name: same name, same colour, every run. `look`, when given,
    // names its texture and picks its colour and drawn shape instead of the name: the loader
    // passes the whole path, so "Decorations/bench/front" and "Decorations/barrel/front" differ.
    static std::shared_ptr<Sprite> Placeholder(std::string_view name, std::string_view look = {});
    static Color PlaceholderColor(std::string_view name);

    // The words a placeholder shows on it, asked by its look (the path it was loaded by,
    // "Sprites/Decorations/bench/front"): the game answers with what a player calls the thing, in
    // the player's language, or nothing. With no source set a placeholder shows no words: its
    // look is an id, not something to read.
    using CaptionSource = std::function<std::string(std::string_view look)>;
    static void SetPlaceholderCaptions(CaptionSource source);
    static std::string PlaceholderCaption(std::string_view look);

    std::string name;
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Rect textureRect() const { return rect_; }
    // The pivot in pixels from the rectangle's bottom-left corner, as the engine reports it.
    Vector2 pivot() const { return pivotPixels_; }
    Vector2 normalizedPivot() const;
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    bool isPlaceholder() const { return texture_ && texture_->isPlaceholder(); }
    // For sliced and tiled images: the edges that are not stretched. Values below zero, or
    // edges that overlap across the rectangle, are an ArgumentException.
    const SpriteBorder& border() const { return border_; }
    void SetBorder(SpriteBorder border);

    // The picture's box in its own space (world units, pivot at the origin).
    Bounds bounds() const;

    // Custom outline: vertices in the sprite's local pixel space (origin at the rectangle's
    // bottom-left), triangles as index triples. Without one, the rectangle's four corners.
    void OverrideGeometry(std::vector<Vector2> vertices, std::vector<uint16_t> triangles);
    // The outline in local world units around the pivot (what a polygon collider follows).
    std::vector<Vector2> vertices() const;
    const std::vector<uint16_t>& triangles() const { return triangles_; }
    bool hasOverriddenGeometry() const { return !vertices_.empty(); }

private:
    Sprite() = default;

    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivotPixels_;
    float pixelsPerUnit_ = kDefaultPixelsPerUnit;
    SpriteBorder border_;
    std::vector<Vector2> vertices_;
    std::vector<uint16_t> triangles_{0, 1, 2, 2, 3, 0};
};

// Resources::Load<Sprite>("Sprites/Crops/Carrot") reads data/Sprites/Crops/Carrot.png.
template <>
struct AssetLoader<Sprite> {
    static std::vector<std::string> Extensions() { return {".png"}; }
    static std::shared_ptr<Sprite> Load(const std::string& path);
};

// Reads the pixel size from the header of a PNG file; false when it is not a PNG.
bool ReadPngSize(std::string_view bytes, int& width, int& height);

}  // namespace engine
