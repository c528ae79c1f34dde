#pragma once

#include "engine/anim/FeedbackPlayer.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Text.h"

class CurrencyManager;

// The heads-up counters of coins, gems and tickets. They follow the wallet's shown values, so
// they roll toward a change; the feedbacks are played by whoever pays or refuses a purchase.
class CurrencyUI : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Text> coinsText;
    engine::Ref<engine::ui::Text> gemsText;
    engine::Ref<engine::ui::Text> furniTicketsText;
    engine::Ref<engine::anim::FeedbackPlayer> addCoinsFeedback;
    engine::Ref<engine::anim::FeedbackPlayer> addGemsFeedback;
    engine::Ref<engine::anim::FeedbackPlayer> notEnoughCoinsFeedback;
    engine::Ref<engine::anim::FeedbackPlayer> notEnoughGemsFeedback;
    engine::Ref<engine::anim::FeedbackPlayer> addFurniTicketsFeedback;

    // The counters of the running scene; null when the scene has none.
    static CurrencyUI* instance();

    void OnFinishLoadingCurrency();

    void PlayAddCoinsFeedback();
    void PlayAddGemsFeedback();
    void PlayAddFurniTicketsFeedback();
    void PlayNotEnoughCoinsFeedback();
    void PlayNotEnoughGemsFeedback();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowCoins();
    void ShowGems();
    void ShowTickets();

    engine::Ref<CurrencyManager> currencyManager_;
};
