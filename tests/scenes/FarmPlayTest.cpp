#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/FarmObjectData.h"
#include "core/records/HarvestableConstants.h"
#include "core/save/SaveManager.h"
#include "core/save/SaveTableText.h"
#include "core/startup/GameData.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/inventory/InventoryFarmObjectItem.h"
#include "economy/inventory/InventoryFarmObjectsContainer.h"
#include "economy/inventory/InventoryUI.h"
#include "economy/stores/SeedStoreManager.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/base/Guid.h"
#include "engine/base/Rect.h"
#include "engine/base/SystemClock.h"
#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/testing/InputHelpers.h"
#include "engine/testing/PlayerView.h"
#include "farm/camera/CameraPositions.h"
#include "farm/camera/MoveCameraController.h"
#include "farm/menus/PlotInfoUI.h"
#include "farm/objects/DecorationObject.h"
#include "farm/objects/HarvestTimersManager.h"
#include "farm/objects/HarvestableObject.h"
#include "farm/tilemap/FarmDataController.h"
#include "farm/tilemap/FarmObject.h"
#include "farm/tilemap/FarmObjectBuilder.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "farm/tilemap/PlotSaveData.h"
#include "farm/tilemap/Tile2D.h"
#include "farm/tilemap/Tilemap2D.h"
#include "farm/tilemap/Tilemap2D_GO_SaveData.h"
#include "presentation/windows/MenuController.h"
#include "selling/customers/CustomerLocations.h"
#include "selling/customers/CustomerTaskUI.h"
#include "selling/stands/SaleStandObject.h"
#include "tests/fixtures/FarmPlay.h"
#include "tests/fixtures/GameLaunch.h"
#include "tests/fixtures/PhonePlay.h"
#include "tests/fixtures/Readable.h"
#include "tests/fixtures/TutorialSteps.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vector2;
using engine::testing::Drawn;
using engine::testing::PlayerView;
using Cell = engine::Vector3Int;
using TesseraFramework::Tilemap2D::Tile2DContent;

// The farm past the tutorial, played on a phone-sized screen that SDL paints off-screen: the test
// finds what to press by what is drawn (the words on a window, the ground under a cell) and taps
// only there. Pictures of the steps go to SUNNYACRE_TEST_PICTURES when it is set.
class FarmPlayTest : public game_test::PhonePlayTest {
protected:
    void SetUp() override {
        PhonePlayTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(Launch());
    }
    // The game started and the tutorial done (its steps are played in the first session's test).
    void Launch() {
        ASSERT_TRUE(game_test::LaunchGame());
        ASSERT_TRUE(RunUntil(
            [] {
                return FarmObjectSceneController::Instance() != nullptr &&
                       FarmObjectSceneController::Instance()->IsInitialized();
            },
            10.0f));
        RunFor(1.5f);  // the loading cover fades
        const auto chain = game_test::TutorialChain();
        ASSERT_FALSE(chain.empty());
        ASSERT_TRUE(
            game_test::CompleteTutorialThrough(chain.back()->stepID.substr(std::string("Tutorial:").size())));
        game_test::BackOutOfEveryWindow();
    }
    // Quit (the save is flushed on the way out) and start the game again on the save as it is.
    void Restart() {
        Quit();
        StartAgain();
        ASSERT_NO_FATAL_FAILURE(Launch());
    }
    // Unlocked cells with nothing on them, shown as open ground well inside the screen, a few
    // cells apart, none under the tutorial's dirt.
    std::vector<Cell> BareCells(size_t count) const {
        std::vector<Cell> out;
        for (const auto& tile : Map()->baseTilemap) {
            if (out.size() == count) break;
            const Cell c{tile->CellPosition.x, tile->CellPosition.y, 0};
            const Vector2 at = game_test::ScreenOfCell(c);
            if (at.x < 60 || at.x > game_test::kPhoneWidth - 60 || at.y < 300 ||
                at.y > game_test::kPhoneHeight - 300)
                continue;
            // Open ground on the screen round it and above it, where a tree's crown goes.
            const auto ground = [&](Vector2 p) {
                const std::optional<Drawn> top = view_->TopAt(p);
                return top && top->objectName == "Terrain";
            };
            bool open = true;
            for (float dx : {-50.0f, 0.0f, 50.0f})
                for (float dy : {-10.0f, 45.0f, 100.0f}) open = open && ground({at.x + dx, at.y + dy});
            if (!open) continue;
            if (std::any_of(out.begin(), out.end(),
                            [&](Cell o) { return std::abs(o.x - c.x) + std::abs(o.y - c.y) < 2; }))
                continue;
            Cell bare;
            if (game_test::BareCell({c.x - 1, c.y, 0}, bare) && bare == c) out.push_back(c);
        }
        return out;
    }

