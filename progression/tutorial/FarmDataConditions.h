/*
 * Leaves that compare a counter in the farm record with a configured number. The shared base
 * supplies the record and hooks its update event; each leaf supplies the counter, the target and
 * the kind of comparison, which CountCondition puts together. Counters are read at each check and
 * not cached here.
 */
#pragma once

#include <cstdint>

#include "farm/tilemap/FarmDataEntity.h"
#include "progression/tutorial/CountCondition.h"

// Counters of the saved farm record, re-read whenever the farm record changes.
class FarmDataCountCondition : public CountCondition {
protected:
    static FarmDataEntity& Farm();
    void AddListeners() override;
    void RemoveListeners() override;
};

class HasBoughtXFarmingAreas_Condition : public FarmDataCountCondition {
public:
    int32_t boughtFarmingAreas = 0;

protected:
    int32_t Count() override { return Farm().UnlockedFarmingAreasCount; }
    int32_t Target() const override { return boughtFarmingAreas; }
    // Exact match: with a target of 2, a count of 3 is false again.
    bool AtLeast() const override { return false; }
};

class HasReachedBoughtXFarmingAreas_Condition : public FarmDataCountCondition {
public:
    int32_t reachedBoughtFarmingAreas = 0;

protected:
    int32_t Count() override { return Farm().UnlockedFarmingAreasCount; }
    int32_t Target() const override { return reachedBoughtFarmingAreas; }
    // A minimum: with a target of 2, counts of 2 and 3 both hold.
    bool AtLeast() const override { return true; }
};

class HaveGrownXHarvestables : public FarmDataCountCondition {
public:
    int32_t grownHarvestables = 0;

protected:
    int32_t Count() override { return Farm().TotalGrownHarvestablesCount; }
    int32_t Target() const override { return grownHarvestables; }
    // Passing the target makes this false, so a count that jumps from 4 to 6 never meets a target
    // of 5.
    bool AtLeast() const override { return false; }
};

class HaveReachedGrownXHarvestables : public FarmDataCountCondition {
public:
    int32_t reachedGrownHarvestables = 0;

protected:
    int32_t Count() override { return Farm().TotalGrownHarvestablesCount; }
    int32_t Target() const override { return reachedGrownHarvestables; }
    bool AtLeast() const override { return true; }
};
