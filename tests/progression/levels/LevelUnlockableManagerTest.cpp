#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "economy/inventory/InventoryDataController.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/runtime/GameObject.h"
#include "engine/services/AnalyticsLog.h"
#include "presentation/windows/InGameNotification.h"
#include "presentation/windows/InGameNotificationsManager.h"
#include "progression/levels/FarmLevelManager.h"
#include "progression/levels/LevelUnlockableManager.h"
#include "tests/progression/levels/LevelsFixture.h"

namespace levels_test {
namespace {

// A six-level table over definitions of the test's own:
//   row 1: seed Carrot
//   row 2: seed Tomato, set Garden {Bench, Lamp}, feature SaleBox, 1 area; rewards Carrot twice, Bench
//   row 3: tree Apple, set Empty {}; rewards Apple, Rose; 50 coins and 5 gems shown only
//   row 4: seed Corn, feature Storage, 2 areas; rewards Stand, a fence, a floor
//   row 5: seed Wheat, feature SaleBox again; reward Tomato
//   row 6: flower Rose, set Park {Lamp, Fountain}
class LevelUnlockableManagerTest : public LevelsTest {
protected:
    void SetUp() override {
        LevelsTest::SetUp();
        for (const char* crop : {"Carrot", "Tomato", "Corn", "Wheat"}) Definition(crop, "HarvestableData");
        Definition("Apple", "TreeData");
        Definition("Rose", "FlowerData");
        for (const char* deco : {"Bench", "Lamp", "Fountain"}) Definition(deco, "DecorationData");
        Definition("Stand", "SaleStandData");
        Definition("Picket", "FenceData");
        Definition("Stone", "FloorData");
        Set("Garden", {"Bench", "Lamp"});
        Set("Empty", {});
        Set("Park", {"Lamp", "Fountain"});
        Feature("SaleBox");
        Feature("Storage");

        auto rows = Rows({10, 25, 50, 80, 120, 200});
        Unlock(rows[0], {"Carrot"}, {}, {}, {});
        Unlock(rows[1], {"Tomato"}, {"Garden"}, {"SaleBox"}, {"Carrot", "Carrot", "Bench"});
        rows[1].unlockablesData.unlockedFarmingAreas = 1;
        Unlock(rows[2], {"Apple"}, {"Empty"}, {}, {"Apple", "Rose"});
        rows[2].unlockablesData.coinsReward = 50;
        rows[2].unlockablesData.gemsReward = 5;
        Unlock(rows[3], {"Corn"}, {}, {"Storage"}, {"Stand", "Picket", "Stone"});
        rows[3].unlockablesData.unlockedFarmingAreas = 2;
        Unlock(rows[4], {"Wheat"}, {}, {"SaleBox"}, {"Tomato"});
        Unlock(rows[5], {"Rose"}, {"Park"}, {}, {});
        rows_ = rows;
        WriteTable(rows_);
    }

    static std::string Path(const std::string& id) { return "LevelTest/" + id; }

    void Definition(const std::string& id, const std::string& type) {
        WriteAsset(Path(id), R"({"$type":")" + type + R"(","_myId":")" + id + R"("})");
    }
    void Set(const std::string& id, const std::vector<std::string>& decorations) {
        nlohmann::ordered_json set{{"_myId", id}, {"myDecorationList", nlohmann::ordered_json::array()}};
        for (const auto& d : decorations) set["myDecorationList"].push_back(Path(d));
        WriteAsset(Path(id), set.dump());
    }
    void Feature(const std::string& id) { WriteAsset(Path(id), R"({"_myId":")" + id + R"("})"); }

    template <class T>
    static std::vector<engine::AssetLink<T>> Links(const std::vector<std::string>& ids) {
        std::vector<engine::AssetLink<T>> links;
        for (const auto& id : ids) links.emplace_back(Path(id));
        return links;
    }
    static void Unlock(FarmLevelObject& row, const std::vector<std::string>& seeds,
                       const std::vector<std::string>& sets, const std::vector<std::string>& features,
                       const std::vector<std::string>& rewards) {
        row.unlockablesData.unlockableHarvestables = Links<HarvestableData>(seeds);
        row.unlockablesData.unlockableSets = Links<SetData>(sets);
        row.unlockablesData.unlockableFeatures = Links<FeatureData>(features);
        row.unlockablesData.farmobjectRewards = Links<FarmObjectData>(rewards);
    }

    // Starts the level manager and the catalogue on a stored record, as the start-up does.
    LevelUnlockableManager* StartAt(const FarmLevel& record) {
        StoreRecord(record);
        FarmLevelManager::Instance();
        return LevelUnlockableManager::Instance();
    }

