/*
 * Builds a one-by-one sprite at Start, replaces its outline with the authored polygon and gives
 * the same sprite object to the renderer and the mask, so a later ChangeSprite alters the one
 * sprite both were given.
 */
#include "presentation/windows/OverrideSpriteGeometry.h"

#include "engine/base/Rect.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/Texture.h"
#include "engine/runtime/GameObject.h"

void OverrideSpriteGeometry::Start() {
    auto texture = std::make_shared<engine::Texture2D>(1, 1);
    sprite_ = engine::Sprite::Create(texture, engine::Rect{0.0f, 0.0f, 1.0f, 1.0f},
                                     engine::Vector2{0.5f, 0.5f}, 1.0f);
    if (spriteRenderer) spriteRenderer->SetSprite(sprite_);
    ChangeSprite();
    if (auto* mask = GetComponent<engine::SpriteMask>()) mask->SetSprite(sprite_);
}

void OverrideSpriteGeometry::ChangeSprite() {
    // Before Start there is no sprite and the call does nothing; Start applies the arrays as they
    // then stand.
    if (sprite_) sprite_->OverrideGeometry(vertices, triangles);
}
