#pragma once

#include "engine/anim/FeedbackPlayer.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Text.h"

class CurrencyManager;

// The coin and gem counters of a store screen, showing the wallet's real balances, and the
// feedbacks the store buttons play when a balance is short.
class SeedStoreCoinsUI : public engine::MonoBehaviour {
public:
    // The counters last created; null when none is alive.
    static SeedStoreCoinsUI* instance();

    engine::Ref<engine::ui::Text> coinsText;
    engine::Ref<engine::ui::Text> gemsText;
    engine::Ref<engine::anim::FeedbackPlayer> notEnoughCoinsFeedback;
    engine::Ref<engine::anim::FeedbackPlayer> notEnoughGemsFeedback;
    CurrencyManager* currencyManager = nullptr;

    void PlayNotEnoughCoinsFeedback();
    void PlayNotEnoughGemsFeedback();
    void OnFinishLoadingCurrency();
    void OnCoinsUpdate();
    void OnGemsUpdate();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<CurrencyManager> wallet_;
};
