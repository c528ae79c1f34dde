#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "economy/inventory/InventoryDataController.h"
#include "economy/stores/BuySeedUI.h"
#include "economy/stores/FurniStoreUI.h"
#include "economy/stores/MainStoreContainers.h"
#include "economy/stores/SeedBagUI.h"
#include "economy/stores/SeedStoreManager.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"
#include "engine/services/AdMediation.h"
#include "engine/testing/InputHelpers.h"
#include "engine/testing/PlayerView.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "farm/objects/CropTypeSpriteController.h"
#include "presentation/hub/AlertPopup.h"
#include "presentation/localisation/Localization.h"
#include "presentation/windows/MenuController.h"
#include "presentation/windows/MenuWindow.h"
#include "progression/tutorial/SunnyAcreTutorial.h"
#include "progression/tutorial/TutorialStep_Condition.h"
#include "services/sharing/RateMeManager.h"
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
using engine::testing::Sight;
using TesseraFramework::Tutorial::TutorialStep_Condition;

// The seed every new farm starts with, as the data names it in each shipped language.
constexpr const char* kFirstSeed = "Carrot";

// The stores and their dialogs, the reward, the sale box, the inventory and the exit prompt as a
// player meets them once the tutorial is behind them, drawn by the desktop's renderer off-screen:
// every control is found by the words drawn on it and tapped only where it shows.
class StoreWindowsPlayTest : public game_test::PhonePlayTest {
protected:
    StoreWindowsPlayTest() : PhonePlayTest(Painter::DesktopFrontEnd) {}

    void SetUp() override {
        PhonePlayTest::SetUp();
        ASSERT_TRUE(game_test::LaunchGame());
        RunFor(1.5f);
        ASSERT_TRUE(game_test::FinishTutorialAsPlayed());
        game_test::BackOutOfEveryWindow();
        ASSERT_FALSE(Menus()->IsAnyWindowShowing());
    }

    static TesseraFramework::MenuController* Menus() { return TesseraFramework::MenuController::Instance(); }
    static bool Showing(const char* id) { return Menus()->IsWindowShowing(id); }
    static GameObject* Window(const char* id) {
        TesseraFramework::MenuWindow* window = Menus()->GetWindowByID(id);
        return window != nullptr ? window->gameObject() : nullptr;
    }
    PlayerView& View() { return *view_; }

    // The words as drawn in a window (or popup) whose root is `root`, top-most first.
    std::vector<Drawn> WordsIn(const GameObject* root, const std::string& words) {
        return game_test::WordsIn(View(), root, words);
    }
    void ExpectControl(const GameObject* root, const std::string& words) {
        game_test::ExpectControl(View(), root, words);
    }

    // Opens the store from the heads-up display.
    void OpenStore() {
        ASSERT_TRUE(Tap("Store"));
        ASSERT_TRUE(Showing("MainStore"));
    }

    // The seeds of a kind the inventory holds.
    static int32_t Owned(const HarvestableData& seed) {
        InventoryDataEntity& inventory = InventoryDataController::Instance()->MyInventoryData();
        switch (seed.DataType()) {
            case FarmObjectDataType::Flower:
                return inventory.GetFlowersAmount(seed.ID());
            case FarmObjectDataType::Tree:
                return inventory.GetTreesAmount(seed.ID());
            default:
                return inventory.GetSeedCropsAmount(seed.ID());
        }
    }
    static int32_t OwnedFirstSeeds() {
        return Owned(*SeedStoreManager::instance()->storeData->firstSeed.get());
    }
};

