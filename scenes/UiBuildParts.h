#pragma once

#include <string>
#include <utility>

#include "engine/base/Delegate.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The small interface pieces the scene builders lay their windows and rows out of.
namespace ui_build_parts {

// An empty interface child.
inline engine::GameObject* Child(const std::string& name, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}

inline engine::ui::Text* Label(const std::string& name, engine::Transform* parent) {
    return Child(name, parent)->AddComponent<engine::ui::Text>();
}

inline engine::ui::Image* Picture(const std::string& name, engine::Transform* parent) {
    return Child(name, parent)->AddComponent<engine::ui::Image>();
}

// A button on its own image, calling onClick.
inline engine::ui::Button* Button(const std::string& name, engine::Transform* parent,
                                  engine::Delegate<void()> onClick) {
    engine::GameObject* go = Child(name, parent);
    go->AddComponent<engine::ui::Image>();
    auto* button = go->AddComponent<engine::ui::Button>();
    button->onClick.AddListener(std::move(onClick));
    return button;
}

// Layout units per world unit on a canvas in the world: its pieces keep the sizes they have on
// screen canvases (a 100-unit button is one world unit, about a tile across).
inline constexpr float kWorldCanvasUnitsPerWorldUnit = 100.0f;

// A canvas in the world (bubbles and timers over farm objects), `size` world units across. Its
// rectangle is measured in layout units like any canvas, so it is scaled down into the world: at
// scale one its 100-unit pieces would each be a hundred world units wide and cover the farm.
inline engine::GameObject* WorldCanvas(const std::string& name, engine::Transform* parent, engine::Vector2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    auto* rect = go->AddComponent<engine::ui::RectTransform>();
    rect->SetSizeDelta(size * kWorldCanvasUnitsPerWorldUnit);
    const float scale = 1.0f / kWorldCanvasUnitsPerWorldUnit;
    rect->SetLocalScale({scale, scale, scale});
    go->AddComponent<engine::ui::Canvas>()->SetRenderMode(engine::ui::RenderMode::WorldSpace);
    return go;
}

// A window with its canvas group, under the id it is opened by.
template <class Window>
Window* WindowObject(const std::string& id, engine::Transform* parent) {
    engine::GameObject* go = Child(id, parent);
    go->AddComponent<engine::ui::CanvasGroup>();
    auto* window = go->AddComponent<Window>();
    window->ID = id;
    return window;
}

}  // namespace ui_build_parts
