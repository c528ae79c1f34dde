/*
 * Builds a small test scene in code: a mission panel, a quest panel and a two-step tutorial,
 * stacked on one canvas. Registration hands the scene manager a callback, and running it creates
 * the whole object tree. The tree hangs under one root that stays inactive while controllers,
 * labels and buttons are created and linked, and is switched on as the last step. The returned
 * struct holds plain pointers into that tree, so a caller can reach the pieces without searching
 * for them.
 */
#include "scenes/ProgressionRigBuilders.h"

#include <string>

#include "engine/runtime/SceneManager.h"
#include "engine/storage/Resources.h"
#include "engine/ui/LayoutGroup.h"
#include "progression/quests/MissionsController.h"
#include "progression/quests/ProgressionRigControls.h"
#include "progression/quests/QuestManager.h"
#include "progression/tutorial/TutorialBlockBase.h"
#include "scenes/UiBuildParts.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;
using TesseraFramework::MissionsDifficulty;
using TesseraFramework::MissionsTypes;
using ui_build_parts::Child;
using ui_build_parts::Label;

namespace {

// The button gets an image but no caption, so only its object name tells it apart from its
// neighbours.
ui::Button* Plain(const std::string& name, Transform* parent, engine::Vector2 size) {
    GameObject* go = Child(name, parent);
    ui_build_parts::Resize(go, size);
    go->AddComponent<ui::Image>();
    return go->AddComponent<ui::Button>();
}

// Child control and forced expansion are both off, so the layout only places the children and each
// keeps the size it was given. A new row therefore needs its own Resize. Columns are 500 high, so
// those at y 600 and y -100 leave a gap of 200 between them.
GameObject* Column(const std::string& name, Transform* parent, engine::Vector2 position) {
    GameObject* go = Child(name, parent);
    auto* rect = go->GetComponent<ui::RectTransform>();
    rect->SetSizeDelta({1000, 500});
    rect->SetAnchoredPosition(position);
    auto* layout = go->AddComponent<ui::VerticalLayoutGroup>();
    layout->SetSpacing(10);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    return go;
}

// Fields not set here keep the defaults of SubMission.
SubMission Goal(MissionsDifficulty difficulty, MissionsTypes type, int32_t goal, RewardType reward,
                int32_t amount) {
    SubMission s;
    s.difficulty = difficulty;
    s.missionType = type;
    s.goalAmount = goal;
    s.rewardType = reward;
    s.rewardAmount = amount;
    return s;
}

}  // namespace

// Nothing is built at this point. The callback drops the returned Rig, which is harmless because
// the struct only points at the objects.
void ProgressionRigBuilders::Register() {
    engine::SceneManager::Register(kSceneName, kBuildIndex, [] { BuildProgressionRig(); });
}

// Returns a fresh mission on each call. The order of the sub-missions matters, since their index
// picks the row on the panel: row 0 is the harvest goal. Claiming everything is worth 50 + 100 =
// 150 coins and 2 + 5 = 7 gems.
Mission ProgressionRigBuilders::RigMission() {
    Mission mission;
    mission.timerID = kMissionTimerId;
    mission.subMissions = {
        Goal(MissionsDifficulty::Easy, MissionsTypes::HarvestCrop, 3, RewardType::Coins, 50),
        Goal(MissionsDifficulty::Medium, MissionsTypes::PlantSeed, 5, RewardType::Coins, 100),
        Goal(MissionsDifficulty::Hard, MissionsTypes::SellCrop, 10, RewardType::Gems, 2),
    };
    mission.rewardType = RewardType::Gems;
    mission.rewardAmount = 5;
    return mission;
}