// Each window opened as a player opens it, and each of its controls read and reached.
TEST_F(StoreWindowsPlayTest, EveryControlIsDrawnWithWordsAndTakesItsOwnTap) {
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<GameObject*()> root;
        std::vector<std::string> controls;
        // How the player leaves it, when the back key does not.
        std::function<void()> leave = {};
    };
    auto window = [](const char* id) { return [id] { return Window(id); }; };
    const Case cases[] = {
        {"the main store",
         [&] { OpenStore(); },
         window("MainStore"),
         {"Seeds", "Furniture", "Gems", "Close", "New offers", "Free seed"}},
        {"the store's gem page",
         [&] {
             OpenStore();
             ASSERT_TRUE(Tap("Gems"));
         },
         window("MainStore"),
         {"20 gems", "1 gem = 100 coins", "Seeds", "Close"}},
        {"the store's buy dialog",
         [&] {
             OpenStore();
             ASSERT_TRUE(Tap(kFirstSeed));
         },
         window("MainStoreBuyItem"),
         {"-", "+", "Buy"}},
        {"the refresh confirmation",
         [&] {
             OpenStore();
             ASSERT_TRUE(Tap("New offers"));
         },
         window("RefreshConfirmation"),
         {"Watch a video", "Pay 5 gems"}},
        {"the reward window",
         [&] {
             OpenStore();
             ASSERT_TRUE(Tap(kFirstSeed));
             ASSERT_TRUE(Tap("Buy", 2.0f));  // and the reward's entrance
         },
         window("NewReward"),
         {"Place", "Close"}},
        {"the inventory",
         [&] { ASSERT_TRUE(Tap("Inventory")); },
         window("Inventory"),
         {"Seeds", "Furniture", "<", ">", "Store"}},
        // The box opens from the farm once it has arrived; here the window is opened as the box does.
        {"the sale box",
         [&] {
             Menus()->ShowWindow("SaleBox", true);
             RunFor(1.0f);
         },
         window("SaleBox"),
         {"Send", "Double by video"}},
        {"the seed store",
         [&] { ASSERT_TRUE(Tap("Seeds")); },
         window("SeedStore"),
         {"Crops", "Flowers", "Trees", "Close"}},
        {"the seed dialog",
         [&] {
             ASSERT_TRUE(Tap("Seeds"));
             ASSERT_TRUE(Tap("i"));
         },
         window("BuySeeds"),
         {"Buy", "Close"}},
        {"the furniture store",
         [&] { ASSERT_TRUE(Tap("Furniture")); },
         window("FurniStore"),
         {"Furniture", "Paths", "Fences", "Close"}},
        {"the furniture dialog",
         [&] {
             ASSERT_TRUE(Tap("Furniture"));
             // The player taps the first offer where its price shows.
             auto* store = dynamic_cast<FurniStoreUI*>(Menus()->GetWindowByID("FurniStore"));
             ASSERT_FALSE(store->furniButtons.empty());
             ASSERT_TRUE(Tap(std::to_string(store->furniButtons.front()->decorationData->buyPrice)));
         },
         window("BuyFurnis"),
         {"-", "+", "Buy", "Close"}},
        // The prompt comes by itself now and then; here it is asked for as its timing does.
        {"the rate-us prompt",
         [&] {
             engine::FindObjectOfType<RateMeManager>()->AskForReviewNow();
             RunFor(1.0f);
         },
         [] {
             auto* prompt = engine::FindObjectOfType<RateMeUI>();
             return prompt != nullptr ? prompt->gameObject() : nullptr;
         },
         {"Rate it", "Later", "Don't ask again", "Close"},
         [&] { ASSERT_TRUE(Tap("Close")); }},
        {"the exit prompt",
         [&] {
             engine::testing::PressKey(engine::input::KeyCode::Escape);
             RunFor(1.0f);
         },
         [] {
             auto* prompt = engine::FindObjectOfType<Corvane::CentrilizedManager::ConfirmationPopup>();
             return prompt != nullptr ? prompt->gameObject() : nullptr;
         },
         {"Yes", "No"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        if (HasFatalFailure()) return;
        Step();
        GameObject* root = c.root();
        ASSERT_NE(root, nullptr);
        for (const std::string& control : c.controls) ExpectControl(root, control);
        if (c.leave) c.leave();
        if (HasFatalFailure()) return;
        game_test::BackOutOfEveryWindow();
        ASSERT_FALSE(Menus()->IsAnyWindowShowing());
    }
    // The exit prompt's answers: "No" keeps the game running.
    ASSERT_TRUE(Tap("No"));
    EXPECT_TRUE(View().FindText("Do you want to leave the game?").empty());
    EXPECT_FALSE(engine::Engine::HasQuit());
}

// The amount is the player's: one more before buying brings two seeds for twice the price.
TEST_F(StoreWindowsPlayTest, MoreThenBuyBuysTwoUnitsForTwiceThePrice) {
    OpenStore();
    ASSERT_TRUE(Tap(kFirstSeed));
    ASSERT_TRUE(Showing("MainStoreBuyItem"));
    const int32_t price = SeedStoreManager::instance()->storeData->firstSeed.get()->buyPrice;
    EXPECT_FALSE(WordsIn(Window("MainStoreBuyItem"), std::to_string(price)).empty()) << "one costs its price";
    ASSERT_TRUE(Tap("+"));
    Step();
    EXPECT_FALSE(WordsIn(Window("MainStoreBuyItem"), "2").empty()) << "the amount reads 2";
    EXPECT_FALSE(WordsIn(Window("MainStoreBuyItem"), std::to_string(2 * price)).empty()) << "two cost twice";
    const int32_t owned = OwnedFirstSeeds();
    const int32_t coins = CurrencyManager::Instance()->RealCoins();
    ASSERT_TRUE(Tap("Buy", 2.0f));
    ASSERT_TRUE(Showing("NewReward"));
    for (int i = 0; i < 5 && Showing("NewReward"); ++i) ASSERT_TRUE(Tap("Close"));
    EXPECT_FALSE(Showing("NewReward"));
    EXPECT_EQ(OwnedFirstSeeds(), owned + 2);
    EXPECT_EQ(CurrencyManager::Instance()->RealCoins(), coins - 2 * price);
}

// The reward window a purchase brings says what it gives, readably, on the game's own colours.
TEST_F(StoreWindowsPlayTest, TheRewardNamesWhatItGivesReadably) {
    OpenStore();
    const std::shared_ptr<HarvestableData> seed = SeedStoreManager::instance()->storeData->firstSeed.get();
    const int32_t owned = OwnedFirstSeeds();
    const int32_t coins = CurrencyManager::Instance()->RealCoins();
    ASSERT_TRUE(Tap(kFirstSeed));
    ASSERT_TRUE(Tap("Buy", 2.0f));
    ASSERT_TRUE(Showing("NewReward"));
    Step();
    const std::string given = std::string(kFirstSeed) + " x1";
    const std::vector<Drawn> description = WordsIn(Window("NewReward"), given);
    ASSERT_EQ(description.size(), 1u) << "the window says what it gives";
    const Drawn& words = description.front();
    EXPECT_GE(words.rect.height, 14.0f) << "too small to read";
    const std::optional<Drawn> top = View().TopAt(words.rect.center());
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(top->instanceId, words.instanceId) << "covered by " << top->Describe();
    const std::optional<Drawn> under = View().TopAt({words.rect.xMin() - 4, words.rect.center().y});
    ASSERT_TRUE(under.has_value());
    EXPECT_GE(game_test::Contrast(words.color, under->color), 4.5f)
        << "the words do not stand out from " << under->Describe();
    EXPECT_NE(under->color, (engine::Color{1, 1, 1, 1})) << "a plain white window";
    EXPECT_TRUE(SavePicture("store-reward.png"));
    for (int i = 0; i < 5 && Showing("NewReward"); ++i) ASSERT_TRUE(Tap("Close"));
    EXPECT_EQ(OwnedFirstSeeds(), owned + 1);
    EXPECT_EQ(CurrencyManager::Instance()->RealCoins(), coins - seed->buyPrice);
}

// A tap on the free seed, on its words or on its picture, plays the video and brings the free
// seed; it never opens the paid dialog of the seed pictured.
TEST_F(StoreWindowsPlayTest, TheFreeSeedPlaysAVideoNotThePaidDialog) {
    OpenStore();
    auto* page = engine::FindObjectOfType<MainStoreCropsContainer>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->freeCrop) << "the stock has a free seed";
    // Where the player aims: the middle of the seed's picture on the button.
    GameObject* picture = nullptr;
    for (GameObject* p :
         {page->cropButton->gameObject(), page->flowerButton->gameObject(), page->treeButton->gameObject()})
        if (p->activeInHierarchy()) picture = p;
    ASSERT_NE(picture, nullptr) << "the free seed is pictured";
    Step();
    const std::optional<Rect> drawn = View().PictureRect(picture);
    ASSERT_TRUE(drawn.has_value()) << "its picture is drawn";
    const std::string placement = "FreeCrop";
    const int videos = engine::services::AdMediation::shows(placement);
    engine::testing::TapScreen(drawn->center());
    RunFor(0.5f);
    EXPECT_FALSE(Showing("MainStoreBuyItem")) << "the paid dialog opened";
    EXPECT_EQ(engine::services::AdMediation::shows(placement), videos + 1) << "no video played";
    const int32_t owned = Owned(*page->freeCrop);
    ASSERT_TRUE(RunUntil([] { return Showing("NewReward"); }, 10.0f)) << "the video's end brings the seed";
    RunFor(2.0f);
    for (int i = 0; i < 5 && Showing("NewReward"); ++i) ASSERT_TRUE(Tap("Close"));
    EXPECT_EQ(Owned(*page->freeCrop), owned + 1);
}

