#pragma once

#include <cstdint>

#include "progression/tutorial/CountCondition.h"

// The level the level badge shows (after its count-up), at least reachedTargetLevel.
class HasReachedLevel : public CountCondition {
public:
    int32_t reachedTargetLevel = 1;

protected:
    int32_t Count() override;
    int32_t Target() const override { return reachedTargetLevel; }
    bool AtLeast() const override { return true; }
    void AddListeners() override;
    void RemoveListeners() override;
};
