#pragma once

#include <string>
#include <utility>

#include "engine/base/Color.h"
#include "engine/base/Delegate.h"
#include "engine/base/Vector2.h"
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

// Stretches a rect over the whole of its parent.
inline void StretchChild(engine::Transform* t) {
    engine::ui::RectTransform* rect = engine::ui::RectTransform::Ensure(t->gameObject());
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
}

// A button's name as words to read on it: "RandomFarmName" is "Random farm name".
inline std::string WordsOf(const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '_' || c == '-') {
            if (!out.empty() && out.back() != ' ') out += ' ';
            continue;
        }
        const bool upper = c >= 'A' && c <= 'Z';
        if (upper && !out.empty() && out.back() != ' ' && !(name[i - 1] >= 'A' && name[i - 1] <= 'Z'))
            out += ' ';
        out += upper && !out.empty() && out.back() == ' ' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

// The words on a button, over the whole of it. Taps go through them to the button.
inline engine::ui::Text* Caption(engine::GameObject* button, const std::string& caption,
                                 engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    engine::ui::Text* text = Label("Caption", button->transform());
    StretchChild(text->transform());
    text->SetText(caption);
    text->SetFontSize(44);
    text->SetAlignment(alignment);
    text->SetWordWrapping(false);  // a short name reads better running over than broken up
    text->SetColor(engine::Color(0.1f, 0.1f, 0.1f, 1));
    text->SetRaycastTarget(false);
    return text;
}

// A button on its own image, calling onClick. On a screen canvas it carries its name until art
// and texts of its own replace them; the small icon buttons over farm objects go without.
inline engine::ui::Button* Button(const std::string& name, engine::Transform* parent,
                                  engine::Delegate<void()> onClick) {
    engine::GameObject* go = Child(name, parent);
    go->AddComponent<engine::ui::Image>();
    auto* button = go->AddComponent<engine::ui::Button>();
    button->onClick.AddListener(std::move(onClick));
    const auto* canvas = go->GetComponentInParent<engine::ui::Canvas>(true);
    if (canvas == nullptr || canvas->renderMode() != engine::ui::RenderMode::WorldSpace)
        Caption(go, WordsOf(name));
    return button;
}

// Layout units per world unit on a canvas in the world: its pieces keep the sizes they have on
// screen canvases (a 100-unit button is one world unit, about a tile across).
inline constexpr float kWorldCanvasUnitsPerWorldUnit = 100.0f;

// A canvas in the world (bubbles and timers over farm objects), `size` world units across. Its
// rectangle is measured in layout units like any canvas, so it is scaled down into the world: at
// scale one its 100-unit pieces would each be a hundred world units wide and cover the farm.
inline engine::GameObject* WorldCanvas(const std::string& name, engine::Transform* parent,
                                       engine::Vector2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    auto* rect = go->AddComponent<engine::ui::RectTransform>();
    rect->SetSizeDelta(size * kWorldCanvasUnitsPerWorldUnit);
    const float scale = 1.0f / kWorldCanvasUnitsPerWorldUnit;
    rect->SetLocalScale({scale, scale, scale});
    go->AddComponent<engine::ui::Canvas>()->SetRenderMode(engine::ui::RenderMode::WorldSpace);
    return go;
}

// Pins a child (by its path under `root`; the empty path is `root` itself) to a point of its
// parent, anchor and pivot alike, so `position` is its offset from that point. Windows lay
// their pieces apart with it: pieces all left at the centre sit under the last one built,
// which takes every tap.
inline void PinChild(engine::Transform* root, const std::string& path, engine::Vector2 anchor,
                     engine::Vector2 position, engine::Vector2 size) {
    engine::Transform* t = path.empty() ? root : root->Find(path);
    if (t == nullptr) return;
    engine::ui::RectTransform* rect = engine::ui::RectTransform::Ensure(t->gameObject());
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetPivot(anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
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
