#pragma once

#include <vector>

#include "engine/runtime/GameObject.h"
#include "progression/quests/Mission.h"

class BasicTutorialBlock;
class MissionsController;
class MissionsRigPanel;
class QuestsRigPanel;
class TutorialRigStarter;

namespace DuvorOvudoreva::Quests {
class QuestManager;
}

// The progression rig: a scene outside the game's flow that runs the mission, quest and
// key-based tutorial frameworks end to end on their shipped rig data.
struct ProgressionRigBuilders {
    static constexpr const char* kSceneName = "ProgressionRig";
    static constexpr int kBuildIndex = 91;
    static constexpr const char* kMissionDataPath = "Data/Missions/RigMissions";
    static constexpr const char* kMissionTimerId = "RigMission";

    struct Rig {
        MissionsController* missions = nullptr;
        MissionsRigPanel* missionsPanel = nullptr;
        DuvorOvudoreva::Quests::QuestManager* quests = nullptr;
        QuestsRigPanel* questsPanel = nullptr;
        std::vector<BasicTutorialBlock*> blocks;
        TutorialRigStarter* tutorial = nullptr;
    };

    // The game never loads the scene.
    static void Register();
    // The scene's mission: an easy harvest of 3, a normal sowing of 5 and a hard sale of 10.
    static Mission RigMission();
    static Rig BuildProgressionRig();
};
