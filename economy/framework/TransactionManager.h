#pragma once

#include <cstdint>

#include "engine/runtime/MonoBehaviour.h"

// Charges the wallet's coins and gems for the store framework. Payments go through the wallet,
// so its counters hear of them.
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