    static TesseraFramework::MenuController* Menus() { return TesseraFramework::MenuController::Instance(); }
    static FarmObjectSceneController* Farm() { return FarmObjectSceneController::Instance(); }
    static TesseraFramework::Tilemap2D::Tilemap2D* Map() {
        return FarmObjectBuilder::farmBuilderInstance()->myTilemap2D.get();
    }
    static std::shared_ptr<GameData> Balance() {
        return engine::Resources::Load<GameData>(GameData::ASSET_PATH);
    }
    static int32_t Coins() { return CurrencyManager::Instance()->RealCoins(); }
    static Tile2DContent ContentAt(Cell c) { return Map()->GetContent({c.x, c.y}); }
    static bool Saved(Cell c) {
        for (const auto& plot : FarmDataController::Instance()->MyFarmData().Plots_SaveData)
            if (plot && plot->OriginCoord() == c) return true;
        return false;
    }

    // A tap on the farm's ground at a cell, where the ground shows on top there.
    bool TapCell(Cell c, engine::testing::CallSite at = {}) {
        GameObject* terrain = Map()->myTerrainTilemap->gameObject();
        return view_->TapWorldObjectAt(terrain, game_test::ScreenOfCell(c), 0, at);
    }

    // The words drawn once on the screen, and where.
    std::optional<Rect> Shown(const std::string& text) const {
        const std::vector<Drawn> found = view_->FindText(text);
        if (found.size() != 1) return std::nullopt;
        return found.front().rect;
    }

    void Picture(const std::string& name) const { SavePicture("farm-" + name + ".png"); }

    // The plot window as a player reads it: each of its controls' words whole on its button, and
    // its pictures of the ground and of the action drawn, not left as blank squares.
    void ExpectPlotWindowReadable(std::initializer_list<const char*> controls) {
        Step();
        auto* window = dynamic_cast<PlotInfoUI*>(Menus()->GetWindowByID(PlotInfoUI::WindowId));
        ASSERT_NE(window, nullptr);
        for (const char* words : controls) game_test::ExpectControl(*view_, window->gameObject(), words);
        for (engine::ui::Image* picture : {window->currentLandImage.get(), window->actionIcon.get()}) {
            SCOPED_TRACE(PlayerView::PathOf(picture->gameObject()));
            const engine::testing::Sight sight = view_->Look(picture->gameObject());
            ASSERT_TRUE(sight.visible) << sight.why;
            EXPECT_NE(picture->sprite(), nullptr) << "a blank square";
            // As painted: not the bare white of an image without a picture.
            const engine::Vector2 middle = sight.rect.center();
            const auto pixel = Pixel(middle);
            EXPECT_FALSE(pixel.r == 255 && pixel.g == 255 && pixel.b == 255) << "a blank square";
        }
    }
};

