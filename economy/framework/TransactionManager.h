#pragma once

#include <cstdint>

#include "engine/runtime/MonoBehaviour.h"

// Charges the wallet's saved coin and gem balances ("Currency" / "Coins" and "Gems") for the
// store framework, straight in the save store: no wallet event is raised (the counters' shown
// values catch up by themselves).
class TransactionManager : public engine::MonoBehaviour {
public:
    static int32_t Coins();
    static void Coins(int32_t value);
    static int32_t Gems();
    static void Gems(int32_t value);

    // False, with nothing charged, when the balance is below the price or the price is negative.
    static bool TryChargeCoins(int32_t price);
    static bool TryChargeGems(int32_t price);
};
