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

    // While one lives, sets and removals change the working copy only and the record is written
    // once, when the last one ends, if they changed it: laying a farm of thousands of crops would
    // otherwise write the whole table for each (and a laid crop puts back the moment it read).
    // The farm is laid within one call, so nothing can quit in between.
    class DeferredSave {
    public:
        DeferredSave();
        ~DeferredSave();
        DeferredSave(const DeferredSave&) = delete;
        DeferredSave& operator=(const DeferredSave&) = delete;
    };

    // The saved record, read afresh; an absent one is written empty first.
    HarvestTimers savedHarvestTimersData();
    // The working copy, taken from the saved record on first use.
    HarvestTimers& tempHarvestTimersData();

private:
    PersistentVariable<HarvestTimers>& Saved();
    // The saved record afresh with one change, as the working copy; written now unless deferred
    // (the change tells whether it changed the table).
    template <class Change>
    void Update(Change change);
    void EndDeferring();
    // Reads the saved record into the working copy, with the text it was read from.
    void ReadWorkingCopy();

    std::optional<PersistentVariable<HarvestTimers>> saved_;
    std::optional<HarvestTimers> temp_;
    // The saved text the working copy was read from; none once the copy was written back (a
    // deferred change then reads afresh) or not read yet.
    std::optional<std::string> tempText_;
    int deferring_ = 0;
    bool freshWhileDeferring_ = false;  // the working copy was read afresh since deferring began
    bool pending_ = false;
};
