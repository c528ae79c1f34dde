#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include "engine/input/Input.h"

#include "core/records/FarmObjectData.h"
#include "core/startup/GameController.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/inventory/InventoryFarmObjectItem.h"
#include "economy/inventory/InventoryFarmObjectsContainer.h"
#include "economy/inventory/InventoryUI.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/InputHelpers.h"
#include "engine/testing/UiHelpers.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/ui/RectTransform.h"
#include "farm/objects/DecorationObject.h"
#include "farm/tilemap/FarmDataController.h"
#include "farm/tilemap/FarmObjectBuilder.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "farm/tilemap/Tile2D.h"
#include "farm/tilemap/Tilemap2D.h"
#include "farm/tilemap/TilemapUnlockableState.h"
#include "presentation/windows/MenuController.h"
#include "scenes/GameScenes.h"
#include "tests/fixtures/FarmPlay.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using Cell = engine::Vector3Int;
using game_test::BareCell;
using game_test::Carry;
using game_test::FreePlot;
using game_test::ScreenOfCell;

// The built game scene played with a finger only: the heads-up inventory button, a seed cell of
// the inventory window, a plot of the starting farm.
class InventoryPlayTest : public engine::testing::EngineTest {
protected:
    void Launch() {
        GameScenes::Register({.answerConsentFromSettings = true});
        engine::SceneManager::LoadScene(GameScenes::StudioSplashIndex);
        ASSERT_TRUE(RunUntil(
            [] {
                return GameController::IsInitialized() && GameController::Instance()->FinishedLoading() &&
                       FarmObjectSceneController::Instance() != nullptr &&
                       FarmObjectSceneController::Instance()->IsInitialized();
            },
            40.0f));
        RunFor(1.5f);  // the loading cover fades
        // A new save opens the full-screen profile over the bar; the back key puts it away.
        if (Menus()->IsWindowShowing("Profile")) {
            engine::testing::PressKey(engine::input::KeyCode::Escape);
            RunFor(1.0f);
        }
    }
    void Restart() {
        engine::Application::SimulateQuit();  // the save is flushed on the way out
        Step();
        SimulateRestart();
        Launch();
    }

    static TesseraFramework::MenuController* Menus() { return TesseraFramework::MenuController::Instance(); }
    static InventoryUI* Window() {
        return dynamic_cast<InventoryUI*>(Menus()->GetWindowByID(InventoryUI::kWindowId));
    }
    static InventoryDataEntity& Inventory() { return InventoryDataController::Instance()->MyInventoryData(); }

    // A tap on the heads-up display's inventory button.
    static bool TapInventoryButton() {
        engine::Transform* button = GameObject::Find("HUD")->transform()->Find("BottomBar/InventoryButton");
        return button != nullptr && engine::testing::Click(button->gameObject());
    }

    // The first listed cell of a crop seed the player owns.
    static InventoryFarmObjectItem* OwnedSeedCell() {
        for (auto& cell : Window()->ItemsContainer()->spawnedFarmObjectList)
            if (cell && cell->myFarmObjectData()->DataType() == FarmObjectDataType::Harvestable &&
                cell->ItemCount() > 0)
                return cell.get();
        return nullptr;
    }

    static int32_t Sown(Cell cell) {
        int32_t n = 0;
        for (const auto& record : FarmDataController::Instance()->MyFarmData().Harvestables_SaveData)
            if (record->OriginCoord() == cell) ++n;
        return n;
    }
};

