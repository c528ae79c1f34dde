#pragma once

#include <memory>

#include "engine/base/Color.h"
#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"
#include "engine/runtime/MonoBehaviour.h"

// Base of what an interface draws (images, labels). A graphic sits on a RectTransform (one
// replaces a plain Transform on first use) below a canvas, and can be hit by the pointer when
// `raycastTarget` is on. Buttons tint it through the tint colour, kept apart from `color` so
// the game's own colour changes and the button's state do not overwrite each other.
namespace engine {
class Camera;
}

namespace engine::ui {

class Canvas;
class RectTransform;

class Graphic : public MonoBehaviour {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    const std::shared_ptr<Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

    RectTransform* rectTransform() const;
    // The nearest enabled canvas above (or on) its object.
    Canvas* canvas() const;
    // Its place in its canvas's drawing order, as of the last raycast or frame; -1 before.
    int depth() const { return depth_; }

    // The state tint of selectables (and CrossFade*), multiplied into the drawn colour.
    Color tintColor() const { return tint_; }
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    // Whether a pointer at the screen point would hit it, given the filters above it (canvas
    // groups, masks); the rectangle test is the raycaster's.
    virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

    virtual void SetNativeSize() {}
    // Fills the kind-specific part of its draw command (the geometry is the canvas's).
    virtual void Populate(DrawCommand& command) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Set by graphics drawn as straight segments (LineGraphic): the canvas sends one thin quad
    // per segment in place of the rectangle, so the frame's stage needs no type test per graphic.
    bool drawsSegments_ = false;

private:
    friend class Canvas;
    friend class GraphicRaycaster;

    mutable RectTransform* rect_ = nullptr;  // valid while it is still the object's transform

    Color color_ = Color::white;
    bool raycastTarget_ = true;
    std::shared_ptr<Material> material_;
    Color tint_ = Color::white;
    mutable int depth_ = -1;
};

}  // namespace engine::ui