// A tap on bare ground opens the plot window over the cell; its Plow takes the plot price and
// makes the cell a saved plot. A tap on that plot opens the window again, and its Recycle pays the
// refund and gives the ground back.
TEST_F(FarmPlayTest, ATappedCellIsPlowedByItsWindowsButtonAndRecycledTheSameWay) {
    Cell cell;
    ASSERT_TRUE(game_test::BareCell(Cell{0, 0, 0}, cell));
    CurrencyManager::Instance()->UpdateCoins(1000);  // enough for a plot whatever the tutorial left
    const int32_t price = Balance()->GetNewPlotPrice();
    const int32_t coins = Coins();

    ASSERT_TRUE(TapCell(cell));
    RunFor(1.0f);
    ASSERT_TRUE(Menus()->IsWindowShowing("PlotInfo"));
    Picture("plot-window-bare");
    ASSERT_TRUE(Shown("Plot").has_value()) << "the window's title is drawn";
    ExpectPlotWindowReadable({"Plow", "To furniture", "Inventory"});
    const std::optional<Rect> plow = Shown("Plow");
    ASSERT_TRUE(plow.has_value()) << "the plow button's words are drawn";
    EXPECT_TRUE(Shown("-$" + std::to_string(price)).has_value()) << "and its price";
    // The window stands over the cell it was opened for, not in a corner of the screen.
    const Vector2 at = game_test::ScreenOfCell(cell);
    EXPECT_NEAR(plow->center().x, at.x, 120.0f);
    EXPECT_GT(plow->center().y, at.y) << "above the cell";
    EXPECT_LT(plow->center().y, at.y + 400.0f) << "near it";

    ASSERT_TRUE(view_->TapText("Plow"));
    RunFor(1.0f);
    EXPECT_FALSE(Menus()->IsWindowShowing("PlotInfo"));
    EXPECT_EQ(Coins(), coins - price);
    EXPECT_EQ(ContentAt(cell), Tile2DContent::Plot);
    EXPECT_TRUE(Saved(cell));
    Picture("plowed");

    const int32_t refund = Balance()->GetRecyclePlotPrice();
    ASSERT_TRUE(TapCell(cell));
    RunFor(1.0f);
    ASSERT_TRUE(Menus()->IsWindowShowing("PlotInfo"));
    Picture("plot-window-plowed");
    EXPECT_TRUE(Shown("Plowed Land").has_value());
    ExpectPlotWindowReadable({"Recycle", "To crops", "Inventory"});
    EXPECT_FALSE(Shown("Plow").has_value()) << "the bare ground's form is put away";
    EXPECT_TRUE(Shown("+$" + std::to_string(refund)).has_value());
    ASSERT_TRUE(view_->TapText("Recycle"));
    RunFor(1.0f);
    EXPECT_FALSE(Menus()->IsWindowShowing("PlotInfo"));
    EXPECT_EQ(Coins(), coins - price + refund);
    EXPECT_EQ(ContentAt(cell), Tile2DContent::Empty);
    EXPECT_FALSE(Saved(cell));
    EXPECT_FALSE(Shown("Plowed Land").has_value()) << "nothing of the window is left on the screen";
}

// The heads-up button "Sale area" takes the camera, behind the fade, to where the customers come
// in, wait and leave; "Farm" brings it back to the fields.
TEST_F(FarmPlayTest, TheSaleAreaButtonShowsTheCustomersWayAndTheFarmButtonComesBack) {
    MoveCameraController* mover = MoveCameraController::instance();
    ASSERT_NE(mover, nullptr);
    engine::Camera* camera = engine::Camera::main();

    ASSERT_TRUE(view_->TapText("Sale area"));
    ASSERT_TRUE(RunUntil([&] { return mover->CurrentPosition() == CameraPositions::SellArea; }, 5.0f));
    RunFor(3.0f);  // the fade lifts
    Picture("sale-area");
    CustomerLocations* way = CustomerLocations::instance();
    ASSERT_NE(way, nullptr);
    std::vector<engine::Transform*> points{way->entranceLocation.get(), way->queueLocation.get(),
                                           way->retireLocation.get()};
    for (const auto& place : way->randomLocations) points.push_back(place.get());
    for (engine::Transform* point : points) {
        ASSERT_NE(point, nullptr);
        const engine::Vector3 v = camera->WorldToViewportPoint(point->position());
        EXPECT_TRUE(v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1)
            << point->gameObject()->name() << " is in the sale area's view, not at " << v.x << "," << v.y;
    }

    ASSERT_TRUE(view_->TapText("Farm"));
    ASSERT_TRUE(RunUntil([&] { return mover->CurrentPosition() == CameraPositions::Farm; }, 5.0f));
    RunFor(3.0f);
    const engine::Vector3 back = camera->transform()->position();
    EXPECT_NEAR(back.x, mover->farmCameraPosition.x, 0.01f) << "at the farm's place";
    EXPECT_NEAR(back.y, mover->farmCameraPosition.y, 0.01f);
    EXPECT_TRUE(view_->TapText("Sale area")) << "and the way to the sale area is there again";
}

