#include "scenes/ProgressionRigBuilders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/SaveManager.h"
#include "core/time/NTimeManager.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/UiHelpers.h"
#include "progression/quests/ProgressionRigControls.h"
#include "progression/quests/QuestDatabase.h"
#include "progression/tutorial/TutorialBlockBase.h"
#include "progression/tutorial/TutorialManager.h"
#include "services/analytics/FirebaseManager.h"

namespace {

using namespace DuvorOvudoreva::Quests;
using Reports = std::vector<std::string>;

// The rig loaded as a scene and driven by taps and frames only.
class ProgressionRigTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Open();
    }

    void Open() {
        // The game clock's frame step carries the save store's delayed writes.
        engine::GameObject::Create("TimeManager")->AddComponent<NTimeManager>();
        ProgressionRigBuilders::Register();
        engine::SceneManager::LoadScene(ProgressionRigBuilders::kSceneName);
        RunFrames(2);
        engine::testing::EnsureEventSystem();
        missions = engine::FindObjectOfType<MissionsRigPanel>();
        quests = engine::FindObjectOfType<QuestsRigPanel>();
        ASSERT_NE(missions, nullptr);
        ASSERT_NE(quests, nullptr);
    }

    void QuitAndRestart() {
        engine::Application::SimulateQuit();
        SimulateRestart();
        Open();
    }

    bool Tap(const engine::Ref<engine::ui::Button>& button, int times = 1) {
        bool all = true;
        for (int i = 0; i < times; ++i) {
            all = engine::testing::ClickButton(button.get()) && all;
            RunFrames(1);
        }
        return all;
    }

    // A button the rig has closed: tapping it does nothing.
    bool Closed(const engine::Ref<engine::ui::Button>& button) {
        const bool closed = !button->interactable();
        Tap(button);
        return closed;
    }

    static std::string Text(const engine::Ref<engine::ui::Text>& label) { return label->text(); }

    // The card of a rig block, when its object still exists.
    static engine::GameObject* Card(int key) {
        for (auto* block : engine::FindObjectsOfType<BasicTutorialBlock>(true))
            if (block->key == static_cast<TutorialKeys>(key)) return block->objectsToShow[0].get();
        return nullptr;
    }
    static engine::ui::Button* Ok(int key) {
        for (auto* block : engine::FindObjectsOfType<BasicTutorialBlock>(true))
            if (block->key == static_cast<TutorialKeys>(key)) return block->okButton.get();
        return nullptr;
    }

    MissionsRigPanel* missions = nullptr;
    QuestsRigPanel* quests = nullptr;
};