    template <class T>
    static std::vector<std::string> Ids(const std::vector<std::shared_ptr<T>>& list) {
        std::vector<std::string> ids;
        for (const auto& entry : list) {
            if constexpr (std::is_same_v<T, SetData>) {
                ids.push_back(entry->_myId);
            } else {
                ids.push_back(entry->ID());
            }
        }
        return ids;
    }

    // Every list the catalogue keeps, as ids, for comparing two states.
    static std::vector<std::vector<std::string>> State(const LevelUnlockableManager& m) {
        return {Ids(m.UnlockedHarvestables()), Ids(m.LockedHarvestables()),
                Ids(m.UnlockedFeatures()),     Ids(m.LockedFeatures()),
                Ids(m.UnlockedSets()),         Ids(m.LockedSets()),
                Ids(m.UnlockedDecorations()),  Ids(m.UnlockedStands()),
                Ids(m.LockedStands()),         {std::to_string(m.UnlockedFarmingAreas())}};
    }

    static std::vector<std::string> Badges(const std::string& tag) {
        std::vector<std::string> ids;
        for (const auto& [id, badge] : InGameNotificationsManager::Instance()->notificationsDictionary)
            if (badge.notificationTag == tag) ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    static InventoryDataEntity& Inventory() { return InventoryDataController::Instance()->MyInventoryData(); }

    struct Owned {
        int32_t carrot, tomato, apple, rose, bench, stand;
        bool operator==(const Owned&) const = default;
    };
    static Owned Holdings() {
        InventoryDataEntity& inv = Inventory();
        return {inv.GetSeedCropsAmount("Carrot"), inv.GetSeedCropsAmount("Tomato"),
                inv.GetTreesAmount("Apple"),      inv.GetFlowersAmount("Rose"),
                inv.GetDecorationAmount("Bench"), inv.GetFunctionalDecorationAmount("Stand")};
    }

    static std::vector<int> LevelEvents() {
        std::vector<int> levels;
        for (const auto& record : engine::services::AnalyticsLog::Records("engine")) {
            if (record.name == FarmLevelManager::LEVELUP_EVENT_NAME)
                levels.push_back(record.data.at("level").get<int>());
        }
        return levels;
    }

    std::vector<FarmLevelObject> rows_;
};

TEST_F(LevelUnlockableManagerTest, FirstStartUnlocksLevelOneSilently) {
    const Owned before = (InventoryDataController::Instance(), Holdings());
    LevelUnlockableManager* catalogue = StartAt({1, 0, -1, 0});
    EXPECT_TRUE(catalogue->FinishedLoading());
    EXPECT_EQ(catalogue->gameObject()->name(), "LevelUnlockablesManager");
    EXPECT_EQ(Ids(catalogue->UnlockedHarvestables()), (std::vector<std::string>{"Carrot"}));
    EXPECT_EQ(Ids(catalogue->LockedHarvestables()),
              (std::vector<std::string>{"Tomato", "Apple", "Corn", "Wheat", "Rose"}));
    EXPECT_EQ(Ids(catalogue->LockedFeatures()), (std::vector<std::string>{"SaleBox", "Storage", "SaleBox"}));
    EXPECT_EQ(Ids(catalogue->LockedSets()), (std::vector<std::string>{"Garden", "Empty", "Park"}));
    EXPECT_TRUE(catalogue->UnlockedDecorations().empty());
    EXPECT_EQ(catalogue->UnlockedFarmingAreas(), 0);
    EXPECT_EQ(Holdings(), before) << "no reward at a start";
    EXPECT_TRUE(InGameNotificationsManager::Instance()->notificationsDictionary.empty())
        << "no badge at a start";
}

TEST_F(LevelUnlockableManagerTest, UnlockLevelLookUps) {
    LevelUnlockableManager* catalogue = StartAt({3, 30, 50, 25});
    struct Case {
        const char* id;
        int32_t level;
        bool unlocked;
    };
    const Case seeds[] = {{"Carrot", 1, true}, {"Tomato", 2, true}, {"Apple", 3, true},
                          {"Corn", 4, false},  {"Rose", 6, false},  {"Pumpkin", 0, false}};
    for (const auto& c : seeds) {
        EXPECT_EQ(catalogue->GetHarvestableUnlockLevel(c.id), c.level) << c.id;
        EXPECT_EQ(catalogue->IsHarvestableUnlocked(c.id), c.unlocked) << c.id;
    }
    EXPECT_FALSE(catalogue->IsHarvestableUnlocked("carrot")) << "ids are compared exactly";
    // Keyed by decoration: the first row whose sets hold it.
    EXPECT_EQ(catalogue->GetSetUnlockLevel("Bench"), 2);
    EXPECT_EQ(catalogue->GetSetUnlockLevel("Lamp"), 2);
    EXPECT_EQ(catalogue->GetSetUnlockLevel("Fountain"), 6);
    EXPECT_EQ(catalogue->GetSetUnlockLevel("Garden"), 0);
    EXPECT_TRUE(catalogue->IsSetUnlocked("Garden"));
    EXPECT_FALSE(catalogue->IsSetUnlocked("Park"));
    EXPECT_TRUE(catalogue->IsFeatureUnlocked("SaleBox"));
    EXPECT_FALSE(catalogue->IsFeatureUnlocked("Storage"));
    // A feature of rows 2 and 5 at level 3 is both unlocked and still locked.
    EXPECT_EQ(Ids(catalogue->LockedFeatures()), (std::vector<std::string>{"Storage", "SaleBox"}));
    // A stand is sold from the level that gives it; no level unlocks fences or floors.
    EXPECT_FALSE(catalogue->IsStandUnlocked("Stand"));
    EXPECT_EQ(catalogue->GetStandUnlockLevel("Stand"), 4);
    EXPECT_EQ(Ids(catalogue->LockedStands()), (std::vector<std::string>{"Stand"}));
    EXPECT_EQ(catalogue->GetStandUnlockLevel("Bench"), 0) << "only stands";
    EXPECT_TRUE(catalogue->UnlockedFences().empty());
    EXPECT_TRUE(catalogue->LockedFences().empty());
    EXPECT_TRUE(catalogue->UnlockedFloors().empty());
    EXPECT_TRUE(catalogue->LockedFloors().empty());
    EXPECT_EQ(catalogue->UnlockedFarmingAreas(), 1);
}

// Nothing of the catalogue is saved: every start rebuilds it from the table and the saved level,
// and reaches the state that levelling up one level at a time reaches, without rewards.
TEST_F(LevelUnlockableManagerTest, RebuiltAtEveryStartFromTheTable) {
    LevelUnlockableManager* catalogue = StartAt({1, 0, -1, 0});
    FarmLevelManager* levels = FarmLevelManager::Instance();
    for (int32_t gain : {10, 15, 25, 30, 40}) levels->AddExperiencePoints(gain);
    ASSERT_EQ(levels->GetCurrentLevel(), 6);
    const auto levelledUp = State(*catalogue);
    EXPECT_EQ(Ids(catalogue->UnlockedDecorations()),
              (std::vector<std::string>{"Bench", "Lamp", "Lamp", "Fountain"}))
        << "a decoration of two unlocked sets is listed twice";

    SaveAndRestart();
    const Owned held = Holdings();
    catalogue = LevelUnlockableManager::Instance();
    EXPECT_EQ(FarmLevelManager::Instance()->GetCurrentLevel(), 6);
    EXPECT_EQ(State(*catalogue), levelledUp);
    EXPECT_EQ(Holdings(), held);
    EXPECT_TRUE(InGameNotificationsManager::Instance()->notificationsDictionary.empty());
}

TEST_F(LevelUnlockableManagerTest, OneLevelUnlocksGrantsAndMarksItsRow) {
    LevelUnlockableManager* catalogue = StartAt({3, 49, 50, 25});
    int finished = 0;
    catalogue->OnFinishUnlockingItems += [&] { ++finished; };
    const Owned before = Holdings();

    FarmLevelManager::Instance()->AddExperiencePoints(1);

    EXPECT_EQ(finished, 1);
    Owned expected = before;
    expected.stand += 1;
    EXPECT_EQ(Holdings(), expected);
    ExpectLog("Reward of type: Fence is currently not handled", engine::LogType::Error);
    ExpectLog("Reward of type: Floor is currently not handled", engine::LogType::Error);
    EXPECT_TRUE(catalogue->IsHarvestableUnlocked("Corn"));
    EXPECT_TRUE(catalogue->IsFeatureUnlocked("Storage"));
    EXPECT_TRUE(catalogue->IsStandUnlocked("Stand")) << "given at this level, sold from it";
    EXPECT_TRUE(catalogue->LockedStands().empty());
    EXPECT_EQ(catalogue->UnlockedFarmingAreas(), 3);
    EXPECT_EQ(Badges("SeedStore"), (std::vector<std::string>{"Corn"}));
    EXPECT_EQ(Badges("Feature"), (std::vector<std::string>{"Storage"}));
    EXPECT_EQ(LevelEvents(), (std::vector<int>{4}));

    // The rewards reach the save with the inventory's sync.
    SaveAndRestart();
    EXPECT_EQ(Holdings().stand, expected.stand);
}

// A level-up's new seeds, features and sets light the badges on their buttons, with no other call:
// the level-up itself tells the badges to look again once it has recorded them. The badges live in
// memory only (a restart clears them), so nothing of them is saved.
TEST_F(LevelUnlockableManagerTest, ALevelUpLightsTheBadgesOfWhatItUnlocks) {
    StartAt({1, 0, -1, 0});
    const struct {
        const char* id;
        const char* tag;
    } buttons[] = {{"", "SeedStore"}, {"", "Feature"}, {"", "FurniOnStore"}, {"Garden", ""}, {"Tomato", ""}};
    std::vector<InGameNotification*> badges;
    for (const auto& b : buttons) {
        engine::GameObject* button = engine::GameObject::Create("Button");
        auto* badge = button->AddComponent<InGameNotification>();
        badge->icon = engine::GameObject::Create("Badge", button->transform());
        badge->SetNotificationID(b.id);
        badge->SetNotificationTag(b.tag);
        badges.push_back(badge);
    }
    RunFrames(1);
    for (InGameNotification* badge : badges) ASSERT_FALSE(badge->notificationIcon()->activeSelf());

    FarmLevelManager::Instance()->AddExperiencePoints(10);
    ASSERT_EQ(FarmLevelManager::Instance()->GetCurrentLevel(), 2);
    for (size_t i = 0; i < badges.size(); ++i)
        EXPECT_TRUE(badges[i]->notificationIcon()->activeSelf()) << buttons[i].id << buttons[i].tag;
}

// One gain from level 1 to level 4: every row in between is unlocked, granted and marked once,
// while the level manager still raises one LevelUp.
TEST_F(LevelUnlockableManagerTest, AGainOfThreeLevelsAtOnce) {
    // Without the feature listed twice, so that the lists compare with a start at level 4.
    rows_[4].unlockablesData.unlockableFeatures.clear();
    WriteTable(rows_);
    LevelUnlockableManager* catalogue = StartAt({1, 0, -1, 0});
    const Owned before = Holdings();
    int levelUps = 0;
    int finished = 0;
    FarmLevelManager::Instance()->LevelUp += [&] { ++levelUps; };
    catalogue->OnFinishUnlockingItems += [&] { ++finished; };

    const int32_t coins = CurrencyManager::Instance()->RealCoins();
    const int32_t gems = CurrencyManager::Instance()->RealGems();

    FarmLevelManager::Instance()->AddExperiencePoints(55);

    ASSERT_EQ(FarmLevelManager::Instance()->GetCurrentLevel(), 4);
    EXPECT_EQ(levelUps, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(LevelEvents(), (std::vector<int>{4}));  // one level-up, one event
    const Owned expected{before.carrot + 2, before.tomato,    before.apple + 1,
                         before.rose + 1,   before.bench + 1, before.stand + 1};
    EXPECT_EQ(Holdings(), expected);
    EXPECT_EQ(Badges("SeedStore"), (std::vector<std::string>{"Apple", "Corn", "Tomato"}));
    EXPECT_EQ(Badges("Feature"), (std::vector<std::string>{"SaleBox", "Storage"}));
    EXPECT_EQ(Badges("FurniOnStore"), (std::vector<std::string>{"Empty", "Garden"}));
    EXPECT_EQ(catalogue->UnlockedFarmingAreas(), 3);
    // Row 3 names 50 coins and 5 gems: the window shows them, nothing credits them.
    EXPECT_EQ(CurrencyManager::Instance()->RealCoins(), coins);
    EXPECT_EQ(CurrencyManager::Instance()->RealGems(), gems);
    const auto jumped = State(*catalogue);

    // The same as a start at level 4.
    SaveAndRestart();
    EXPECT_EQ(State(*LevelUnlockableManager::Instance()), jumped);
}

// Reaching the end of the last level is a level-up without a new level: it grants nothing again.
TEST_F(LevelUnlockableManagerTest, TheEndOfTheLastLevelGrantsNothingAgain) {
    LevelUnlockableManager* catalogue = StartAt({6, 190, 200, 120});
    const auto state = State(*catalogue);
    const Owned before = Holdings();
    int levelUps = 0;
    FarmLevelManager::Instance()->LevelUp += [&] { ++levelUps; };

    FarmLevelManager::Instance()->AddExperiencePoints(20);

    EXPECT_EQ(levelUps, 1);
    EXPECT_EQ(State(*catalogue), state);
    EXPECT_EQ(Holdings(), before);
    EXPECT_TRUE(InGameNotificationsManager::Instance()->notificationsDictionary.empty());
    EXPECT_EQ(LevelEvents(), (std::vector<int>{6}));  // still a level-up, with the last level
}

TEST_F(LevelUnlockableManagerTest, ASeedListedInTwoRowsKeepsItsFirstLevel) {
    Unlock(rows_[4], {"Wheat", "Tomato"}, {}, {}, {});
    WriteTable(rows_);
    LevelUnlockableManager* catalogue = StartAt({1, 0, -1, 0});
    EXPECT_EQ(catalogue->GetHarvestableUnlockLevel("Tomato"), 2);
    ExpectLog("Level table lists harvestable Tomato in more than one level; level 2 is kept",
              engine::LogType::Error);
}

}  // namespace
}  // namespace levels_test
