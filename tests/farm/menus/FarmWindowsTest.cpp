/*
 * Checks the edit window of the farm and what fades or closes around it. The fixture builds the
 * windows, gives the edit window its three buttons and then opens the scene. Tests either hand the
 * window an object's definition and look at the buttons, or start an edit on a placed bench and
 * end it by accepting or cancelling. Window and scene controller have to agree afterwards: the
 * window is gone and the scene has left its editor mode.
 */
#include <gmock/gmock.h>

#include "../tilemap/FarmSceneFixture.h"
#include "farm/menus/InGameUI.h"
#include "farm/menus/RearrangeUI.h"

namespace farm_scene_test {
namespace {

class FarmWindowsTest : public FarmSceneTest {
protected:
    void SetUp() override {
        FarmSceneTest::SetUp();
        BuildWindows();
        // The list holds the addresses of the window's fields, so the assignment fills the window
        // itself. This happens before Open, so the buttons exist when the scene starts.
        for (auto* button : {&rearrange->rotateButton, &rearrange->waterButton, &rearrange->removeButton})
            *button = engine::GameObject::Create("Button", rearrange->transform())
                          ->AddComponent<ButtonOptimizedAnim>();
        Open();
    }
    // Takes the steps of a real edit in order: the scene picks up the object, the window gets its
    // definition, and then it shows.
    void OpenEditWindowOver(FarmObject* object) {
        scene->SetDecorationToMove(object);
        rearrange->SetData(object->FarmData());
        menus->ShowWindow(RearrangeUI::WindowId, true);
        Step();
    }
};

// A tree can be watered but not turned, a bench turned but not watered. Switching from one to the
// other on the same window shows that buttons hidden before come back.
TEST_F(FarmWindowsTest, TheButtonsFollowTheKindOfTheEditedObject) {
    rearrange->SetData(Data(Ids::Tree));
    EXPECT_FALSE(rearrange->rotateButton->gameObject()->activeSelf());
    EXPECT_TRUE(rearrange->waterButton->gameObject()->activeSelf());
    rearrange->SetData(Data(Ids::Bench));
    EXPECT_TRUE(rearrange->rotateButton->gameObject()->activeSelf());
    EXPECT_FALSE(rearrange->waterButton->gameObject()->activeSelf());
    EXPECT_TRUE(rearrange->removeButton->gameObject()->activeSelf());
    EXPECT_TRUE(rearrange->rotateButton->interactable());
}

class FarmWindowsDuringTutorialTest : public FarmWindowsTest {
protected:
    FarmWindowsDuringTutorialTest() { tutorialFinished = false; }
};

TEST_F(FarmWindowsDuringTutorialTest, TheButtonsAreShownButTakeNoInput) {
    rearrange->SetData(Data(Ids::Bench));
    // The water button is left out because it is hidden for a bench.
    for (auto* button : {&rearrange->rotateButton, &rearrange->removeButton}) {
        EXPECT_TRUE((*button)->gameObject()->activeSelf());
        EXPECT_FALSE((*button)->interactable());
    }
}

TEST_F(FarmWindowsTest, ClosingTheEditWindowAcceptsTheEditAndBringsTheInventoryBack) {
    Inventory().AddDecoration(Ids::Bench, 1);
    FarmObject* bench = Place(Ids::Bench, {1, 1, 0});
    int reopened = 0;
    RearrangeUI::ShowInventoryHook = [&] { ++reopened; };
    OpenEditWindowOver(bench);
    EXPECT_TRUE(rearrange->isShowing);
    // A request for one closing: the window calls the hook once and clears the flag, so the next
    // closing does not open the inventory again.
    rearrange->OpenInventoryOnClose = true;
    rearrange->AcceptMove();
    RunFor(0.2f);
    EXPECT_FALSE(scene->isOnEditorMode());
    EXPECT_EQ(scene->SelectedFarmObject(), nullptr);
    EXPECT_EQ(reopened, 1);
    EXPECT_FALSE(rearrange->OpenInventoryOnClose);
    EXPECT_EQ(rearrange->farmObjectData, nullptr);
}

TEST_F(FarmWindowsTest, CancellingPutsTheObjectBackAndTheLaterAcceptOnlyEndsTheEdit) {
    Inventory().AddDecoration(Ids::Bench, 1);
    FarmObject* bench = Place(Ids::Bench, {1, 1, 0});
    OpenEditWindowOver(bench);
    // Moves the bench away first, so that its return to (1, 1) is the work of the cancel.
    scene->MoveDecoration({4, 4, 0});
    rearrange->CancelMove();
    // Gives the window time to close. Closing accepts the edit, and that accept must not take (4,
    // 4) as the bench's new place.
    RunFor(0.2f);
    EXPECT_EQ(bench->OriginCoord(), (Cell{1, 1, 0}));
    EXPECT_FALSE(scene->isOnEditorMode());
    EXPECT_FALSE(menus->IsWindowShowing(RearrangeUI::WindowId));
}

TEST_F(FarmWindowsTest, TheEditWindowAndTheInterfaceFadeWhileSomethingIsDragged) {
    auto* hud = engine::GameObject::Create("InGameUI");
    hud->AddComponent<engine::ui::CanvasGroup>();
    hud->AddComponent<InGameUI>();
    Step();
    Inventory().AddDecoration(Ids::Bench, 1);
    DragFromInventory(Ids::Bench, {5, 5, 0});
    // Long enough for the fade to have reached its end, as the exact 0 and 1 below need.
    RunFor(0.35f);
    EXPECT_FLOAT_EQ(hud->GetComponent<engine::ui::CanvasGroup>()->alpha(), 0.0f);
    // An invisible interface must not take touches either.
    EXPECT_FALSE(hud->GetComponent<engine::ui::CanvasGroup>()->interactable());
    EXPECT_FLOAT_EQ(rearrange->CanvasGroup()->alpha(), 0.0f);
    builder->Drop(builder->myPoolKey);
    RunFor(0.35f);
    EXPECT_FLOAT_EQ(hud->GetComponent<engine::ui::CanvasGroup>()->alpha(), 1.0f);
    EXPECT_TRUE(hud->GetComponent<engine::ui::CanvasGroup>()->interactable());
}

TEST_F(FarmWindowsTest, AFloatingButtonWithoutItsConfigurationSaysSo) {
    auto* go = engine::GameObject::Create("Floating");
    auto* button = go->AddComponent<GameplayFloatingButton>();
    button->MyIconRenderer = go->AddComponent<engine::SpriteRenderer>();
    auto sprite = engine::Sprite::Placeholder("WaterIcon");
    button->_floatingButtonConfigs = {{GameplayFloatingButtonType::Watering, sprite}};
    button->Initialize(GameplayFloatingButtonType::Watering);
    EXPECT_EQ(button->MyIconRenderer->sprite(), sprite);
    // There is no entry for this type. The button logs the message and keeps the picture it had,
    // so the renderer is not left without one.
    button->Initialize(GameplayFloatingButtonType::Harvesting);
    ExpectLog("Cant find button config for type Harvesting");
    EXPECT_EQ(button->MyIconRenderer->sprite(), sprite);
}

}  // namespace
}  // namespace farm_scene_test
