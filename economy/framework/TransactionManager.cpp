/*
 * Reads, sets and charges the coin and gem balances directly in the save store and caches nothing.
 * Both charge methods go through TryCharge, which writes the reduced balance only when the price
 * can be paid.
 */
#include "economy/framework/TransactionManager.h"

#include "core/save/SaveManager.h"

using DuvorOvudoreva::SaveManager;

namespace {
constexpr const char* kCollection = "Currency";
constexpr const char* kCoins = "Coins";
constexpr const char* kGems = "Gems";

int32_t Read(const char* name) { return SaveManager::GetPersistentVariable<int32_t>(kCollection, name, 0); }
void Write(const char* name, int32_t value) { SaveManager::SetPersistentVariable(kCollection, name, value); }

bool TryCharge(const char* name, int32_t price) {
    // A negative price would be a payment to the buyer, not a charge.
    const int32_t balance = Read(name);
    // A price equal to the balance is accepted: 50 against 50 leaves 0, 51 is refused. Past this
    // test the price lies between 0 and the balance, so the subtraction cannot overflow.
    if (price < 0 || balance < price) return false;
    Write(name, balance - price);
    return true;
}
}  // namespace

int32_t TransactionManager::Coins() { return Read(kCoins); }
void TransactionManager::Coins(int32_t value) { Write(kCoins, value); }
int32_t TransactionManager::Gems() { return Read(kGems); }
void TransactionManager::Gems(int32_t value) { Write(kGems, value); }

bool TransactionManager::TryChargeCoins(int32_t price) { return TryCharge(kCoins, price); }
bool TransactionManager::TryChargeGems(int32_t price) { return TryCharge(kGems, price); }