// The stores show one section at a time, and each tab brings its own into view.
TEST_F(StoreWindowsPlayTest, EachStoreTabShowsItsSection) {
    const struct {
        const char* opener;
        const char* window;
        std::vector<std::string> tabs;
    } stores[] = {
        {"Seeds", "SeedStore", {"Flowers", "Trees", "Crops"}},
        {"Furniture", "FurniStore", {"Paths", "Fences", "Furniture"}},
    };
    for (const auto& store : stores) {
        SCOPED_TRACE(store.window);
        ASSERT_TRUE(Tap(store.opener));
        ASSERT_TRUE(Showing(store.window));
        for (const std::string& tab : store.tabs) {
            ASSERT_TRUE(Tap(tab));
            Step();
            // The tab's words and its section's title; no other section's title shows.
            EXPECT_EQ(WordsIn(Window(store.window), tab).size(), 2u) << tab << "'s section is not in view";
            for (const std::string& other : store.tabs) {
                if (other == tab) continue;
                EXPECT_EQ(WordsIn(Window(store.window), other).size(), 1u)
                    << other << " shows beside " << tab;
            }
        }
        game_test::BackOutOfEveryWindow();
    }
}

// A seed bag shows its seed's category by its icon in the corner, and a finger held on a bag
// lifts it over its neighbours; let go, it settles back among them, and the tap has bought a seed.
TEST_F(StoreWindowsPlayTest, ASeedBagShowsItsCategoryAndAHeldBagIsLiftedOverItsNeighbours) {
    ASSERT_TRUE(Tap("Seeds"));
    ASSERT_TRUE(Showing("SeedStore"));
    const HarvestableData& first = *SeedStoreManager::instance()->storeData->firstSeed.get();
    Step();
    // The first bag, found by its price; the bag under it by the level its seed opens at.
    const std::vector<Drawn> prices = WordsIn(Window("SeedStore"), "$" + std::to_string(first.buyPrice));
    ASSERT_EQ(prices.size(), 1u);
    auto* bag = prices.front().gameObject()->GetComponentInParent<SeedBagUI>();
    ASSERT_NE(bag, nullptr);
    ASSERT_EQ(bag->cropID, first.ID());
    const Sight icon = View().Look(bag->categoryImage->gameObject());
    EXPECT_TRUE(icon.visible) << "the category icon: " << icon.why;
    EXPECT_GT(icon.rect.width, 14.0f) << "large enough to make out";
    ASSERT_NE(CropTypeSpriteController::instance(), nullptr);
    EXPECT_EQ(bag->categoryImage->sprite(),
              CropTypeSpriteController::instance()->GetSeedCategoryIconByType(first.productType))
        << "the icon of the seed's category";
    SeedBagUI* below = nullptr;
    for (SeedBagUI* other : engine::FindObjectsOfType<SeedBagUI>())
        if (other != bag && other->gameObject()->activeInHierarchy() &&
            std::abs(other->transform()->position().x - bag->transform()->position().x) < 1.0f &&
            other->transform()->position().y < bag->transform()->position().y &&
            (below == nullptr || other->transform()->position().y > below->transform()->position().y))
            below = other;
    ASSERT_NE(below, nullptr) << "a bag under the first";
    const std::optional<Rect> card = View().PictureRect(bag->gameObject());
    const std::optional<Rect> next = View().PictureRect(below->gameObject());
    ASSERT_TRUE(card && next);
    // Just inside the top edge of the bag below, across the gap from the first.
    const Vector2 edge{next->center().x, next->yMax() - 2.0f};
    auto topIsIn = [&](const SeedBagUI* which) {
        const std::optional<Drawn> top = View().TopAt(edge);
        return top && top->gameObject() != nullptr &&
               top->gameObject()->transform()->IsChildOf(which->transform());
    };
    EXPECT_TRUE(topIsIn(below));

    const int32_t owned = Owned(first);
    using engine::input::Input;
    Input::FeedTouchBegin(0, prices.front().rect.center());
    RunFor(0.3f);
    const std::optional<Rect> held = View().PictureRect(bag->gameObject());
    ASSERT_TRUE(held.has_value());
    EXPECT_GT(held->width, card->width * 1.1f) << "the held bag is lifted";
    EXPECT_TRUE(topIsIn(bag)) << "and drawn over the bag below";
    Input::FeedTouchEnd(0, prices.front().rect.center());
    RunFor(0.5f);
    const std::optional<Rect> settled = View().PictureRect(bag->gameObject());
    ASSERT_TRUE(settled.has_value());
    EXPECT_NEAR(settled->width, card->width, 1.0f) << "let go, it settles";
    EXPECT_TRUE(topIsIn(below)) << "back among its neighbours";
    EXPECT_EQ(Owned(first), owned + 1) << "the tap bought one";
}

