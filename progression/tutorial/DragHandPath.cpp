/*
 * Each layout turns the animated progress into a screen point between two targets, then into a
 * spot on the area's rectangle, and anchors the hand there.
 */
#include "progression/tutorial/DragHandPath.h"

#include <optional>

#include "engine/runtime/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

void DragHandPath::Layout() {
    engine::ui::Image* hand = picture.get();
    if (hand == nullptr) return;
    const std::optional<engine::Rect> start = from.ActableRect();
    // The end is looked up only once the start is known.
    const std::optional<engine::Rect> end = start ? to.ScreenRect() : std::nullopt;
    auto* area = dynamic_cast<engine::ui::RectTransform*>(transform());
    showing_ = start && end && progress && area != nullptr;
    hand->SetEnabled(showing_);
    if (!showing_) return;
    const engine::Vector2 a = start->center(), b = end->center();
    const engine::Vector2 along = b - a;
    // The drag turned a quarter: from (0,0) to (100,0), lift is (0,100), so progress (0.5, 0.2)
    // puts the tip at (50, 20).
    const engine::Vector2 lift(-along.y, along.x);
    const engine::Vector3 p = progress->localPosition();
    const engine::Vector2 tip = a + along * p.x + lift * p.y;
    engine::Vector2 local;
    if (!engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(area, tip, nullptr, local))
        return;
    // Pinned by its middle to the point, in the area's own units.
    engine::ui::RectTransform* rect = hand->rectTransform();
    const engine::Rect box = area->rect();
    if (box.width <= 0.0f || box.height <= 0.0f) return;
    // Anchors are fractions of the area: with xMin -400 and width 800, a local x of 200 gives
    // 0.75.
    const engine::Vector2 at((local.x - box.xMin()) / box.width, (local.y - box.yMin()) / box.height);
    rect->SetAnchorMin(at);
    rect->SetAnchorMax(at);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({0, 0});
}
