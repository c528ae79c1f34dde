#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"

// Gives a sprite renderer (and the sprite mask beside it) a one-pixel sprite whose outline is
// the authored polygon, so a mask can take any shape without a picture for it.
class OverrideSpriteGeometry : public engine::MonoBehaviour {
public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    // In the sprite's pixels: within (0, 0) .. (1, 1).
    std::vector<engine::Vector2> vertices;
    std::vector<uint16_t> triangles;

    // Applies vertices and triangles to the sprite again (engine::ArgumentException when they
    // do not make a valid outline).
    void ChangeSprite();

protected:
    void Start() override;

private:
    std::shared_ptr<engine::Sprite> sprite_;
};
