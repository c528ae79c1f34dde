#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "economy/inventory/InventoryDataController.h"
#include "economy/inventory/InventoryFarmObjectItem.h"
#include "economy/inventory/InventoryFarmObjectsContainer.h"
#include "economy/inventory/InventoryUI.h"
#include "economy/storage/StorageManager.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/base/Rect.h"
#include "engine/desktop/DesktopFrontEnd.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/PlayerView.h"
#include "farm/objects/TreeObject.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "presentation/localisation/Localization.h"
#include "presentation/windows/MenuController.h"
#include "progression/tutorial/SunnyAcreTutorial.h"
#include "tests/fixtures/FarmPlay.h"
#include "tests/fixtures/GameLaunch.h"
#include "tests/fixtures/Readable.h"
#include "tests/fixtures/TutorialSteps.h"

namespace {

using engine::GameObject;
using engine::testing::Drawn;
using engine::testing::PlayerView;
using Cell = engine::Vector3Int;
using TreeStates = HarvestableConstants::TreeStates;

constexpr const char* kAppleTree = "apple_tree";

// The barn as a player meets it past the tutorial, drawn off-screen by the desktop's renderer: a
// tree planted from the inventory and harvested by taps until the barn is full, the notice that
// says so, a discard and an upgrade, each control found by its words and tapped where it shows.
class StoragePlayTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string why;
        ASSERT_TRUE(game_test::StartOffscreenDesktop(&why)) << why;
        ASSERT_TRUE(game_test::LaunchGame());
        view_.emplace();
        RunFor(1.5f);
        ASSERT_TRUE(game_test::CompleteTutorialThrough("TutorialFinished"));
        SunnyAcreTutorial::SetHasBoughtFirstSeed(true);
        SunnyAcreTutorial::SetHasBoughtFirstFurni(true);
        ASSERT_TRUE(SunnyAcreTutorial::IsTutorialFinished());
        game_test::BackOutOfEveryWindow();
    }
    void TearDown() override {
        view_.reset();
        engine::desktop::DesktopFrontEnd::Stop();
        EngineTest::TearDown();
    }

    static TesseraFramework::MenuController* Menus() { return TesseraFramework::MenuController::Instance(); }
    static bool Showing(const char* id) { return Menus()->IsWindowShowing(id); }
    static InventoryDataEntity& Inventory() { return InventoryDataController::Instance()->MyInventoryData(); }
    static StorageManager* Barn() { return StorageManager::instance(); }

    // A tap on the words a player reads, then time for the game to answer.
    bool Tap(const std::string& words, float seconds = 1.0f, engine::testing::CallSite at = {}) {
        Step();  // the frame the player looks at
        const bool tapped = view_->TapText(words, engine::testing::TextMatch::Exact, 0, at);
        RunFor(seconds);
        return tapped;
    }
    bool Shows(const std::string& words) {
        Step();
        return !view_->FindText(words).empty();
    }

    // The player leaves the phone for a while: the tree's countdowns run on game time.
    void Wait(float seconds) {
        engine::Engine::SetFrameTime(0.25f);
        RunFor(seconds);
        engine::Engine::SetFrameTime(kFrameTime);
        RunFor(0.5f);
    }

    // A picture of the screen for the test's gallery, when one is asked for.
    void Picture(const std::string& name) {
        const char* folder = ::getenv("SUNNYACRE_TEST_PICTURES");
        if (folder == nullptr || *folder == '\0') return;
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(view_->SavePng(std::string(folder) + "/storage-" + name + ".png"));
    }

    // An apple tree carried from the inventory window onto a free plot of the farm.
    TreeObject* PlantAppleTree() {
        Inventory().AddTree(kAppleTree, 1);
        EXPECT_TRUE(Tap("Inventory"));
        auto* window = dynamic_cast<InventoryUI*>(Menus()->GetWindowByID(InventoryUI::kWindowId));
        EXPECT_TRUE(Showing(InventoryUI::kWindowId));
        if (window == nullptr) return nullptr;
        InventoryFarmObjectItem* cell = nullptr;
        for (auto& c : window->ItemsContainer()->spawnedFarmObjectList)
            if (c && c->myFarmObjectData()->ID() == kAppleTree && c->ItemCount() > 0) cell = c.get();
        EXPECT_NE(cell, nullptr) << "the tree is listed among the owned seeds";
        if (cell == nullptr) return nullptr;
        const std::optional<engine::Rect> from = view_->PictureRect(cell->DraggableItem()->gameObject());
        EXPECT_TRUE(from.has_value()) << "the tree's cell is drawn";
        if (!from) return nullptr;
        Cell bare;
        EXPECT_TRUE(game_test::FreePlot(bare)) << "trees grow on plots";
        Picture("0-inventory");
        game_test::Carry(from->center(), game_test::ScreenOfCell(bare));
        game_test::BackOutOfEveryWindow();  // the planted tree's edit window, accepted
        for (TreeObject* tree : engine::FindObjectsOfType<TreeObject>())
            if (tree->MySaveData() && tree->MySaveData()->OriginCoord() == bare) return tree;
        ADD_FAILURE() << "no tree stands where it was dropped";
        return nullptr;
    }

    // A tap on the tree where a player sees it: on whichever of its pictures is drawn on top.
    bool TapTree(TreeObject* tree) {
        Step();
        for (const auto& part : tree->fullTreeRenderers)
            if (part && view_->IsVisible(part->gameObject()))
                return view_->TapWorldObject(part->gameObject());
        ADD_FAILURE() << "no part of the tree shows";
        return false;
    }

    static bool Ripe(const TreeObject* tree) {
        return tree->GetTreeStates() == TreeStates::TrunkGrowthWithCrop ||
               tree->GetTreeStates() == TreeStates::CropTreeRipening;
    }

    std::optional<PlayerView> view_;
};