// A sale stand's stats window moves the stand: its Move hands the stand to the edit.
TEST_F(FarmPlayTest, TheStandsStatsWindowsMovePicksTheStandUp) {
    SaleStandObject* stand = engine::FindObjectOfType<SaleStandObject>();
    ASSERT_NE(stand, nullptr) << "the tutorial's stand";
    // The stats icon on the stand's board.
    engine::Transform* icon = stand->transform()->Find("StandCanvas/Stats");
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(view_->TapDrawn(icon->gameObject()));
    ASSERT_TRUE(RunUntil([] { return Menus()->IsWindowShowing("FurniAction"); }, 2.0f));
    RunFor(0.5f);
    ASSERT_TRUE(view_->TapText("Info"));
    ASSERT_TRUE(RunUntil([] { return Menus()->IsWindowShowing("FurniStats"); }, 2.0f));
    RunFor(0.5f);
    // The stand's name, description and price, the price as a plain number.
    const engine::Transform* card = Menus()->GetWindowByID("FurniStats")->transform();
    const auto onCard = [&](const std::string& text) {
        const std::vector<Drawn> found = view_->FindText(text);
        return std::any_of(found.begin(), found.end(), [&](const Drawn& d) {
            return d.gameObject() != nullptr && d.gameObject()->transform()->IsChildOf(card);
        });
    };
    const FarmObjectData& standData = *stand->FarmData();
    EXPECT_TRUE(onCard(standData.DisplayName()));
    EXPECT_TRUE(onCard(standData.DisplayDescription()));
    EXPECT_TRUE(onCard(std::to_string(standData.buyPrice)));
    ASSERT_TRUE(view_->TapText("Move"));
    RunFor(1.0f);
    EXPECT_TRUE(Menus()->IsWindowShowing("Rearrange"));
    EXPECT_FALSE(Menus()->IsWindowShowing("FurniStats"));
    EXPECT_EQ(Farm()->SelectedFarmObject(), stand) << "the stand is the object being moved";
    EXPECT_TRUE(Farm()->isOnEditorMode());
}

// In the edit of a decoration, a finger held on the edit window's own button means the button:
// the decoration stays where it is, in its edit.
TEST_F(FarmPlayTest, AFingerHeldOnTheEditWindowsButtonLeavesTheEditedObject) {
    DecorationObject* decoration = nullptr;
    for (DecorationObject* d : engine::FindObjectsOfType<DecorationObject>())
        if (d->gameObject()->activeInHierarchy() && d->MySaveData()->ObjectTag() == "Furniture_1")
            decoration = d;
    ASSERT_NE(decoration, nullptr) << "the tutorial's first furniture";
    const std::string sceneId = decoration->MySaveData()->SceneId();
    const Cell from = decoration->OriginCoord();
    ASSERT_TRUE(view_->TapWorldObject(decoration->MyGameobjectRenderer()->gameObject()));
    RunFor(1.0f);
    ASSERT_TRUE(Menus()->IsWindowShowing("Rearrange"));
    ASSERT_EQ(Farm()->SelectedFarmObject(), decoration);

    const std::vector<Drawn> rotate = view_->FindText("Rotate");
    ASSERT_EQ(rotate.size(), 1u);
    engine::testing::LongPressScreen(rotate.front().rect.center());
    RunFor(0.5f);
    EXPECT_TRUE(decoration->gameObject()->activeInHierarchy()) << "the decoration was not taken away";
    EXPECT_EQ(decoration->OriginCoord(), from);
    EXPECT_FALSE(FarmObjectBuilder::farmBuilderInstance()->IsDraggingObject());
    ASSERT_EQ(Farm()->SelectedFarmObject(), decoration) << "and its edit goes on";
}

