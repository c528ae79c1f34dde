/*
 * Keeps a saved list of payouts not yet credited and pays them into wallet, level and inventory.
 * Owe enters one; the Pay methods take part of it, Settle all that is left. Each of these payments
 * loads a copy of the list, lowers the debt, stores the list and only then credits, so a repeated
 * or late call finds less or nothing to pay. Pausing, disabling and quitting settle every entry;
 * Start settles what the last run left, at once or when loading finishes. Where the save defines
 * no ledger, the list lives in memory.
 */
#include "selling/rewards/PayoutLedger.h"

#include <algorithm>
#include <optional>

#include "core/save/PersistentVariable.h"
#include "core/startup/GameController.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/base/Guid.h"
#include "engine/base/ResetRegistry.h"
#include "progression/levels/FarmLevelManager.h"

namespace {

struct State {
    engine::Ref<PayoutLedger> instance;
    // Used only where the save defines no ledger, so a payout is still paced and never lost.
    PayoutLedgerSaveData unsaved;
};

State& S() {
    static State s;
    return s;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<PayoutLedger>(), [] { S() = State{}; }};

PersistentVariable<PayoutLedgerSaveData>& Saved() {
    static PersistentVariable<PayoutLedgerSaveData> v{PayoutLedger::kCollection, PayoutLedger::kVariable};
    return v;
}

bool Defined() { return Saved().Body() != nullptr; }

// Returns a copy, with or without a defined save variable. Changes to it count only after Store,
// and a pointer from Find holds only as long as this copy's list is not added to or erased from.
PayoutLedgerSaveData Load() {
    if (!Defined()) return S().unsaved;
    return Saved().Value().value_or(PayoutLedgerSaveData{});
}

void Store(const PayoutLedgerSaveData& data) {
    if (Defined()) {
        Saved().SetValue(data);
    } else {
        S().unsaved = data;
    }
}

using Field = int32_t OwedPayout::*;

void CreditCurrency(Field field, int32_t amount) {
    if (field == &OwedPayout::coins) {
        CurrencyManager::Instance()->UpdateCoins(amount);
    } else if (field == &OwedPayout::gems) {
        CurrencyManager::Instance()->UpdateGems(amount);
    } else if (field == &OwedPayout::tickets) {
        CurrencyManager::Instance()->UpdateFurniTickets(amount);
    } else {
        FarmLevelManager::Instance()->AddExperiencePoints(amount);
    }
}

// The kind is stored as a plain number; one that matches no case adds nothing.
void CreditItem(const OwedItem& item, int32_t amount) {
    InventoryDataEntity& inventory = InventoryDataController::Instance()->MyInventoryData();
    switch (static_cast<OwedItemKind>(item.kind)) {
        case OwedItemKind::Decoration:
            inventory.AddDecoration(item.id, amount);
            break;
        case OwedItemKind::Crop:
            inventory.AddCrops(item.id, amount);
            break;
        case OwedItemKind::Flower:
            inventory.AddFlower(item.id, amount);
            break;
        case OwedItemKind::Tree:
            inventory.AddTree(item.id, amount);
            break;
        case OwedItemKind::Product:
            inventory.AddProducts(item.id, amount);
            break;
    }
}

// The entry of the payout, or null.
OwedPayout* Find(PayoutLedgerSaveData& data, const std::string& id) {
    auto it =
        std::find_if(data.owed.begin(), data.owed.end(), [&](const OwedPayout& p) { return p.id == id; });
    return it == data.owed.end() ? nullptr : &*it;
}

// Removes an entry only when all of it is paid. Until then paid items stay in the list with amount
// 0, so the item indices held by callers do not shift.
void DropPaid(PayoutLedgerSaveData& data) {
    std::erase_if(data.owed, [](const OwedPayout& p) { return p.Empty(); });
}

// The credit and the lower debt reach the save store in one step.
int32_t Pay(const std::string& id, Field field, int32_t amount) {
    if (amount <= 0 || id.empty()) return 0;
    PayoutLedgerSaveData data = Load();
    OwedPayout* owed = Find(data, id);
    if (owed == nullptr) return 0;
    // Never pays more than is owed: with 5 coins left, a call for 8 pays 5 and returns 5. The next
    // call finds 0 or no entry and returns 0.
    const int32_t pay = std::min(amount, (*owed).*field);
    if (pay <= 0) return 0;
    (*owed).*field -= pay;
    DropPaid(data);
    Store(data);
    CreditCurrency(field, pay);
    return pay;
}

}  // namespace

bool OwedPayout::Empty() const {
    return coins <= 0 && gems <= 0 && tickets <= 0 && experience <= 0 &&
           std::all_of(items.begin(), items.end(), [](const OwedItem& i) { return i.amount <= 0; });
}

// An empty payout gets an id but no entry, so later payments on that id return 0. A known id has
// its whole entry replaced rather than added to.
std::string PayoutLedger::Owe(OwedPayout payout) {
    if (payout.id.empty()) payout.id = engine::Guid::NewGuid().ToString();
    const std::string id = payout.id;
    if (payout.Empty()) return id;
    PayoutLedgerSaveData data = Load();
    if (OwedPayout* same = Find(data, id)) {
        *same = std::move(payout);
    } else {
        data.owed.push_back(std::move(payout));
    }
    Store(data);
    return id;
}