ProgressionRigBuilders::Rig ProgressionRigBuilders::BuildProgressionRig() {
    Rig rig;
    GameObject* canvasObject = ui_build_parts::ScreenCanvas("ProgressionRigCanvas", nullptr, 0);
    Transform* canvas = canvasObject->transform();

    // Woken last, once every panel is wired.
    GameObject* root = GameObject::Create("Rig", canvas);
    // Must come before the first child is added, or components would wake with their references
    // still unset.
    root->SetActive(false);

    // Missions: the countdown, three report buttons, a row per sub-mission, the main claim.
    GameObject* missionsObject = GameObject::Create("MissionsController", root->transform());
    auto* missions = missionsObject->AddComponent<MissionsController>();
    missions->missionData = engine::Resources::Load<MissionSO>(kMissionDataPath);
    // Has to be set before the rows are built, as the loop below takes its row count from this
    // mission.
    missions->currentMission = RigMission();
    rig.missions = missions;

    GameObject* missionColumn = Column("Missions", root->transform(), {0, 600});
    auto* panel = missionColumn->AddComponent<MissionsRigPanel>();
    panel->controller = missions;
    panel->timerLabel = Label("Countdown", missionColumn->transform());
    panel->thresholdLabel = Label("Threshold", missionColumn->transform());
    GameObject* reports = Child("Reports", missionColumn->transform());
    ui_build_parts::Resize(reports, {900, 90});
    // Three buttons of 260 and two gaps of 30 take 840 of the 900 available.
    reports->AddComponent<ui::HorizontalLayoutGroup>()->SetSpacing(30);
    panel->harvestButton = Plain("Harvest", reports->transform(), {260, 80});
    panel->sowButton = Plain("Sow", reports->transform(), {260, 80});
    panel->sellButton = Plain("Sell", reports->transform(), {260, 80});
    // Label and claim button are added in the same pass, so index i means the same sub-mission in
    // both lists and in the mission itself.
    for (size_t i = 0; i < missions->currentMission.subMissions.size(); ++i) {
        GameObject* row = Child("SubMission" + std::to_string(i), missionColumn->transform());
        ui_build_parts::Resize(row, {900, 70});
        row->AddComponent<ui::HorizontalLayoutGroup>()->SetSpacing(30);
        panel->subMissionLabels.emplace_back(Label("Progress", row->transform()));
        panel->claimButtons.emplace_back(Plain("Claim", row->transform(), {200, 60}));
    }
    panel->mainClaimButton = Plain("ClaimMain", missionColumn->transform(), {300, 80});
    rig.missionsPanel = panel;

    // Quests: a draw button and three rows.
    GameObject* questColumn = Column("Quests", root->transform(), {0, -100});
    auto* quests = questColumn->AddComponent<DuvorOvudoreva::Quests::QuestManager>();
    auto* questsPanel = questColumn->AddComponent<QuestsRigPanel>();
    questsPanel->manager = quests;
    questsPanel->drawButton = Plain("DrawQuests", questColumn->transform(), {300, 80});
    questsPanel->finishedLabel = Label("QuestsFinished", questColumn->transform());
    // The row count is the panel's constant, not a number asked of the manager. The three lists
    // grow together and share one index.
    for (int i = 0; i < QuestsRigPanel::kRows; ++i) {
        GameObject* row = Child("Quest" + std::to_string(i), questColumn->transform());
        ui_build_parts::Resize(row, {900, 70});
        row->AddComponent<ui::HorizontalLayoutGroup>()->SetSpacing(30);
        questsPanel->questLabels.emplace_back(Label("Progress", row->transform()));
        questsPanel->progressButtons.emplace_back(Plain("AddProgress", row->transform(), {160, 60}));
        questsPanel->redeemButtons.emplace_back(Plain("Redeem", row->transform(), {160, 60}));
    }
    rig.quests = quests;
    rig.questsPanel = questsPanel;

    // Tutorial: two blocks, each a hidden card with its OK button.
    GameObject* tutorial = Child("Tutorial", root->transform());
    tutorial->GetComponent<ui::RectTransform>()->SetAnchoredPosition({0, -700});
    // The ids double as tutorial keys and must match the two keys given to the starter below.
    for (int id = 1; id <= 2; ++id) {
        GameObject* blockObject =
            GameObject::Create("TutorialBlock" + std::to_string(id), tutorial->transform());
        auto* block = blockObject->AddComponent<BasicTutorialBlock>();
        block->key = static_cast<TutorialKeys>(id);
        GameObject* card = Child("Card", blockObject->transform());
        ui_build_parts::Resize(card, {800, 250});
        card->AddComponent<ui::Image>();
        Label("Message", card->transform())->SetText(id == 1 ? "Welcome to the rig" : "Now the second step");
        block->okButton = Plain("Ok", card->transform(), {200, 80});
        // Only the card is hidden. The block object stays active in itself, so its component can
        // still wake with the root.
        card->SetActive(false);
        block->objectsToShow = {engine::Ref<GameObject>(card)};
        // Blocks are stored from zero while keys start at one: blocks[0] has key 1.
        rig.blocks.push_back(block);
    }
    auto* starter = tutorial->AddComponent<TutorialRigStarter>();
    starter->first = static_cast<TutorialKeys>(1);
    starter->second = static_cast<TutorialKeys>(2);
    rig.tutorial = starter;

    // Wakes the whole tree, so any new wiring belongs above this line.
    root->SetActive(true);
    return rig;
}