// A crop taken back through its edit window's Remove is gone for good: its ripe moment leaves the
// harvest table, and it neither ripens unseen nor is counted among the grown ones.
TEST_F(FarmPlayTest, ACropTakenBackThroughTheEditWindowStopsGrowing) {
    const std::string seed = SeedStoreManager::instance()->storeData->firstSeed.get()->ID();
    InventoryDataController::Instance()->MyInventoryData().AddCrops(seed, 1);
    const int32_t seeds = InventoryDataController::Instance()->MyInventoryData().GetSeedCropsAmount(seed);
    ASSERT_TRUE(view_->TapText("Inventory"));
    ASSERT_TRUE(RunUntil([] { return Menus()->IsWindowShowing(InventoryUI::kWindowId); }, 3.0f));
    RunFor(0.5f);
    auto* window = dynamic_cast<InventoryUI*>(Menus()->GetWindowByID(InventoryUI::kWindowId));
    InventoryFarmObjectItem* cell = nullptr;
    for (int page = 0; page < 10 && cell == nullptr; ++page) {
        for (auto& c : window->ItemsContainer()->spawnedFarmObjectList)
            if (c && c->myFarmObjectData()->ID() == seed && c->ItemCount() > 0) cell = c.get();
        if (cell == nullptr) {
            ASSERT_TRUE(view_->TapText(">"));
            RunFor(0.5f);
        }
    }
    ASSERT_NE(cell, nullptr) << "the seed is in the inventory";
    const std::optional<Rect> from = view_->PictureRect(cell->DraggableItem()->gameObject());
    ASSERT_TRUE(from.has_value());
    Cell plot;
    ASSERT_TRUE(game_test::FreePlot(plot));
    game_test::Carry(from->center(), game_test::ScreenOfCell(plot));
    game_test::BackOutOfEveryWindow();
    auto& placed = Farm()->PlacedHarvestablesDictionary();
    ASSERT_TRUE(placed.contains(plot)) << "the seed is sown";
    auto* crop = dynamic_cast<HarvestableObject*>(placed.at(plot).get());
    ASSERT_NE(crop, nullptr);
    const std::string timer = crop->HarvestTimerID();
    ASSERT_TRUE(HarvestTimersManager::Instance()->ExistNextHarvestTime(timer));
    const int32_t grown = FarmDataController::Instance()->MyFarmData().TotalGrownHarvestablesCount;

    ASSERT_TRUE(view_->TapWorldObject(crop->MyGameobjectRenderer()->gameObject()));
    RunFor(1.0f);
    ASSERT_TRUE(Menus()->IsWindowShowing("Rearrange"));
    ASSERT_TRUE(view_->TapText("Remove"));
    RunFor(1.5f);
    EXPECT_FALSE(Farm()->PlacedHarvestablesDictionary().contains(plot));
    EXPECT_EQ(InventoryDataController::Instance()->MyInventoryData().GetSeedCropsAmount(seed), seeds)
        << "the seed is back";
    EXPECT_FALSE(HarvestTimersManager::Instance()->ExistNextHarvestTime(timer)) << "its ripe moment is gone";

    // Long past the time it would have ripened.
    engine::SystemClock::AdvanceFake(engine::TimeSpan::FromHours(48));
    RunFor(2.0f);
    EXPECT_EQ(FarmDataController::Instance()->MyFarmData().TotalGrownHarvestablesCount, grown);
}

// In the edit of a decoration, a tap on a ripe crop harvests the crop and puts the edit away.
TEST_F(FarmPlayTest, ARipeCropTappedDuringAnEditIsHarvestedAndTheEditGoes) {
    ASSERT_NO_FATAL_FAILURE(Restart());
    const std::vector<Cell> cells = BareCells(1);
    ASSERT_EQ(cells.size(), 1u);
    FarmDataEntity& farm = FarmDataController::Instance()->MyFarmData();
    farm.Plots_SaveData.push_back(std::make_shared<PlotSaveData>(cells[0]));
    auto record = std::make_shared<TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData>();
    record->DataId(SeedStoreManager::instance()->storeData->firstSeed.get()->ID());
    record->SceneId("Harvested_Crop");
    record->OriginCoord(cells[0]);
    farm.Harvestables_SaveData.push_back(record);
    FarmDataController::Instance()->Sync();
    ASSERT_NO_FATAL_FAILURE(Restart());
    auto* crop = dynamic_cast<HarvestableObject*>(Farm()->PlacedHarvestablesDictionary().at(cells[0]).get());
    ASSERT_NE(crop, nullptr);
    engine::SystemClock::AdvanceFake(engine::TimeSpan::FromHours(48));
    ASSERT_TRUE(RunUntil(
        [&] { return crop->GetHarvestableState() == HarvestableConstants::HarvestableState::Ripening; },
        2.0f));

    DecorationObject* decoration = nullptr;
    for (DecorationObject* d : engine::FindObjectsOfType<DecorationObject>())
        if (d->gameObject()->activeInHierarchy() && d->MySaveData()->ObjectTag() == "Furniture_1")
            decoration = d;
    ASSERT_NE(decoration, nullptr) << "the tutorial's first furniture";
    ASSERT_TRUE(view_->TapWorldObject(decoration->MyGameobjectRenderer()->gameObject()));
    RunFor(1.0f);
    ASSERT_TRUE(Menus()->IsWindowShowing("Rearrange"));
    ASSERT_EQ(Farm()->SelectedFarmObject(), decoration);
    Picture("ripe-crop-beside-an-edit");

    const int32_t harvests = InventoryDataController::Instance()->MyInventoryData().TimesHarvestedProducts;
    ASSERT_TRUE(view_->TapWorldObject(crop->MyGameobjectRenderer()->gameObject()));
    RunFor(2.0f);
    EXPECT_EQ(InventoryDataController::Instance()->MyInventoryData().TimesHarvestedProducts, harvests + 1);
    EXPECT_FALSE(Menus()->IsWindowShowing("Rearrange"));
}

