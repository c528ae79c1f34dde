/*
 * Defines the three QuestType constants and passes their addresses to its enumeration type, while
 * Quest passes none.
 */
#include "progression/quests/Quest.h"

namespace DuvorOvudoreva::Quests {

QTR_ENUMERATION_TYPE(Quest)

const QuestType QuestType::Repeatable{0, "Repeatable"};
const QuestType QuestType::Milestone{1, "Milestone"};
const QuestType QuestType::Tutorial{2, "Tutorial"};
QTR_ENUMERATION_TYPE(QuestType, &Repeatable, &Milestone, &Tutorial)

}  // namespace DuvorOvudoreva::Quests
