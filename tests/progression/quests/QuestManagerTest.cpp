/*
 * Drives QuestManager against a small quest set that the fixture writes itself, so ids, types and
 * goals are known numbers. Set-up writes the save definitions and the quest files, resets
 * Resources and only then creates the manager, whose static events append to one shared journal.
 * The tests change progress, redeem and draw quests through the manager, then drain the journal to
 * compare what was raised and in which order. The last test sends the record through a save and a
 * simulated restart and pins its stored JSON.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/save/SaveController.h"
#include "core/save/SaveManager.h"
#include "engine/base/Exceptions.h"
#include "engine/base/JsonUtility.h"
#include "engine/base/Random.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/testing/AssetFolder.h"
#include "engine/testing/EngineTest.h"
#include "progression/quests/QuestDatabase.h"
#include "progression/quests/QuestManager.h"

namespace {

using namespace DuvorOvudoreva::Quests;
using TD = PersistentTypeData::TypeData;

const Quest kA{1, "A"};  // Repeatable, goal 5
const Quest kB{2, "B"};  // Repeatable, goal 3
const Quest kC{3, "C"};  // Repeatable, goal 2
const Quest kM{4, "M"};  // Milestone, goal 10
// Has an id but no quest file, so the database finds nothing for it.
const Quest kNoData{9};

// Four quests of the test's own and the two quest variables; the events are journaled.
class QuestManagerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets_.Use(std::filesystem::path(dataDir()) / "assets");
        // The manager's state lives in two save variables under the ids QuestManager publishes.
        // TrackedQuests is declared as Null although it comes to hold the whole quest record as
        // JSON text, which the last test reads; the finished total is an Int counted from 0.
        SaveController definitions;
        definitions.Collections.Collections.emplace_back("Quests");
        definitions.Variables.emplace_back(QuestManager::kTrackedQuestsId, "TrackedQuests", "Quests",
                                           VarOwner::SaveManagerCode, TD::Null, "");
        definitions.Variables.emplace_back(QuestManager::kTotalQuestsFinishedId, "TotalQuestsFinished",
                                           "Quests", VarOwner::SaveManagerCode, TD::Int, "0");
        assets_.Write("SaveManager/CollectionsNew.json", engine::JsonUtility::ToJson(definitions, true));
        WriteQuest(kA, QuestType::Repeatable, 5);
        WriteQuest(kB, QuestType::Repeatable, 3);
        WriteQuest(kC, QuestType::Repeatable, 2);
        WriteQuest(kM, QuestType::Milestone, 10);
        // Reset after the last file is written and before the manager exists, so that nothing
        // loaded earlier stands in for the new files.
        engine::Resources::ResetForTests();
        StartRun();
    }

    void TearDown() override {
        // The asset folder is given back first; Files and Resources are reset last, so that
        // nothing read from these quests carries over into another test.
        assets_.Restore();
        EngineTest::TearDown();
        engine::Files::ResetForTests();
        engine::Resources::ResetForTests();
    }

    // The file is named after the quest's name, so kA lands in A.json under the database folder. A
    // quest without a name would end up in a file called just ".json".
    void WriteQuest(const Quest& id, const QuestType& type, int32_t goal) {
        QuestData data;
        data.questId = id;
        data.type = type;
        data.title = "Quest " + id.Name();
        data.goal = goal;
        assets_.Write(std::string(QuestDatabase::kFolder) + "/" + id.Name() + ".json",
                      engine::JsonUtility::ToJson(data));
    }

    // The events are static while the manager belongs to one run, so the handlers are added again
    // after a restart. The last test sees its events once each, which relies on the restart
    // dropping the handlers of the run before.
    void StartRun() {
        manager = engine::GameObject::Create("Quests")->AddComponent<QuestManager>();
        QuestManager::OnQuestComplete +=
            [this](const Quest& q) { journal.push_back("complete " + std::to_string(q.ID())); };
        QuestManager::OnQuestProgressed +=
            [this](const Quest& q) { journal.push_back("progress " + std::to_string(q.ID())); };
    }

    // Progress has to be serialized and the preferences written before the restart, or the new run
    // would have nothing to read. The journal is emptied before the new manager starts, and
    // `manager` then points to that new one.
    void SaveAndRestart() {
        DuvorOvudoreva::SaveManager::Serialize();
        engine::PlayerPrefs::Save();
        SimulateRestart();
        engine::Files::ResetForTests();
        engine::Resources::ResetForTests();
        journal.clear();
        StartRun();
    }

    // Leaves the journal empty, so an expectation covers just the events since the previous call.
    std::vector<std::string> Drain() { return std::exchange(journal, {}); }

    QuestManager* manager = nullptr;
    std::vector<std::string> journal;

private:
    engine::testing::AssetFolder assets_;
};

using Journal = std::vector<std::string>;

TEST_F(QuestManagerTest, ProgressCountsFromActivationAndTheQuestIsFinishedOnce) {
    manager->UpdateQuestProgress(kA, 7);  // not active: counted, nothing raised
    EXPECT_EQ(Drain(), Journal{});
    EXPECT_EQ(manager->GetTrackedQuest(kA).allTimeProgress, 7);

    manager->StartCustomActiveQuests({kA});
    // The 7 gained before activation is kept as the starting point. Four more make 11 in all,
    // which is 4 of the goal of 5, so the quest is still open.
    EXPECT_EQ(manager->GetActiveQuest(kA)->progressOnStart, 7);
    manager->UpdateQuestProgress(kA, 4);
    EXPECT_EQ(Drain(), Journal{"progress 1"});
    EXPECT_FALSE(manager->IsActiveQuestComplete(kA));
    manager->UpdateQuestProgress(kA, 1);  // 12: five since it started
    // The update that reaches the goal raises completion before progress; the journal comparison
    // checks the order too.
    EXPECT_EQ(Drain(), (Journal{"complete 1", "progress 1"}));
    EXPECT_TRUE(manager->IsActiveQuestComplete(kA));
    EXPECT_EQ(QuestManager::TotalQuestsFinished(), 1);

    // Already complete: further progress is only progress.
    manager->UpdateQuestProgress(kA, 3);
    // Progress stands at 15 here and is set to 20. Both are past the goal, but completion was
    // already reported, so the total stays at 1.
    manager->OverrideQuestProgress(kA, 20);
    EXPECT_EQ(Drain(), (Journal{"progress 1", "progress 1"}));
    EXPECT_EQ(QuestManager::TotalQuestsFinished(), 1);

    // Only an override lowers all-time progress: a negative gain is refused and changes nothing.
    EXPECT_THROW(manager->UpdateQuestProgress(kA, -5), engine::ArgumentOutOfRangeException);
    EXPECT_EQ(manager->GetTrackedQuest(kA).allTimeProgress, 20);
    EXPECT_EQ(Drain(), Journal{});

    // Redeemed: progress is kept, and raises nothing.
    manager->FinishActiveQuest(kA, false);
    manager->UpdateQuestProgress(kA, 1);
    EXPECT_EQ(Drain(), Journal{});
    EXPECT_EQ(manager->GetTrackedQuest(kA).allTimeProgress, 21);
    // 21 is 14 above the starting point and well over the goal, yet a redeemed quest no longer
    // answers as complete.
    EXPECT_FALSE(manager->IsActiveQuestComplete(kA));
}

TEST_F(QuestManagerTest, OverridingReportsProgressActiveOrNot) {
    manager->OverrideQuestProgress(kB, 2);  // not active
    EXPECT_EQ(Drain(), Journal{"progress 2"});
    manager->StartCustomActiveQuests({kB});
    // Started at 2, so 5 is exactly the goal of 3. An override that completes the quest raises
    // completion alone, whereas a gain through UpdateQuestProgress raises both events.
    manager->OverrideQuestProgress(kB, 5);
    EXPECT_EQ(Drain(), Journal{"complete 2"});
    EXPECT_EQ(QuestManager::TotalQuestsFinished(), 1);
    // Zero lies 2 below the starting point; the quest simply counts as incomplete again.
    manager->OverrideQuestProgress(kB, 0);  // lowered below its start
    EXPECT_EQ(manager->GetTrackedQuest(kB).allTimeProgress, 0);
    EXPECT_FALSE(manager->IsActiveQuestComplete(kB));
}

TEST_F(QuestManagerTest, StatusCheckRaisesTheFirstCompleteUnredeemedQuestOnly) {
    EXPECT_TRUE(manager->AreActiveQuestsRedeemed());  // none active
    manager->StartCustomActiveQuests({kA, kB, kC});
    manager->UpdateQuestProgress(kB, 3);
    manager->UpdateQuestProgress(kC, 2);
    // The two updates have already raised their own completions, which are dropped so that only
    // the check's event is compared.
    Drain();
    // A is active but incomplete and is passed over. B and C are both complete, and B comes first
    // in the active list; C gets its turn once B is redeemed.
    manager->CheckActiveQuestsStatus();
    EXPECT_EQ(Drain(), Journal{"complete 2"});
    manager->FinishActiveQuest(kB, false);
    manager->CheckActiveQuestsStatus();
    EXPECT_EQ(Drain(), Journal{"complete 3"});
    EXPECT_FALSE(manager->AreActiveQuestsRedeemed());
    EXPECT_EQ(QuestManager::TotalQuestsFinished(), 2);  // the checks count nothing
}

TEST_F(QuestManagerTest, NewActiveQuestsKeepThePreservedEntryAndDrawRepeatablesOnly) {
    manager->UpdateQuestProgress(kA, 4);
    manager->StartCustomActiveQuests({kA});
    manager->UpdateQuestProgress(kA, 1);
    // A became active at 4 and now stands at 5, so a preserved entry (4) can be told from a
    // freshly drawn one (5).
    const ActiveQuest kept = *manager->GetActiveQuest(kA);
    bool drewAAgain = false;
    for (int32_t seed = 0; seed < 30; ++seed) {
        engine::Random::InitState(seed);
        const std::vector<Quest> preserve{kA};
        // Three wanted and one preserved leaves two draws. From the second seed on, the list being
        // replaced may hold A twice, and the entry that started at 4 still has to be the one
        // preserved.
        manager->StartNewActiveQuests(3, &preserve, nullptr);
        const auto active = manager->GetActiveQuests();
        ASSERT_EQ(active.size(), 3u);
        EXPECT_EQ(active[0].questId, kA);
        EXPECT_EQ(active[0].progressOnStart, kept.progressOnStart);
        EXPECT_NE(active[1].questId, active[2].questId);
        for (size_t i = 1; i < 3; ++i) {
            EXPECT_NE(active[i].questId, kM);  // milestones are never drawn
            EXPECT_EQ(active[i].progressOnStart, manager->GetTrackedQuest(active[i].questId).allTimeProgress);
            drewAAgain = drewAAgain || active[i].questId == kA;
        }
    }
    // The preserved quest stays in the pool, so A can be active twice with two different starting
    // points.
    EXPECT_TRUE(drewAAgain);

    // Exclusions leave one candidate; asking for more than the pool holds changes nothing.
    const std::vector<std::shared_ptr<QuestData>> exclude{QuestDatabase::GetQuestById(kB),
                                                          QuestDatabase::GetQuestById(kC)};
    manager->StartNewActiveQuests(1, nullptr, &exclude);
    ASSERT_EQ(manager->GetActiveQuests().size(), 1u);
    EXPECT_EQ(manager->GetActiveQuests()[0].questId, kA);
    // The pool is the three repeatables A, B and C, so four cannot be drawn. The throw comes
    // before the active list is touched.
    EXPECT_THROW(manager->StartNewActiveQuests(4), engine::ArgumentOutOfRangeException);
    EXPECT_EQ(manager->GetActiveQuests().size(), 1u);
    // A preserved quest that was not active starts at its all-time progress; a short amount
    // draws nothing.
    const std::vector<Quest> preserve{kB, kC};
    // Two are preserved although only one is asked for: the amount does not cut the preserved
    // list.
    manager->StartNewActiveQuests(1, &preserve, nullptr);
    ASSERT_EQ(manager->GetActiveQuests().size(), 2u);
    EXPECT_EQ(manager->GetActiveQuests()[1].questId, kC);
}

TEST_F(QuestManagerTest, LookUpsAndRedeemingAndTheirFaults) {
    // Asking about an unknown quest hands back an entry with no progress without adding it to the
    // record.
    const TrackedQuest unseen = manager->GetTrackedQuest(kC);
    EXPECT_EQ(unseen.questId, kC);
    EXPECT_EQ(unseen.allTimeProgress, 0);
    EXPECT_TRUE(manager->TrackedQuests().allQuests.empty());  // not stored
    EXPECT_FALSE(manager->GetActiveQuest(kC).has_value());

    manager->StartCustomActiveQuests({kA, kB});
    // The second argument decides what becomes of the entry: false keeps it marked as redeemed,
    // true takes it out of the active list.
    manager->FinishActiveQuest(kA, false);
    ASSERT_EQ(manager->GetActiveQuests().size(), 2u);
    EXPECT_TRUE(manager->GetActiveQuest(kA)->isRedeemed);
    manager->FinishActiveQuest(kB, true);
    ASSERT_EQ(manager->GetActiveQuests().size(), 1u);
    EXPECT_FALSE(manager->GetActiveQuest(kB).has_value());
    EXPECT_EQ(manager->GetTrackedQuest(kB).questId, kB);  // still tracked
    EXPECT_TRUE(manager->AreActiveQuestsRedeemed());
    // C is not active, and redeeming it throws instead of being ignored.
    EXPECT_THROW(manager->FinishActiveQuest(kC, false), engine::NullReferenceException);

    // An active quest without quest data has no goal to test against.
    manager->StartCustomActiveQuests({kNoData});
    EXPECT_THROW(manager->IsActiveQuestComplete(kNoData), engine::NullReferenceException);
    EXPECT_THROW(manager->UpdateQuestProgress(kNoData, 1), engine::NullReferenceException);
    EXPECT_EQ(QuestDatabase::GetQuestById(kNoData), nullptr);
}

TEST_F(QuestManagerTest, TheRecordIsSavedAsItsFieldsAndReadBackById) {
    manager->UpdateQuestProgress(kB, 2);
    // Quest 3 is given without its name, which is then saved just as it was given.
    manager->StartCustomActiveQuests({kB, Quest(3)});
    manager->UpdateQuestProgress(kB, 3);
    manager->FinishActiveQuest(kB, false);
    SaveAndRestart();
    // B was at 2 when activated and ended at 5, so both numbers are stored. Activation alone gave
    // quest 3 a tracked entry at 0.
    EXPECT_EQ(DuvorOvudoreva::SaveManager::GetPersistentVariableBase("Quests", "TrackedQuests")->Value(),
              R"({"activeQuests":[{"questId":{"name":"B","id":2},"progressOnStart":2,"isRedeemed":true},)"
              R"({"questId":{"name":"","id":3},"progressOnStart":0,"isRedeemed":false}],)"
              R"("allQuests":[{"questId":{"name":"B","id":2},"allTimeProgress":5},)"
              R"({"questId":{"name":"","id":3},"allTimeProgress":0}]})");
    EXPECT_EQ(QuestManager::TotalQuestsFinished(), 1);
    // A quest met by id alone finds the entries saved under its name.
    EXPECT_TRUE(manager->GetActiveQuest(Quest(2))->isRedeemed);
    // The goal of 2 is found through the id, so progress on the nameless quest still completes it.
    manager->UpdateQuestProgress(Quest(3), 2);
    EXPECT_EQ(Drain(), (Journal{"complete 3", "progress 3"}));
}

}  // namespace
