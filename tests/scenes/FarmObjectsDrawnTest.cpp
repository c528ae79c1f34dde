#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "economy/inventory/InventoryDataController.h"
#include "economy/inventory/InventoryFarmObjectItem.h"
#include "economy/inventory/InventoryFarmObjectsContainer.h"
#include "economy/inventory/InventoryUI.h"
#include "economy/stores/SeedStoreManager.h"
#include "engine/base/SystemClock.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/PlayerView.h"
#include "engine/ui/RectTransform.h"
#include "farm/objects/HarvestableObject.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "presentation/localisation/Localization.h"
#include "presentation/windows/MenuController.h"
#include "selling/customers/CustomerBehavior.h"
#include "selling/rewards/MailboxController.h"
#include "selling/salebox/SaleboxContainer.h"
#include "tests/fixtures/FarmPlay.h"
#include "tests/fixtures/GameLaunch.h"
#include "tests/fixtures/TutorialSteps.h"

namespace {

using engine::GameObject;
using engine::testing::PlayerView;

// What stands on the farm of the launched game is drawn where the tutorial's camera shows it
// (the camera does not pan until the tutorial's end), as a picture of its own on top: the
// tutorial's dirt, the sale box, the mailbox, the tutorial's customer and a crop growing and ripe.
class FarmObjectsDrawnTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(game_test::LaunchGame());
        RunFor(1.0f);
        view_.emplace();
    }

    // The object's picture is drawn on the screen and nothing covers it where a player would tap.
    void ExpectSeen(const GameObject* object, const std::string& what) {
        ASSERT_NE(object, nullptr) << what;
        const engine::testing::Sight sight = view_->Look(object);
        EXPECT_TRUE(sight.visible) << what << ": " << sight.why;
        const engine::Rect& r = sight.rect;
        EXPECT_TRUE(r.width > 0 && r.height > 0 && r.xMin() >= 0 && r.yMin() >= 0 &&
                    r.xMax() <= static_cast<float>(view_->screenWidth()) &&
                    r.yMax() <= static_cast<float>(view_->screenHeight()))
            << what << " is drawn whole on the screen, not at " << r.x << "," << r.y << " " << r.width << "x"
            << r.height;
    }

    // The player waits: frames run and the device clock moves with them.
    bool WaitUntil(const std::function<bool()>& done, float maxSeconds) {
        for (float waited = 0.0f; waited < maxSeconds; waited += 0.25f) {
            if (done()) return true;
            engine::SystemClock::AdvanceFake(engine::TimeSpan::FromSeconds(0.25));
            RunFor(0.25f);
        }
        return done();
    }

    static TesseraFramework::MenuController* Menus() { return TesseraFramework::MenuController::Instance(); }

    std::optional<PlayerView> view_;
};

TEST_F(FarmObjectsDrawnTest, TheDirtAndTheSaleBoxShowOnTheFirstLookAndEachHeapGoesAtATap) {
    ASSERT_TRUE(game_test::CompleteTutorialThrough("Tutorial_Welcome"));
    ExpectSeen(engine::FindObjectOfType<SaleboxContainer>()->gameObject(), "the sale box");
    for (const char* name : {"Dirt_1", "Dirt_2", "Dirt_3"}) {
        GameObject* dirt = GameObject::Find(name);
        ExpectSeen(dirt, name);
        ASSERT_TRUE(view_->TapWorldObject(dirt)) << name;
        RunFrames(2);
        EXPECT_FALSE(dirt->activeInHierarchy()) << "the tap cleans " << name;
    }
}

TEST_F(FarmObjectsDrawnTest, TheMailboxShowsOnceTheTutorialUnlocksIt) {
    MailboxController* mailbox = MailboxController::Instance();
    GameObject* picture = mailbox->MySpriteRenderer->gameObject();
    ASSERT_TRUE(game_test::CompleteTutorialThrough("Tutorial_UnlockMailbox"));
    ASSERT_TRUE(MailboxController::IsMailboxUnlocked());
    ASSERT_TRUE(RunUntil([&] { return picture->activeInHierarchy(); }, 5.0f)) << "the unlock is shown";
    ExpectSeen(picture, "the mailbox");
}

