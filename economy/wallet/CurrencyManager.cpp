/*
 * Changes the player's balances and rolls the shown values after them. A change is stored first,
 * then restarts that currency's blend and raises its real event; Update moves the shown value
 * frame by frame and raises the showing event. Held gems lower only the target of the gem counter,
 * not the balance. Instance() creates and initializes the manager on first use, so the shown
 * values are set before a caller gets it.
 */
#include "economy/wallet/CurrencyManager.h"

#include <algorithm>
#include <cmath>

#include "core/save/SaveManager.h"
#include "core/startup/GameData.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Time.h"
#include "engine/storage/Resources.h"

namespace {

// Keys of the saved balances: under a changed name the amounts in existing saves would no longer
// be found.
constexpr const char* kCollection = "Currency";
constexpr const char* kCoins = "Coins";
constexpr const char* kGems = "Gems";

engine::Ref<CurrencyManager>& Shared() {
    static engine::Ref<CurrencyManager> instance;
    static const bool registered = [] {
        engine::ResetRegistry::Register(engine::QualifiedTypeName<CurrencyManager>(),
                                        [] { instance.reset(); });
        return true;
    }();
    (void)registered;
    return instance;
}

using DuvorOvudoreva::SaveManager;

void AddToSaved(const char* name, int32_t amount) {
    const int32_t current = SaveManager::GetPersistentVariable<int32_t>(kCollection, name, 0);
    SaveManager::SetPersistentVariable(kCollection, name, CurrencyManager::SaturatedSum(current, amount));
}

}  // namespace

CurrencyManager* CurrencyManager::Instance() {
    engine::Ref<CurrencyManager>& shared = Shared();
    if (!shared) {
        engine::GameObject* holder = engine::GameObject::Create("CurrencyManager");
        holder->SetActive(false);
        engine::Object::DontDestroyOnLoad(holder);
        CurrencyManager* manager = holder->AddComponent<CurrencyManager>();
        // Stored before Initialize, so a call to Instance() made from there finds this manager
        // instead of creating a second one.
        shared = manager;
        manager->Initialize();
        holder->SetActive(true);
    }
    return shared.get();
}

void CurrencyManager::Initialize() {
    if (FinishedLoading()) return;
    ShowingCoins = RealCoins();
    ShowingGems = RealGems();
    CompleteLoading();
}

// Taking 8 from a balance of 5 gives -3 and is kept at 0; adding 1 to 2147483647 stays at
// 2147483647.
int32_t CurrencyManager::SaturatedSum(int32_t balance, int32_t amount) {
    const int64_t sum = static_cast<int64_t>(balance) + static_cast<int64_t>(amount);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, kMaxBalance));
}

// Asked only when the definition asset lacks the variable.
static int32_t StartingBalance(int32_t GameData::*field) {
    std::shared_ptr<GameData> balance = engine::Resources::Load<GameData>(GameData::ASSET_PATH);
    return balance ? (*balance).*field : 0;
}

int32_t CurrencyManager::RealCoins() const {
    // The existence test tells a saved 0, which stays 0, from a missing variable, which gets the
    // starting balance.
    if (!SaveManager::ExistPersistentVariable(kCollection, kCoins))
        return StartingBalance(&GameData::defaultCoins);
    return SaveManager::GetPersistentVariable<int32_t>(kCollection, kCoins, 0);
}

int32_t CurrencyManager::RealGems() const {
    if (!SaveManager::ExistPersistentVariable(kCollection, kGems))
        return StartingBalance(&GameData::defaultGems);
    return SaveManager::GetPersistentVariable<int32_t>(kCollection, kGems, 0);
}

void CurrencyManager::UpdateCoins(int32_t amount) {
    AddToSaved(kCoins, amount);
    // A finished roll leaves the step at 1 or more; without this reset the next change would jump
    // in one frame.
    coinsStep_ = 0.0f;
    OnRealCoinsUpdate.Invoke();
}

void CurrencyManager::UpdateGems(int32_t amount) {
    AddToSaved(kGems, amount);
    gemsStep_ = 0.0f;
    OnRealGemsUpdate.Invoke();
}

void CurrencyManager::HoldShownGems(int32_t amount) {
    if (amount <= 0) return;
    heldGems_ = SaturatedSum(heldGems_, amount);
}

void CurrencyManager::ReleaseShownGems(int32_t amount) {
    if (amount <= 0 || heldGems_ == 0) return;
    // Releasing 50 when 30 are held ends at 0, so later holds start clean.
    heldGems_ = SaturatedSum(heldGems_, -amount);
    gemsStep_ = 0.0f;
}

void CurrencyManager::UpdateFurniTickets(int32_t amount) {
    ticketsStep_ = 0.0f;
    RealTickets = SaturatedSum(RealTickets, amount);
    OnRealTicketsUpdate.Invoke();
}

// Each call blends from the current shown value, not from where the roll began, so the steps grow
// faster than linear time. With real 100, shown 0, frames of 0.1 s and a duration of 0.5 s, steps
// 0.2 and 0.4 show 20 and then 52. Once the step reaches 1, shown equals real. The result is true
// even if rounding left shown unchanged, as with 0 toward 1 at step 0.2.
bool CurrencyManager::StepShown(int32_t real, int32_t& shown, float& step, float deltaTime, float duration) {
    if (real == shown) return false;
    step += deltaTime / duration;
    const float t = std::min(step, 1.0f);
    // Differences reach 2^31, so the blend is taken in double; halves round to the even
    // neighbour, as the counters always did.
    const double blended = static_cast<double>(shown) + (static_cast<double>(real) - shown) * t;
    shown = static_cast<int32_t>(std::nearbyint(blended));
    return true;
}

void CurrencyManager::Update() {
    const float dt = engine::Time::deltaTime();
    if (StepShown(RealCoins(), ShowingCoins, coinsStep_, dt, animDuration)) OnShowingCoinsUpdate.Invoke();
    // With 120 gems and 50 held the counter rolls toward 70; with 20 and 50 held it goes to 0, not
    // below.
    const int32_t gemsToShow = std::max(0, RealGems() - heldGems_);
    if (StepShown(gemsToShow, ShowingGems, gemsStep_, dt, animDuration)) OnShowingGemsUpdate.Invoke();
    if (StepShown(RealTickets, ShowingTickets, ticketsStep_, dt, animDuration))
        OnShowingTicketsUpdate.Invoke();
}