TEST_F(StoragePlayTest, TreeHarvestsFillTheBarnUntilItSaysSoThenADiscardAndAnUpgradeMakeRoom) {
    ASSERT_NE(Barn(), nullptr) << "the game scene has its barn";
    ASSERT_EQ(Barn()->GetCurrentMaxCapacity(), 50);
    // Apples of an earlier session beside the tutorial's products, a harvest short of a full barn.
    Inventory().AddProducts(kAppleTree, 43 - Barn()->CurrentStorage());
    InventoryDataController::Instance()->SendProductsUpdateEvent(nullptr);
    RunFor(0.5f);
    ASSERT_EQ(Barn()->CurrentStorage(), 43);

    TreeObject* tree = PlantAppleTree();
    ASSERT_NE(tree, nullptr);
    Wait(185.0f);
    ASSERT_TRUE(Ripe(tree)) << "the trunk has grown its first fruit";
    Picture("1-ripe-tree");

    // 43 + 3 leaves room: the harvest flies in, two apples a piece.
    ASSERT_TRUE(TapTree(tree));
    RunFor(3.0f);
    EXPECT_EQ(Barn()->CurrentStorage(), 47);
    EXPECT_FALSE(Showing("FullStorage"));
    EXPECT_FALSE(Ripe(tree)) << "the tree grows its next fruit";

    Wait(125.0f);
    ASSERT_TRUE(Ripe(tree));
    game_test::BackOutOfEveryWindow();
    // 47 + 3 reaches the capacity: nothing is harvested and the notice says why.
    ASSERT_TRUE(TapTree(tree));
    RunFor(1.0f);
    ASSERT_TRUE(Showing("FullStorage"));
    EXPECT_TRUE(Shows("Storage full"));
    Picture("2-full");
    EXPECT_EQ(Barn()->CurrentStorage(), 47);
    EXPECT_TRUE(Ripe(tree)) << "the fruit waits on the tree";

    // The notice leads to the barn: its level, its fill and the apples' row.
    ASSERT_TRUE(Tap("Open storage"));
    ASSERT_TRUE(Showing("Storage"));
    EXPECT_TRUE(Shows("Lv1"));
    EXPECT_TRUE(Shows("47/50"));
    const int32_t apples = Inventory().GetProductAmount(kAppleTree);
    EXPECT_TRUE(Shows(std::to_string(apples))) << "the apples' row counts them";
    EXPECT_TRUE(Shows("Upgrade 100"));
    Picture("3-storage");

    // Three apples thrown away.
    ASSERT_TRUE(Tap("Discard"));
    ASSERT_TRUE(Showing("DiscardCrop"));
    EXPECT_TRUE(Shows("1"));
    ASSERT_TRUE(Tap("+", 0.2f));
    ASSERT_TRUE(Tap("+", 0.2f));
    EXPECT_TRUE(Shows("3"));
    Picture("4-discard");
    ASSERT_TRUE(Tap("Discard"));
    EXPECT_EQ(Inventory().GetProductAmount(kAppleTree), apples - 3);
    EXPECT_EQ(Barn()->CurrentStorage(), 44);
    // Every window here opens alone, so going back from the discard leaves the farm in view.
    EXPECT_FALSE(Showing("DiscardCrop"));
    ASSERT_TRUE(Tap("Storage"));
    ASSERT_TRUE(Showing("Storage"));
    EXPECT_TRUE(Shows("44/50"));

    // The next level for its price.
    CurrencyManager::Instance()->UpdateCoins(100 - CurrencyManager::Instance()->RealCoins());
    ASSERT_TRUE(Tap("Upgrade 100"));
    ASSERT_TRUE(Showing("BuyUpgradeStorage"));
    EXPECT_TRUE(Shows("100"));
    Picture("5-upgrade");
    ASSERT_TRUE(Tap("Confirm"));
    EXPECT_EQ(CurrencyManager::Instance()->RealCoins(), 0);
    EXPECT_EQ(Barn()->CurrentLevel(), 2);
    ASSERT_TRUE(Showing("Storage"));
    EXPECT_TRUE(Shows("Lv2"));
    EXPECT_TRUE(Shows("44/75"));
    EXPECT_TRUE(Shows("Upgrade 150"));
    Picture("6-upgraded");

    // Room again: the waiting fruit comes in.
    game_test::BackOutOfEveryWindow();
    ASSERT_TRUE(TapTree(tree));
    RunFor(3.0f);
    EXPECT_EQ(Barn()->CurrentStorage(), 48);
}