TEST_F(InventoryPlayTest, ASeedDraggedOntoAPlotIsSownTakenFromTheInventoryAndKeptAfterARestart) {
    Launch();
    EXPECT_FALSE(Menus()->IsWindowShowing(InventoryUI::kWindowId));
    ASSERT_TRUE(TapInventoryButton()) << "nothing covers the button";
    RunFor(1.0f);
    ASSERT_TRUE(Menus()->IsWindowShowing(InventoryUI::kWindowId));
    EXPECT_EQ(Window()->CurrentFilter(), InventoryFilter::Crops) << "the button's default";

    InventoryFarmObjectItem* cell = OwnedSeedCell();
    ASSERT_NE(cell, nullptr) << "the starting inventory holds seeds";
    const std::string id = cell->myFarmObjectData()->ID();
    const int32_t owned = Inventory().GetSeedCropsAmount(id);
    Cell plot;
    ASSERT_TRUE(FreePlot(plot)) << "the starting farm has plowed plots";
    const Vector2 from =
        engine::testing::ScreenCenterOf(cell->DraggableItem()->GetComponent<engine::ui::RectTransform>());
    const Vector2 to = ScreenOfCell(plot);

    // A tap on the cell picks nothing up and leaves the window where it is.
    const engine::Vector3 shown = Window()->Target()->position();
    engine::testing::TapScreen(from);
    RunFor(0.5f);
    EXPECT_EQ(Inventory().GetSeedCropsAmount(id), owned);
    EXPECT_EQ(Window()->Target()->position(), shown);
    EXPECT_FALSE(FarmObjectBuilder::farmBuilderInstance()->IsDraggingObject());

    // The finger goes down on the cell, carries it up onto the plot and lifts there.
    using engine::input::Input;
    const engine::Vector3 view = engine::Camera::main()->transform()->position();
    Input::FeedTouchBegin(0, from);
    Step();
    for (int i = 1; i <= 30; ++i) {
        Input::FeedTouchMove(0, Vector2::LerpUnclamped(from, to, static_cast<float>(i) / 30.0f));
        Step();
    }
    FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance();
    ASSERT_TRUE(builder->IsDraggingObject()) << "leaving the grid started the farm drag";
    EXPECT_EQ(builder->myInventoryItem(), cell);
    EXPECT_EQ(builder->DraggingGameobject()->InventoryItem(), cell);
    EXPECT_EQ(builder->myFarmObjectData()->ID(), id);
    EXPECT_GT(Window()->Target()->position().y, shown.y) << "the window slid up out of the way";
    Input::FeedTouchEnd(0, to);
    Step();
    const engine::Vector3 viewAfter = engine::Camera::main()->transform()->position();
    EXPECT_EQ(Vector2(viewAfter.x, viewAfter.y), Vector2(view.x, view.y))
        << "the farm camera stays still under a carried cell";
    RunFor(0.5f);
    EXPECT_EQ(Sown(plot), 1) << "the crop stands on the plot";
    EXPECT_TRUE(FarmObjectSceneController::Instance()->PlacedHarvestablesDictionary().contains(plot));
    EXPECT_EQ(Inventory().GetSeedCropsAmount(id), owned - 1);
    EXPECT_EQ(cell->itemQuantityText->text(), std::to_string(owned - 1));
    EXPECT_NEAR(Window()->Target()->position().y, shown.y, 0.5f) << "the window slid back";
    EXPECT_FALSE(FarmObjectBuilder::farmBuilderInstance()->IsDraggingObject());

    Restart();
    EXPECT_EQ(Sown(plot), 1);
    EXPECT_TRUE(FarmObjectSceneController::Instance()->PlacedHarvestablesDictionary().contains(plot));
    EXPECT_EQ(Inventory().GetSeedCropsAmount(id), owned - 1);
    ASSERT_TRUE(TapInventoryButton());
    RunFor(1.0f);
    ASSERT_TRUE(Menus()->IsWindowShowing(InventoryUI::kWindowId));
    bool listed = false;
    for (auto& shownCell : Window()->ItemsContainer()->spawnedFarmObjectList)
        if (shownCell->myFarmObjectData()->ID() == id) {
            listed = true;
            EXPECT_EQ(shownCell->itemQuantityText->text(), std::to_string(owned - 1));
        }
    EXPECT_TRUE(listed || owned - 1 == 0);
}

