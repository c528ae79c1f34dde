#include "presentation/windows/HideShowGO.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/InputHelpers.h"

namespace {

using engine::input::Input;
using engine::input::KeyCode;

// Another reader of the back key later in the frame, as the window controller is.
class BackReader : public engine::MonoBehaviour {
public:
    int presses = 0;

protected:
    void LateUpdate() override {
        if (Input::GetKeyDown(KeyCode::Escape)) ++presses;
    }
};

class HideShowGOTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        panel = engine::GameObject::Create("InfoPanel");
        hider = engine::GameObject::Create("BackCloser")->AddComponent<HideShowGO>();
        hider->goToHideOnEscape = panel;
    }
    engine::GameObject* panel = nullptr;
    HideShowGO* hider = nullptr;
};

TEST_F(HideShowGOTest, TheBackKeyHidesTheObjectAndLeavesThePressForOthers) {
    auto* reader = engine::GameObject::Create("WindowController")->AddComponent<BackReader>();
    engine::testing::PressKey(KeyCode::Escape);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(reader->presses, 1);
}

TEST_F(HideShowGOTest, NothingHidesWhileItsOwnObjectIsInactive) {
    hider->gameObject()->SetActive(false);
    engine::testing::PressKey(KeyCode::Escape);
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(HideShowGOTest, EditorButtonsShowAndHide) {
    hider->HideGo();
    EXPECT_FALSE(panel->activeSelf());
    hider->ShowGO();
    EXPECT_TRUE(panel->activeSelf());
    engine::GameObject* other = engine::GameObject::Create("Other");
    hider->HideGo(other);
    EXPECT_FALSE(other->activeSelf());
    hider->ShowGO(other);
    EXPECT_TRUE(other->activeSelf());
}

}  // namespace
