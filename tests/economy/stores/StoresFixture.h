/*
 * Builds the scene the store tests share and gives them helpers for money, inventory, events,
 * videos and tutorial steps. SetUp shortens the simulated videos and calls BuildScene, which
 * assembles everything under an inactive root, fills the unlock lists, adds the store managers and
 * only then activates the root. Derived suites change the result by overriding the seed,
 * decoration and window hooks. QuitAndRestart runs the same build again after a simulated restart,
 * so the member pointers then refer to a new scene.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/AssetReferencesManager.h"
#include "core/records/HarvestableData.h"
#include "core/save/SaveManager.h"
#include "core/time/NTimeManager.h"
#include "core/time/TimersManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/stores/BalanceManager.h"
#include "economy/stores/FurniStoreManager.h"
#include "economy/stores/GameLoadingGate.h"
#include "economy/stores/SeedStoreManager.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/services/AdMediation.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/storage/Addressables.h"
#include "engine/storage/Resources.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "farm/menus/RearrangeUI.h"
#include "presentation/hub/Nimbo.h"
#include "presentation/pools/ParticleUI.h"
#include "presentation/pools/PoolKeys.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuController.h"
#include "progression/levels/LevelUnlockableManager.h"
#include "progression/tutorial/Conditional.h"
#include "progression/tutorial/FindableCondition.h"
#include "progression/tutorial/SunnyAcreTutorial.h"
#include "scenes/EconomyBuilders.h"
#include "scenes/InterfaceBuilders.h"
#include "scenes/StoreBuilders.h"
#include "selling/rewards/PayoutLedger.h"
#include "services/ads/AdsManager.h"
#include "services/ads/ToolAdsManager.h"

// The game scene's share that the stores need, on the shipped data: the interface canvas with
// the store, dialog, reward and inventory windows and their pools, the wallet counters, the
// particle canvas, the game clock and the countdown table, the rarity rows, the ads hub, and
// the two stores over the unlock lists a test sets.
namespace stores_test {

using engine::services::AdMediation;
using TesseraFramework::MenuController;

// A tutorial leaf whose result the test sets.
class StepFlag : public TesseraFramework::Tutorial::Conditional {
public:
    bool value = false;
    // The value is stored before the event is raised, so whoever evaluates the condition in
    // response already reads the new result.
    void Set(bool v) {
        value = v;
        HandleWatchedEvent();
    }

protected:
    bool _getResult() override { return value; }
    void _completeAction() override {}
    // Nothing needs watching, because the flag changes only through Set, which raises the event
    // itself.
    void AddListeners() override {}
    void RemoveListeners() override {}
};

inline std::shared_ptr<HarvestableData> Seed(const std::string& path) {
    return engine::Resources::Load<HarvestableData>("Items/" + path);
}
inline std::shared_ptr<DecorationData> Deco(const std::string& path) {
    return engine::Resources::Load<DecorationData>("Items/" + path);
}

class StoresTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Loading takes 0.1 s and a video 1 s, which the waits in FinishVideo and in the tests are
        // sized for. They are set before the scene with its ads hub is built.
        AdMediation::testMode().loadSeconds = 0.1f;
        AdMediation::testMode().videoSeconds = 1.0f;
        BuildScene();
    }

    // Seeds and decorations the level has unlocked; set before the stores start.
    virtual std::vector<std::shared_ptr<HarvestableData>> UnlockedSeeds() {
        // Carrot comes first and several tests rely on it, expecting it at the front of the unlock
        // list. Six seeds are enough for a stock of four and a separate free one.
        return {Seed("Crops/Carrot"),    Seed("Crops/Wheat"),   Seed("Flowers/Daisy"),
                Seed("Trees/Appletree"), Seed("Crops/Lettuce"), Seed("Crops/Potato")};
    }
    virtual std::vector<std::shared_ptr<DecorationData>> UnlockedDecorations() {
        return {Deco("Decorations/Gardenbench"), Deco("Decorations/Flowerpot"), Deco("Decorations/Birdbath"),
                Deco("Decorations/Gardenlamp"),  Deco("Decorations/Gazebo"),    Deco("Decorations/Haybale")};
    }

    // Windows a suite adds beside the stores', registered before the canvas wakes.
    virtual void AddMoreWindows(MenuController&) {}

    // Can run more than once in a test, so whatever may outlive a scene, such as the steps map or
    // a pool, is cleared or checked before it is filled.
    void BuildScene() {
        InterfaceBuilders::RegisterTemplates();
        engine::GameObject* scene = engine::GameObject::Create("Scene");
        // The root stays inactive while components are added and their fields set, so none of them
        // starts half wired. SetActive(true) near the end wakes them together.
        scene->SetActive(false);
        engine::GameObject* canvas = InterfaceBuilders::BuildInterfaceCanvas(scene->transform());
        menus = canvas->GetComponent<MenuController>();
        StoreBuilders::AddStoreWindows(*menus);
        // The edit-mode window, which the inventory tells whether to reopen it.
        engine::GameObject* rearrange =
            engine::GameObject::Create(RearrangeUI::WindowId, canvas->transform());
        rearrange->AddComponent<engine::ui::CanvasGroup>();
        rearrange->AddComponent<RearrangeUI>()->ID = RearrangeUI::WindowId;
        menus->menuWindows.emplace_back(rearrange->GetComponent<RearrangeUI>());
        // Suite windows join the controller here, while the canvas is still asleep.
        AddMoreWindows(*menus);
        StoreBuilders::CreatePools();
        EconomyBuilders::BuildCurrencyUI(canvas->transform());
        engine::GameObject* particles = InterfaceBuilders::BuildParticleCanvas(scene->transform());
        engine::GameObject* counter = engine::GameObject::Create("CoinCounter", scene->transform());
        // The pool is made only if its key is still free, since the pools created above or an
        // earlier build may already hold it.
        if (!PoolManager::Instance()->Pools.Contains(PoolKeys::UICoinParticleKey)) {
            PoolManager::Instance()->CreateTemplatePool(
                engine::Template{PoolKeys::UICoinParticleKey,
                                 [](engine::GameObject& go) {
                                     go.AddComponent<engine::ui::RectTransform>();
                                     auto* p = go.AddComponent<ParticleUI>();
                                     p->poolKeyName = PoolKeys::UICoinParticleKey;
                                     // The particle finds its target by name, so this must match
                                     // the name of the counter object created above.
                                     p->targetName = "CoinCounter";
                                 }},
                0, PoolKeys::UICoinParticleKey);
        }
        engine::GameObject::Create("PayoutLedger", scene->transform())->AddComponent<PayoutLedger>();
        engine::GameObject::Create("TimeManager", scene->transform())->AddComponent<NTimeManager>();
        engine::GameObject::Create("Timers", scene->transform())
            ->AddComponent<SunnyAcre::TimerManager::TimersManager>();
        auto* balance =
            engine::GameObject::Create("Balance", scene->transform())->AddComponent<BalanceManager>();
        // The rarity rows are assigned by hand here, before the scene wakes.
        balance->RarityProbabilities =
            engine::Resources::Load<RarityProbabilities>(RarityProbabilities::ASSET_PATH);

        engine::GameObject* hub = engine::GameObject::Create("Nimbo", scene->transform());
        auto* nimbo = hub->AddComponent<Nimbo>();
        auto* ads = hub->AddComponent<Corvane::CentrilizedManager::ToolAdsManager>();
        ads->_adsManager = engine::GameObject::Create("Ads", scene->transform())->AddComponent<AdsManager>();
        ads->loaderObject = engine::GameObject::Create("Loader", scene->transform());
        nimbo->adsManager = ads;

        // The tutorial's named steps the windows ask, as a small graph of the test's own.
        steps.clear();
        for (const char* id : {"TutorialFinished", "IsCompletedFirstMailboxDialog", "OpenSeed_Inventory",
                               "OpenDeco_Inventory"}) {
            engine::GameObject* go = engine::GameObject::Create(id, scene->transform());
            auto* leaf = go->AddComponent<StepFlag>();
            auto* named = go->AddComponent<FindableCondition>();
            named->Id = id;
            // The named condition hands its result over to the leaf, so a test changes the step by
            // setting the leaf kept in the map. Every step starts as false.
            named->condition = leaf;
            steps[id] = leaf;
        }

        // The lists must be filled before the scene is activated, because the stores draw their
        // first stock from them when they start.
        LevelUnlockableManager* unlocks = LevelUnlockableManager::Instance();
        unlocks->UnlockedHarvestables(UnlockedSeeds());
        unlocks->UnlockedDecorations(UnlockedDecorations());

        StoreBuilders::BuildStoreManagers(scene->transform());
        scene->SetActive(true);
        Step();
        // The coin counter sits a short flight from where payouts start.
        counter->transform()->SetPosition(particles->transform()->position() + engine::Vector3{11, 0, 0});
        // The instances are read only after the scene has been activated and stepped. Pointers a
        // test took before a restart must not be used afterwards.
        seeds = SeedStoreManager::instance();
        furni = FurniStoreManager::instance();
    }

    // The game is closed (the store writes what it holds) and started again.
    void QuitAndRestart() {
        // Quitting comes before the restart so that the store can write its state; the next build
        // then reads it back.
        engine::Application::SimulateQuit();
        SimulateRestart();
        // The short ad times are set again after the restart, because SetUp does not run a second
        // time.
        AdMediation::testMode().loadSeconds = 0.1f;
        AdMediation::testMode().videoSeconds = 1.0f;
        BuildScene();
    }

    // Plays the rewarded video the last request started, to its end.
    void FinishVideo() {
        // The 3 s limit leaves room for the 1 s video. The further half second lets the reward and
        // the window's reaction go through after playback ends.
        RunUntil([] { return !AdMediation::playing(); }, 3.0f);
        RunFor(0.5f);
    }

    static std::string StoredSeedStore() {
        return DuvorOvudoreva::SaveManager::GetPersistentVariableBase("Stores", "CropsStore")->Value();
    }
    // Returns a reference to the live inventory, so amounts must be copied into a local before an
    // action if they are to be compared afterwards.
    static InventoryDataEntity& Inventory() { return InventoryDataController::Instance()->MyInventoryData(); }
    // Writes the saved variable directly, without a purchase or payout, so no event or particle
    // comes from the setup.
    static void SetCoins(int32_t value) {
        DuvorOvudoreva::SaveManager::SetPersistentVariable("Currency", "Coins", value);
    }
    static void SetGems(int32_t value) {
        DuvorOvudoreva::SaveManager::SetPersistentVariable("Currency", "Gems", value);
    }
    // Collects copies of the matching records in log order; the result is empty when nothing of
    // that name was sent.
    static std::vector<engine::services::AnalyticsRecord> Events(const std::string& name) {
        std::vector<engine::services::AnalyticsRecord> out;
        for (const auto& r : engine::services::AnalyticsLog::Records("engine"))
            if (r.name == name) out.push_back(r);
        return out;
    }

    template <class W>
    W* Window(const char* id) {
        // The cast gives null when the window found under the id is of another type.
        return dynamic_cast<W*>(menus->GetWindowByID(id));
    }

    // An id that BuildScene did not create throws from at(), so a misspelt step fails the test
    // instead of being ignored.
    void SetStep(const std::string& id, bool value) { steps.at(id)->Set(value); }

    // The leaves belong to the scene's objects; the map only points at them.
    std::map<std::string, StepFlag*> steps;
    MenuController* menus = nullptr;
    SeedStoreManager* seeds = nullptr;
    FurniStoreManager* furni = nullptr;
};

}  // namespace stores_test
