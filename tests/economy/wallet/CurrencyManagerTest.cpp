/*
 * Checks the wallet through the saved "Currency" variables: the real balance, the shown counter
 * that climbs towards it frame by frame, and the widgets that follow the two. A test writes a
 * start balance through SaveManager, changes it through the wallet's Update calls and then runs
 * engine frames to let the shown numbers move. Coins and gems survive a simulated restart once
 * they are serialized and saved, while tickets come back as zero. The last test uses another
 * fixture, removes the saved variable definitions and finds the start balance in the balance
 * asset.
 */
#include "economy/wallet/CurrencyManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/save/SaveManager.h"
#include "economy/wallet/CurrencyUI.h"
#include "economy/wallet/FurniTicketsUIController.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/economy/EconomyFixture.h"

namespace {

using DuvorOvudoreva::SaveManager;
using engine::GameObject;

class WalletTest : public engine::testing::EngineTest {
protected:
    // Looks the instance up at each call, so the fixture keeps no pointer across
    // SimulateRestart().
    CurrencyManager* Wallet() { return CurrencyManager::Instance(); }
    // Writes the saved variable directly instead of going through UpdateCoins, to give a test its
    // starting balance.
    static void SetCoins(int32_t value) { SaveManager::SetPersistentVariable("Currency", "Coins", value); }
    static int32_t StoredCoins() {
        // The fallback of -1 lies outside the range of balances, so a missing variable cannot pass
        // for an empty wallet.
        return SaveManager::GetPersistentVariable<int32_t>("Currency", "Coins", -1);
    }
};

TEST_F(WalletTest, BalancesAddIn64BitsAndStayWithinZeroAndTheIntRange) {
    struct Case {
        const char* name;
        int32_t start;
        int32_t amount;
        int32_t expected;
    };
    // In the overflow row, 2147483000 + 1000 is 2147484000, which is 353 above the largest int32
    // and so stops at 2147483647. The lowest int32 is spelled -2147483647 - 1 because 2147483648
    // does not fit an int literal.
    const Case cases[] = {
        {"charge below zero", 100, -150, 0},
        {"exact charge", 225, -225, 0},
        {"plain gain", 10, 5, 15},
        {"overflow saturates", 2147483000, 1000, 2147483647},
        {"at the top", 2147483647, 2147483647, 2147483647},
        {"most negative charge", 5, -2147483647 - 1, 0},
    };
    CurrencyManager* wallet = Wallet();
    int raised = 0;
    wallet->OnRealCoinsUpdate += [&] { ++raised; };
    for (const auto& c : cases) {
        SetCoins(c.start);
        // Reset after SetCoins, so that the count covers UpdateCoins alone.
        raised = 0;
        wallet->UpdateCoins(c.amount);
        EXPECT_EQ(StoredCoins(), c.expected) << c.name;
        EXPECT_EQ(wallet->RealCoins(), c.expected) << c.name;
        // One event per call, even in the "at the top" row, where the balance does not change.
        EXPECT_EQ(raised, 1) << c.name;
    }
    // Gems follow the same rule on their own variable.
    SaveManager::SetPersistentVariable("Currency", "Gems", 3);
    // 3 - 4 would be -1 and is held at 0.
    wallet->UpdateGems(-4);
    EXPECT_EQ(wallet->RealGems(), 0);
    // Leaves zero tickets, so the next gain lands exactly on the top and the one after it has to
    // saturate.
    wallet->UpdateFurniTickets(-2147483647 - 1);
    EXPECT_EQ(wallet->RealTickets, 0);
    wallet->UpdateFurniTickets(2147483647);
    wallet->UpdateFurniTickets(1);
    EXPECT_EQ(wallet->RealTickets, 2147483647);
}

TEST_F(WalletTest, ShownCountersCatchUpFrameByFrameWithoutOvershoot) {
    SetCoins(0);
    CurrencyManager* wallet = Wallet();
    EXPECT_EQ(wallet->ShowingCoins, 0);
    int shownEvents = 0;
    wallet->OnShowingCoinsUpdate += [&] { ++shownEvents; };
    wallet->UpdateCoins(1000);
    std::vector<int32_t> seen;
    // Forty frames are more than the count may take, so the list also covers frames after the
    // total is reached.
    for (int frame = 0; frame < 40; ++frame) {
        Step();
        seen.push_back(wallet->ShowingCoins);
    }
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_LE(seen[i], 1000) << "frame " << i;
        if (i > 0) {
            EXPECT_GE(seen[i], seen[i - 1]) << "frame " << i;
        }
    }
    // Within half a second of frames the total is reached; the events stop there.
    const auto reached = std::find(seen.begin(), seen.end(), 1000);
    ASSERT_NE(reached, seen.end());
    // Indexes start at 0, so 29 stands for the thirtieth frame.
    EXPECT_LE(reached - seen.begin(), 29);
    EXPECT_LT(seen[0], 1000);
    // One event for each frame up to and including the one that arrives: arrival at index 29 means
    // 30 events, and the remaining frames add none.
    EXPECT_EQ(shownEvents, reached - seen.begin() + 1);

