#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/startup/GameData.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/inventory/InventoryFarmObjectItem.h"
#include "economy/inventory/InventoryFarmObjectsContainer.h"
#include "economy/inventory/InventoryUI.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/base/Rect.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlBackend.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/Resources.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/PlayerView.h"
#include "farm/objects/DecorationObject.h"
#include "farm/tilemap/FarmObjectBuilder.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "farm/tilemap/SortingController.h"
#include "farm/tilemap/Tilemap2D.h"
#include "farm/tilemap/Tilemap2D_GO_OverlayBlock.h"
#include "presentation/pools/FeedbacksKeys.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuController.h"
#include "tests/fixtures/FarmPlay.h"
#include "tests/fixtures/GameLaunch.h"
#include "tests/fixtures/TutorialSteps.h"

namespace {

using engine::GameObject;
using engine::testing::PlayerView;
using Cell = engine::Vector3Int;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// What the farm shows of itself while it is worked, on a phone-sized screen SDL paints off-screen:
// the price that rises from a plowed plot and the puffs of plowing, recycling and cleaning the
// tutorial's dirt, and the marks of the cells a carried piece will cover.
class FarmEffectsPlayTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine::Screen::SetResolution(kWidth, kHeight);
        sdl_ = engine::SdlBackend::Offscreen(kWidth, kHeight);
        ASSERT_NE(sdl_, nullptr);
        engine::Graphics::SetBackend(sdl_);
        view_.emplace();
        ASSERT_TRUE(game_test::LaunchGame());
        ASSERT_TRUE(RunUntil(
            [] {
                return FarmObjectSceneController::Instance() != nullptr &&
                       FarmObjectSceneController::Instance()->IsInitialized();
            },
            10.0f));
        RunFor(1.5f);  // the loading cover fades
    }
    void TearDown() override {
        view_.reset();
        sdl_.reset();
        EngineTest::TearDown();
    }
    void FinishTutorial() {
        const auto chain = game_test::TutorialChain();
        ASSERT_FALSE(chain.empty());
        ASSERT_TRUE(
            game_test::CompleteTutorialThrough(chain.back()->stepID.substr(std::string("Tutorial:").size())));
        game_test::BackOutOfEveryWindow();
    }

    static TesseraFramework::MenuController* Menus() { return TesseraFramework::MenuController::Instance(); }
    static FarmObjectSceneController* Farm() { return FarmObjectSceneController::Instance(); }
    static TesseraFramework::Tilemap2D::Tilemap2D* Map() {
        return FarmObjectBuilder::farmBuilderInstance()->myTilemap2D.get();
    }
    bool TapCell(Cell c) {
        GameObject* terrain = Map()->myTerrainTilemap->gameObject();
        return view_->TapWorldObjectAt(terrain, game_test::ScreenOfCell(c));
    }
    // Whether a puff of the farm shows on the screen, drawn on top of what it plays over (the
    // price rising from a plowed plot starts where its puff plays, over it).
    bool PuffShows(const GameObject* effect) {
        const engine::Transform* puff = effect != nullptr ? effect->transform()->Find("Puff") : nullptr;
        if (puff == nullptr || !puff->gameObject()->activeInHierarchy()) return false;
        const engine::testing::Sight sight = view_->Look(puff->gameObject());
        return sight.visible ||
               (sight.rect.width > 0 && sight.why.find("UITextParticleKey") != std::string::npos);
    }
    // The plow's puffs handed out by their pool and showing now.
    bool PlowPuffShows() {
        for (const auto& spawned : PoolManager::Instance()->Pools[FeedbacksKeys::PlowFeedbackKey].spawned())
            if (spawned && PuffShows(spawned.get())) return true;
        return false;
    }
    // Frames run until `shown` holds (false if it never does within `seconds`).
    bool ShowsWithin(const std::function<bool()>& shown, float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            Step();
            if (shown()) return true;
        }
        return false;
    }

    void Picture(const std::string& name) const {
        if (const char* folder = ::getenv("SUNNYACRE_TEST_PICTURES"); folder != nullptr && *folder != '\0') {
            std::error_code error;
            std::filesystem::create_directories(folder, error);
            view_->SavePng((std::filesystem::path(folder) / ("effects-" + name + ".png")).string());
        }
    }

    std::shared_ptr<engine::SdlBackend> sdl_;
    std::optional<PlayerView> view_;
};