// The farm's objects answer the fingers themselves: a tap on a crop's cell reaches the crop
// (which opens its edit window), not the ground beneath; a tap on bare land still reaches the
// ground (which offers to plow it).
TEST_F(InventoryPlayTest, ATapOnACropReachesTheCropAndATapOnBareLandTheGround) {
    Launch();
    ASSERT_TRUE(TapInventoryButton());
    RunFor(1.0f);
    InventoryFarmObjectItem* cell = OwnedSeedCell();
    ASSERT_NE(cell, nullptr);
    Cell plot;
    ASSERT_TRUE(FreePlot(plot));
    Carry(engine::testing::ScreenCenterOf(cell->DraggableItem()->GetComponent<engine::ui::RectTransform>()),
          ScreenOfCell(plot));
    ASSERT_TRUE(FarmObjectSceneController::Instance()->PlacedHarvestablesDictionary().contains(plot));
    Restart();  // nothing in edit any more
    FarmObjectSceneController* farm = FarmObjectSceneController::Instance();
    FarmObject* crop = farm->PlacedHarvestablesDictionary().at(plot).get();
    Cell bare;
    ASSERT_TRUE(BareCell(plot, bare));

    // A tap on the tutorial's dirt cleans it and is spent there: the ground beneath gets none.
    GameObject* dirt = GameObject::Find("Dirt_1");
    ASSERT_NE(dirt, nullptr);
    ASSERT_TRUE(dirt->activeInHierarchy());
    engine::testing::TapWorld(dirt->transform()->position(), engine::Camera::main());
    RunFor(1.0f);
    EXPECT_FALSE(dirt->activeSelf()) << "the dirt took the tap";
    EXPECT_FALSE(Menus()->IsWindowShowing("PlotInfo")) << "and the ground did not";

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);  // the second time: the crop takes a tap again once let go
        engine::testing::TapScreen(ScreenOfCell(plot));
        RunFor(0.5f);
        EXPECT_EQ(farm->SelectedFarmObject(), crop) << "the tap reached the crop";
        EXPECT_TRUE(Menus()->IsWindowShowing("Rearrange"));
        EXPECT_FALSE(Menus()->IsWindowShowing("PlotInfo"));

        // Bare land: the first tap ends the edit, the next one is the ground's.
        engine::testing::TapScreen(ScreenOfCell(bare));
        RunFor(1.0f);
        EXPECT_FALSE(Menus()->IsWindowShowing("Rearrange"));
        EXPECT_EQ(farm->SelectedFarmObject(), nullptr);
        engine::testing::TapScreen(ScreenOfCell(bare));
        RunFor(1.0f);
        EXPECT_TRUE(Menus()->IsWindowShowing("PlotInfo")) << "the second tap reached the ground too";
        EXPECT_EQ(farm->CoordSelected, engine::Vector2Int(bare.x, bare.y));
        ASSERT_TRUE(Menus()->IsWindowShowing("PlotInfo"));
        engine::testing::PressKey(engine::input::KeyCode::Escape);
        RunFor(1.0f);
        ASSERT_FALSE(Menus()->IsWindowShowing("PlotInfo"));
    }
}

// A decoration in edit mode is picked up by a finger put down on it: carried to another cell
// and let go there, the same object moves, its record and all.
TEST_F(InventoryPlayTest, AFingerPutDownOnTheEditedDecorationCarriesItToAnotherCell) {
    Launch();
    ASSERT_TRUE(TapInventoryButton());
    RunFor(1.0f);
    GameObject* tab = Window()->transform()->Find("FurnitureTab")->gameObject();
    ASSERT_TRUE(engine::testing::Click(tab));
    RunFor(0.5f);
    InventoryFarmObjectItem* cell = nullptr;
    for (auto& c : Window()->ItemsContainer()->spawnedFarmObjectList)
        if (c && c->myFarmObjectData()->DataType() == FarmObjectDataType::Decoration && c->ItemCount() > 0)
            cell = c.get();
    ASSERT_NE(cell, nullptr) << "the starting inventory holds a decoration";
    const std::string id = cell->myFarmObjectData()->ID();
    Cell plot, from, to;
    ASSERT_TRUE(FreePlot(plot));
    ASSERT_TRUE(BareCell(plot, from));
    Carry(engine::testing::ScreenCenterOf(cell->DraggableItem()->GetComponent<engine::ui::RectTransform>()),
          ScreenOfCell(from));
    DecorationObject* placed = nullptr;
    for (DecorationObject* d : engine::FindObjectsOfType<DecorationObject>())
        if (d->gameObject()->activeInHierarchy() && d->MySaveData()->DataId() == id &&
            d->OriginCoord() == from)
            placed = d;
    ASSERT_NE(placed, nullptr) << "the decoration stands where it was dropped";
    game_test::BackOutOfEveryWindow();
    FarmObjectSceneController* farm = FarmObjectSceneController::Instance();
    ASSERT_EQ(farm->SelectedFarmObject(), nullptr);

    // Not in edit: a finger on it carries nothing off.
    ASSERT_TRUE(BareCell(from, to));
    Carry(ScreenOfCell(from), ScreenOfCell(to));
    EXPECT_EQ(placed->OriginCoord(), from);

    engine::testing::TapScreen(ScreenOfCell(from));
    RunFor(1.0f);
    ASSERT_EQ(farm->SelectedFarmObject(), placed) << "the tap opens its edit";
    const std::string sceneId = placed->MySaveData()->SceneId();
    Carry(ScreenOfCell(from), ScreenOfCell(to));
    EXPECT_FALSE(FarmObjectBuilder::farmBuilderInstance()->IsDraggingObject());
    EXPECT_EQ(placed->OriginCoord(), to) << "carried to the new cell";
    EXPECT_EQ(placed->MySaveData()->SceneId(), sceneId);
    EXPECT_TRUE(placed->MyGameobjectRenderer()->enabled()) << "shown again where it was let go";
}

}  // namespace
