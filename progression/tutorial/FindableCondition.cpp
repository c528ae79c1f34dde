/*
 * Keeps the id registry and passes the work of each registered node on to its inner condition.
 * Awake enters the node, GetFindableCondition finds it, and the result, completion and update
 * event all come from the inner node, which must therefore be set.
 */
#include "progression/tutorial/FindableCondition.h"

#include "core/util/TutorialState.h"
#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "progression/tutorial/SunnyAcreTutorial.h"

namespace {
const engine::AutoReset kReset{engine::QualifiedTypeName<FindableCondition>(),
                               [] { FindableCondition::FindableConditionsDictionary().clear(); }};
}  // namespace

// The sound controller and the farm, which sit below the tutorial, ask it whether it is finished.
// The question is answered here, beside the conditions it reads.
void FindableCondition::AnswerTutorialFinishedQuery() {
    tutorial_state::SetFinishedQuery(&SunnyAcreTutorial::IsTutorialFinished);
}

FindableCondition::Registry& FindableCondition::FindableConditionsDictionary() {
    // Built on first use, so it is ready whichever static object asks first.
    static Registry registry;
    return registry;
}

FindableCondition* FindableCondition::GetFindableCondition(std::string_view id) {
    auto& registry = FindableConditionsDictionary();
    auto it = registry.find(id);
    if (it == registry.end())
        throw engine::KeyNotFoundException("The given key '" + std::string(id) +
                                           "' was not present in the dictionary.");
    return it->second.get();
}

void FindableCondition::Awake() {
    if (Id.empty()) throw engine::ArgumentNullException("FindableCondition on " + name() + " has no Id");
    auto& registry = FindableConditionsDictionary();
    // An existing entry is left untouched, which lets the next lines tell a live holder from a
    // destroyed one.
    auto [it, added] = registry.try_emplace(Id, this);
    if (added) return;
    if (it->second)
        throw engine::ArgumentException("An item with the same key has already been added. Key: " + Id);
    it->second = this;
}

bool FindableCondition::_getResult() {
    // Initialized first, so that LastResult does not depend on which of the two nodes starts
    // earlier.
    condition->Initialize();
    return condition->LastResult();
}

void FindableCondition::_completeAction() { condition->CompleteAction(); }

void FindableCondition::AddListeners() { condition->OnConditionUpdate += WatchedEventHandler(); }

void FindableCondition::RemoveListeners() {
    // The inner node may be destroyed before this one.
    if (condition) condition->OnConditionUpdate -= WatchedEventHandler();
}
