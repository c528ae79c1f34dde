#pragma once

#include <string>
#include <vector>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/quests/MissionsController.h"
#include "progression/quests/QuestManager.h"
#include "progression/tutorial/TutorialBlock.h"

// The pieces of the progression rig, a scene outside the game's flow that runs missions, quests
// and key-based tutorial blocks end to end. Wire the fields before the object wakes.

// Three buttons report harvests, sowings and sales; each sub-mission row shows its count and
// share and claims its reward; the main claim opens once every sub-mission is claimed.
class MissionsRigPanel : public engine::MonoBehaviour {
public:
    engine::Ref<MissionsController> controller;
    engine::Ref<engine::ui::Button> harvestButton;
    engine::Ref<engine::ui::Button> sowButton;
    engine::Ref<engine::ui::Button> sellButton;
    std::vector<engine::Ref<engine::ui::Text>> subMissionLabels;
    std::vector<engine::Ref<engine::ui::Button>> claimButtons;
    engine::Ref<engine::ui::Button> mainClaimButton;
    engine::Ref<engine::ui::Text> timerLabel;
    engine::Ref<engine::ui::Text> thresholdLabel;

    // Every threshold reported, in order, as "<sub-mission index>:<percent>".
    const std::vector<std::string>& Reports() const { return reports_; }

protected:
    void Awake() override;
    void Start() override;

private:
    void Report(TesseraFramework::MissionsTypes type);
    void Refresh();
    void ShowTime(int32_t seconds);

    std::vector<std::string> reports_;
};

// Draws three quests; each row adds progress and redeems its quest once complete (the row stays,
// marked redeemed).
class QuestsRigPanel : public engine::MonoBehaviour {
public:
    static constexpr int kRows = 3;

    engine::Ref<DuvorOvudoreva::Quests::QuestManager> manager;
    engine::Ref<engine::ui::Button> drawButton;
    std::vector<engine::Ref<engine::ui::Text>> questLabels;
    std::vector<engine::Ref<engine::ui::Button>> progressButtons;
    std::vector<engine::Ref<engine::ui::Button>> redeemButtons;
    engine::Ref<engine::ui::Text> finishedLabel;

protected:
    void Awake() override;
    void Start() override { Refresh(); }

private:
    void Draw();
    void Progress(int row);
    void Redeem(int row);
    void Refresh();
};

// Asks for both rig blocks at start: the second waits until the first is done.
class TutorialRigStarter : public engine::MonoBehaviour {
public:
    TutorialKeys first = TutorialKeys::None;
    TutorialKeys second = TutorialKeys::None;

protected:
    void Start() override;
};
