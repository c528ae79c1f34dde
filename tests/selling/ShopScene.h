/*
 * Builds a playable shop for the customer tests out of the scene builders, without loading the
 * whole game scene. A test calls BuildShop first, which fills the pointers at the end of the
 * class, and then drives the manager, the window or a figure through them. The static helpers read
 * the wallet and the level through their singletons, so they show what a sale has credited so far
 * and not what is still in flight.
 */
#pragma once

#include <string>
#include <vector>

#include "core/save/SaveManager.h"
#include "core/startup/GameController.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "presentation/pools/ParticleUI.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuController.h"
#include "progression/levels/LevelUnlockableManager.h"
#include "scenes/CustomerBuilders.h"
#include "scenes/EconomyBuilders.h"
#include "scenes/HubBuilders.h"
#include "scenes/InterfaceBuilders.h"
#include "selling/customers/CustomersManager.h"
#include "selling/customers/SellUI.h"
#include "tests/selling/SellingFixture.h"

namespace selling_test {

// The shop of the game scene over a barn of the given level: places, the manager with the
// shipped customers, the sell window, and particles that fly to their counters.
class ShopTest : public SellingTest {
protected:
    // The storage level is stored and the farm level set before GameController initializes. The
    // scene is then assembled under an inactive root and switched on in one step, so the window is
    // already in the controller's list and the places exist when the components start. Pass
    // withParticles as false to have payouts credited without any flight.
    void BuildShop(int32_t storageLevel = 1, int32_t farmLevel = 1, bool withHub = false,
                   bool withParticles = true) {
        DuvorOvudoreva::SaveManager::SetPersistentVariable("Storage", "StorageLevel", storageLevel);
        SetFarmLevel(farmLevel);
        BuildClock();
        GameController::Instance()->Initialize();
        root = engine::GameObject::Create("Scene");
        root->SetActive(false);
        if (withHub) HubBuilders::BuildHub(root->transform());
        engine::GameObject* canvas = InterfaceBuilders::BuildInterfaceCanvas(root->transform());
        auto* controller = canvas->GetComponent<TesseraFramework::MenuController>();
        window = CustomerBuilders::BuildSellWindow(controller->transform());
        controller->menuWindows.emplace_back(window);
        CustomerBuilders::CreatePools();
        locations = CustomerBuilders::BuildLocations(root->transform(), 5);
        manager = CustomerBuilders::BuildCustomersManager(root->transform());
        EconomyBuilders::BuildStorageManager(root->transform());
        root->SetActive(true);
        if (withParticles) Particles();
        RunFrames(3);
    }

    // Coin, ticket and experience particles, each flying 11 units to its counter.
    static void Particles() {
        engine::GameObject* canvas = InterfaceBuilders::BuildParticleCanvas();
        const std::vector<std::pair<std::string, std::string>> kinds{
            {"UICoinParticle", "CoinCounter"},
            {"UITicketParticle", "TicketCounter"},
            {"UIExperienceParticle", "LevelCounter"}};
        // Particle and counter are tied by name only: the object created here must carry the same
        // name as targetName. Variation and delay are zero, so the flights of a kind do not differ
        // at random.
        for (const auto& [key, target] : kinds) {
            engine::GameObject* t = engine::GameObject::Create(target);
            t->transform()->SetPosition(canvas->transform()->position() + engine::Vector3{11, 0, 0});
            // The lambda captures copies of its own, since it may run after this loop and its list
            // are gone.
            std::string k = key, to = target;
            engine::Template particle(k, [k, to](engine::GameObject& go) {
                go.AddComponent<engine::ui::RectTransform>();
                auto* p = go.AddComponent<ParticleUI>();
                p->poolKeyName = k;
                p->targetName = to;
                p->movePathPosVariation = {0, 0};
                p->movePathDelayRange = {0, 0};
            });
            PoolManager::Instance()->CreateTemplatePool(particle, 0, k);
        }
    }

    static int32_t Coins() { return CurrencyManager::Instance()->RealCoins(); }
    static int32_t Tickets() { return CurrencyManager::Instance()->RealTickets; }
    static int32_t Experience() { return FarmLevelManager::Instance()->GetCurrentLevelPoints(); }

    // Only these crops count as unlocked.
    static void Unlock(const std::vector<std::string>& ids) {
        // Takes lower-case IDs and turns them into asset names: "carrot" loads
        // "Items/Crops/Carrot".
        LevelUnlockableManager::List<HarvestableData> crops;
        for (const auto& id : ids)
            crops.push_back(std::dynamic_pointer_cast<HarvestableData>(
                engine::Resources::Load<HarvestableData>("Items/Crops/" + Capitalised(id))));
        LevelUnlockableManager::Instance()->UnlockedHarvestables(crops);
    }
    static std::string Capitalised(std::string id) {
        // Expects a first letter from a to z: 'c' - 'a' + 'A' is 'C'. An empty ID comes back as it
        // is.
        if (!id.empty()) id[0] = static_cast<char>(id[0] - 'a' + 'A');
        return id;
    }

    // Looks only at customers inside the shop, not at the queue, and gives null past the last one.
    CustomerBehavior* Figure(std::size_t i) const {
        return i < manager->currentCustomersGO.size() ? manager->currentCustomersGO[i].get() : nullptr;
    }

    // Plain pointers into the built scene, which owns the objects. They are null until BuildShop
    // has run, and a second call replaces them.
    engine::GameObject* root = nullptr;
    CustomersManager* manager = nullptr;
    CustomerLocations* locations = nullptr;
    SellUI* window = nullptr;
};

}  // namespace selling_test
