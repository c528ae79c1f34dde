/*
 * Builds a transparent child over a button when the component wakes, so that touches just outside
 * the button's edges still land on it.
 */
#include "core/util/ButtonResizer.h"

#include "engine/base/Color.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Vector2.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Image.h"

namespace QTR_Framework {

void ButtonResizer::Awake() {
    if (!rectTransform) rectTransform = GetComponent<engine::ui::RectTransform>();
    Create();
}

void ButtonResizer::Create() {
    // Checked before anything is created, so a failure leaves no stray object behind.
    engine::ui::RectTransform* button = rectTransform.get();
    if (button == nullptr) {
        throw engine::InvalidOperationException("ButtonResizer on \"" + gameObject()->name() +
                                                "\" has no rectangle to enlarge");
    }
    engine::GameObject* area = engine::GameObject::Create("ResizedButton");
    auto* rect = area->AddComponent<engine::ui::RectTransform>();
    auto* image = area->AddComponent<engine::ui::Image>();
    rect->SetParent(button, false);
    rect->SetAnchoredPosition(engine::Vector2::zero);
    rect->SetAnchorMin(engine::Vector2{0.0f, 0.0f});
    rect->SetAnchorMax(engine::Vector2{1.0f, 1.0f});
    rect->SetPivot(engine::Vector2{0.5f, 0.5f});
    // With the anchors stretched, this is the size added beyond the button's own: a delta of 80 by
    // 40 at scale 1 adds 40 by 20, split evenly around the centre.
    rect->SetSizeDelta(button->sizeDelta() * scaleMutiplier * 0.5f);
    // Catches touches without drawing anything.
    image->SetColor(engine::Color::clear);
}

}  // namespace QTR_Framework