// A plot plowed from its window shows what it cost rising from the cell and a puff of earth; a
// plot recycled shows a puff too.
TEST_F(FarmEffectsPlayTest, PlowingShowsThePriceRisingAndAPuffAndRecyclingAPuff) {
    ASSERT_NO_FATAL_FAILURE(FinishTutorial());
    Cell cell;
    ASSERT_TRUE(game_test::BareCell(Cell{0, 0, 0}, cell));
    CurrencyManager::Instance()->UpdateCoins(1000);
    const int32_t price = engine::Resources::Load<GameData>(GameData::ASSET_PATH)->GetNewPlotPrice();
    ASSERT_TRUE(TapCell(cell));
    RunFor(1.0f);
    ASSERT_TRUE(Menus()->IsWindowShowing("PlotInfo"));
    ASSERT_TRUE(view_->TapText("Plow"));
    const std::string cost = "-" + std::to_string(price);
    EXPECT_TRUE(ShowsWithin([&] { return !view_->FindText(cost).empty(); }, 0.5f))
        << "the price rises: " << cost;
    EXPECT_TRUE(ShowsWithin([&] { return PlowPuffShows(); }, 0.5f)) << "a puff of earth";
    Picture("plowed");
    RunFor(1.5f);
    EXPECT_TRUE(view_->FindText(cost).empty()) << "the price has faded";
    EXPECT_FALSE(PlowPuffShows()) << "the puff is over";

    ASSERT_TRUE(TapCell(cell));
    RunFor(1.0f);
    ASSERT_TRUE(Menus()->IsWindowShowing("PlotInfo"));
    ASSERT_TRUE(view_->TapText("Recycle"));
    EXPECT_TRUE(ShowsWithin([&] { return PuffShows(Farm()->recycleFeedback->gameObject()); }, 0.5f));
    Picture("recycled");
}

// The tutorial's dirt goes in a puff of dust.
TEST_F(FarmEffectsPlayTest, CleaningTheDirtShowsAPuff) {
    ASSERT_TRUE(game_test::CompleteTutorialThrough("Tutorial_Welcome"));
    GameObject* dirt = GameObject::Find("Dirt_1");
    ASSERT_NE(dirt, nullptr);
    ASSERT_TRUE(view_->TapWorldObject(dirt));
    EXPECT_TRUE(ShowsWithin([&] { return PuffShows(Farm()->cleanDirtFeedback->gameObject()); }, 0.5f));
    Picture("dirt-cleaned");
}

// A piece of furniture carried from the inventory marks, on the ground under it, the cells it will
// cover once the finger holds it over free cells, and the heads-up display fades away meanwhile;
// set down, the marks go and the display comes back.
TEST_F(FarmEffectsPlayTest, ACarriedPieceMarksTheCellsItWillCover) {
    ASSERT_NO_FATAL_FAILURE(FinishTutorial());
    InventoryDataController::Instance()->MyInventoryData().AddDecoration("hay_bale", 1);
    ASSERT_TRUE(view_->TapText("Inventory"));
    RunFor(1.0f);
    ASSERT_TRUE(view_->TapText("Furniture"));
    RunFor(1.0f);
    auto* window = dynamic_cast<InventoryUI*>(Menus()->GetWindowByID(InventoryUI::kWindowId));
    ASSERT_NE(window, nullptr);
    InventoryFarmObjectItem* item = nullptr;
    for (auto& c : window->ItemsContainer()->spawnedFarmObjectList)
        if (c && c->myFarmObjectData()->ID() == "hay_bale" && c->ItemCount() > 0) item = c.get();
    ASSERT_NE(item, nullptr) << "the hay bale is listed";
    const std::optional<engine::Rect> from = view_->PictureRect(item->DraggableItem()->gameObject());
    ASSERT_TRUE(from.has_value());
    Cell bare;
    ASSERT_TRUE(game_test::BareCell(Cell{2, 2, 0}, bare));
    const engine::Vector2 to = game_test::ScreenOfCell(bare);

    using engine::input::Input;
    Input::FeedTouchBegin(0, from->center());
    Step();
    for (int i = 1; i <= 30; ++i) {
        Input::FeedTouchMove(
            0, engine::Vector2::LerpUnclamped(from->center(), to, static_cast<float>(i) / 30.0f));
        Step();
    }
    RunFor(0.5f);  // held still over the cell
    FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance();
    ASSERT_TRUE(builder->IsDraggingObject());
    auto* piece =
        dynamic_cast<TesseraFramework::Tilemap2D::Tilemap2D_Gameobject*>(builder->DraggingGameobject());
    ASSERT_NE(piece, nullptr);
    const engine::Vector2Int size = piece->MySaveData()->DynamicSize();
    int shown = 0;
    for (const auto& block : piece->OverlayBlocks()) {
        ASSERT_TRUE(block);
        const bool inside =
            block->Coord.x < static_cast<float>(size.x) && block->Coord.y < static_cast<float>(size.y);
        EXPECT_EQ(block->gameObject()->activeInHierarchy(), inside) << block->gameObject()->name();
        if (inside) {
            // Drawn over the ground; the piece itself stands over its marks.
            const engine::testing::Sight sight = view_->Look(block->gameObject());
            EXPECT_TRUE(sight.visible ||
                        (sight.rect.width > 0 &&
                         sight.why.find(PlayerView::PathOf(piece->gameObject())) != std::string::npos))
                << sight.why;
            ++shown;
        }
    }
    EXPECT_EQ(shown, size.x * size.y) << "one mark per covered cell";
    EXPECT_TRUE(view_->FindText("Store").empty()) << "the heads-up display has faded out of the way";
    Picture("carried");
    Input::FeedTouchEnd(0, to);
    Step();
    RunFor(0.5f);
    game_test::BackOutOfEveryWindow();  // the edit window, accepted
    for (const auto& block : piece->OverlayBlocks()) EXPECT_FALSE(block->gameObject()->activeInHierarchy());
    EXPECT_FALSE(view_->FindText("Store").empty()) << "and is back";
}

