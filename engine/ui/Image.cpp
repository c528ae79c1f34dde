/*
 * Works out the size of sprites and textures in interface units and fills the draw commands that
 * show them. For a sprite, native size, preferred size and the drawn command all go through
 * pixelsPerUnit, so they agree on scale. A raw texture skips that scale and uses its pixel size
 * times the shown part.
 */
#include "engine/ui/Image.h"

#include "engine/base/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Image::SetFillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }

float Image::pixelsPerUnit() const {
    float spritePpu = activeSprite() ? activeSprite()->pixelsPerUnit() : Sprite::kDefaultPixelsPerUnit;
    const Canvas* c = canvas();
    float referencePpu = c != nullptr ? c->referencePixelsPerUnit() : 100.0f;
    // A sprite at 200 pixels per unit on a canvas with reference 100 and multiplier 1 gives 2, so
    // a sprite 64 pixels wide prefers 32 units.
    return spritePpu / referencePpu * ppuMultiplier_;
}

void Image::SetNativeSize() {
    const auto& s = activeSprite();
    if (!s) return;
    RectTransform* rt = rectTransform();
    float ppu = pixelsPerUnit();
    // With the anchors at one point the size delta is the whole size, not an amount added to a
    // stretched span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(s->rect().size() / ppu);
}

float Image::preferredWidth() const {
    const auto& s = activeSprite();
    return s ? s->rect().width / pixelsPerUnit() : 0.0f;
}

float Image::preferredHeight() const {
    const auto& s = activeSprite();
    return s ? s->rect().height / pixelsPerUnit() : 0.0f;
}

void Image::Populate(DrawCommand& c) const {
    Graphic::Populate(c);
    c.kind = DrawKind::Image;
    const auto& sprite = activeSprite();
    // The command borrows bare pointers; ownership stays with the shared pointers behind them.
    c.sprite = sprite.get();
    if (sprite) {
        c.texture = sprite->texture().get();
        c.textureRect = sprite->textureRect();
    }
    c.imageType = type_;
    c.spritePixelsPerUnit = pixelsPerUnit();
    c.fillMethod = fillMethod_;
    // Other types send 1, so a fill amount left at 0.3 does not cut a simple image.
    c.fillAmount = type_ == Type::Filled ? fillAmount_ : 1.0f;
    c.fillOrigin = fillOrigin_;
    c.fillClockwise = fillClockwise_;
    c.preserveAspect = preserveAspect_;
}

void RawImage::SetNativeSize() {
    if (!texture_) return;
    RectTransform* rt = rectTransform();
    rt->SetAnchorMax(rt->anchorMin());
    // Half the width of a 256 by 128 texture gives a 128 by 128 rectangle.
    rt->SetSizeDelta({texture_->width() * uvRect_.width, texture_->height() * uvRect_.height});
}

void RawImage::Populate(DrawCommand& c) const {
    Graphic::Populate(c);
    c.kind = DrawKind::RawImage;
    c.texture = texture_.get();
    if (texture_) {
        // Turns fractions into pixels: x 0.25 and width 0.5 on a texture 200 wide give x 50 and
        // width 100.
        c.textureRect = Rect(uvRect_.x * texture_->width(), uvRect_.y * texture_->height(),
                             uvRect_.width * texture_->width(), uvRect_.height * texture_->height());
    }
}

}  // namespace engine::ui
