#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/base/Color.h"
#include "engine/base/Delegate.h"
#include "engine/base/Vector2.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/BaseInputModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/localisation/LocalizedText.h"
#include "presentation/windows/CanvasScalerController.h"
#include "scenes/Theme.h"

// The small interface pieces the scene builders lay their windows and rows out of.
namespace ui_build_parts {

// An empty interface child.
inline engine::GameObject* Child(const std::string& name, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}

// A label in ink, for paper and buttons; labels on the dim veil or a dark bar pass a light ink.
inline engine::ui::Text* Label(const std::string& name, engine::Transform* parent,
                               engine::Color ink = theme::kInk) {
    engine::ui::Text* text = Child(name, parent)->AddComponent<engine::ui::Text>();
    text->SetColor(ink);
    return text;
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

// Sizes a rect and puts it `position` from its parent's centre (where a new rect is anchored).
inline engine::ui::RectTransform* Place(engine::GameObject& go, engine::Vector2 size,
                                        engine::Vector2 position) {
    auto* rect = engine::ui::RectTransform::Ensure(&go);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// A new piece `size` across, `position` from its parent's centre.
inline engine::GameObject* Element(const std::string& name, engine::GameObject* parent, engine::Vector2 size,
                                   engine::Vector2 position) {
    engine::GameObject* go = Child(name, parent->transform());
    Place(*go, size, position);
    return go;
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
    text->SetFontSize(theme::kBodySize);
    text->SetAlignment(alignment);
    text->SetWordWrapping(false);  // a short name reads better running over than broken up
    text->SetColor(theme::kInk);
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

// A button of the shared kind in a colour of the theme, with the words a player reads on it (its
// name's words when none are given); `size` is what it keeps in a row, left as it is when zero.
inline engine::ui::Button* Button(const std::string& name, engine::Transform* parent,
                                  engine::Delegate<void()> onClick, engine::Color colour,
                                  const std::string& words = {}, engine::Vector2 size = {}) {
    engine::ui::Button* button = Button(name, parent, std::move(onClick));
    auto* face = button->GetComponent<engine::ui::Image>();
    face->SetColor(colour);
    button->SetTargetGraphic(face);
    // Buttons on a canvas in the world carry words only when given some.
    if (engine::Transform* caption = button->transform()->Find("Caption"); caption != nullptr) {
        if (!words.empty()) caption->GetComponent<engine::ui::Text>()->SetText(words);
    } else if (!words.empty()) {
        Caption(button->gameObject(), words);
    }
    if (size.x > 0 && size.y > 0) engine::ui::RectTransform::Ensure(button->gameObject())->SetSizeDelta(size);
    return button;
}

// A label in the theme's ink, centred in its box, on one line, that lets taps through to what it
// sits on.
inline engine::ui::Text* Words(const std::string& name, engine::Transform* parent, float size,
                               const std::string& text = {}) {
    engine::ui::Text* label = Label(name, parent);
    label->SetFontSize(size);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetWordWrapping(false);
    label->SetRaycastTarget(false);
    label->SetText(text);
    return label;
}

// Words (see Words) that break onto a further line where they run out of their box.
inline engine::ui::Text* WrappedWords(const std::string& name, engine::Transform* parent, float size,
                                      const std::string& text = {}) {
    engine::ui::Text* label = Words(name, parent, size, text);
    label->SetWordWrapping(true);
    return label;
}

// Shows the text of `key` on `label` in the player's language, and again at each change of it.
inline engine::ui::Text* Localise(engine::ui::Text* label, const std::string& key) {
    auto* localised = label->gameObject()->AddComponent<Lexicana::LocalizedText>();
    localised->text = label;
    localised->SetKey(key);
    localised->OnLocalize();
    return label;
}

// The words of `key` on a button (its caption, made when it has none), in the player's language.
inline engine::ui::Text* LocalisedCaption(engine::ui::Button* button, const std::string& key,
                                          float size = theme::kBodySize) {
    engine::Transform* caption = button->transform()->Find("Caption");
    engine::ui::Text* text =
        caption != nullptr ? caption->GetComponent<engine::ui::Text>() : Caption(button->gameObject(), {});
    text->SetFontSize(size);
    return Localise(text, key);
}

// Makes `go` a canvas over the whole screen, laid out at the theme's reference resolution and
// scaled to the window whatever its shape: the scaler controller slides the width-or-height match
// with the window's aspect, so a tall phone shows the layout's whole width and a tablet or a
// desktop window its whole height. It carries the raycaster that lets its pieces take taps; an
// overlay that only shows (finger marks) goes without.
inline engine::ui::Canvas* MakeScreenCanvas(engine::GameObject& go, int sortingOrder, bool takesTaps = true) {
    engine::ui::RectTransform::Ensure(&go);
    auto* canvas = go.AddComponent<engine::ui::Canvas>();
    canvas->SetRenderMode(engine::ui::RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(sortingOrder);
    auto* scaler = go.AddComponent<engine::ui::CanvasScaler>();
    scaler->SetUiScaleMode(engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(theme::kReferenceResolution);
    scaler->SetMatchWidthOrHeight(theme::kMatchWidthOrHeight);
    auto* fit = go.AddComponent<Misc::CanvasScalerController>();
    fit->deviceOrientation = Misc::DeviceOrientation::Portrait;
    fit->canvasScaler = scaler;
    fit->ScaleCanvas();  // the first frame is drawn with the window's match, not the default one
    if (takesTaps) go.AddComponent<engine::ui::GraphicRaycaster>();
    return canvas;
}

// A new screen canvas (see MakeScreenCanvas); canvases of higher order draw over lower ones.
inline engine::GameObject* ScreenCanvas(const std::string& name, engine::Transform* parent, int sortingOrder,
                                        bool takesTaps = true) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    MakeScreenCanvas(*go, sortingOrder, takesTaps);
    return go;
}

// Taps reach a scene's buttons only through an event system: a scene with buttons makes one
// (unless one is up already).
inline void EnsureEventSystem() {
    if (engine::ui::EventSystem::current() != nullptr) return;
    engine::GameObject* go = engine::GameObject::Create("EventSystem");
    go->AddComponent<engine::ui::EventSystem>();
    go->AddComponent<engine::ui::StandaloneInputModule>();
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

// Gives a piece its size across (a rect made for it if it has none), keeping its anchors.
inline engine::ui::RectTransform* Resize(engine::GameObject* go, engine::Vector2 size) {
    engine::ui::RectTransform* rect = engine::ui::RectTransform::Ensure(go);
    rect->SetSizeDelta(size);
    return rect;
}

// Pins a child (by its path under `root`; the empty path is `root` itself) to a point of its
// parent, anchor and pivot alike, so `position` is its offset from that point. Windows lay
// their pieces apart with it: pieces all left at the centre sit under the last one built,
// which takes every tap. A path that names nothing is passed by: one table lays out windows that
// share most pieces (the two stores, the profile windows).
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

// One row of a window's layout table: the piece at `path` pinned to `anchor` of its parent
// (see PinChild), `offset` from that point, `size` across.
struct Pin {
    const char* path;
    engine::Vector2 anchor;
    engine::Vector2 offset;
    engine::Vector2 size;
};

// Lays a window out from its table, row by row.
inline void PinAll(engine::Transform* root, std::initializer_list<Pin> pins) {
    for (const Pin& pin : pins) PinChild(root, pin.path, pin.anchor, pin.offset, pin.size);
}

// The points of a parent that layout tables pin to.
namespace anchors {
inline constexpr engine::Vector2 kTop{0.5f, 1.0f}, kBottom{0.5f, 0.0f}, kCentre{0.5f, 0.5f};
inline constexpr engine::Vector2 kTopLeft{0.0f, 1.0f}, kTopRight{1.0f, 1.0f};
inline constexpr engine::Vector2 kBottomLeft{0.0f, 0.0f}, kBottomRight{1.0f, 0.0f};
inline constexpr engine::Vector2 kLeft{0.0f, 0.5f}, kRight{1.0f, 0.5f};
}  // namespace anchors

// A row or column (`Group`: a horizontal or vertical layout group) of pieces that keep their own
// sizes, spaced by the theme, centred in its box.
template <class Group>
Group* Line(engine::GameObject* go, float spacing = theme::kSpacing) {
    auto* group = go->AddComponent<Group>();
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    group->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    group->SetSpacing(spacing);
    return group;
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