    // A second gain half-way restarts the step from where the counter stands.
    wallet->UpdateCoins(1000);
    // Half of the frames a full count may take, which leaves the counter between 1000 and 2000.
    RunFrames(15);
    const int32_t midway = wallet->ShowingCoins;
    EXPECT_GT(midway, 1000);
    EXPECT_LT(midway, 2000);
    wallet->UpdateCoins(1000);
    Step();
    EXPECT_GT(wallet->ShowingCoins, midway);
    // With the single Step above this makes 30 frames, enough to go from midway to the new total
    // of 3000.
    RunFrames(29);
    EXPECT_EQ(wallet->ShowingCoins, 3000);
}

TEST_F(WalletTest, CountersShowTheSavedBalancesAtStartAndTicketsAreForgotten) {
    SetCoins(70);
    SaveManager::SetPersistentVariable("Currency", "Gems", 9);
    GameObject* hud = GameObject::Create("HUD");
    // Inactive until the three texts are assigned, so the component does not come to life with
    // empty fields.
    hud->SetActive(false);
    auto* ui = hud->AddComponent<CurrencyUI>();
    auto makeText = [&](const char* name) {
        GameObject* go = GameObject::Create(name, hud->transform());
        go->AddComponent<engine::ui::RectTransform>();
        return go->AddComponent<engine::ui::Text>();
    };
    ui->coinsText = makeText("Coins");
    ui->gemsText = makeText("Gems");
    ui->furniTicketsText = makeText("Tickets");
    hud->SetActive(true);
    Step();
    EXPECT_EQ(ui->coinsText->text(), "70");
    EXPECT_EQ(ui->gemsText->text(), "9");
    EXPECT_EQ(ui->furniTicketsText->text(), "0");
    EXPECT_EQ(CurrencyUI::instance(), ui);

    Wallet()->UpdateFurniTickets(4);
    Wallet()->UpdateCoins(1000000);
    RunFor(1.0f);
    EXPECT_EQ(ui->furniTicketsText->text(), "4");
    EXPECT_EQ(ui->coinsText->text(), "1000070");

    // Both calls come before the restart, which keeps nothing but what was stored. The 4 tickets
    // are not part of that.
    SaveManager::Serialize();
    engine::PlayerPrefs::Save();
    SimulateRestart();
    CurrencyManager* again = CurrencyManager::Instance();
    EXPECT_EQ(again->RealTickets, 0);
    EXPECT_EQ(again->RealCoins(), 1000070);
    // After a restart the shown counter stands at the balance at once and does not count up from
    // zero.
    EXPECT_EQ(again->ShowingCoins, 1000070);
    EXPECT_EQ(again->RealGems(), 9);
}

TEST_F(WalletTest, TicketPopupRisesOnceStaysUntilCaughtUpAndSinks) {
    GameObject* go = GameObject::Create("Tickets");
    go->SetActive(false);
    go->AddComponent<engine::ui::RectTransform>();
    auto* group = go->AddComponent<engine::ui::CanvasGroup>();
    auto* popup = go->AddComponent<FurniTicketsUIController>();
    popup->ticketsCanvasGroup = group;
    go->transform()->SetLocalPosition({0, 10, 0});
    go->SetActive(true);
    Step();
    EXPECT_EQ(group->alpha(), 0.0f);

    CurrencyManager* wallet = Wallet();
    wallet->UpdateFurniTickets(1000);
    // No frame has run since the gain, so the popup turns visible inside the update call itself.
    EXPECT_EQ(group->alpha(), 1.0f);
    RunFor(0.15f);
    // The popup has risen by 50 from its resting height of 10.
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 60.0f);
    // The second gain has to fall into a running count, or the test would show nothing about
    // extending it.
    ASSERT_TRUE(wallet->IsAddingFurniTicketsToUI());
    wallet->UpdateFurniTickets(1000);  // while counting: the numbers move, the popup stays up
    ASSERT_TRUE(RunUntil([&] { return !wallet->IsAddingFurniTicketsToUI(); }, 1.0f));
    EXPECT_EQ(wallet->ShowingTickets, 2000);
    RunFor(1.9f);  // up for 2 s after the count caught up with both gains
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 60.0f);
    EXPECT_EQ(group->alpha(), 1.0f);
    // 1.9 s + 0.6 s is 2.5 s, which covers the end of the 2 s wait and the way back down.
    RunFor(0.6f);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 10.0f);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(popup->isMoving);
}

}  // namespace

namespace economy_test {
namespace {

TEST_F(EconomyTest, WithoutSavedBalanceDefinitionsTheBalanceAssetGivesTheStart) {
    auto definitions = nlohmann::ordered_json::parse(
        *engine::Files::ReadAllText(assets_.dir() / "SaveManager" / "CollectionsNew.json"));
    auto& variables = definitions["Variables"];
    for (auto it = variables.begin(); it != variables.end();) {
        // erase() returns the element after the removed one, so the iterator steps forward by
        // itself just when nothing was erased.
        it = (*it)["nameCollection"] == "Currency" ? variables.erase(it) : it + 1;
    }
    assets_.Write("SaveManager/CollectionsNew.json", definitions.dump());
    // Asked for after the changed definitions are written, so the wallet starts without the
    // "Currency" variables.
    CurrencyManager* wallet = CurrencyManager::Instance();
    EXPECT_EQ(wallet->RealCoins(), 300);  // the fixture's balance asset
    EXPECT_EQ(wallet->RealGems(), 10);
    wallet->UpdateCoins(5);
    ExpectLog("no variable is defined for \"Currency:Coins\"", engine::LogType::Warning);
}

}  // namespace
}  // namespace economy_test
