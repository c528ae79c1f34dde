#pragma once

#include <cstdint>

#include "core/util/ManagerBase.h"
#include "engine/base/Event.h"

// The player's three currencies. Coins and gems live in the save store and are read from it on
// every use; tickets live for the run only. Beside each real balance a shown value rolls toward
// it over animDuration seconds so the counters count instead of jumping.
class CurrencyManager : public ManagerBase {
public:
    using OnCurrencyUpdate = engine::Event<void()>;

    // The largest balance a counter can hold; sums beyond it stay there.
    static constexpr int32_t kMaxBalance = 2147483647;

    int32_t ShowingCoins = 0;
    int32_t ShowingGems = 0;
    int32_t RealTickets = 0;
    int32_t ShowingTickets = 0;
    float animDuration = 0.5f;

    OnCurrencyUpdate OnRealCoinsUpdate;
    OnCurrencyUpdate OnShowingCoinsUpdate;
    OnCurrencyUpdate OnRealGemsUpdate;
    OnCurrencyUpdate OnShowingGemsUpdate;
    OnCurrencyUpdate OnRealTicketsUpdate;
    OnCurrencyUpdate OnShowingTicketsUpdate;

    // Created on first use on an object of its own that survives scene loads.
    static CurrencyManager* Instance();

    // Shown values start at the saved balances, without counting up.
    void Initialize();

    // Signed changes. Nothing is refused: callers test the balance before they charge. The
    // result is kept within [0, kMaxBalance].
    void UpdateCoins(int32_t amount);
    void UpdateGems(int32_t amount);
    void UpdateFurniTickets(int32_t amount);

    // Saved balances; when the definition asset lacks the variable, the balance asset's start.
    int32_t RealCoins() const;
    int32_t RealGems() const;

    // Gems already credited to the balance that the gem counter must not show yet (a bought
    // pack still flying to it). The shown gems count toward the balance less what is held;
    // each arriving share releases its part, a cut-short flight releases the rest at once.
    void HoldShownGems(int32_t amount);
    void ReleaseShownGems(int32_t amount);
    int32_t HeldShownGems() const { return heldGems_; }

    bool IsAddingFurniTicketsToUI() const { return RealTickets != ShowingTickets; }

    // Adds in 64 bits and clamps to [0, kMaxBalance].
    static int32_t SaturatedSum(int32_t balance, int32_t amount);

protected:
    void Update() override;

private:
    static bool StepShown(int32_t real, int32_t& shown, float& step, float deltaTime, float duration);

    float coinsStep_ = 0.0f;
    float gemsStep_ = 0.0f;
    float ticketsStep_ = 0.0f;
    int32_t heldGems_ = 0;
};
