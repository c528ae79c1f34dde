#pragma once

#include <optional>
#include <string>

#include "core/save/PersistentVariable.h"
#include "engine/base/DateTime.h"
#include "engine/runtime/MonoBehaviour.h"
#include "farm/objects/HarvestTimers.h"

// Keeps the ripe moments of crops and flowers in one saved table, so growth goes on while the
// game is closed. Moments are game-clock dates, stored as their ticks.
class HarvestTimersManager : public engine::MonoBehaviour {
public:
    static constexpr const char* VARIABLE_ID = "7d65ccc2-b071-4c7c-bb02-5c3a5ad22be7";

    static HarvestTimersManager* Instance();

    bool ExistNextHarvestTime(const std::string& key);
    // A key without a date is a KeyNotFoundException: test with ExistNextHarvestTime first.
    engine::DateTime GetNextHarvestTime(const std::string& key);
    void SetNextHarvestTime(const std::string& key, engine::DateTime date);
    // An absent key changes nothing but the record is still written.
    void RemoveNextHarvestTime(const std::string& key);

    // The saved record, read afresh; an absent one is written empty first.
    HarvestTimers savedHarvestTimersData();
    // The working copy, taken from the saved record on first use.
    HarvestTimers& tempHarvestTimersData();

private:
    PersistentVariable<HarvestTimers>& Saved();

    std::optional<PersistentVariable<HarvestTimers>> saved_;
    std::optional<HarvestTimers> temp_;
};
