/*
 * Connects the rig's buttons and labels to the missions controller, the quest manager and the
 * tutorial triggers. A click goes to the controller or manager, and the labels are then redrawn
 * from their state, either through an event or by a direct Refresh. The panels keep no counts of
 * their own apart from the list of threshold reports. Button listeners are added in Awake, so a
 * button wired later gets none.
 */
#include "progression/quests/ProgressionRigControls.h"

#include <algorithm>

#include "progression/quests/QuestDatabase.h"
#include "progression/tutorial/TutorialManager.h"

using TesseraFramework::MissionsTypes;
using namespace DuvorOvudoreva::Quests;

namespace {

const char* TypeName(MissionsTypes type) {
    switch (type) {
        case MissionsTypes::HarvestCrop:
            return "Harvest";
        case MissionsTypes::PlantSeed:
            return "Sow";
        case MissionsTypes::SellCrop:
            return "Sell";
        case MissionsTypes::None:
            break;
    }
    return "None";
}

// An unwired button is skipped, so a panel may leave out controls.
void Listen(const engine::Ref<engine::ui::Button>& button, engine::Delegate<void()> action) {
    if (engine::ui::Button* b = button.get()) b->onClick.AddListener(std::move(action));
}

}  // namespace

// ---- missions ----

void MissionsRigPanel::Awake() {
    Listen(harvestButton,
           engine::Delegate<void()>::Bind(this, [this] { Report(MissionsTypes::HarvestCrop); }));
    Listen(sowButton, engine::Delegate<void()>::Bind(this, [this] { Report(MissionsTypes::PlantSeed); }));
    Listen(sellButton, engine::Delegate<void()>::Bind(this, [this] { Report(MissionsTypes::SellCrop); }));
    for (size_t i = 0; i < claimButtons.size(); ++i) {
        // The lambda captures this copy by value, so each button keeps its own row after the loop
        // ends.
        const auto index = static_cast<int32_t>(i);
        Listen(claimButtons[i], engine::Delegate<void()>::Bind(this, [this, index] {
                   if (MissionsController* c = controller.get()) c->ClaimSubMissionReward(index);
               }));
    }
    Listen(mainClaimButton, engine::Delegate<void()>::Bind(this, [this] {
               if (MissionsController* c = controller.get()) c->ClaimMainMissionReward();
           }));
    if (MissionsController* c = controller.get()) {
        c->MissionUpdated += engine::Delegate<void()>::Bind<&MissionsRigPanel::Refresh>(this);
        c->MissionTimerUpdate += engine::Delegate<void(int32_t)>::Bind<&MissionsRigPanel::ShowTime>(this);
    }
}

void MissionsRigPanel::Start() { Refresh(); }

void MissionsRigPanel::Report(MissionsTypes type) {
    MissionsController* c = controller.get();
    if (c == nullptr) return;
    c->UpdateMissions(type);
    const auto& subMissions = c->CurrentMission().subMissions;
    // Each call returns one flagged sub-mission and clears its flag, so the loop ends once none is
    // left. If several are flagged, each gets an entry in reports_, but the label ends up showing
    // the last.
    while (SubMission* passed = c->GetSubmissionWithTreshold()) {
        // The pointer points into the vector's storage, so its distance from the start is the row.
        // This holds only while the list is not resized.
        const auto index = static_cast<size_t>(passed - subMissions.data());
        // The clamp keeps the index inside the three thresholds: index 1 gives 60, and 3 would be
        // read as 2 and give 100. Row 0 at index 1 is reported as "0:60".
        const int percent = static_cast<int>(MissionSO::submissionTresholds[static_cast<size_t>(
            std::clamp(passed->currentTresholdIndex, 0,
                       static_cast<int32_t>(MissionSO::submissionTresholds.size()) - 1))]);
        reports_.push_back(std::to_string(index) + ":" + std::to_string(percent));
        if (engine::ui::Text* label = thresholdLabel.get())
            label->SetText(std::string(TypeName(passed->missionType)) + " " + std::to_string(percent) + "%");
    }
}

void MissionsRigPanel::Refresh() {
    MissionsController* c = controller.get();
    if (c == nullptr) return;
    const auto& subMissions = c->CurrentMission().subMissions;
    // Running over the sub-missions keeps the index valid for CanClaimSubMissionReward, which
    // throws outside the list. Labels and buttons past its end keep their state.
    for (size_t i = 0; i < subMissions.size(); ++i) {
        const SubMission& s = subMissions[i];
        if (i < subMissionLabels.size())
            if (engine::ui::Text* label = subMissionLabels[i].get())
                label->SetText(std::string(TypeName(s.missionType)) + " " + std::to_string(s.currentAmount) +
                               "/" + std::to_string(s.goalAmount) + (s.hasClaimedReward ? " claimed" : ""));
        if (i < claimButtons.size())
            if (engine::ui::Button* b = claimButtons[i].get())
                b->SetInteractable(c->CanClaimSubMissionReward(static_cast<int32_t>(i)));
    }
    if (engine::ui::Button* b = mainClaimButton.get()) b->SetInteractable(c->HasFinishedAllMissions());
    ShowTime(c->GetMissionRemainingTime());
}

