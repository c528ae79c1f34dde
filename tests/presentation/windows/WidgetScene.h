#pragma once

#include <string>

#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/UiHelpers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// A fresh engine with an event system and one overlay canvas over the whole screen, and a
// helper that places an image rectangle on it in screen pixels.
namespace widgettest {

class WidgetScene : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::testing::EnsureEventSystem();
        engine::GameObject* go = engine::GameObject::Create("Canvas");
        canvas = go->AddComponent<engine::ui::Canvas>();
        go->AddComponent<engine::ui::GraphicRaycaster>();
    }

    // An image rectangle whose lower-left corner is at (x, y) pixels of the canvas; the object
    // starts inactive when `inactive`, so components added to it wake once wired.
    engine::ui::Image* Place(const std::string& name, float x, float y, float w, float h,
                             bool inactive = false) {
        engine::GameObject* go = engine::GameObject::Create(name, canvas->transform());
        if (inactive) go->SetActive(false);
        auto* rect = engine::ui::RectTransform::Ensure(go);
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta({w, h});
        rect->SetAnchoredPosition({x, y});
        return go->AddComponent<engine::ui::Image>();
    }

    engine::ui::Canvas* canvas = nullptr;
};

}  // namespace widgettest
