/*
 * Keeps the per-object mask counts in the UiRegistry in step with the enabled masks, and limits
 * pointer hits to the mask's rectangle. Enabling adds to the counts, and disabling takes the same
 * amounts off before the node is released, so the two must stay paired.
 */
#include "engine/ui/Mask.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiRegistry.h"

namespace engine::ui {

RectTransform* RectMask2D::rectTransform() const { return RectTransform::Ensure(gameObject()); }
RectTransform* Mask::rectTransform() const { return RectTransform::Ensure(gameObject()); }

void RectMask2D::OnEnable() { ++UiRegistry::Get(gameObject()).masks; }
void RectMask2D::OnDisable() {
    --UiRegistry::Get(gameObject()).masks;
    UiRegistry::Release(gameObject());
}

void Mask::OnEnable() {
    UiNode& n = UiRegistry::Get(gameObject());
    ++n.masks;
    // Remembers whether this mask was added to hiddenMaskGraphics, so that OnDisable takes off
    // exactly what was put on.
    counted_ = !showMaskGraphic_;
    if (counted_) ++n.hiddenMaskGraphics;
}

void Mask::OnDisable() {
    UiNode& n = UiRegistry::Get(gameObject());
    --n.masks;
    if (counted_) --n.hiddenMaskGraphics;
    counted_ = false;
    UiRegistry::Release(gameObject());
}

void Mask::SetShowMaskGraphic(bool v) {
    showMaskGraphic_ = v;
    // A disabled mask holds no count; OnEnable reads the new flag later.
    if (!isActiveAndEnabled()) return;
    UiNode& n = UiRegistry::Get(gameObject());
    if (counted_) --n.hiddenMaskGraphics;
    counted_ = !v;
    if (counted_) ++n.hiddenMaskGraphics;
}

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
    // A disabled mask filters nothing, so the point passes.
    if (!isActiveAndEnabled()) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera);
}

bool Mask::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
    if (!isActiveAndEnabled()) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera);
}

}  // namespace engine::ui
