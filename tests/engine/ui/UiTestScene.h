#pragma once

#include <string>

#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/UiHelpers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// A fresh engine with an event system and one overlay canvas over the whole (1080 x 1920)
// screen, and a helper to place rectangles on it in screen pixels.
namespace uitest {

using namespace engine;
using namespace engine::ui;

class UiTestScene : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::testing::EnsureEventSystem();
        canvas = MakeCanvas("Canvas", 0);
    }

    Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
        GameObject* go = GameObject::Create(name);
        auto* c = go->AddComponent<Canvas>();
        c->SetSortingOrder(sortingOrder);
        go->AddComponent<GraphicRaycaster>();
        return c;
    }

    // A rectangle with its lower-left corner at (x, y) pixels of its parent (anchored to the
    // parent's lower-left corner), with an image so it takes raycasts.
    template <typename T = Image>
    T* Place(const std::string& name, Transform* parent, float x, float y, float w, float h) {
        GameObject* go = GameObject::Create(name, parent);
        auto* rt = RectTransform::Ensure(go);
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x, y});
        if constexpr (std::is_same_v<T, Image>) {
            return go->AddComponent<Image>();
        } else {
            go->AddComponent<Image>();
            return go->AddComponent<T>();
        }
    }

    Canvas* canvas = nullptr;
};

}  // namespace uitest
