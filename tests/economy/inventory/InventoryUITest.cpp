#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/inventory/InventoryFarmHooks.h"
#include "economy/inventory/InventoryFarmObjectItem.h"
#include "economy/inventory/InventoryFarmObjectsContainer.h"
#include "economy/inventory/InventoryTabButton.h"
#include "economy/inventory/InventoryUI.h"
#include "presentation/windows/InGameNotificationsManager.h"
#include "tests/economy/stores/StoresFixture.h"

namespace stores_test {
namespace {

using ::testing::ElementsAre;

class InventoryUITest : public StoresTest {
protected:
    void SetUp() override {
        StoresTest::SetUp();
        window = Window<InventoryUI>("Inventory");
        grid = window->ItemsContainer();
        InventoryFarmHooks::SetOpenInventoryOnClose = [this](bool value) { openOnClose = value; };
        InventoryFarmHooks::BeginDrag = [this](const std::string& poolKey, const auto&, const auto& item,
                                               auto*, auto*) {
            journal.push_back("drag " + poolKey + " " + item->ID());
            dragging = true;
        };
        InventoryFarmHooks::HasDraggedObject = [this] { return dragging; };
        InventoryFarmHooks::Drop = [this](const std::string& poolKey) {
            journal.push_back("drop " + poolKey);
            dragging = false;
        };
    }

    // Seeds A (carrot, 2), B (wheat, 0), C (daisy, 1) and D (apple tree, 3); decorations E
    // (bench, 0) and F (flower pot, 4).
    void Stock() {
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
        RunFor(0.5f);
    }

    std::vector<std::string> Cells() const {
        std::vector<std::string> out;
        for (const auto& cell : grid->spawnedFarmObjectList)
            out.push_back(cell->myFarmObjectData()->ID() + "=" + cell->itemQuantityText->text());
        return out;
    }
    InventoryFarmObjectItem* Cell(size_t i) const { return grid->spawnedFarmObjectList.at(i).get(); }

    InventoryUI* window = nullptr;
    InventoryFarmObjectsContainer* grid = nullptr;
    std::vector<std::string> journal;
    bool dragging = false;
    bool openOnClose = false;
};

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
    EXPECT_FALSE(Cell(0)->canDrag);
    EXPECT_EQ(window->pageText->text(), "2/2");
    window->OnClickRightPage();
    EXPECT_EQ(window->pageText->text(), "1/2");

    window->furnitureTabButton->OnButtonClick();
    EXPECT_THAT(Cells(), ElementsAre("flower_pot=4", "garden_bench=0"));
    EXPECT_EQ(window->titleInventory->text(), "Furnis");
    EXPECT_TRUE(window->furnitureTabButton->IsSelected());
    EXPECT_FALSE(window->cropsTabButton->IsSelected());
    EXPECT_TRUE(window->cropsTabButton->selectedOverlay->activeSelf());
}

TEST_F(InventoryUITest, AFilterWithoutCellsIsTitledOrLogged) {
    Stock();
    Open(InventoryFilter::Crops);
    window->cropsTabButton->buttonIndex = static_cast<int32_t>(InventoryFilter::Flowers);
    window->cropsTabButton->OnButtonClick();
    EXPECT_EQ(window->titleInventory->text(), "Flowers");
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
        SetStep("OpenDeco_Inventory", false);
        SetStep("OpenSeed_Inventory", false);
        if (c.last != InventoryFilter::None) {
            Open(c.last);
            menus->GoBack(0);
            RunFor(0.3f);
        }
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
    badges->CreateNotification("Feature_SeedInventory", "SeedInventory");
    Stock();
    Open(InventoryFilter::Crops);
    EXPECT_FALSE(badges->ExistNotification("Feature_SeedInventory"));
}

TEST_F(InventoryUITest, ADragHandsTheItemToTheBuilderAndATapDoesNot) {
    Stock();
    Open(InventoryFilter::Crops);
    const engine::Vector3 shown = window->Target()->position();

    // A tap: down and up inside the grid.
    Cell(2)->HandleOnSelectDraggableItem();
    Cell(2)->HandleOnDeselectDraggableItem();
    RunFor(0.4f);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(window->Target()->position(), shown);

    // A drag of the carrot out of the grid and a drop on the farm.
    openOnClose = false;
    Cell(2)->HandleOnSelectDraggableItem();
    Cell(2)->HandleDragExit();
    EXPECT_TRUE(grid->IsDragging());
    RunFor(0.4f);
    EXPECT_FLOAT_EQ(window->Target()->position().y, window->draggingPosition->position().y);
    EXPECT_FALSE(window->DragAndDropHandCanvasGroup->gameObject()->activeSelf());
    Cell(2)->HandleOnDeselectDraggableItem();
    RunFor(0.4f);
    EXPECT_THAT(journal, ElementsAre("drag HarvestableObject carrot", "drop HarvestableObject"));
    EXPECT_TRUE(openOnClose);
    EXPECT_FALSE(grid->IsDragging());
    EXPECT_FLOAT_EQ(window->DragAndDropHandCanvasGroup->alpha(), 1.0f);

    // Nothing owned, nothing dragged.
    window->OnClickRightPage();
    Cell(0)->HandleDragExit();
    EXPECT_EQ(journal.size(), 2u);

    // Closing the window clears the reopen flag and removes the cells.
    menus->GoBack(0);
    RunFor(0.4f);
    EXPECT_FALSE(openOnClose);
    EXPECT_TRUE(grid->spawnedFarmObjectList.empty());
}

TEST_F(InventoryUITest, CellsFollowTheFarmRecordAndProductEvents) {
    Stock();
    Open(InventoryFilter::Crops);
    Inventory().AddCrops("carrot", -1);
    InventoryDataController::Instance()->SendProductsUpdateEvent(nullptr);
    EXPECT_EQ(Cell(2)->itemQuantityText->text(), "1");
}

}  // namespace
}  // namespace stores_test
