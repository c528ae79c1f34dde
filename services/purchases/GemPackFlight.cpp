/*
 * Starts gem purchases and plays a credited pack's gems flying to the counter. OnPurchased claims
 * the pack's held gems from the purchasing manager, puts them in a Flight and starts Fly, whose
 * particle callbacks release them in shares until toRelease is 0. The view's list, the routine and
 * the callbacks share the Flight, so CutShort can end it from outside. Claimed gems must be
 * released once and in full, or the counter stays short.
 */
#include "services/purchases/GemPackFlight.h"

#include <algorithm>

#include "economy/wallet/CurrencyManager.h"
#include "economy/wallet/CurrencyUI.h"
#include "presentation/pools/ParticleManager.h"
#include "presentation/pools/PoolKeys.h"
#include "presentation/pools/PoolManager.h"

namespace GemPackFlight {

std::vector<int32_t> Shares(int32_t amount) {
    std::vector<int32_t> shares;
    if (amount <= 0) return shares;
    const int32_t particles = std::min<int32_t>(amount, ParticleManager::MAX_PARTICLES);
    const int32_t each = amount / particles;
    shares.assign(static_cast<size_t>(particles - 1), each);
    // The last share takes the remainder, so the sum is exact: 20 gems over 6 particles give five
    // shares of 3 and one of 20 - 15 = 5, while 4 gems give four shares of 1.
    shares.push_back(amount - (particles - 1) * each);
    return shares;
}

namespace {

void Release(Flight& flight, int32_t share) {
    // Capped at what is still held, so a surplus arrival cannot release gems twice.
    share = std::min(share, flight.toRelease);
    flight.toRelease -= share;
    if (flight.toRelease <= 0) flight.done = true;
    CurrencyManager::Instance()->ReleaseShownGems(share);
    if (CurrencyUI* counters = CurrencyUI::instance()) counters->PlayAddGemsFeedback();
}

bool CanFly() {
    return ParticleManager::instance() != nullptr && ParticleManager::instance()->isActiveAndEnabled() &&
           PoolManager::Instance()->Pools.Contains(PoolKeys::UIGemParticleKey);
}

}  // namespace

void CutShort(Flight& flight) {
    if (flight.done) return;
    // Marked done before the release, so particles that land later find it set and release
    // nothing.
    flight.done = true;
    const int32_t rest = flight.toRelease;
    flight.toRelease = 0;
    CurrencyManager::Instance()->ReleaseShownGems(rest);
}

void CutShort(std::vector<std::shared_ptr<Flight>>& flights) {
    for (auto& flight : flights) CutShort(*flight);
    flights.clear();
}

bool Buy(TesseraFramework::InAppPurchasingManager* manager, engine::GameObject* loadingScreen,
         engine::GameObject* refusedNotice, const TesseraFramework::StoreProductData& product) {
    if (refusedNotice != nullptr) refusedNotice->SetActive(false);
    if (loadingScreen != nullptr) loadingScreen->SetActive(true);
    if (manager != nullptr && manager->BuyProduct(product)) return true;
    if (loadingScreen != nullptr) loadingScreen->SetActive(false);
    if (refusedNotice != nullptr) refusedNotice->SetActive(true);
    engine::Debug::LogWarning("Purchase of " + product.Id + " could not start");
    return false;
}

engine::Routine Fly(std::shared_ptr<Flight> flight, engine::Vector3 origin) {
    const std::vector<int32_t> shares = Shares(flight->toRelease);
    flight->particles = static_cast<int32_t>(shares.size());
    flight->perParticle = shares.empty() ? 0 : shares.front();
    if (shares.empty()) {
        flight->done = true;
        co_return;
    }
    if (!CanFly()) {
        Release(*flight, flight->toRelease);
        co_return;
    }
    engine::Delegate<void()> onStart([flight] { ++flight->spawned; });
    engine::Delegate<void()> onFinish([flight] {
        if (flight->done) return;
        ++flight->arrived;
        // Arrivals 1 to 5 of 6 release perParticle each; the sixth releases all that is left, 5 of
        // 20 gems.
        Release(*flight, flight->arrived < flight->particles ? flight->perParticle : flight->toRelease);
    });
    ParticleManager::instance()->SpawnBunchOfUIParticles(flight->toRelease, PoolKeys::UIGemParticleKey,
                                                         origin, onStart, onFinish);
    while (flight->spawned < flight->particles && !flight->done) co_await engine::NextFrame{};
    co_await engine::WaitForSeconds{0.3f};
}

void OnPurchased(engine::MonoBehaviour& view, engine::GameObject* loadingScreen,
                 TesseraFramework::InAppPurchasingManager* manager, TesseraFramework::StoreProductData* entry,
                 const engine::services::Product& product, engine::Vector3 origin,
                 std::vector<std::shared_ptr<Flight>>& flights) {
    if (loadingScreen != nullptr) loadingScreen->SetActive(false);
    if (entry == nullptr || manager == nullptr || !view.isActiveAndEnabled()) return;
    // Claimed after the checks above, so a view that cannot fly the pack leaves its gems to
    // another view or to the manager.
    const int32_t held = manager->ClaimFlight(product.transactionID);
    if (held <= 0) return;
    std::erase_if(flights, [](const std::shared_ptr<Flight>& f) { return f->done; });
    auto flight = std::make_shared<Flight>();
    flight->toRelease = held;
    // Listed before the routine starts, so CutShort can reach the flight from its first moment.
    flights.push_back(flight);
    view.StartRoutine(Fly(flight, origin));
}

}  // namespace GemPackFlight
