/*
 * Drives the inventory window as a player would: opening it with a filter, turning pages,
 * switching tabs and dragging a cell out. Each test fills the inventory record, opens the window
 * and reads the cells the grid has spawned, written as id and quantity. Time has to be run forward
 * after opening, closing or dragging, because the window moves over several frames. The tutorial
 * steps, the badges and the rearrange window are involved where they change what opening or
 * closing does.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/inventory/InventoryFarmObjectItem.h"
#include "economy/inventory/InventoryFarmObjectsContainer.h"
#include "economy/inventory/InventoryTabButton.h"
#include "economy/inventory/InventoryUI.h"
#include "engine/testing/UiHelpers.h"
#include "farm/menus/RearrangeUI.h"
#include "presentation/windows/InGameNotificationsManager.h"
#include "tests/economy/stores/StoresFixture.h"

namespace stores_test {
namespace {

using ::testing::ElementsAre;

// Holds plain pointers to the windows under test and to the grid inside the inventory window;
// nothing here owns or deletes them.
class InventoryUITest : public StoresTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, since the windows are looked up right after it.
        StoresTest::SetUp();
        window = Window<InventoryUI>("Inventory");
        grid = window->ItemsContainer();
        rearrange = Window<RearrangeUI>(RearrangeUI::WindowId);
    }

    // Seeds A (carrot, 2), B (wheat, 0), C (daisy, 1) and D (apple tree, 3); decorations E
    // (bench, 0) and F (flower pot, 4).
    void Stock() {
        // Starts from an empty record, so that only the entries below can appear in the grid.
        Inventory() = InventoryDataEntity{};
        Inventory().AddCrops("carrot", 2);
        Inventory().AddCrops("wheat", 0);
        Inventory().AddFlower("daisy", 1);
        Inventory().AddTree("apple_tree", 3);
        Inventory().AddDecoration("garden_bench", 0);
        Inventory().AddDecoration("flower_pot", 4);
    }

    void Open(InventoryFilter filter) {
        window->OpenInventoryAndConfig(filter);
        // Lets the opening finish before a test looks at cells or positions.
        RunFor(0.5f);
    }

    // Lists only the cells spawned for the current page, in grid order. The quantity is the text
    // on the cell, so a label that was not refreshed shows up as a difference.
    std::vector<std::string> Cells() const {
        std::vector<std::string> out;
        for (const auto& cell : grid->spawnedFarmObjectList)
            out.push_back(cell->myFarmObjectData()->ID() + "=" + cell->itemQuantityText->text());
        return out;
    }
    // Throws when the page has no such cell. Cells change with the page, so fetch the pointer
    // again after turning it.
    InventoryFarmObjectItem* Cell(size_t i) const { return grid->spawnedFarmObjectList.at(i).get(); }

    InventoryUI* window = nullptr;
    InventoryFarmObjectsContainer* grid = nullptr;
    RearrangeUI* rearrange = nullptr;
};

// Owned entries come first, and among them the tree is listed before the flower and the flower
// before the crop. Four seeds with three cells to a page make two pages, and wheat, with none
// owned, is left for the second.
TEST_F(InventoryUITest, OwnedSeedsComeFirstAndEmptyOnesAreDimmed) {
    Stock();
    Open(InventoryFilter::Crops);
    EXPECT_THAT(Cells(), ElementsAre("apple_tree=3", "daisy=1", "carrot=2"));
    EXPECT_EQ(window->pageText->text(), "1/2");
    EXPECT_EQ(window->titleInventory->text(), "Crops");
    EXPECT_TRUE(window->harvestableStoreIcon->activeSelf());
    window->OnClickRightPage();
    EXPECT_THAT(Cells(), ElementsAre("wheat=0"));
    EXPECT_FLOAT_EQ(Cell(0)->canvasGroup->alpha(), 0.5f);
    EXPECT_FALSE(Cell(0)->DraggableItem()->CanBeDragged());
    EXPECT_TRUE(Cell(0)->DraggableItem() != nullptr);
    EXPECT_EQ(window->pageText->text(), "2/2");
    // Turning right on the last page leads back to the first.
    window->OnClickRightPage();
    EXPECT_EQ(window->pageText->text(), "1/2");

    window->furnitureTabButton->OnButtonClick();
    // The bench was added first but none is owned, so the flower pot goes ahead of it.
    EXPECT_THAT(Cells(), ElementsAre("flower_pot=4", "garden_bench=0"));
    EXPECT_EQ(window->titleInventory->text(), "Furnis");
    EXPECT_TRUE(window->furnitureTabButton->IsSelected());
    EXPECT_FALSE(window->cropsTabButton->IsSelected());
    // Despite its name, the overlay is active here on the tab that is not selected.
    EXPECT_TRUE(window->cropsTabButton->selectedOverlay->activeSelf());
}

TEST_F(InventoryUITest, AFilterWithoutCellsIsTitledOrLogged) {
    Stock();
    Open(InventoryFilter::Crops);
    // A tab applies the filter whose number is in buttonIndex, so changing the number is enough to
    // send the crops tab to another filter.
    window->cropsTabButton->buttonIndex = static_cast<int32_t>(InventoryFilter::Flowers);
    window->cropsTabButton->OnButtonClick();
    EXPECT_EQ(window->titleInventory->text(), "Flowers");
    // A daisy is in stock, yet the Flowers filter spawns no cells; its title is set all the same.
    EXPECT_TRUE(grid->spawnedFarmObjectList.empty());
    window->FilterInventory(InventoryFilter::Fences);
    window->UpdateUI();
    EXPECT_EQ(window->titleInventory->text(), "");
    ExpectLog("Filter type not found");
}

TEST_F(InventoryUITest, TheFilterChosenFollowsTheTutorialThenTheLastOneThenTheButton) {
    struct Case {
        const char* name;
        bool decoStep;
        bool seedStep;
        InventoryFilter last;  // None: never opened
        InventoryFilter button;
        InventoryFilter chosen;
    };
    const Case cases[] = {
        {"first opening takes the button's", false, false, InventoryFilter::None,
         InventoryFilter::Decorations, InventoryFilter::Decorations},
        {"reopens where it was left", false, false, InventoryFilter::Crops, InventoryFilter::Decorations,
         InventoryFilter::Crops},
        {"the seed step wins over the last", false, true, InventoryFilter::Decorations,
         InventoryFilter::Decorations, InventoryFilter::Crops},
        {"the decoration step wins over all", true, true, InventoryFilter::Crops, InventoryFilter::Crops,
         InventoryFilter::Decorations},
    };
    for (const auto& c : cases) {
        // Both steps are switched off first, so that the step of the previous row cannot affect
        // the preparation of this one.
        SetStep("OpenDeco_Inventory", false);
        SetStep("OpenSeed_Inventory", false);
        // Opening and closing the window once makes c.last the filter it was left on. The row with
        // None has to stay first, because the window remembers a filter after any other row.
        if (c.last != InventoryFilter::None) {
            Open(c.last);
            menus->GoBack(0);
            RunFor(0.3f);
        }
        // The steps are set only now, just before the button press that has to take them into
        // account.
        SetStep("OpenDeco_Inventory", c.decoStep);
        SetStep("OpenSeed_Inventory", c.seedStep);
        window->OnClickInventoryButton(c.button);
        RunFor(0.3f);
        EXPECT_EQ(window->CurrentFilter(), c.chosen) << c.name;
        menus->GoBack(0);
        RunFor(0.3f);
    }
}

TEST_F(InventoryUITest, OpeningTheSeedsDeletesTheFeatureBadge) {
    auto* badges = InGameNotificationsManager::Instance();
    // The badge has to exist before the window opens, since the opening is what removes it.
    badges->CreateNotification("Feature_SeedInventory", "SeedInventory");
    Stock();
    Open(InventoryFilter::Crops);
    EXPECT_FALSE(badges->ExistNotification("Feature_SeedInventory"));
}

TEST_F(InventoryUITest, ATapStaysInTheGridAndLeavingItSlidesTheWindowAway) {
    Stock();
    Open(InventoryFilter::Crops);
    // Taken once the window has opened, as the resting position to compare with after the tap.
    const engine::Vector3 shown = window->Target()->position();
    engine::input::Finger finger;
    finger.set = true;
    // The finger is handed over by pointer, so changing its position later moves the drag that is
    // in progress.
    finger.screenPosition = engine::testing::ScreenCenterOf(grid->GetComponent<engine::ui::RectTransform>());

    // A tap: picked and let go inside the grid.
    DraggableItem* carrot = Cell(2)->DraggableItem();
    carrot->HandleSelectEvent(&finger);
    EXPECT_TRUE(grid->IsMovingObject());
    // Time passes with the finger still inside the grid, so the window has a chance to move and
    // must not.
    RunFor(0.4f);
    carrot->HandleDeselectEvent();
    RunFor(0.4f);
    EXPECT_FALSE(grid->IsMovingObject());
    EXPECT_EQ(window->Target()->position(), shown);

    // Nothing owned: the pick is ignored.
    window->OnClickRightPage();
    // The second page holds only wheat, with a count of 0.
    Cell(0)->DraggableItem()->HandleSelectEvent(&finger);
    EXPECT_FALSE(grid->IsMovingObject());
    window->OnClickLeftPage();

    // Out of the grid: the window slides down to the marker and the hint fades out.
    const float marker = window->draggingPosition->position().y;
    // The pages have been turned since the first pick, so the cell is fetched anew.
    carrot = Cell(2)->DraggableItem();
    carrot->HandleSelectEvent(&finger);
    // Far enough to leave the grid while the item is still held.
    finger.screenPosition.y += 900;
    RunFor(0.4f);
    EXPECT_FLOAT_EQ(window->Target()->position().y, marker);
    EXPECT_FALSE(window->DragAndDropHandCanvasGroup->gameObject()->activeSelf());
    carrot->HandleDeselectEvent();

    // Closing the window clears the reopen flag and removes the cells.
    rearrange->OpenInventoryOnClose = true;
    menus->GoBack(0);
    RunFor(0.4f);
    EXPECT_FALSE(rearrange->OpenInventoryOnClose);
    EXPECT_TRUE(grid->spawnedFarmObjectList.empty());
}

// Covers a stand in its own list and one filed among the decorations. Neither may show up, so the
// filter has to look at the item and not just at the list it came from.
TEST_F(InventoryUITest, StandsAreNeverListed) {
    Stock();
    Inventory().AddFunctionalDecoration("stand_fruit", 2);
    Inventory().AddDecoration("stand_vegetable", 1);  // a stand filed among the decorations
    Open(InventoryFilter::Decorations);
    EXPECT_THAT(Cells(), ElementsAre("flower_pot=4", "garden_bench=0"));
    window->cropsTabButton->OnButtonClick();
    EXPECT_THAT(Cells(), ElementsAre("apple_tree=3", "daisy=1", "carrot=2"));
}

TEST_F(InventoryUITest, CellsFollowTheFarmRecordAndProductEvents) {
    Stock();
    Open(InventoryFilter::Crops);
    Inventory().AddCrops("carrot", -1);
    // The cells are not rebuilt by the test: the event alone must bring the carrot label from 2 to
    // 1, even though it names no product.
    InventoryDataController::Instance()->SendProductsUpdateEvent(nullptr);
    EXPECT_EQ(Cell(2)->itemQuantityText->text(), "1");
}

}  // namespace
}  // namespace stores_test
