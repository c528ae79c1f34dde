// A sale stand's sale: the stored products leave the inventory and are paid in coins, tickets and
// an experience point, kept owed in the payout ledger until every particle has started.
#include <algorithm>
#include <memory>
#include <string>

#include "economy/inventory/InventoryDataController.h"
#include "economy/wallet/CurrencyUI.h"
#include "engine/base/Debug.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/ui/Button.h"
#include "presentation/pools/PoolKeys.h"
#include "progression/levels/FarmLevelManager.h"
#include "progression/levels/FarmLevelUI.h"
#include "selling/customers/CustomersManager.h"
#include "selling/rewards/ParticlePayout.h"
#include "selling/rewards/PayoutLedger.h"
#include "selling/stands/SaleStandObject.h"

namespace {

void SetButtonsInteractable(engine::GameObject* go, bool on) {
    if (go == nullptr) return;
    for (engine::ui::Button* button : go->GetComponentsInChildren<engine::ui::Button>(true))
        button->SetInteractable(on);
}

}  // namespace

void SaleStandObject::SettlePayouts() {
    auto pending = std::move(payouts_);
    payouts_.clear();
    for (const auto& payout : pending)
        if (payout) payout->Settle();
    // The experience point of a sale cut short before it was given.
    PayoutLedger::Settle(saleId_);
    saleId_.clear();
    isSelling_ = false;
}

void SaleStandObject::SetButtonsBlocked(bool blocked) {
    SetButtonsInteractable(sellReadyGO.get(), !blocked);
    SetButtonsInteractable(indicatorGO.get(), !blocked);
    if (engine::physics::PolygonCollider2D* collider = MyCollider2D()) collider->SetEnabled(!blocked);
}

void SaleStandObject::SellAactionButton() {
    // A sale in progress owns the stand until its cooldown restarts.
    if (_standState != StandStates::Usable || isSelling_) return;
    if (!CanSellProducts()) {
        if (needMoreFeedback) needMoreFeedback->PlayFeedbacks();
        return;
    }
    const std::shared_ptr<SaleStandData> d = Data();
    const int32_t n = std::min(d->minMaxProducts.y, Stock());
    SellProducts(d, n);
    if (sellFeedback) {
        if (sellParticlesGO && sellIcon)
            sellParticlesGO->transform()->SetPosition(sellIcon->transform()->position());
        sellFeedback->PlayFeedbacks();
        SetButtonsBlocked(true);
        StartRoutine(UnblockAfterFeedback());
    }
    StopButtonTweenSequence();
}

engine::Routine SaleStandObject::UnblockAfterFeedback() {
    while (sellFeedback && sellFeedback->IsPlaying()) co_await engine::NextFrame{};
    SetButtonsBlocked(false);
}

void SaleStandObject::SellProducts(std::shared_ptr<SaleStandData> standData, int32_t productsAmount) {
    if (!standData || isSelling_) return;
    StartRoutine(SellRoutine(std::move(standData), productsAmount));
}

engine::Routine SaleStandObject::SellRoutine(std::shared_ptr<SaleStandData> standData,
                                             int32_t productsAmount) {
    InventoryDataController* inventory = InventoryDataController::Instance();
    auto removed =
        inventory->MyInventoryData().RemoveCategoryProducts(standData->acceptedProdcuts, productsAmount);
    if (!removed || removed->empty()) {
        // Nothing left the inventory: no sale to count, pay or cool down for.
        engine::Debug::LogWarning("SaleStandObject: no units to sell; nothing sold", this);
        co_return;
    }
    isSelling_ = true;
    inventory->MyInventoryData().TimesSoldProducts += 1;
    if (CustomersManager* customers = CustomersManager::instance())
        customers->UpdateCustomerManagerNeededSales();
    inventory->SendProductsUpdateEvent(nullptr);

    int32_t coins = 0;
    int32_t tickets = 0;
    for (const auto& unit : *removed) {
        if (!unit) continue;
        coins += unit->sellPrice();
        tickets += unit->ticketsToGive();
    }
    // The units left and the sale is owed in one save step: a quit at any moment of the payout
    // keeps the coins, tickets and experience point together.
    OwedPayout owed;
    owed.coins = coins;
    owed.tickets = tickets;
    owed.experience = 1;
    const std::string id = PayoutLedger::Owe(owed);
    saleId_ = id;
    inventory->Sync();

    const engine::Vector3 from =
        spawnParticlePosition ? spawnParticlePosition->position() : transform()->position();
    auto coinPayout = std::make_shared<ParticlePayout>(
        coins, PoolKeys::UICoinParticleKey, [id](int32_t n) { PayoutLedger::PayCoins(id, n); },
        [] {
            if (CurrencyUI* counters = CurrencyUI::instance()) counters->PlayAddCoinsFeedback();
        });
    auto ticketPayout = std::make_shared<ParticlePayout>(
        tickets, PoolKeys::UITicketParticleKey, [id](int32_t n) { PayoutLedger::PayTickets(id, n); },
        [] {
            if (CurrencyUI* counters = CurrencyUI::instance()) counters->PlayAddFurniTicketsFeedback();
        });
    payouts_ = {coinPayout, ticketPayout};
    ParticlePayout::Launch(coinPayout, from);
    while (!coinPayout->AllStarted()) co_await engine::NextFrame{};
    ParticlePayout::Launch(ticketPayout, from);
    while (!ticketPayout->AllStarted()) co_await engine::NextFrame{};
    // In flight now: the particles see the rest paid.
    payouts_.clear();

    // The experience point is given at once; its particle only shows it.
    auto experienceParticle = std::make_shared<ParticlePayout>(1, PoolKeys::UIExperiencePoolKey, nullptr, [] {
        if (FarmLevelUI* badge = FarmLevelUI::instance()) badge->PlayExperienceFeedback();
    });
    ParticlePayout::Launch(experienceParticle, from);
    PayoutLedger::PayExperience(id, 1);
    saleId_.clear();

    RestartCooldown(*standData);
    isSelling_ = false;
}

void SaleStandObject::GiveExperienceToPlayer(const SaleStandData&) {
    FarmLevelManager::Instance()->AddExperiencePoints(1);
}
