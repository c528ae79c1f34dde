#pragma once

#include <algorithm>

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

// Scrolls the strip so that a section's left edge sits at the view's left edge, as far as the
// strip goes: whatever the sections' widths, a tab shows its own section.
inline void ShowSection(engine::ui::ScrollRect* scroll, engine::ui::RectTransform* content,
                        engine::ui::RectTransform* section) {
    if (scroll == nullptr || content == nullptr || section == nullptr) return;
    engine::ui::Canvas::ForceUpdateCanvases();
    const engine::ui::RectTransform* view = scroll->viewport();
    const float hidden = content->rect().width - (view != nullptr ? view->rect().width : 0.0f);
    if (hidden <= 0.0f) return ScrollTo(scroll, 0.0f);
    engine::Vector3 corners[4];
    section->GetWorldCorners(corners);
    const float left = content->InverseTransformPoint(corners[0]).x - content->rect().xMin();
    ScrollTo(scroll, std::clamp(left / hidden, 0.0f, 1.0f));
}

}  // namespace store_scrolling