// The buy dialogs name what they sell in the chosen language, never by its text key: the store's
// dialog and the seed dialog, in both shipped languages.
TEST_F(StoreWindowsPlayTest, TheBuyDialogsNameTheItemInTheChosenLanguage) {
    const struct {
        const char* code;
        const char* firstSeed;
        const char* seedsTitle;
    } languages[] = {
        {"en", "Carrot", "Carrot Seeds"},
        {"es", "Zanahoria", "Semillas de Zanahoria"},
    };
    for (const auto& language : languages) {
        SCOPED_TRACE(language.code);
        // As the settings' language list chooses it.
        Lexicana::Localization::Instance()->SelectLanguage(language.code);
        OpenStore();
        ASSERT_TRUE(Tap(language.firstSeed)) << "the offer is named in the language";
        ASSERT_TRUE(Showing("MainStoreBuyItem"));
        EXPECT_FALSE(WordsIn(Window("MainStoreBuyItem"), language.firstSeed).empty());
        game_test::BackOutOfEveryWindow();

        ASSERT_TRUE(Tap("Seeds"));
        ASSERT_TRUE(Showing("SeedStore"));
        // The first bag with its dialog's button is the first seed's.
        auto* dialog = dynamic_cast<BuySeedUI*>(Menus()->GetWindowByID("BuySeeds"));
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(Tap("i"));
        ASSERT_TRUE(Showing("BuySeeds"));
        ASSERT_TRUE(dialog->cropData);
        const std::string name = Lexicana::Localization::Get(dialog->cropData->nameKey);
        Step();
        std::string title;
        for (const Drawn& label : View().Labels())
            if (GameObject* go = label.gameObject(); go != nullptr &&
                                                     go->transform()->IsChildOf(dialog->transform()) &&
                                                     label.text.find(name) != std::string::npos)
                title = label.text;
        EXPECT_NE(title.find(name), std::string::npos) << "the dialog names the seed";
        if (dialog->cropData->ID() == SeedStoreManager::instance()->storeData->firstSeed.get()->ID()) {
            EXPECT_EQ(title, language.seedsTitle);
        }
        for (const Drawn& label : View().Labels())
            EXPECT_EQ(label.text.find("_NAME"), std::string::npos) << "a text key is shown: " << label.text;
        game_test::BackOutOfEveryWindow();

        // The furniture store's cards are named on them: the first offer's name shows.
        ASSERT_TRUE(Tap("Furniture"));
        ASSERT_TRUE(Showing("FurniStore"));
        auto* store = dynamic_cast<FurniStoreUI*>(Menus()->GetWindowByID("FurniStore"));
        ASSERT_FALSE(store->furniButtons.empty());
        Step();
        const std::string furni =
            Lexicana::Localization::Get(store->furniButtons.front()->decorationData->nameKey);
        std::string shown;
        for (const Drawn& label : View().Labels()) shown += " \"" + label.text + "\"";
        EXPECT_FALSE(WordsIn(Window("FurniStore"), furni).empty())
            << "the first card does not read " << furni << "; the store shows" << shown;
        game_test::BackOutOfEveryWindow();
    }
}

}  // namespace
