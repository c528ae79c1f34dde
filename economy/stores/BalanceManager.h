#pragma once

#include <memory>

#include "core/records/RarityProbabilities.h"
#include "engine/runtime/MonoBehaviour.h"

// The scene's balance component: publishes the rarity weight rows to the definitions.
class BalanceManager : public engine::MonoBehaviour {
public:
    // The component last created; null when none is alive.
    static BalanceManager* Instance();

    // Set in the scene; the scene builder loads the shipped rows.
    std::shared_ptr<::RarityProbabilities> RarityProbabilities;

    BalanceManager();
};
