/*
 * Answers tutorial questions from two sources: saved bools in one collection of the save store,
 * and live condition nodes found by id. The flag accessors go through ReadFlag and WriteFlag,
 * while the step queries go through IsConditionalFullfilled. The class keeps no state of its own.
 */
#include "progression/tutorial/SunnyAcreTutorial.h"

#include <string>

#include "core/save/SaveManager.h"
#include "engine/base/Exceptions.h"
#include "progression/tutorial/FindableCondition.h"

namespace {

constexpr std::string_view kCollection = "Tutorial";

bool ReadFlag(std::string_view name) {
    return DuvorOvudoreva::SaveManager::GetPersistentVariable<bool>(kCollection, name, false);
}

void WriteFlag(std::string_view name, bool value) {
    DuvorOvudoreva::SaveManager::SetPersistentVariable(kCollection, name, value);
}

}  // namespace

// A getter and its setter must spell the flag name alike, or the getter would not see what the
// setter wrote. Renaming both makes a value already saved under the old name read as false.
bool SunnyAcreTutorial::HasBoughtFirstSeed() { return ReadFlag("HasBoughtFirstSeed"); }
void SunnyAcreTutorial::SetHasBoughtFirstSeed(bool value) { WriteFlag("HasBoughtFirstSeed", value); }
bool SunnyAcreTutorial::HasBoughtFirstFurni() { return ReadFlag("HasBoughtFirstFurni"); }
void SunnyAcreTutorial::SetHasBoughtFirstFurni(bool value) { WriteFlag("HasBoughtFirstFurni", value); }
bool SunnyAcreTutorial::FirstTimeCustomization() { return ReadFlag("FirstTimeCustomization"); }
void SunnyAcreTutorial::SetFirstTimeCustomization(bool value) { WriteFlag("FirstTimeCustomization", value); }

bool SunnyAcreTutorial::IsConditionalFullfilled(std::string_view conditionId) {
    // An id that was never registered fails inside this lookup, so null is left to mean a
    // destroyed node.
    FindableCondition* node = FindableCondition::GetFindableCondition(conditionId);
    if (node == nullptr) {
        throw engine::NullReferenceException("The tutorial condition \"" + std::string(conditionId) +
                                             "\" has been destroyed");
    }
    // Must come before LastResult, which has no result to give for a node that has not started. It
    // runs on every query, so it relies on a repeated Initialize being harmless.
    node->Initialize();
    return node->LastResult();
}

// These queries only fix the id; they throw just as IsConditionalFullfilled does, so the node must
// be registered before they are asked.
bool SunnyAcreTutorial::IsTutorialFinished() { return IsConditionalFullfilled("TutorialFinished"); }
bool SunnyAcreTutorial::IsCompletedFirstMailboxDialog() {
    return IsConditionalFullfilled("IsCompletedFirstMailboxDialog");
}
bool SunnyAcreTutorial::OpenSeedInventoryStep() { return IsConditionalFullfilled("OpenSeed_Inventory"); }
bool SunnyAcreTutorial::OpenDecoInventoryStep() { return IsConditionalFullfilled("OpenDeco_Inventory"); }
bool SunnyAcreTutorial::OpenMailboxStep() { return IsConditionalFullfilled("OpenMailbox"); }
