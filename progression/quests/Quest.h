#pragma once

#include <cstdint>
#include <string>

#include "core/util/Enumeration.h"
#include "engine/base/JsonUtility.h"

namespace DuvorOvudoreva::Quests {

// A quest's id. No quests are declared in code: their ids come from the quest assets. Saved as
// {"name", "id"}; two quests are the same when their ids are.
class Quest : public QTR_Framework::Enumeration {
public:
    Quest() : Enumeration(0, "") {}
    explicit Quest(int32_t questId, std::string questName = "")
        : Enumeration(questId, std::move(questName)) {}

    const QTR_Framework::EnumerationType& Type() const override { return StaticType(); }
    static const QTR_Framework::EnumerationType& StaticType();

    ENGINE_RECORD_INTRUSIVE(Quest, name, id)
};

// Repeatable quests can be drawn at random to fill the active set.
class QuestType : public QTR_Framework::Enumeration {
public:
    QuestType() : Enumeration(0, "") {}
    QuestType(int32_t typeId, std::string typeName) : Enumeration(typeId, std::move(typeName)) {}

    static const QuestType Repeatable;
    static const QuestType Milestone;
    static const QuestType Tutorial;

    const QTR_Framework::EnumerationType& Type() const override { return StaticType(); }
    static const QTR_Framework::EnumerationType& StaticType();

    ENGINE_RECORD_INTRUSIVE(QuestType, name, id)
};

enum class QuestReward : int32_t { SoftCurrency = 0, HardCurrency = 1, Other = 2 };

}  // namespace DuvorOvudoreva::Quests
