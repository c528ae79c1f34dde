#pragma once

#include <cstdint>
#include <string>

#include "engine/base/JsonUtility.h"
#include "progression/quests/Quest.h"

namespace DuvorOvudoreva::Quests {

// One quest asset under "Data/Quests". Only the id, the type and the goal are read; the texts
// and the reward are for whoever shows and pays the quest.
struct QuestData {
    Quest questId;
    QuestType type;
    std::string title;
    std::string description;
    int32_t goal = 0;
    QuestReward reward = QuestReward::SoftCurrency;
    int32_t rewardAmount = 0;
    int32_t experienceGained = 0;
};
ENGINE_RECORD(QuestData, questId, type, title, description, goal, reward, rewardAmount, experienceGained)

}  // namespace DuvorOvudoreva::Quests
