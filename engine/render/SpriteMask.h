#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/runtime/MonoBehaviour.h"

// Limits where sprites inside it show, by the outline of its sprite. Headless it keeps the
// sprite for the windowed backend.
namespace engine {

class SpriteMask : public MonoBehaviour {
public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

private:
    std::shared_ptr<Sprite> sprite_;
};

}  // namespace engine