// The barn's heads-up icon shows its name and opens the barn at a tap.
TEST_F(StoragePlayTest, TheHeadsUpBarnOpensTheStorage) {
    ASSERT_FALSE(Showing("Storage"));
    ASSERT_TRUE(Tap("Storage"));
    EXPECT_TRUE(Showing("Storage"));
    EXPECT_TRUE(Shows(std::to_string(Barn()->CurrentStorage()) + "/50"));
    ASSERT_TRUE(Tap("Close"));
    EXPECT_FALSE(Showing("Storage"));
}

// In Spanish the barn and its windows speak Spanish, every control's words whole on its button.
TEST_F(StoragePlayTest, TheBarnsWindowsSpeakThePlayersLanguage) {
    // As the settings' language list chooses it.
    Lexicana::Localization::Instance()->SelectLanguage("es");
    ASSERT_GT(Inventory().GetProductAmount("carrot"), 0) << "the tutorial's carrots are stored";
    ASSERT_TRUE(Tap("Almacén")) << "the heads-up barn is named in Spanish";
    ASSERT_TRUE(Showing("Storage"));
    Picture("es-storage");
    EXPECT_TRUE(Shows("Almacén"));
    EXPECT_TRUE(Shows("Nv1"));
    GameObject* storage = Menus()->GetWindowByID("Storage")->gameObject();
    for (const char* control :
         {"Todo", "Verduras", "Fruta", "Flores", "Cereales", "Mejorar 100", "Cerrar", "Tirar"})
        game_test::ExpectControl(*view_, storage, control);
    for (const char* english : {"Storage", "Upgrade 100", "Close", "Discard", "All", "Lv1"})
        EXPECT_FALSE(Shows(english)) << "\"" << english << "\" is left in English";

    ASSERT_TRUE(Tap("Tirar"));
    ASSERT_TRUE(Showing("DiscardCrop"));
    Picture("es-discard");
    EXPECT_TRUE(Shows("Tirar productos"));
    EXPECT_TRUE(Shows("Tienes"));
    GameObject* discard = Menus()->GetWindowByID("DiscardCrop")->gameObject();
    for (const char* control : {"-", "+", "Tirar", "Cerrar"})
        game_test::ExpectControl(*view_, discard, control);
    ASSERT_TRUE(Tap("Cerrar"));

    ASSERT_TRUE(Tap("Almacén"));
    CurrencyManager::Instance()->UpdateCoins(100 - CurrencyManager::Instance()->RealCoins());
    ASSERT_TRUE(Tap("Mejorar 100"));
    ASSERT_TRUE(Showing("BuyUpgradeStorage"));
    Picture("es-upgrade");
    EXPECT_TRUE(Shows("Mejorar almacén"));
    EXPECT_TRUE(Shows("Más espacio para tu cosecha por"));
    GameObject* upgrade = Menus()->GetWindowByID("BuyUpgradeStorage")->gameObject();
    for (const char* control : {"Confirmar", "Cerrar"}) game_test::ExpectControl(*view_, upgrade, control);
}

}  // namespace
