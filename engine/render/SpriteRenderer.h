#pragma once

#include <memory>

#include "engine/base/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

// Draws a sprite at its object's transform, tinted by `color` and mirrored by the flip flags.
// Without a sprite it draws nothing.
namespace engine {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() { isSpriteRenderer_ = true; }
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) {
        sprite_ = std::move(sprite);
        MarkChanged();
    }
    Color color() const { return color_; }
    void SetColor(Color c) {
        color_ = c;
        MarkChanged();
    }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool v) {
        flipX_ = v;
        MarkChanged();
    }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool v) {
        flipY_ = v;
        MarkChanged();
    }

    // The sprite's box through the object's transform, as an axis-aligned world box; a
    // zero-size box at the object's position without a sprite.
    Bounds bounds() const override;
    // The sprite's four corners in world space: bottom-left, top-left, top-right, bottom-right
    // (after flipping).
    void GetWorldCorners(Vector3 corners[4]) const;

private:
    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::white;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace engine