int32_t PayoutLedger::PayCoins(const std::string& id, int32_t amount) {
    return Pay(id, &OwedPayout::coins, amount);
}
int32_t PayoutLedger::PayGems(const std::string& id, int32_t amount) {
    return Pay(id, &OwedPayout::gems, amount);
}
int32_t PayoutLedger::PayTickets(const std::string& id, int32_t amount) {
    return Pay(id, &OwedPayout::tickets, amount);
}
int32_t PayoutLedger::PayExperience(const std::string& id, int32_t amount) {
    return Pay(id, &OwedPayout::experience, amount);
}

int32_t PayoutLedger::PayItemUnits(const std::string& id, size_t index, int32_t amount) {
    if (amount <= 0 || id.empty()) return 0;
    PayoutLedgerSaveData data = Load();
    OwedPayout* owed = Find(data, id);
    if (owed == nullptr || index >= owed->items.size()) return 0;
    OwedItem& item = owed->items[index];
    const int32_t pay = std::min(amount, item.amount);
    if (pay <= 0) return 0;
    item.amount -= pay;
    // Copied out, since DropPaid may erase the entry that `item` refers to.
    const OwedItem credited{item.kind, item.id, pay};
    DropPaid(data);
    Store(data);
    CreditItem(credited, pay);
    InventoryDataController::Instance()->Sync();
    return pay;
}

bool PayoutLedger::PayItem(const std::string& id, size_t index) {
    const OwedPayout owed = Owed(id);
    if (index >= owed.items.size()) return false;
    return PayItemUnits(id, index, owed.items[index].amount) > 0;
}

// Works on a copy of the entry and removes it from the list before any credit, so a second Settle
// for the same id finds nothing. The inventory is synced once after the loop, not for each item.
void PayoutLedger::Settle(const std::string& id) {
    PayoutLedgerSaveData data = Load();
    OwedPayout* found = Find(data, id);
    if (found == nullptr) return;
    const OwedPayout owed = *found;
    std::erase_if(data.owed, [&](const OwedPayout& p) { return p.id == id; });
    Store(data);
    for (Field field : {&OwedPayout::coins, &OwedPayout::gems, &OwedPayout::tickets, &OwedPayout::experience})
        if (owed.*field > 0) CreditCurrency(field, owed.*field);
    bool items = false;
    for (const OwedItem& item : owed.items) {
        if (item.amount <= 0) continue;
        CreditItem(item, item.amount);
        items = true;
    }
    if (items) InventoryDataController::Instance()->Sync();
}

// Loops over its own copy, because each Settle loads, shrinks and stores the list itself.
void PayoutLedger::SettleAll() {
    const PayoutLedgerSaveData data = Load();
    for (const OwedPayout& owed : data.owed) Settle(owed.id);
}

OwedPayout PayoutLedger::Owed(const std::string& id) {
    PayoutLedgerSaveData data = Load();
    if (OwedPayout* owed = Find(data, id)) return *owed;
    return OwedPayout{};
}

bool PayoutLedger::Owes(const std::string& id) { return !Owed(id).id.empty(); }

PayoutLedgerSaveData PayoutLedger::Saved() { return Load(); }

PayoutLedger* PayoutLedger::instance() { return S().instance.get(); }

void PayoutLedger::Awake() { S().instance = this; }

void PayoutLedger::Start() {
    // What a run that died left owed is paid once the wallet, inventory and level have loaded.
    if (!GameController::IsInitialized() || GameController::Instance()->FinishedLoading()) {
        SettleLeftovers();
        return;
    }
    GameController* game = GameController::Instance();
    // Kept so that OnDestroy can remove the delegate, which would otherwise still point to a
    // destroyed ledger.
    controller_ = game;
    game->OnFinishLoading += engine::Delegate<void()>::Bind<&PayoutLedger::SettleLeftovers>(this);
}

void PayoutLedger::SettleLeftovers() {
    PayoutLedgerSaveData data = Load();
    const size_t left = data.owed.size();
    if (left == 0) return;
    // Furniture tickets last for one run: those of a run that died went with it.
    for (OwedPayout& owed : data.owed) owed.tickets = 0;
    // An entry that owed only tickets is now empty and goes here. The list must be stored before
    // SettleAll, which loads it afresh and would otherwise pay the tickets.
    DropPaid(data);
    Store(data);
    engine::Debug::Log(
        "PayoutLedger: paying " + std::to_string(left) + " payout(s) left owed by the last run", this);
    SettleAll();
}

void PayoutLedger::OnDisable() { SettleAll(); }

void PayoutLedger::OnDestroy() {
    if (auto* game = dynamic_cast<GameController*>(controller_.get()))
        game->OnFinishLoading -= engine::Delegate<void()>::Bind<&PayoutLedger::SettleLeftovers>(this);
    // Clears the pointer only if it is this ledger, so an old one destroyed late does not wipe out
    // a newer one set by Awake.
    if (S().instance.get() == this) S().instance.reset();
}

// A paused app may never resume, so debts are paid while code still runs; particles that land
// later find no entry and credit nothing.
void PayoutLedger::OnApplicationPause(bool paused) {
    if (paused) SettleAll();
}

void PayoutLedger::OnApplicationQuit() { SettleAll(); }