TEST_F(FarmObjectsDrawnTest, TheTutorialCustomerShowsWhereTheyWait) {
    ASSERT_TRUE(game_test::CompleteTutorialThrough("Tutorial_StandSale"));
    CustomerBehavior* customer = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (CustomerBehavior* c : engine::FindObjectsOfType<CustomerBehavior>())
                if (c->gameObject()->activeInHierarchy() &&
                    c->currentState == CustomerBehavior::CustomerStates::Idling)
                    customer = c;
            return customer != nullptr;
        },
        30.0f))
        << "the tutorial's customer comes in and waits";
    ExpectSeen(customer->customerSprite->gameObject(), "the customer");
}

// Sown from the inventory as a player sows it, the crop grows behind the tutorial's gate, and
// ripens once the first letter is claimed.
TEST_F(FarmObjectsDrawnTest, ACropShowsGrowingAndRipe) {
    ASSERT_TRUE(game_test::CompleteTutorialThrough("Tutorial_BuySeed"));
    const std::string seed = SeedStoreManager::instance()->storeData->firstSeed.get()->ID();
    InventoryDataController::Instance()->MyInventoryData().AddCrops(seed, 1);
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
    const std::optional<engine::Rect> from = view_->PictureRect(cell->DraggableItem()->gameObject());
    ASSERT_TRUE(from.has_value()) << "the seed's cell is drawn";
    engine::Vector3Int plot;
    ASSERT_TRUE(game_test::FreePlot(plot));
    game_test::Carry(from->center(), game_test::ScreenOfCell(plot));
    auto& placed = FarmObjectSceneController::Instance()->PlacedHarvestablesDictionary();
    ASSERT_TRUE(placed.contains(plot)) << "the seed is sown";
    auto* crop = dynamic_cast<HarvestableObject*>(placed.at(plot).get());
    ASSERT_NE(crop, nullptr);
    game_test::BackOutOfEveryWindow();

    using State = HarvestableConstants::HarvestableState;
    EXPECT_EQ(crop->GetHarvestableState(), State::Vegetative) << "it waits for the tutorial's gate";

    // The first letter claimed, the gate opens: the crop grows, then ripens.
    ASSERT_TRUE(game_test::CompleteTutorialThrough("OpenMailbox"));
    EXPECT_EQ(crop->GetHarvestableState(), State::Vegetative);
    ExpectSeen(crop->MyGameobjectRenderer()->gameObject(), "the growing crop");
    ASSERT_TRUE(WaitUntil([&] { return crop->GetHarvestableState() == State::Ripening; }, 120.0f))
        << "the crop ripens";
    ExpectSeen(crop->MyGameobjectRenderer()->gameObject(), "the ripe crop");
}

// A placeholder picture is named for the item it stands for, in the player's language, and a
// picture of no item (a crop's shared base, the mailbox) goes without words: never an id.
TEST_F(FarmObjectsDrawnTest, APlaceholderShowsItsItemsNameInThePlayersLanguageOrNothing) {
    const struct {
        const char* look;
        const char* english;
        const char* spanish;
    } cases[] = {
        {"Sprites/Decorations/hay_bale/front", "Hay bale", "Fardo de heno"},
        {"Sprites/Crops/carrot/ripening", "Carrot", "Zanahoria"},
        {"Sprites/Stands/stand_vegetable/front", "Vegetable stand", "Puesto de verduras"},
        {"Sprites/Crops/base", "", ""},
        {"Sprites/Selling/mailbox", "", ""},
        {"Sprites/Customers/Customer_Marta", "", ""},
        {"Tile", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::Sprite::PlaceholderCaption(c.look), c.english) << c.look;
    Lexicana::Localization::Instance()->SelectLanguage("es");
    for (const auto& c : cases) EXPECT_EQ(engine::Sprite::PlaceholderCaption(c.look), c.spanish) << c.look;
}

}  // namespace
