/*
 * Checks that a reward payout survives the game being closed at any frame of it. A table row
 * supplies a preparation and an action; the fixture launches the game, finishes the tutorial, runs
 * the preparation, quits, and keeps the resulting save file as a snapshot. The test plays the
 * action once to its end for a reference reading, then replays it from that snapshot with a quit
 * after 0, 1, 2 and so on frames, comparing each reading with the reference. The runs share one
 * save file, so each has to begin by restoring the snapshot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/records/FarmObjectData.h"
#include "core/records/HarvestableData.h"
#include "core/records/SaleStandData.h"
#include "core/save/SaveManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/stores/MainStoreBuyItemUI.h"
#include "economy/stores/SeedStoreManager.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/testing/EngineTest.h"
#include "farm/objects/HarvestableObject.h"
#include "farm/objects/TreeObject.h"
#include "presentation/pools/ParticleManager.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuController.h"
#include "progression/tutorial/SunnyAcreTutorial.h"
#include "progression/tutorial/TutorialStep_Condition.h"
#include "selling/customers/CustomersManager.h"
#include "selling/rewards/DailyRewardController.h"
#include "selling/rewards/MailboxController.h"
#include "selling/rewards/NewRewardUI.h"
#include "selling/rewards/PayoutLedger.h"
#include "selling/salebox/SaleBoxManager.h"
#include "selling/salebox/SaleBoxUI.h"
#include "selling/stands/SaleStandObject.h"
#include "tests/fixtures/FarmPlay.h"
#include "tests/fixtures/GameLaunch.h"
#include "tests/fixtures/TutorialSteps.h"

namespace {

using TesseraFramework::MenuController;
using TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData;
using TesseraFramework::Tilemap2D::Tilemap2D_GO_State;

// Coarse frames keep the many launches short; every one of them is a moment to quit at.
constexpr float kFrame = 0.05f;
// Bounds the reference run: 400 frames of 0.05 s are 20 s of game time, after which a payout that
// has not ended fails the test instead of looping on.
constexpr int kMaxFrames = 400;

MenuController* Menus() { return MenuController::Instance(); }

// Gives the saved value as text whatever its type, so holdings compare as strings. A variable the
// save does not define reads "(undefined)", which differs from a defined zero or empty value.
std::string Saved(const char* collection, const char* name) {
    const VariableBase* v = DuvorOvudoreva::SaveManager::GetPersistentVariableBase(collection, name);
    return v != nullptr ? v->Value() : std::string("(undefined)");
}

// What the player holds, as the save has it after the game was closed (tickets, which live for
// one run, as the run ended with them).
struct Holdings {
    std::string coins, gems, level, inventory, mailboxClaims, dailyClaimed, harvestPool;
    int32_t tickets = 0;
    // Number of entries still in the saved payout ledger; a finished payout leaves 0.
    size_t owed = 0;

    // The defaulted comparison takes in each field, so a field added here is compared at once, but
    // it also has to be filled in Read and printed below to be of use.
    bool operator==(const Holdings&) const = default;
};

// GoogleTest prints both sides of a failed comparison through this operator, which shows which
// holding differs.
std::ostream& operator<<(std::ostream& out, const Holdings& h) {
    return out << "coins " << h.coins << ", gems " << h.gems << ", tickets " << h.tickets << ", level "
               << h.level << ", mailbox claims " << h.mailboxClaims << ", daily claimed " << h.dailyClaimed
               << ", harvest pool " << h.harvestPool << ", owed " << h.owed << ", inventory " << h.inventory;
}

// The inventory without its harvest tally, which counts landings rather than holdings.
std::string Holdable(std::string text) {
    // The last argument turns parse exceptions off, so bad text yields a discarded value. The
    // ordered type keeps the keys as saved, so dump changes nothing but the erased tally and the
    // spacing.
    auto record = nlohmann::ordered_json::parse(text, nullptr, false);
    // Text such as "(undefined)" is not JSON and comes back as it is, so it still takes part in
    // the comparison.
    if (record.is_discarded() || !record.is_object()) return text;
    record.erase("TimesHarvestedProducts");
    return record.dump();
}

// One payout to test. What prepare changes is part of the snapshot and is not repeated, while act
// runs anew after each launch.
struct Row {
    // Also becomes the last part of the test's name, so it has to be unique in the table and made
    // of letters, digits or underscores.
    const char* name;
    // Once, on the launched game before the snapshot it starts from.
    std::function<void()> prepare;
    // The player's action that starts the payout.
    std::function<void()> act;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

std::shared_ptr<HarvestableData> FirstSeed() {
    return SeedStoreManager::instance()->storeData->firstSeed.get();
}

void AddProducts(const std::string& id, int32_t units) {
    InventoryDataController* inventory = InventoryDataController::Instance();
    inventory->MyInventoryData().AddProducts(id, units);
    inventory->Sync();
}

// The cast gives null when the window is absent or of another type; PlayerFrame and PayoutOver run
// on arbitrary frames and check for that.
NewRewardUI* RewardWindow() {
    return dynamic_cast<NewRewardUI*>(Menus()->GetWindowByID(NewRewardUI::kWindowId));
}

// Takes a stand from its pool, gives it a fresh record, places it, and then sells. The 20 units
// match the 20 carrots the StandSale row puts in the inventory beforehand.
void SellAtANewStand() {
    auto data = engine::Resources::Load<SaleStandData>("Items/Stands/Vegetablestand");
    engine::GameObject* go =
        PoolManager::Instance()->Pools[FarmObjectData::SALE_STAND_POOL_KEY].Spawn().get();
    auto* stand = go->GetComponent<SaleStandObject>();
    stand->Initialize(std::make_shared<Tilemap2D_GO_SaveData>(data), Tilemap2D_GO_State::None);
    stand->Place({40, 40, 0}, nullptr, SaleStandObject::DropObjectState::BySaveData);
    stand->SellProducts(data, 20);
}

// A farm object of the shipped definition at a cell of its own, as the farm lays a saved one.
template <class T>
T* PlaceObject(const std::string& path) {
    // The definition names the pool to spawn from, so one function serves crops and trees. The
    // record gets its cell before Initialize reads the record, and Place is given the same cell,
    // so the two agree.
    auto data = engine::Resources::Load<FarmObjectData>(path);
    auto record = std::make_shared<Tilemap2D_GO_SaveData>(data);
    record->OriginCoord({30, 30, 0});
    T* object = PoolManager::Instance()->Pools[data->MyPoolKey()].Spawn()->template GetComponent<T>();
    object->Initialize(record, Tilemap2D_GO_State::Positioning);
    object->Place({30, 30, 0}, nullptr, T::DropObjectState::BySaveData);
    return object;
}

// The table is built when the tests are registered, before a game has been launched, so the game's
// singletons may be touched inside the lambdas but not while the rows are put together.
std::vector<Row> Rows() {
    return {
        {"RewardWindow", [] {},
         [] {
             // Mixes coins, gems, two seeds and one decoration, so a single quit has to keep
             // several kinds of reward together.
             RewardsData bundle;
             bundle.coinsReward = 50;
             bundle.gemsReward = 3;
             bundle.farmobjectRewards.emplace_back(RewardType::Harvestable, 2, FirstSeed());
             bundle.farmobjectRewards.emplace_back(
                 RewardType::Furniture, 1,
                 engine::Resources::Load<DecorationData>("Items/Decorations/Gazebo"));
             RewardWindow()->SetRewards(bundle, false);
             Menus()->ShowWindow(NewRewardUI::kWindowId, false);
         }},
        {"StorePurchase",
         [] { DuvorOvudoreva::SaveManager::SetPersistentVariable("Currency", "Coins", 1000); },
         [] {
             auto* dialog = dynamic_cast<MainStoreBuyItemUI*>(Menus()->GetWindowByID("MainStoreBuyItem"));
             dialog->SetData(FirstSeed(), FirstSeed()->tileContent, false);
             dialog->IncreaseBuyAmount();
             dialog->BuyItem();
         }},
        {"Mailbox", [] { MailboxController::Instance()->UnlockMailbox(); },
         [] { MailboxController::Instance()->ClaimReward(); }},
        {"DailyReward",
         [] { DuvorOvudoreva::SaveManager::SetPersistentVariable("User", "TodayRewardClaimed", false); },
         [] { DailyRewardController::instance()->ClaimRewards(nullptr); }},
        {"SaleBox", [] { AddProducts("wheat", 10); },
         [] {
             // The frames run inside this action are not quit points: the count starts when act
             // returns, so quit frame 0 falls after the wait for the box below.
             Menus()->ShowWindow("SaleBox", true);
             engine::Engine::RunFor(1.0f);
             auto* window = dynamic_cast<SaleBoxUI*>(Menus()->GetWindowByID("SaleBox"));
             window->AddProductOnSale("wheat");
             window->OnClickSaleButton();
             // The box leaves once the window has hidden: from there on it is paid.
             engine::Engine::RunUntil([] { return SaleBoxManager::instance()->usedTimes() > 0; }, 3.0f);
         }},
        {"CustomerSale", [] { AddProducts("wheat", 10); },
         [] {
             CustomersManager::instance()->SellProductToCustomer(-1, 40, 3, "wheat", 4, 3, {0, 0, 0});
         }},
        {"Harvest", [] { MailboxController::HarvestCoinsPool(100); },
         [] { PlaceObject<HarvestableObject>("Items/Crops/Carrot")->HarvestCrop(); }},
        {"TreeHarvest", [] {},
         [] {
             auto* tree = PlaceObject<TreeObject>("Items/Trees/Appletree");
             engine::Engine::RunFrames(2);  // its layers load
             tree->HarvestTreeCrops();
         }},
        {"StandSale", [] { AddProducts("carrot", 20); }, [] { SellAtANewStand(); }},
    };
}

// One payout of the launched game, quit at every frame from the action to its end: each time
// the save the next start reads holds what the payout run to its end leaves, and owes nothing.
class PayoutQuitTableTest : public engine::testing::EngineTest, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(game_test::LaunchGame());
        ASSERT_TRUE(game_test::FinishTutorialAsPlayed());
        // The day is taken, so its window does not open over the others at each start.
        DuvorOvudoreva::SaveManager::SetPersistentVariable("User", "TodayRewardClaimed", true);
        DuvorOvudoreva::SaveManager::SetPersistentVariable("User", "NextDayReward",
                                                           engine::DateTime::MaxValue.AddDays(-2));
        // Runs after the two daily settings above, because the DailyReward row has to set the
        // claimed flag back to false.
        GetParam().prepare();
        RunFor(0.5f);
        game_test::BackOutOfEveryWindow();
        // The quit comes before the reading and the copy, so start_ and the snapshot both describe
        // the state of a closed game.
        engine::Application::SimulateQuit();
        start_ = Read();
        snapshot_ = std::filesystem::path(dataDir()) / "start.json";
        std::filesystem::copy_file(Prefs(), snapshot_, std::filesystem::copy_options::overwrite_existing);
    }

    std::filesystem::path Prefs() const { return std::filesystem::path(dataDir()) / "prefs.json"; }

    // The game started again from the snapshot, the action taken.
    void LaunchAndAct() {
        // Puts the starting save back before the restart; otherwise the run would go on from what
        // the previous one left, and its payout would come on top. Overwriting must be allowed,
        // since the earlier run's file is still there.
        std::filesystem::copy_file(snapshot_, Prefs(), std::filesystem::copy_options::overwrite_existing);
        SimulateRestart();
        engine::Engine::SetFrameTime(kFrame);
        ASSERT_TRUE(game_test::LaunchGame());
        RunFor(0.5f);
        GetParam().act();
    }

    // A player who closes the reward window as soon as it may be closed.
    static void PlayerFrame() {
        // Closes the window before the frame is stepped, and just in the state that waits for the
        // player, so the reference run and the cut runs play the same frames.
        if (NewRewardUI* window = RewardWindow();
            window != nullptr && window->state() == RewardUIState::LoopReward)
            window->OnClickClose();
        engine::Engine::Step(kFrame);
    }

    // The payout lasts while the ledger owes something, particle bunches are pending, or the
    // window still holds rewards; all three have to be clear. A window that does not exist counts
    // as clear.
    static bool PayoutOver() {
        NewRewardUI* window = RewardWindow();
        return PayoutLedger::Saved().owed.empty() && ParticleManager::instance()->pendingBunches() == 0 &&
               (window == nullptr || !window->myRewards());
    }

    // Closes the game and reads what its save holds.
    Holdings QuitAndRead() {
        engine::Application::SimulateQuit();
        // Tickets do not outlive a run, so they are taken between the quit and the restart. Read
        // then fetches the rest from the restarted game, and its own ticket count is replaced by
        // this one.
        const int32_t tickets = CurrencyManager::Instance()->RealTickets;
        SimulateRestart();
        Holdings h = Read();
        h.tickets = tickets;
        return h;
    }
    static Holdings Read() {
        Holdings h;
        h.tickets = CurrencyManager::Instance()->RealTickets;
        h.coins = Saved("Currency", "Coins");
        h.gems = Saved("Currency", "Gems");
        h.level = Saved("Farm", "FarmLevel");
        h.inventory = Holdable(Saved("SNY_Inventory", "InventoryDataEntity"));
        h.mailboxClaims = Saved("User", "MailboxClaimedTimes");
        h.dailyClaimed = Saved("User", "TodayRewardClaimed");
        h.harvestPool = Saved("User", "HarvestCoinsPool");
        h.owed = PayoutLedger::Saved().owed.size();
        return h;
    }

    // Written once in SetUp and afterwards just copied from, so all the runs of a row start alike.
    std::filesystem::path snapshot_;
    Holdings start_;
};

TEST_P(PayoutQuitTableTest, AQuitAtEveryFrameLeavesWhatTheWholePayoutLeaves) {
    LaunchAndAct();
    int frames = 0;
    while (!PayoutOver() && frames < kMaxFrames) {
        PlayerFrame();
        ++frames;
    }
    ASSERT_TRUE(PayoutOver()) << "the payout never ended";
    for (int i = 0; i < 10; ++i) PlayerFrame();  // nothing more arrives
    const Holdings whole = QuitAndRead();
    EXPECT_EQ(whole.owed, 0u);
    // Without this check an action that did nothing would pass, since the cut runs would all equal
    // the unchanged reference.
    EXPECT_NE(whole, start_) << "the payout paid nothing";
    RecordProperty("frames", frames);

    // Both ends are included: with 12 frames there are 13 launches, from a quit straight after the
    // action to one on the frame where the payout was first seen to be over.
    for (int quitAt = 0; quitAt <= frames; ++quitAt) {
        SCOPED_TRACE("quit at frame " + std::to_string(quitAt) + " of " + std::to_string(frames));
        LaunchAndAct();
        for (int f = 0; f < quitAt; ++f) PlayerFrame();
        const Holdings cut = QuitAndRead();
        // Stops at the first mismatch, and the trace above names its frame.
        ASSERT_EQ(cut, whole);
    }
}

INSTANTIATE_TEST_SUITE_P(Payouts, PayoutQuitTableTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
