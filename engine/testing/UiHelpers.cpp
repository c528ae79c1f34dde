/*
 * An element becomes a screen point, the point becomes a tap played through input, and the answer
 * comes from an event-system raycast at that same point. The other gestures all go through Click.
 * The later steps of a compound gesture, typing or picking an option, build on the effect of the
 * tap before them. A null element returns false with nothing played.
 */
#include "engine/testing/UiHelpers.h"

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/InputHelpers.h"
#include "engine/ui/BaseInputModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::testing {

void EnsureEventSystem() {
    if (ui::EventSystem::current() != nullptr) return;
    GameObject* go = GameObject::Create("EventSystem");
    go->AddComponent<ui::EventSystem>();
    go->AddComponent<ui::StandaloneInputModule>();
}

Vector2 ScreenCenterOf(const ui::RectTransform* rect) {
    if (rect == nullptr) return {};
    ui::Canvas::ForceUpdateCanvases();
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 are diagonal opposites, so their mean is the centre, also when the rectangle
    // is rotated.
    Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    Camera* camera = nullptr;
    if (auto* canvas = rect->gameObject()->GetComponentInParent<ui::Canvas>()) camera = canvas->eventCamera();
    return ui::RectTransformUtility::WorldToScreenPoint(camera, centre);
}

bool IsReachable(const ui::RectTransform* rect) {
    if (rect == nullptr) return false;
    EnsureEventSystem();
    Vector2 at = ScreenCenterOf(rect);
    ui::RaycastResult hit = ui::EventSystem::current()->RaycastAt(at);
    return hit.gameObject != nullptr && hit.gameObject->transform()->IsChildOf(rect);
}

bool Click(GameObject* element, int32_t fingerId) {
    if (element == nullptr) return false;
    EnsureEventSystem();
    auto* rect = dynamic_cast<ui::RectTransform*>(element->transform());
    if (rect == nullptr) return false;
    // Asked before the tap, since the tap itself may close, move or cover the element and so
    // change the answer.
    bool reachable = IsReachable(rect);
    TapScreen(ScreenCenterOf(rect), fingerId);
    return reachable;
}

bool ClickButton(ui::Button* button, int32_t fingerId) {
    return button != nullptr && Click(button->gameObject(), fingerId);
}

bool TypeInto(ui::InputField* field, std::string_view text, bool submit) {
    if (field == nullptr) return false;
    bool reached = Click(field->gameObject());
    input::Input::FeedText(text);
    Engine::Step();
    if (submit) {
        input::Input::FeedText("\n");
        Engine::Step();
    }
    return reached;
}

bool ChooseOption(ui::Dropdown* dropdown, int index) {
    if (dropdown == nullptr) return false;
    bool opened = Click(dropdown->gameObject());
    // Read only after the tap, as that tap is what opens the list. An index outside it returns
    // false with the drop-down already tapped.
    auto items = dropdown->ListItems();
    if (index < 0 || index >= static_cast<int>(items.size())) return false;
    // Click stands first so that the option is tapped even when the first tap missed; && would
    // otherwise skip it.
    return Click(items[static_cast<size_t>(index)]) && opened;
}

bool ChooseOption(ui::Dropdown* dropdown, std::string_view optionText) {
    if (dropdown == nullptr) return false;
    const auto& options = dropdown->options();
    // With duplicate texts the first option wins.
    for (size_t i = 0; i < options.size(); ++i)
        if (options[i].text == optionText) return ChooseOption(dropdown, static_cast<int>(i));
    return false;
}

}  // namespace engine::testing