TEST_F(ProgressionRigTest, TheRigRunsHeadlessAndSurvivesARestartMidway) {
    // Missions: two harvests, then the game ends.
    EXPECT_EQ(Text(missions->timerLabel), "119 s");  // two frames in
    EXPECT_TRUE(Tap(missions->harvestButton, 2));
    EXPECT_EQ(missions->Reports(), (Reports{"0:30", "0:60"}));
    EXPECT_EQ(Text(missions->subMissionLabels[0]), "Harvest 2/3");
    EXPECT_TRUE(Closed(missions->mainClaimButton));
    EXPECT_FALSE(missions->controller->CurrentMission().hasClaimedReward);

    // Quests: three drawn, the first progressed to its goal and redeemed.
    EXPECT_EQ(Text(quests->questLabels[0]), "-");
    EXPECT_TRUE(Tap(quests->drawButton));
    std::vector<std::string> drawn;
    for (const auto& label : quests->questLabels) drawn.push_back(Text(label));
    auto dataOf = [&](int row) {
        const Quest id = quests->manager->GetActiveQuests()[static_cast<size_t>(row)].questId;
        return QuestDatabase::GetQuestById(id);
    };
    auto goalOf = [&](int row) { return dataOf(row)->goal; };
    EXPECT_EQ(drawn[0], dataOf(0)->title + " 0/" + std::to_string(goalOf(0)));
    const int firstGoal = goalOf(0);
    EXPECT_TRUE(Closed(quests->redeemButtons[0]));
    EXPECT_TRUE(Tap(quests->progressButtons[0], firstGoal));
    EXPECT_EQ(Text(quests->finishedLabel), "Finished: 1");
    EXPECT_TRUE(Tap(quests->redeemButtons[0]));
    EXPECT_NE(Text(quests->questLabels[0]).find("redeemed"), std::string::npos);
    EXPECT_TRUE(Closed(quests->progressButtons[0]));

    // Tutorial: the first card shows, the second waits for its OK.
    ASSERT_NE(Card(1), nullptr);
    EXPECT_TRUE(Card(1)->activeSelf());
    EXPECT_FALSE(Card(2)->activeSelf());
    EXPECT_TRUE(engine::testing::ClickButton(Ok(1)));
    RunFrames(1);
    EXPECT_FALSE(Card(1)->activeSelf());
    EXPECT_TRUE(Card(2)->activeSelf());
    ASSERT_NE(TutorialManager::LastFinishedBlock(), nullptr);
    EXPECT_EQ(TutorialManager::LastFinishedBlock()->Order(), 1);

    RunFor(3.0f);
    QuitAndRestart();

    // The mission starts again from the scene, on a fresh countdown.
    EXPECT_EQ(missions->controller->GetMissionRemainingTime(), 119);
    EXPECT_EQ(Text(missions->subMissionLabels[0]), "Harvest 0/3");
    // The quests were kept; the first block's content is gone; the second, cut short by the
    // restart, is asked for again.
    for (size_t row = 0; row < drawn.size(); ++row)
        EXPECT_EQ(Text(quests->questLabels[row]), row == 0 ? Text(quests->questLabels[0]) : drawn[row]);
    EXPECT_NE(Text(quests->questLabels[0]).find("redeemed"), std::string::npos);
    EXPECT_EQ(Text(quests->finishedLabel), "Finished: 1");
    EXPECT_EQ(Card(1), nullptr);
    ASSERT_NE(Card(2), nullptr);
    EXPECT_TRUE(Card(2)->activeSelf());
    EXPECT_EQ(TutorialManager::LastFinishedBlock(), nullptr);

    // Every sub-mission to 100 %, each claimed, then the main reward.
    EXPECT_TRUE(Tap(missions->harvestButton, 4));
    EXPECT_TRUE(Tap(missions->sowButton, 5));
    EXPECT_TRUE(Tap(missions->sellButton, 10));
    EXPECT_EQ(missions->Reports(),
              (Reports{"0:30", "0:60", "0:100", "1:30", "1:60", "1:100", "2:30", "2:60", "2:100"}));
    EXPECT_EQ(Text(missions->thresholdLabel), "Sell 100%");
    EXPECT_EQ(Text(missions->subMissionLabels[1]), "Sow 5/5");
    EXPECT_TRUE(Closed(missions->mainClaimButton));
    for (const auto& claim : missions->claimButtons) EXPECT_TRUE(Tap(claim));
    EXPECT_TRUE(Closed(missions->claimButtons[0]));
    EXPECT_EQ(Text(missions->subMissionLabels[2]), "Sell 10/10 claimed");
    RunFor(5.0f);
    EXPECT_LE(missions->controller->GetMissionRemainingTime(), 114);
    EXPECT_TRUE(Tap(missions->mainClaimButton));
    EXPECT_TRUE(missions->controller->CurrentMission().hasClaimedReward);
    EXPECT_TRUE(Closed(missions->mainClaimButton));
    EXPECT_EQ(missions->controller->GetMissionRemainingTime(), 119);  // fresh, two frames in

    // The other two quests to their goals and redeemed.
    for (int row = 1; row < 3; ++row) {
        EXPECT_TRUE(Tap(quests->progressButtons[static_cast<size_t>(row)], goalOf(row)));
        EXPECT_TRUE(Tap(quests->redeemButtons[static_cast<size_t>(row)]));
    }
    EXPECT_EQ(Text(quests->finishedLabel), "Finished: 3");
    EXPECT_TRUE(quests->manager->AreActiveQuestsRedeemed());

    // The second block's OK ends the rig's tutorial.
    EXPECT_TRUE(engine::testing::ClickButton(Ok(2)));
    RunFrames(1);
    EXPECT_FALSE(Card(2)->activeSelf());
    EXPECT_TRUE(TutorialManager::Finished(static_cast<TutorialKeys>(2)));
    ExpectNoErrors();
}

// The backend reports the tutorial's progress by the order of the block that finished last.
TEST_F(ProgressionRigTest, WritingTheTutorialFlagReportsTheLastFinishedBlock) {
    auto* firebase = engine::GameObject::Create("Firebase")->AddComponent<FirebaseManager>();
    RunFrames(2);
    engine::services::AnalyticsLog::Reset();
    auto stepOfLastFtue = [] {
        const auto records = engine::services::AnalyticsLog::Records("backend");
        for (auto it = records.rbegin(); it != records.rend(); ++it) {
            if (it->name != "FTUE") continue;
            for (const auto& p : it->data)
                if (p["name"] == "stepTutorial") return p["value"].get<int>();
        }
        return -1;
    };
    for (int key : {1, 2}) {
        EXPECT_TRUE(engine::testing::ClickButton(Ok(key)));
        RunFrames(1);
        DuvorOvudoreva::SaveManager::SetPersistentVariable(firebase->FinishedTuto, key == 2);
        EXPECT_EQ(stepOfLastFtue(), key);
    }
    EXPECT_EQ(engine::services::AnalyticsLog::EventNames("backend"),
              (std::vector<std::string>{"FTUE", "FTUE"}));
}

}  // namespace