// Everything standing on the farm takes its depth turned by the isometric angle, and the farm's
// effects and the barn are in the built scene.
TEST_F(FarmEffectsPlayTest, FarmObjectsSortByTheIsometricAngle) {
    ASSERT_NO_FATAL_FAILURE(FinishTutorial());
    using TesseraFramework::Utility::SortingController;
    using TesseraFramework::Utility::SortingType;
    int placed = 0;
    for (auto* object : engine::FindObjectsOfType<TesseraFramework::Tilemap2D::Tilemap2D_Gameobject>()) {
        if (!object->IsPlaced()) continue;
        SortingController* sorting = object->GetComponent<SortingController>();
        ASSERT_NE(sorting, nullptr) << object->gameObject()->name();
        EXPECT_EQ(sorting->sortingType, SortingType::ConvertAddingRotation) << object->gameObject()->name();
        EXPECT_FALSE(object->OverlayBlocks().empty()) << object->gameObject()->name() << " marks its cells";
        ++placed;
    }
    EXPECT_GT(placed, 0) << "the tutorial's farm has placed objects";
}

}  // namespace

namespace {

// While the tutorial asks for a piece of furniture to be carried to its spot, the spot is marked
// on the ground; once the piece stands there, the mark goes.
TEST_F(FarmEffectsPlayTest, TheTutorialMarksTheSpotEachPieceOfFurnitureGoesTo) {
    ASSERT_TRUE(game_test::CompleteTutorialThrough("OpenDeco_Inventory"));
    RunFor(1.0f);
    GameObject* holder = GameObject::Find("Mark.MoveFurniture(1).Tutorial");
    ASSERT_NE(holder, nullptr) << "the farm carries the tutorial's marks";
    GameObject* mark = holder->transform()->Find("Mark")->gameObject();
    EXPECT_TRUE(mark->activeInHierarchy()) << "the first piece's spot is marked";
    const engine::testing::Sight sight = view_->Look(mark);
    EXPECT_GT(sight.rect.width, 0.0f) << "drawn on the screen: " << sight.why;
    Picture("furniture-spot");
    GameObject* second = GameObject::Find("Mark.MoveFurniture(2).Tutorial");
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->transform()->Find("Mark")->gameObject()->activeInHierarchy())
        << "one spot at a time";

    ASSERT_TRUE(game_test::CompleteTutorialThrough("MoveFurniture(1).Tutorial"));
    RunFor(1.0f);
    EXPECT_FALSE(mark->activeInHierarchy()) << "the piece is in place";
    EXPECT_TRUE(second->transform()->Find("Mark")->gameObject()->activeInHierarchy())
        << "the next spot shows";
}

}  // namespace