// In edit mode a tree and a flower of the shipped kinds are carried by the finger from their plot
// to another free plot, where the drag shows them fitting; carried to bare ground, where it does
// not, each goes back to its own plot. The plot left behind is free again, and no plot ever holds
// two of them.
TEST_F(FarmPlayTest, ATreeAndAFlowerAreCarriedFromPlotToPlotInTheEdit) {
    // The cells are picked where a start shows the farm, the view the planted start comes back to.
    ASSERT_NO_FATAL_FAILURE(Restart());
    const std::vector<Cell> cells = BareCells(5);
    ASSERT_EQ(cells.size(), 5u);
    FarmDataEntity& farm = FarmDataController::Instance()->MyFarmData();
    for (size_t i = 0; i < 4; ++i) farm.Plots_SaveData.push_back(std::make_shared<PlotSaveData>(cells[i]));
    auto planted = [&](FarmDataEntity::PlacedList& list, const char* id, Cell at) {
        auto record = std::make_shared<TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData>();
        record->DataId(id);
        record->SceneId(std::string("Moved_") + id);
        record->OriginCoord(at);
        list.push_back(record);
    };
    planted(farm.Trees_SaveData, "apple_tree", cells[0]);
    planted(farm.Flowers_SaveData, "rose", cells[1]);
    FarmDataController::Instance()->Sync();
    ASSERT_NO_FATAL_FAILURE(Restart());

    const Tile2DContent grown = Tile2DContent::Plot | Tile2DContent::Harvestable;
    struct Case {
        const char* what;
        std::function<FarmObject*()> find;
        Cell from, to;
    } cases[] = {
        {"the apple tree", [&] { return Farm()->PlacedTreesDictionary().at(cells[0]).get(); }, cells[0],
         cells[2]},
        {"the rose", [&] { return Farm()->PlacedFlowersDictionary().at(cells[1]).get(); }, cells[1],
         cells[3]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FarmObject* object = c.find();
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(ContentAt(c.from), grown);
        Picture(std::string("edit-") + c.what);
        // On the picture just above the cell it stands on.
        const Vector2 on = game_test::ScreenOfCell(c.from);
        ASSERT_TRUE(view_->TapWorldObjectAt(object->gameObject(), {on.x, on.y + 15.0f}));
        RunFor(1.0f);
        ASSERT_TRUE(Menus()->IsWindowShowing("Rearrange"));
        ASSERT_EQ(Farm()->SelectedFarmObject(), object);

        // Bare ground does not take it: it goes back to its plot, which it holds again.
        game_test::Carry(game_test::ScreenOfCell(c.from), game_test::ScreenOfCell(cells[4]));
        EXPECT_FALSE(FarmObjectBuilder::farmBuilderInstance()->IsDraggingObject());
        EXPECT_EQ(object->OriginCoord(), c.from);
        EXPECT_EQ(ContentAt(c.from), grown) << "its plot is not free to sow";
        EXPECT_EQ(ContentAt(cells[4]), Tile2DContent::Empty);

        // A free plot does.
        game_test::Carry(game_test::ScreenOfCell(c.from), game_test::ScreenOfCell(c.to));
        EXPECT_EQ(object->OriginCoord(), c.to);
        EXPECT_EQ(ContentAt(c.to), grown);
        EXPECT_EQ(ContentAt(c.from), Tile2DContent::Plot) << "the plot left behind is free";
        EXPECT_TRUE(view_->IsVisible(object->gameObject())) << "shown where it was let go";
        game_test::BackOutOfEveryWindow();
        EXPECT_EQ(object->MySaveData()->OriginCoord(), c.to) << "and saved there";
    }
}

// A saved plot list with an empty entry (a damaged save) loads: the farm is laid without it, the
// land highlights pass it by, and the player plays on.
TEST_F(FarmPlayTest, AnEmptyEntryInTheSavedPlotsIsPassedBy) {
    FarmDataEntity& farm = FarmDataController::Instance()->MyFarmData();
    const size_t plots = farm.Plots_SaveData.size();
    ASSERT_GT(plots, 0u);
    const Cell kept = farm.Plots_SaveData.front()->OriginCoord();
    Quit();
    // The farm record's saved text with a null in its plot list.
    const engine::Guid id = engine::Guid::Parse("f8ac0938-6590-49c2-a4f6-d4e06693473c");
    const std::string key(DuvorOvudoreva::SaveManager::CollectionPlayerPref);
    SaveTableText::ReadResult table = SaveTableText::Read(engine::PlayerPrefs::GetString(key));
    ASSERT_TRUE(table.index.contains(id));
    std::optional<std::string>& text = table.entries[table.index.at(id)].value;
    ASSERT_TRUE(text.has_value());
    nlohmann::ordered_json record = nlohmann::ordered_json::parse(*text);
    record["Plots_SaveData"].insert(record["Plots_SaveData"].begin(), nullptr);
    text = record.dump();
    engine::PlayerPrefs::SetString(key, SaveTableText::Write(table.entries));
    engine::PlayerPrefs::Save();
    StartAgain();
    ASSERT_NO_FATAL_FAILURE(Launch());
    RunFor(1.0f);  // the plot tiles are painted again a moment after the farm is laid
    EXPECT_EQ(FarmDataController::Instance()->MyFarmData().Plots_SaveData.size(), plots + 1);
    EXPECT_EQ(ContentAt(kept), Tile2DContent::Plot);

    // The inventory's close puts the highlights away over every saved plot.
    ASSERT_TRUE(view_->TapText("Inventory"));
    ASSERT_TRUE(RunUntil([] { return Menus()->IsWindowShowing("Inventory"); }, 3.0f));
    game_test::BackOutOfEveryWindow();
    EXPECT_FALSE(Menus()->IsWindowShowing("Inventory"));
    EXPECT_EQ(ContentAt(kept), Tile2DContent::Plot);
}

// The customers' orders along the top of the farm: each card's count of what the barn holds of
// what is wanted reads at a phone's size, dark on the card's colour, green or a soft red.
TEST_F(FarmPlayTest, TheOrdersAlongTheTopReadOnTheirCards) {
    RunFor(2.0f);
    Step();
    Picture("orders");
    int seen = 0;
    for (const Drawn& label : view_->Labels()) {
        GameObject* go = label.gameObject();
        auto* card = go != nullptr ? go->GetComponentInParent<CustomerTaskButton>() : nullptr;
        if (card == nullptr) continue;
        ++seen;
        SCOPED_TRACE(label.text);
        EXPECT_NE(label.text.find('/'), std::string::npos) << "held/wanted";
        const std::optional<Rect> face = view_->PictureRect(card->gameObject());
        ASSERT_TRUE(face.has_value());
        EXPECT_TRUE(game_test::Inside(label.rect, *face)) << "the count runs out of its card";
        game_test::ExpectReadableOn(*view_, label, {face->xMin() + 2, face->yMin() + 2});
        const std::optional<Drawn> ground = view_->TopAt({face->xMin() + 2, face->yMin() + 2});
        ASSERT_TRUE(ground.has_value());
        EXPECT_NE(ground->color, engine::Color::green) << "a flat bright green";
    }
    EXPECT_GT(seen, 0) << "the tutorial's customer waits with an order";
}

}  // namespace
