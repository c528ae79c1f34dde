#pragma once

#include <cstdint>
#include <string>

namespace Corvane::CentrilizedManager {

// The outcome of a rewarded video as the caller gets it: the placement, and the reward the
// ad service reports for it (empty and 0 when there was no video).
struct PlacementReward {
    std::string PlacementName;
    std::string Type;
    double Amount = 0.0;

    PlacementReward() = default;
    PlacementReward(std::string placementName, std::string type, int32_t amount)
        : PlacementName(std::move(placementName)), Type(std::move(type)), Amount(amount) {}
};

}  // namespace Corvane::CentrilizedManager
