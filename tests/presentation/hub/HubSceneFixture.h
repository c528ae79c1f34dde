#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/Resources.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/CanvasGroup.h"
#include "presentation/hub/AlertPopup.h"
#include "presentation/hub/Nimbo.h"
#include "presentation/hub/PopupNavigationController.h"
#include "scenes/HubBuilders.h"

// The game scene's hub as its builder makes it, with two more confirmation templates ("Popups/A",
// "Popups/B") beside the shipped ones. Popup animations last a fraction of a second; Settle lets
// them end.
class HubSceneTest : public engine::testing::EngineTest {
protected:
    using Popup = Corvane::CentrilizedManager::ConfirmationPopup;
    using Stack = Corvane::CentrilizedManager::PopupNavigationController;

    void SetUp() override {
        EngineTest::SetUp();
        for (const char* name : {"A", "B", "C"})
            engine::Resources::RegisterTemplate(std::string("Popups/") + name, [](engine::GameObject& root) {
                HubBuilders::BuildConfirmationPopup(root, "Title", "Message", "Yes", "No");
            });
    }

    // Builds the hub; `beforeWake` runs before its first frame (the scene's cached popups, ...).
    template <class F>
    void BuildHub(F beforeWake) {
        hub = HubBuilders::BuildHub();
        stack = hub->popUpManager.get();
        beforeWake();
        Step();  // the hub's first frame initialises its tool managers
    }
    void BuildHub() {
        BuildHub([] {});
    }

    // An editor-listed popup of the scene: placed under the stack, inactive, in its cache.
    Popup* AddCachedPopup(const std::string& name) {
        auto popupTemplate = engine::Resources::Load<engine::Template>("Popups/A");
        engine::GameObject* go = engine::Object::Instantiate(*popupTemplate, stack->transform());
        go->SetName(name);
        go->SetActive(false);
        auto* popup = go->GetComponent<Popup>();
        stack->cachedPopups.emplace_back(popup);
        return popup;
    }

    void Settle() { RunFor(0.5f); }
    static void PressBack() { engine::input::Input::FeedKeyPress(engine::input::KeyCode::Escape); }
    static float Alpha(const Popup* popup) { return popup->canvasGroup()->alpha(); }

    Nimbo* hub = nullptr;
    Stack* stack = nullptr;
};
