/*
 * Checks how an inventory grid notices that a dragged item leaves it. The fixture lays out a
 * blocker area, puts one item in it and connects the item's select and deselect events to the
 * container. The tests then move a finger and run frames, while two counters record how often the
 * container reports an exit and a release.
 */
#include "farm/tilemap/DraggablesContainerUI.h"

#include <gmock/gmock.h>

#include "engine/testing/EngineTest.h"
#include "engine/testing/UiHelpers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// The grid's drag watch on its own: no cells to draw.
class Grid : public DraggablesContainerUI {
protected:
    void UpdatePage(const ItemPage&) override {}
    void ClearPages() override {}
};

// An inventory grid whose blocker covers the lower half of a 1080 × 1920 screen, and one
// draggable item in it.
class DraggablesContainerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::testing::EnsureEventSystem();
        auto* canvasObject = engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<engine::ui::Canvas>();
        auto* raycaster = canvasObject->AddComponent<engine::ui::GraphicRaycaster>();
        auto* blocker = engine::GameObject::Create("Blocker", canvasObject->transform());
        auto* rect = engine::ui::RectTransform::Ensure(blocker);
        // Anchors and pivot in the lower left corner make the size cover x from 0 to 1080 and y
        // from 0 to 960. A finger at y = 400 is therefore inside, and one at y = 1500 is outside.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta({1080, 960});
        blocker->AddComponent<engine::ui::Image>();
        container = canvasObject->AddComponent<Grid>();
        container->uiBlocker = blocker;
        container->m_graphicRaycaster = raycaster;
        item = engine::GameObject::Create("Item", blocker->transform())->AddComponent<DraggableItem>();
        // The container does not see the item's events until it is bound to them here.
        item->OnSelectItem += engine::Delegate<void(DraggableItem*, engine::input::Finger*)>::Bind<
            &DraggablesContainerUI::OnSelectDraggableItem>(container);
        item->OnDeselectItem +=
            engine::Delegate<void(DraggableItem*)>::Bind<&DraggablesContainerUI::OnDeselectDraggableItem>(
                container);
        container->OnDraggableItemExitFromContainer +=
            [this](DraggableItem*, engine::input::Finger*) { ++exits; };
        container->OnDraggableItemDeselect += [this](DraggableItem*, engine::input::Finger*) { ++letGo; };
        finger.set = true;
    }
    DraggablesContainerUI* container = nullptr;
    DraggableItem* item = nullptr;
    engine::input::Finger finger;
    int exits = 0, letGo = 0;
};

TEST_F(DraggablesContainerTest, LiftingInsideOnlyLetsGoAndLeavingIsReportedOnce) {
    finger.screenPosition = {500, 400};
    item->HandleSelectEvent(&finger);
    EXPECT_TRUE(container->IsMovingObject());
    RunFrames(3);
    item->HandleDeselectEvent();
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(letGo, 1);
    EXPECT_FALSE(container->IsMovingObject());

    item->HandleSelectEvent(&finger);
    finger.screenPosition = {500, 1500};  // above the grid
    // Several frames pass with the finger outside, yet the exit may be reported once and not once
    // a frame.
    RunFrames(10);
    EXPECT_EQ(exits, 1);
    item->HandleDeselectEvent();
    // The count runs on from the first drag: a release is also reported for an item that has
    // already left the grid.
    EXPECT_EQ(letGo, 2);
}

// A refused pick must leave no trace, neither a finger on the item nor a moving object in the
// container.
TEST_F(DraggablesContainerTest, AnItemThatCannotBeDraggedIgnoresThePick) {
    item->CanBeDragged(false);
    item->HandleSelectEvent(&finger);
    EXPECT_EQ(item->DraggingFinger(), nullptr);
    EXPECT_FALSE(container->IsMovingObject());
}

}  // namespace