void MissionsRigPanel::ShowTime(int32_t seconds) {
    if (engine::ui::Text* label = timerLabel.get()) label->SetText(std::to_string(seconds) + " s");
}

// ---- quests ----

void QuestsRigPanel::Awake() {
    Listen(drawButton, engine::Delegate<void()>::Bind<&QuestsRigPanel::Draw>(this));
    for (int row = 0; row < kRows; ++row) {
        if (static_cast<size_t>(row) < progressButtons.size())
            Listen(progressButtons[static_cast<size_t>(row)],
                   engine::Delegate<void()>::Bind(this, [this, row] { Progress(row); }));
        if (static_cast<size_t>(row) < redeemButtons.size())
            Listen(redeemButtons[static_cast<size_t>(row)],
                   engine::Delegate<void()>::Bind(this, [this, row] { Redeem(row); }));
    }
    auto refresh = [this](const Quest&) { Refresh(); };
    // These events belong to the class, not to one manager, so they are hooked up even when the
    // manager field is still empty.
    QuestManager::OnQuestProgressed += engine::Delegate<void(const Quest&)>::Bind(this, refresh);
    QuestManager::OnQuestComplete += engine::Delegate<void(const Quest&)>::Bind(this, refresh);
}

void QuestsRigPanel::Draw() {
    if (QuestManager* m = manager.get()) m->StartNewActiveQuests(kRows);
    Refresh();
}

void QuestsRigPanel::Progress(int row) {
    QuestManager* m = manager.get();
    if (m == nullptr) return;
    // The row is a position in the active list at the time of the click, so it is turned into a
    // quest id here. A row without a quest only redraws.
    const auto active = m->GetActiveQuests();
    if (static_cast<size_t>(row) < active.size())
        m->UpdateQuestProgress(active[static_cast<size_t>(row)].questId, 1);
    Refresh();
}

void QuestsRigPanel::Redeem(int row) {
    QuestManager* m = manager.get();
    if (m == nullptr) return;
    const auto active = m->GetActiveQuests();
    if (static_cast<size_t>(row) < active.size())
        m->FinishActiveQuest(active[static_cast<size_t>(row)].questId, false);
    Refresh();
}

void QuestsRigPanel::Refresh() {
    QuestManager* m = manager.get();
    if (m == nullptr) return;
    // The record is a copy, and the quest pointer below points into a second local copy, so both
    // stay valid while the rows are drawn.
    TrackedQuestsData record = m->TrackedQuests();
    const auto active = record.activeQuests;
    for (int row = 0; row < kRows; ++row) {
        const auto r = static_cast<size_t>(row);
        const ActiveQuest* quest = r < active.size() ? &active[r] : nullptr;
        std::string text = "-";
        if (quest != nullptr) {
            // A quest id with no asset still gets a row, shown as "?" with a goal of 0.
            const auto data = QuestDatabase::GetQuestById(quest->questId);
            // Lifetime progress minus the value at the start gives the progress of this run: 12 in
            // total with 10 at the start shows 2.
            const int32_t progress = record.GetQuest(quest->questId).allTimeProgress - quest->progressOnStart;
            text = (data ? data->title : std::string("?")) + " " + std::to_string(progress) + "/" +
                   std::to_string(data ? data->goal : 0) + (quest->isRedeemed ? " redeemed" : "");
        }
        if (r < questLabels.size())
            if (engine::ui::Text* label = questLabels[r].get()) label->SetText(text);
        if (r < progressButtons.size())
            if (engine::ui::Button* b = progressButtons[r].get())
                b->SetInteractable(quest != nullptr && !quest->isRedeemed);
        if (r < redeemButtons.size())
            if (engine::ui::Button* b = redeemButtons[r].get())
                b->SetInteractable(quest != nullptr && record.IsQuestComplete(quest->questId));
    }
    if (engine::ui::Text* label = finishedLabel.get())
        label->SetText("Finished: " + std::to_string(QuestManager::TotalQuestsFinished()));
}

// ---- tutorial ----

void TutorialRigStarter::Start() {
    // Swapping these calls would change which block is asked for first, and so which one has to
    // wait.
    TutorialManager::Trigger(first);
    TutorialManager::Trigger(second);
}
