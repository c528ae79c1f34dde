/*
 * Writes the wallet's shown values into the counter labels and plays the wallet feedbacks on
 * request. Awake publishes the component for instance(), Start subscribes to the manager, and from
 * then on each showing event rewrites one label from the manager's current value. OnDestroy undoes
 * the subscriptions. Labels and feedbacks that are not set are skipped.
 */
#include "economy/wallet/CurrencyUI.h"

#include <string>

#include "economy/wallet/CurrencyManager.h"
#include "engine/base/Delegate.h"
#include "engine/base/ResetRegistry.h"

namespace {

engine::Ref<CurrencyUI>& Shared() {
    static engine::Ref<CurrencyUI> instance;
    static const bool registered = [] {
        engine::ResetRegistry::Register(engine::QualifiedTypeName<CurrencyUI>(), [] { instance.reset(); });
        return true;
    }();
    (void)registered;
    return instance;
}

void Write(const engine::Ref<engine::ui::Text>& label, int32_t value) {
    if (label) label->SetText(std::to_string(value));
}

void Play(const engine::Ref<engine::anim::FeedbackPlayer>& feedback) {
    if (feedback) feedback->PlayFeedbacks();
}

}  // namespace

// Unlike CurrencyManager::Instance(), this creates nothing, so callers must be ready for null.
CurrencyUI* CurrencyUI::instance() { return Shared().get(); }

// The component that woke last is the one instance() returns.
void CurrencyUI::Awake() { Shared() = this; }

void CurrencyUI::Start() {
    CurrencyManager* manager = CurrencyManager::Instance();
    currencyManager_ = manager;
    manager->FinishLoading += engine::Delegate<void()>::Bind<&CurrencyUI::OnFinishLoadingCurrency>(this);
    manager->OnShowingCoinsUpdate += engine::Delegate<void()>::Bind<&CurrencyUI::ShowCoins>(this);
    manager->OnShowingGemsUpdate += engine::Delegate<void()>::Bind<&CurrencyUI::ShowGems>(this);
    manager->OnShowingTicketsUpdate += engine::Delegate<void()>::Bind<&CurrencyUI::ShowTickets>(this);
    // Instance() initializes a new manager before returning it, so FinishLoading may have been
    // raised before the subscription above; the labels are then filled here.
    if (manager->FinishedLoading()) OnFinishLoadingCurrency();
}

void CurrencyUI::OnDestroy() {
    // The stored reference is used because Instance() could create a new manager during teardown.
    // The manager outlives scenes, so bindings left behind would call a destroyed component.
    if (CurrencyManager* manager = currencyManager_.get()) {
        manager->FinishLoading -= engine::Delegate<void()>::Bind<&CurrencyUI::OnFinishLoadingCurrency>(this);
        manager->OnShowingCoinsUpdate -= engine::Delegate<void()>::Bind<&CurrencyUI::ShowCoins>(this);
        manager->OnShowingGemsUpdate -= engine::Delegate<void()>::Bind<&CurrencyUI::ShowGems>(this);
        manager->OnShowingTicketsUpdate -= engine::Delegate<void()>::Bind<&CurrencyUI::ShowTickets>(this);
    }
}

// The showing events come only when a shown value is rolling, so the first numbers have to be
// written here.
void CurrencyUI::OnFinishLoadingCurrency() {
    ShowCoins();
    ShowGems();
    ShowTickets();
}

void CurrencyUI::ShowCoins() {
    if (CurrencyManager* m = currencyManager_.get()) Write(coinsText, m->ShowingCoins);
}
void CurrencyUI::ShowGems() {
    if (CurrencyManager* m = currencyManager_.get()) Write(gemsText, m->ShowingGems);
}
void CurrencyUI::ShowTickets() {
    if (CurrencyManager* m = currencyManager_.get()) Write(furniTicketsText, m->ShowingTickets);
}

// The feedbacks are separate from the numbers: playing one changes no balance and no label.
void CurrencyUI::PlayAddCoinsFeedback() { Play(addCoinsFeedback); }
void CurrencyUI::PlayAddGemsFeedback() { Play(addGemsFeedback); }
void CurrencyUI::PlayAddFurniTicketsFeedback() { Play(addFurniTicketsFeedback); }
void CurrencyUI::PlayNotEnoughCoinsFeedback() { Play(notEnoughCoinsFeedback); }
void CurrencyUI::PlayNotEnoughGemsFeedback() { Play(notEnoughGemsFeedback); }
