#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Routine.h"
#include "services/purchases/InAppPurchasingManager.h"

// What the two gem views share: starting a purchase behind the loading screen, and flying a
// bought pack's gems to the counter. The pack is already in the balance when it flies; each
// arriving particle releases its share of the gems the counter holds back.
namespace GemPackFlight {

// The shares in which a pack of `amount` gems arrives: min(amount, 6) particles, all but the
// last carrying amount / particles (rounded toward zero), the last the rest. None for 0.
std::vector<int32_t> Shares(int32_t amount);

struct Flight {
    int32_t spawned = 0;
    int32_t arrived = 0;
    int32_t particles = 0;
    int32_t perParticle = 0;
    int32_t toRelease = 0;  // held gems not yet let through
    bool done = false;
};

// Releases what the flight still holds, at once (a view going away mid-flight).
void CutShort(Flight& flight);
void CutShort(std::vector<std::shared_ptr<Flight>>& flights);

// Asks for the purchase behind the loading screen. A refused request hides the loading
// screen again and shows the notice (when set); false then.
bool Buy(TesseraFramework::InAppPurchasingManager* manager, engine::GameObject* loadingScreen,
         engine::GameObject* refusedNotice, const TesseraFramework::StoreProductData& product);

// The crediting routine of one pack: flies the particles and waits until they all started,
// then 0.3 s more. Without a particle manager or gem pool the gems arrive at once.
engine::Routine Fly(std::shared_ptr<Flight> flight, engine::Vector3 origin);

// The common answer to a completed purchase: hide the loading screen, and when the view is
// running and no other view took this pack, fly it.
void OnPurchased(engine::MonoBehaviour& view, engine::GameObject* loadingScreen,
                 TesseraFramework::InAppPurchasingManager* manager, TesseraFramework::StoreProductData* entry,
                 const engine::services::Product& product, engine::Vector3 origin,
                 std::vector<std::shared_ptr<Flight>>& flights);

}  // namespace GemPackFlight
