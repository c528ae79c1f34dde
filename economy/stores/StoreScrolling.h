#pragma once

#include "engine/runtime/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

// How the seed and furniture stores move their section strip: to a horizontal position, or so
// that a section's container sits where the strip's view begins.
namespace store_scrolling {

inline void ScrollTo(engine::ui::ScrollRect* scroll, float horizontal) {
    engine::ui::Canvas::ForceUpdateCanvases();
    if (scroll != nullptr) scroll->SetHorizontalNormalizedPosition(horizontal);
}

inline void BringToView(engine::ui::ScrollRect* scroll, engine::ui::RectTransform* content,
                        engine::ui::RectTransform* target) {
    if (target == nullptr || scroll == nullptr || content == nullptr) return;
    engine::ui::Canvas::ForceUpdateCanvases();
    engine::Transform* view = scroll->transform();
    const engine::Vector3 from = view->InverseTransformPoint(content->position());
    const engine::Vector3 at = view->InverseTransformPoint(target->position());
    content->SetAnchoredPosition({from.x - at.x, from.y - at.y});
}

}  // namespace store_scrolling
